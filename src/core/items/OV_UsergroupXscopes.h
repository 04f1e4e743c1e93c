#pragma once

#include "core/items/OV_FixedFieldItem.h"

// One row of "UserGroups_X_Scope": a user group and one of its scopes.
class OV_UsergroupXscopes : public OV_FixedFieldItem
{
public:
    enum Field { FieldUserGroupsId = 356, FieldScopeId = 357 };

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
