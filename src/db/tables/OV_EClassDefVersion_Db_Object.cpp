/*
 * Provides the table object for ECLASS releases, whose Id is the target of the VersionId foreign
 * keys of classes, properties and property values, so a release has to be stored before them.
 */
#include "db/tables/OV_EClassDefVersion_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

OV_EClassDefVersion_Db_Object::OV_EClassDefVersion_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(QStringLiteral("EClassDefVersion"));
}

OV_EClassDefVersion_Db_Object *OV_EClassDefVersion_Db_Object::instance()
{
    static OV_EClassDefVersion_Db_Object *object = new OV_EClassDefVersion_Db_Object;
    return object;
}

void OV_EClassDefVersion_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), 358, QMetaType::QUuid);
    def.addField(QStringLiteral("Version"), 359, QMetaType::QString, 30);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
}
