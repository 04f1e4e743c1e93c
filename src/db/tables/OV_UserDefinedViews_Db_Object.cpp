/*
 * Declares the table "UserDefinedViews" for stored view definitions: a UUID key, a name and a
 * binary description. The constructor gives the object its table name, and defineTable() fills the
 * definition with the columns, the update match by Id and the index on Name.
 */
#include "db/tables/OV_UserDefinedViews_Db_Object.h"

#include "db/tables/OV_TableDeclaration.h"

#include <QMetaType>

using namespace OV_TableDeclaration;

OV_UserDefinedViews_Db_Object::OV_UserDefinedViews_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ViewDefinition>(parent)
{
    setTableName(QStringLiteral("UserDefinedViews"));
}

OV_UserDefinedViews_Db_Object *OV_UserDefinedViews_Db_Object::instance()
{
    // Built on the first call and not deleted afterwards.
    static OV_UserDefinedViews_Db_Object *object = new OV_UserDefinedViews_Db_Object;
    return object;
}

void OV_UserDefinedViews_Db_Object::defineTable()
{
    OV_TableDef &def = tableDefinition;
    def.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), FieldName, QMetaType::QString, 100);
    def.addField(QStringLiteral("Description"), FieldDescription, QMetaType::QByteArray);
    def.addUpdateWhere(QStringLiteral("Id"), -1);
    addNamedIndex(def, QStringLiteral("config_UserDefinedViews_idx_p1"), {QStringLiteral("Name")}, true);
}
