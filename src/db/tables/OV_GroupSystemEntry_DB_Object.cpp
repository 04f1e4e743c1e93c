/*
 * Sets up the table object that reads group-system nodes for the export, with one filter on a
 * private copy of the shared definition that is built once for all objects.
 */
#include "db/tables/OV_GroupSystemEntry_DB_Object.h"

#include "core/datadef/OV_WhereElement.h"
#include "db/tables/OV_GroupSystemEntryTable.h"

namespace {

OV_TableDef exportDefinition()
{
    static const OV_TableDef def = [] {
        OV_TableDef d = OV_GroupSystemEntryTable::classCopy();
        d.addWhere(QStringLiteral("GroupSystemId"), OV_GroupSystemEntry_DB_Object::WhereGroupSystemNotMarked);
        // Sharing the number joins this condition to the one above. IsNull needs no value, so
        // callers pass only the group system id. A node whose Deleted is 0 is not returned, since
        // 0 is a set value.
        d.addWhere(QStringLiteral("Deleted"), OV_GroupSystemEntry_DB_Object::WhereGroupSystemNotMarked,
                   OV_WhereElement::IsNull);
        return d;
    }();
    return def;
}

} // namespace

OV_GroupSystemEntry_DB_Object::OV_GroupSystemEntry_DB_Object(QObject *parent)
    : Orvelo_DB_Object(parent)
{
    setTableName(OV_GroupSystemEntryTable::tableName);
    setTableDefinition(exportDefinition());
}
