/*
 * Sets up the table object that reads and writes group-system nodes as tree items. Its definition
 * is built once, from a private copy of the shared table definition plus this class's filters, and
 * is then given to each object in the constructor.
 */
#include "db/tables/OV_GroupSystemEntryTreeItem_Db_Object.h"

#include "db/tables/OV_GroupSystemEntryTable.h"
#include "db/tables/OV_TableDeclaration.h"

namespace {

OV_TableDef treeDefinition()
{
    using W = OV_GroupSystemEntryTreeItem_Db_Object;
    // Built on the first call; C++ makes other threads wait until this initialisation is finished.
    static const OV_TableDef def = [] {
        OV_TableDef d = OV_GroupSystemEntryTable::classCopy();
        const QString id = QStringLiteral("Id");
        const QString groupId = QStringLiteral("GroupId");
        const QString parent = QStringLiteral("Parent");
        const QString system = QStringLiteral("GroupSystemId");
        OV_TableDeclaration::addEqualWhere(d, W::WhereId, {id});
        OV_TableDeclaration::addEqualWhere(d, W::WhereGroupId, {groupId});
        OV_TableDeclaration::addEqualWhere(d, W::WhereGroupIdParent, {groupId, parent});
        OV_TableDeclaration::addEqualWhere(d, W::WhereGroupSystem, {system});
        // Values are passed in the order of the fields listed: here the group system first, then
        // the group id.
        OV_TableDeclaration::addEqualWhere(d, W::WhereGroupSystemGroupId, {system, groupId});
        OV_TableDeclaration::addEqualWhere(d, W::WhereGroupSystemParent, {system, parent});
        OV_TableDeclaration::addEqualWhere(d, W::WhereParent, {parent});
        // These two are update filters, chosen by number when a row is to be found by GroupId or
        // Id. The default update filter, -1, comes with the copied definition.
        d.addUpdateWhere(groupId, W::WhereUpdateByGroupId);
        d.addUpdateWhere(id, W::WhereUpdateById);
        return d;
    }();
    return def;
}

} // namespace

OV_GroupSystemEntryTreeItem_Db_Object::OV_GroupSystemEntryTreeItem_Db_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(OV_GroupSystemEntryTable::tableName);
    setTableDefinition(treeDefinition());
}
