#include "db/tables/OV_FlagEntry_DB_Object.h"

#include "core/datadef/OV_IndexDef.h"

#include <QMetaType>

OV_FlagEntry_DB_Object::OV_FlagEntry_DB_Object(QObject *parent)
    : Orvelo_DB_Object<OV_FlagEntry>(parent)
{
    setTableName(QStringLiteral("Flags"));
}

OV_FlagEntry_DB_Object *OV_FlagEntry_DB_Object::instance()
{
    static OV_FlagEntry_DB_Object *object = new OV_FlagEntry_DB_Object;
    return object;
}

void OV_FlagEntry_DB_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    const QString id = QStringLiteral("Id");
    const QString flag = QStringLiteral("Flag");
    def.addPrimaryKeyField(id, OV_FlagEntry::FieldId, QMetaType::QUuid);
    def.addField(flag, OV_FlagEntry::FieldFlag, QMetaType::QString, 255);
    def.addField(QStringLiteral("Description"), OV_FlagEntry::FieldDescription, QMetaType::QString, 255);
    // Edited rows (the item models write back with the update key) are
    // found by their id.
    def.addUpdateWhere(id, -1);
    def.addWhere(flag, ByFlag);
    def.addWhere(id, ById);
    def.addIndex(OV_IndexDef(QStringLiteral("Flag_idx"), {def.field(flag).name()}, true));
}
