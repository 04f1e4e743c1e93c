/*
 * Gives the group-map editor insert, update and read calls for the table "GroupMapEntry", each a
 * thin wrapper around the base class with its default filter, -1.
 */
#include "db/tables/OV_GroupMapEntry_Db_Object.h"

OV_GroupMapEntry_Db_Object::OV_GroupMapEntry_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("GroupMapEntry"));
}

OV_GroupMapEntry_Db_Object *OV_GroupMapEntry_Db_Object::instance()
{
    static auto *object = new OV_GroupMapEntry_Db_Object;
    return object;
}

bool OV_GroupMapEntry_Db_Object::insertGroupMapEntries(const QList<OrveloItem> &entries)
{
    return insert(entries, -1, KeyMap());
}

bool OV_GroupMapEntry_Db_Object::updateGroupMapEntries(const QList<OrveloItem> &entries)
{
    // One new change id is created per call, so all entries passed together share it in the
    // history.
    return updateWithHistory(entries, QUuid::createUuid(), KeyMap(), -1);
}

QList<OrveloItem> OV_GroupMapEntry_Db_Object::selectGroupMapEntries(const QUuid &groupMapId)
{
    // The single value is bound to the default filter of the registered definition, which must
    // therefore expect the group map id.
    return select(QVariantList{groupMapId}, -1);
}
