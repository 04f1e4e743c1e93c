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
