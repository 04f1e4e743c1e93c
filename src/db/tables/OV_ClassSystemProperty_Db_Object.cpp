/*
 * Declares the table of class-system properties: its columns, the numbered where definitions that
 * callers select by, and the tables read along with it. The constructor only sets the table name;
 * defineTable() fills the inherited tableDefinition and has to run before the static field ids are
 * of use. Which tables are joined depends on the where number, so two wheres on the same column
 * can read different columns.
 */
#include "db/tables/OV_ClassSystemProperty_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemProperty_Db_Object::OV_ClassSystemProperty_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ClassSystemProperty>(parent)
{
    setTableName(QStringLiteral("sys_class_system_properties"));
}

OV_ClassSystemProperty_Db_Object *OV_ClassSystemProperty_Db_Object::instance()
{
    // Created on the first call, once even if several threads arrive together, and not deleted, so
    // no destructor runs at exit.
    static OV_ClassSystemProperty_Db_Object *object = new OV_ClassSystemProperty_Db_Object;
    return object;
}

void OV_ClassSystemProperty_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // A field id has a meaning only together with its table: 10310 is TextId here but Definition
    // in sys_class_system_units.
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    // PropertyId is a text of up to 50 characters, unlike the PropertyId columns of the joined
    // link tables, which are matched against Id.
    def.addField(QStringLiteral("PropertyId"), 10308, QMetaType::QString, 50);
    def.addField(QStringLiteral("PropertyCode"), 10309, QMetaType::QString, 50);
    def.addField(QStringLiteral("TextId"), 10310, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), 10311, QMetaType::QString, 250);
    def.addField(QStringLiteral("SourceDef"), 10312, QMetaType::QString, 250);
    def.addField(QStringLiteral("UnitId"), 10313, QMetaType::QUuid);
    def.addField(QStringLiteral("EnumeratedContent"), 10314, QMetaType::Bool);
    def.addField(QStringLiteral("Multivalent"), 10315, QMetaType::Bool);
    def.addField(QStringLiteral("DataTypeId"), 10316, QMetaType::QUuid);
    def.addField(QStringLiteral("IEC61360Type"), 10317, QMetaType::QString, 8);
    def.addField(QStringLiteral("Length"), 10318, QMetaType::Int);
    def.addField(QStringLiteral("Precision"), 10319, QMetaType::Int);
    def.addField(QStringLiteral("Version"), 10320, QMetaType::QString, 10);
    // The update condition has the number -1, apart from the read wheres, which count up from 0.
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // The repeated conditions differ in their joins. Wheres 0 and 8 both compare Id, but only 0
    // also reads translation, unit and data type; 2 and 6 differ in the same way on SystemId.
    // Renumbering a where means changing the addJoin lists below as well.
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("UnitId")});
    addEqualWhere(def, 2, {QStringLiteral("SystemId")});
    addEqualWhere(def, 3, {QStringLiteral("SystemId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 4, {QStringLiteral("SystemId"), QStringLiteral("PropertyCode")});
    addEqualWhere(def, 5,
                  {QStringLiteral("SystemId"), QStringLiteral("PropertyId"), QStringLiteral("UnitId")});
    addEqualWhere(def, 6, {QStringLiteral("SystemId")});
    addEqualWhere(def, 7, {QStringLiteral("SystemId"), QStringLiteral("UnitId")});
    addEqualWhere(def, 8, {QStringLiteral("Id")});
    // The conditions of wheres 9 to 12 sit on the joins added under the same numbers below:
    // ClassId for 9 and 10, ValueId for 11 and 12.
    def.addWhere(QString(), 9);
    def.addWhere(QString(), 10);
    def.addWhere(QString(), 11);
    def.addWhere(QString(), 12);
    addIndex(def, QStringLiteral("_idx_12"), {QStringLiteral("SystemId"), QStringLiteral("PropertyId")},
             true);
    addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                  QStringLiteral("_ClassSystem_fk_a1"));
    // UnitId gets a foreign key as well as a join; TextId and DataTypeId are followed by joins
    // only.
    addCascadeKey(def, QStringLiteral("UnitId"), QStringLiteral("sys_class_system_units"),
                  QStringLiteral("_units_fk_a1"));
    // Only the text id is matched, not the language, so a property whose text exists in three
    // languages gives three rows unless the query narrows it. ISOLanguageCode is read along to
    // tell them apart.
    OV_TableJoin translations = leftJoin(QStringLiteral("sys_class_system_translations"),
                                         QStringLiteral("TextId"), QStringLiteral("Id"),
                                         {{QStringLiteral("Translation"), QMetaType::QString},
                                          {QStringLiteral("ISOLanguageCode"), QMetaType::QString}});
    // UnitId on this side is the UUID that matches the unit's Id; the UnitId read from the units
    // table is that table's own text column.
    OV_TableJoin unit
        = leftJoin(QStringLiteral("sys_class_system_units"), QStringLiteral("UnitId"), QStringLiteral("Id"),
                   {{QStringLiteral("SystemId"), QMetaType::QUuid},
                    {QStringLiteral("UnitId"), QMetaType::QString},
                    {QStringLiteral("ShortName"), QMetaType::QString}});
    OV_TableJoin dataType = leftJoin(QStringLiteral("sys_class_system_datatypes"),
                                     QStringLiteral("DataTypeId"), QStringLiteral("Id"),
                                     {{QStringLiteral("SystemId"), QMetaType::QUuid},
                                      {QStringLiteral("DataTypeCode"), QMetaType::QString},
                                      {QStringLiteral("DataType"), QMetaType::QString}});
    addJoin(def, {0, 2, 3}, translations);
    addJoin(def, {0, 2, 3}, unit);
    addJoin(def, {0, 2, 3}, dataType);
    // The link joins read no columns; they only tie a property to a class or a value. The
    // QVariant() holds no value, so the definition fixes just the column and the comparison.
    OV_TableJoin classProperty = leftJoin(QStringLiteral("sys_class_class_x_property"), QStringLiteral("Id"),
                                          QStringLiteral("PropertyId"), {});
    classProperty.addWhere(QStringLiteral("ClassId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {9}, classProperty);
    OV_TableJoin classValue = leftJoin(QStringLiteral("sys_class_class_x_property_x_value"),
                                       QStringLiteral("Id"), QStringLiteral("PropertyId"), {});
    classValue.addWhere(QStringLiteral("ClassId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {10}, classValue);
    OV_TableJoin propertyValue = leftJoin(QStringLiteral("sys_class_property_x_value"), QStringLiteral("Id"),
                                          QStringLiteral("PropertyId"), {});
    propertyValue.addWhere(QStringLiteral("ValueId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {11}, propertyValue);
    OV_TableJoin classValueByValue = leftJoin(QStringLiteral("sys_class_class_x_property_x_value"),
                                              QStringLiteral("Id"), QStringLiteral("PropertyId"), {});
    classValueByValue.addWhere(QStringLiteral("ValueId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {12}, classValueByValue);
    // Looked up last because these qualified names belong to joined columns, which the definition
    // gets through the addJoin calls above.
    translationFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.Translation"));
    isoLanguageCodeFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.ISOLanguageCode"));
    unitShortNameFieldId = def.fieldId(QStringLiteral("sys_class_system_units.ShortName"));
    dataTypeNameFieldId = def.fieldId(QStringLiteral("sys_class_system_datatypes.DataType"));
}
