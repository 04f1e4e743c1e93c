#pragma once

#include "core/items/OV_FixedFieldItem.h"

// One row of "User_X_UserGroups": a user and one of its groups.
class OV_UserXUsergroup : public OV_FixedFieldItem
{
public:
    enum Field { FieldUserId = 356, FieldUserGroupsId = 357 };

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
