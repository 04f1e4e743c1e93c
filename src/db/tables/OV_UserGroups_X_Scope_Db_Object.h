#pragma once

#include "core/items/OV_UsergroupXscopes.h"
#include "db/Orvelo_DB_Object.h"

// The scopes of each user group ("UserGroups_X_Scope").
class OV_UserGroups_X_Scope_Db_Object : public Orvelo_DB_Object<OV_UsergroupXscopes>
{
public:
    explicit OV_UserGroups_X_Scope_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_UserGroups_X_Scope_Db_Object *instance();

    void defineTable() override;
    // Declares the columns, keys, where definition and foreign keys on the
    // shared definition; no effect when it already has its columns.
    void applyTableDefinition();

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_UserGroups_X_Scope_Db_Object; }
};
