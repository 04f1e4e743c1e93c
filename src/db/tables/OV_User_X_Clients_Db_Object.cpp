/*
 * Declares the link table "User_X_Clients", whose rows pair a user with a client. Both columns
 * form the key and both point to their parent tables through foreign keys. defineTable() is left
 * empty here: instance() creates the object and then calls applyTableDefinition(), which fills the
 * definition once.
 */
#include "db/tables/OV_User_X_Clients_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_User_X_Clients_Db_Object::OV_User_X_Clients_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_UserXClient>(parent)
{
    setTableName(QStringLiteral("User_X_Clients"));
}

OV_User_X_Clients_Db_Object *OV_User_X_Clients_Db_Object::instance()
{
    static OV_User_X_Clients_Db_Object *object = [] {
        auto *created = new OV_User_X_Clients_Db_Object;
        // Runs after the constructor has set the table name. newTableObject() builds its objects
        // without this call.
        created->applyTableDefinition();
        return created;
    }();
    return object;
}

void OV_User_X_Clients_Db_Object::defineTable()
{
    // Applied by applyTableDefinition() once the table name is set.
}

void OV_User_X_Clients_Db_Object::applyTableDefinition()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // Applied once per shared definition: a second pass would repeat the
    // conditions, keys and foreign keys.
    if (!def.fields().isEmpty())
        return;
    def.addPrimaryKeyField(QStringLiteral("UserId"), 356, QMetaType::QUuid);
    def.addPrimaryKeyField(QStringLiteral("ClientsId"), 357, QMetaType::QUuid);
    // Selecting by UserId alone returns the clients of one user, while the updates below match
    // both key columns and so reach a single pair.
    addEqualWhere(def, 0, {QStringLiteral("UserId")});
    def.addUpdateWhere(QStringLiteral("UserId"), -1);
    def.addUpdateWhere(QStringLiteral("ClientsId"), -1);
    addForeignKey(def, QStringLiteral("UserId"), QStringLiteral("Users"), QStringLiteral("_UserId_fk_1"),
                  OV_ForeignKeyAction::Cascade, OV_ForeignKeyAction::Restrict);
    addForeignKey(def, QStringLiteral("ClientsId"), QStringLiteral("Clients"),
                  QStringLiteral("_ClientsId_fk_2"), OV_ForeignKeyAction::Cascade,
                  OV_ForeignKeyAction::Restrict);
}
