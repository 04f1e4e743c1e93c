#include "db/tables/OV_Scope_Db_Object.h"

#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/tables/OV_TableDeclaration.h"
#include <QMetaType>

OV_Scope_Db_Object::OV_Scope_Db_Object(QObject *parent)
    : Orvelo_DB_Object<OV_ScopeDefinition>(parent)
{
    setTableName(QStringLiteral("Scope"));
    applyTableDefinition();
}

OV_Scope_Db_Object *OV_Scope_Db_Object::instance()
{
    static OV_Scope_Db_Object *object = new OV_Scope_Db_Object;
    return object;
}

void OV_Scope_Db_Object::defineTable()
{
    // Applied by applyTableDefinition() once the table name is set.
}

void OV_Scope_Db_Object::applyTableDefinition()
{
    using namespace OV_TableDeclaration;
    OV_TableDef &def = tableDefinition;
    // Applied once per shared definition: a second pass would repeat the
    // conditions, keys and foreign keys.
    if (!def.fields().isEmpty())
        return;
    def.addPrimaryKeyField(QStringLiteral("Id"), 357, QMetaType::QUuid);
    def.addField(QStringLiteral("Name"), 359, QMetaType::QString, 30);
    def.addField(QStringLiteral("Description"), 360, QMetaType::QString, 250);
    addEqualWhere(def, 0, {QStringLiteral("Id")});
    def.addUpdateWhere(QStringLiteral("Id"), -1);
}
