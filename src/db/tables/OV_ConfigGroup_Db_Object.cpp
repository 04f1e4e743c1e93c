/*
 * Provides the table object for configuration groups, which names its table on construction and
 * describes the columns, update key and name index in defineTable.
 */
#include "db/tables/OV_ConfigGroup_Db_Object.h"

#include "core/datadef/OV_IndexDef.h"

#include <QMetaType>

OV_ConfigGroup_Db_Object::OV_ConfigGroup_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ConfigGroup>(parent)
{
    setTableName(QStringLiteral("ConfigGroups"));
}

OV_ConfigGroup_Db_Object *OV_ConfigGroup_Db_Object::instance()
{
    // The static local is built once, on the first call, even if calls overlap. It has no parent
    // and is not deleted here, so the pointer stays valid until the process ends.
    static OV_ConfigGroup_Db_Object *object = new OV_ConfigGroup_Db_Object;
    return object;
}

void OV_ConfigGroup_Db_Object::defineTable()
{
    tableDefinition.addPrimaryKeyField(QStringLiteral("Id"), OV_ConfigGroup::FieldId, QMetaType::QUuid);
    tableDefinition.addField(QStringLiteral("Name"), OV_ConfigGroup::FieldName, QMetaType::QString, 100);
    tableDefinition.addField(QStringLiteral("Description"), OV_ConfigGroup::FieldDescription,
                             QMetaType::QString, 300);
    tableDefinition.addUpdateWhere(QStringLiteral("Id"), -1);
    tableDefinition.addIndex(OV_IndexDef(QStringLiteral("config_group_idx_p1"), {QStringLiteral("Name")}, true));
}
