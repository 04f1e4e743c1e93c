#include "core/items/OV_UserXUsergroup.h"

QList<int> OV_UserXUsergroup::ownFieldIds() const
{
    return {FieldUserId, FieldUserGroupsId};
}

QList<int> OV_UserXUsergroup::uuidFieldIds() const
{
    return {FieldUserId, FieldUserGroupsId};
}
