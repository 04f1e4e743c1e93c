/*
 * Provides the table object for digital assets, which names its table on construction and
 * describes the id, checksum and reference count columns in defineTable.
 */
#include "db/tables/OV_DigitalAssets_Db_Object.h"


#include <QMetaType>

OV_DigitalAssets_Db_Object::OV_DigitalAssets_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("DigitalAssets"));
}

OV_DigitalAssets_Db_Object *OV_DigitalAssets_Db_Object::instance()
{
    static OV_DigitalAssets_Db_Object *object = new OV_DigitalAssets_Db_Object;
    return object;
}

void OV_DigitalAssets_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    // These numbers identify the fields in an item, so code that reads or sets the values has to
    // use the same ones.
    def.addPrimaryKeyField(QStringLiteral("Id"), 10306, QMetaType::QUuid);
    def.addField(QStringLiteral("CheckSum"), 10307, QMetaType::QByteArray, 256);
    def.addField(QStringLiteral("Referenced"), 10308, QMetaType::Int, 0, 0);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
}
