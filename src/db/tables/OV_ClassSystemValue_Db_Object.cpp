/*
 * Declares the table of values a class system defines, together with the joins that find the
 * values of a property or of a class. Columns, wheres and joins are tied together by the where
 * number. defineTable() ends by storing the ids of the joined translation columns in static fields
 * that all objects of the class share.
 */
#include "db/tables/OV_ClassSystemValue_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemValue_Db_Object::OV_ClassSystemValue_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ClassSystemValue>(parent)
{
    setTableName(QStringLiteral("sys_class_system_values"));
}

OV_ClassSystemValue_Db_Object *OV_ClassSystemValue_Db_Object::instance()
{
    static OV_ClassSystemValue_Db_Object *object = new OV_ClassSystemValue_Db_Object;
    return object;
}

void OV_ClassSystemValue_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    // A text identifier. The ValueId columns of the link tables joined below match Id, not this
    // column.
    def.addField(QStringLiteral("ValueId"), 10308, QMetaType::QString, 50);
    def.addField(QStringLiteral("ValueCode"), 10309, QMetaType::QString, 50);
    def.addField(QStringLiteral("TextId"), 10310, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), 10311, QMetaType::QString, 250);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    // Of the wheres on the same columns, only the first set is joined to the translations: 0, 1
    // and 2 read them, while 6 and 4 repeat the conditions of 0 and 1 without them. Wheres 3 and 5
    // both compare SystemId and ValueCode, and neither reads a translation.
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("SystemId")});
    addEqualWhere(def, 2, {QStringLiteral("SystemId"), QStringLiteral("ValueId")});
    addEqualWhere(def, 3, {QStringLiteral("SystemId"), QStringLiteral("ValueCode")});
    addEqualWhere(def, 4, {QStringLiteral("SystemId")});
    addEqualWhere(def, 5, {QStringLiteral("SystemId"), QStringLiteral("ValueCode")});
    addEqualWhere(def, 6, {QStringLiteral("Id")});
    // The conditions of 7 and 8 come with the link joins below.
    def.addWhere(QString(), 7);
    def.addWhere(QString(), 8);
    addIndex(def, QStringLiteral("_idx_12"), {QStringLiteral("SystemId"), QStringLiteral("ValueId")}, true);
    addCascadeKey(def, QStringLiteral("SystemId"), QStringLiteral("sys_class_system"),
                  QStringLiteral("_ClassSystem_fk_a1"));
    // A value with texts in two languages gives two rows, since the language is not part of the
    // match.
    OV_TableJoin translations = leftJoin(QStringLiteral("sys_class_system_translations"),
                                         QStringLiteral("TextId"), QStringLiteral("Id"),
                                         {{QStringLiteral("Translation"), QMetaType::QString},
                                          {QStringLiteral("ISOLanguageCode"), QMetaType::QString}});
    addJoin(def, {0, 1, 2}, translations);
    OV_TableJoin propertyValue = leftJoin(QStringLiteral("sys_class_property_x_value"), QStringLiteral("Id"),
                                          QStringLiteral("ValueId"), {});
    propertyValue.addWhere(QStringLiteral("PropertyId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {7}, propertyValue);
    // Where 8 needs both a class and a property, as one class can have values for several
    // properties; where 7 needs the property alone.
    OV_TableJoin classValue = leftJoin(QStringLiteral("sys_class_class_x_property_x_value"),
                                       QStringLiteral("Id"), QStringLiteral("ValueId"), {});
    classValue.addWhere(QStringLiteral("ClassId"), OV_WhereElement::Equal, QVariant());
    classValue.addWhere(QStringLiteral("PropertyId"), OV_WhereElement::Equal, QVariant());
    addJoin(def, {8}, classValue);
    translationFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.Translation"));
    isoLanguageCodeFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.ISOLanguageCode"));
}
