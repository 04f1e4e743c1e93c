/*
 * Declares the table "XsdSchema", which stores schema files with their name, version and
 * description. Updates match the Id, and no further select definition is added here.
 */
#include "db/tables/OV_XsdFile_db_object.h"

#include <QMetaType>

OV_XsdFile_db_object::OV_XsdFile_db_object(QObject *parent)
    : Orvelo_DB_Object<OV_XsdFile>(parent)
{
    setTableName(QStringLiteral("XsdSchema"));
}

OV_XsdFile_db_object *OV_XsdFile_db_object::instance()
{
    static OV_XsdFile_db_object *object = new OV_XsdFile_db_object;
    return object;
}

void OV_XsdFile_db_object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), OV_XsdFile::FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Schema"), OV_XsdFile::FieldSchema, QMetaType::QString, 100);
    def.addField(QStringLiteral("Version"), OV_XsdFile::FieldVersion, QMetaType::QString, 20);
    def.addField(QStringLiteral("Description"), OV_XsdFile::FieldDescription, QMetaType::QString, 250);
    // The column is named FileData but its field id is the one of the compressed bytes, so what is
    // stored is the packed form.
    def.addField(QStringLiteral("FileData"), OV_XsdFile::FieldFileDataCompressed, QMetaType::QByteArray);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
}
