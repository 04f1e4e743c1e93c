#include "db/tables/OV_User_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_User_Db_Object::OV_User_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_UserDefinition>(parent)
{
    setTableName(QStringLiteral("Users"));
}

OV_User_Db_Object *OV_User_Db_Object::instance()
{
    static OV_User_Db_Object *object = [] {
        auto *created = new OV_User_Db_Object;
        created->applyTableDefinition();
        return created;
    }();
    return object;
}

void OV_User_Db_Object::defineTable()
{
    // Applied by applyTableDefinition() once the table name is set.
}

void OV_User_Db_Object::applyTableDefinition()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // Applied once per shared definition: a second pass would repeat the
    // conditions, keys and foreign keys.
    if (!def.fields().isEmpty())
        return;
    def.addPrimaryKeyField(QStringLiteral("Id"), 357, QMetaType::QUuid);
    def.addField(QStringLiteral("Vorname"), 363, QMetaType::QString, 30);
    def.addField(QStringLiteral("Nachname"), 364, QMetaType::QString, 30);
    def.addField(QStringLiteral("Spitzname"), 365, QMetaType::QString, 30);
    def.addField(QStringLiteral("UserName"), 361, QMetaType::QString, 30);
    def.addField(QStringLiteral("Password"), 362, QMetaType::QString, 255);
    // A password hash is a credential too: masked in error texts.
    def.fields().last().setSecret(true);
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    def.addUpdateWhere(QStringLiteral("Id"), -1);
}
