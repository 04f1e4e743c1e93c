/*
 * Declares the table that assigns values to the properties of a class within a class system,
 * together with the joins that bring in codes, names and translations. The filters come in two
 * groups: definitions 0 to 4 read the joined tables too, 5 to 7 only this table. At the end
 * defineTable() looks up the ids of four joined columns and keeps them in members, so these are
 * usable only after it has run.
 */
#include "db/tables/OV_ClassSystemCCxPRxVA_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_ClassSystemJoins.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_ClassSystemCCxPRxVA_Db_Object::OV_ClassSystemCCxPRxVA_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ClassSystemCCxPRxVA>(parent)
{
    setTableName(QStringLiteral("sys_class_class_x_property_x_value"));
}

OV_ClassSystemCCxPRxVA_Db_Object *OV_ClassSystemCCxPRxVA_Db_Object::instance()
{
    static OV_ClassSystemCCxPRxVA_Db_Object *object = new OV_ClassSystemCCxPRxVA_Db_Object;
    return object;
}

void OV_ClassSystemCCxPRxVA_Db_Object::defineTable()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("SystemId"), 10307, QMetaType::QUuid);
    def.addField(QStringLiteral("ClassId"), 10308, QMetaType::QUuid);
    def.addField(QStringLiteral("PropertyId"), 10309, QMetaType::QUuid);
    def.addField(QStringLiteral("ValueId"), 10310, QMetaType::QUuid);
    def.addField(QStringLiteral("Constraint"), 10311, QMetaType::Bool, -1, QVariant(false));
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    addEqualWhere(def, 1, {QStringLiteral("SystemId")});
    addEqualWhere(def, 2, {QStringLiteral("SystemId"), QStringLiteral("ClassId")});
    addEqualWhere(def, 3, {QStringLiteral("SystemId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 4,
                  {QStringLiteral("SystemId"), QStringLiteral("ClassId"), QStringLiteral("PropertyId")});
    addEqualWhere(def, 5, {QStringLiteral("ClassId")});
    // Same column as definition 0, but left out of the joins below, so it reads the bare row.
    addEqualWhere(def, 6, {QStringLiteral("Id")});
    // In the same way the counterpart of definition 2 without joins.
    addEqualWhere(def, 7, {QStringLiteral("SystemId"), QStringLiteral("ClassId")});
    // The column order matters: definitions 1, 2 and 4 filter by the first one, two or three
    // columns and can use this index fully. Definition 3 skips ClassId, so only SystemId narrows
    // its search here.
    addIndex(def, QStringLiteral("_idx_12"),
             {QStringLiteral("SystemId"), QStringLiteral("ClassId"), QStringLiteral("PropertyId"),
              QStringLiteral("ValueId")},
             true);
    // A row disappears with any of the four records it refers to: class, property, value or
    // system.
    OV_ClassSystemJoins::addCascadeKeys(def, {QStringLiteral("ClassId"), QStringLiteral("PropertyId"),
                                              QStringLiteral("ValueId"), QStringLiteral("SystemId")});
    // This table's ClassId is matched with the joined table's Id. The joined table has a ClassId
    // of its own, read as text, which is a different column. As a left join it keeps rows without
    // a matching class, with these columns null.
    OV_TableJoin classJoin = leftJoin(QStringLiteral("sys_class_system_classes"), QStringLiteral("ClassId"),
                                      QStringLiteral("Id"),
                                      {{QStringLiteral("ClassCode"), QMetaType::QString},
                                       {QStringLiteral("Name"), QMetaType::QString},
                                       {QStringLiteral("TextId"), QMetaType::QString},
                                       {QStringLiteral("ClassId"), QMetaType::QString}});
    // Built like the class join: PropertyId here points to the Id there, not to the joined
    // PropertyId.
    OV_TableJoin property = leftJoin(QStringLiteral("sys_class_system_properties"),
                                     QStringLiteral("PropertyId"), QStringLiteral("Id"),
                                     {{QStringLiteral("PropertyCode"), QMetaType::QString},
                                      {QStringLiteral("Name"), QMetaType::QString},
                                      {QStringLiteral("TextId"), QMetaType::QString},
                                      {QStringLiteral("PropertyId"), QMetaType::QString}});
    const OV_TableJoin value = OV_ClassSystemJoins::valueJoin();
    const OV_TableJoin translations
        = OV_ClassSystemJoins::translationJoin(QStringLiteral("sys_class_system_values"), QMetaType::QUuid);
    addJoin(def, {0, 1, 2, 3, 4}, classJoin);
    addJoin(def, {0, 1, 2, 3, 4}, property);
    addJoin(def, {0, 1, 2, 3, 4}, value);
    // Added last because it builds on the values table, which the join before it brings in.
    addJoin(def, {0, 1, 2, 3, 4}, translations);
    // Looked up after the joins are added, since these columns belong to joined tables. The table
    // name in front is needed: "Name" alone could mean the class, the property or the value.
    valueCodeFieldId = def.fieldId(QStringLiteral("sys_class_system_values.ValueCode"));
    valueNameFieldId = def.fieldId(QStringLiteral("sys_class_system_values.Name"));
    valueIdFieldId = def.fieldId(QStringLiteral("sys_class_system_values.ValueId"));
    translationFieldId = def.fieldId(QStringLiteral("sys_class_system_translations.Translation"));
}
