#pragma once

#include "core/items/OV_GroupSystemEntry.h"
#include "db/Orvelo_DB_Object.h"

// The nodes of the group systems as tree items, for the tree model and the
// editors. Callers construct and own their object and set its connection.
// The where definitions are this class's own, on a copy of the table's
// shared definition.
class OV_GroupSystemEntryTreeItem_Db_Object : public Orvelo_DB_Object<OV_GroupSystemEntry>
{
public:
    enum Where {
        WhereId = 0,
        WhereGroupId = 1,
        WhereGroupIdParent = 2,
        WhereGroupSystem = 3,
        WhereGroupSystemGroupId = 5,
        WhereGroupSystemParent = 6,
        WhereParent = 7,
        WhereUpdateByGroupId = 8,
        WhereUpdateById = 9
    };

    explicit OV_GroupSystemEntryTreeItem_Db_Object(QObject *parent = nullptr);

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_GroupSystemEntryTreeItem_Db_Object; }
};
