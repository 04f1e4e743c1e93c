#include "core/items/OV_UsergroupXscopes.h"

QList<int> OV_UsergroupXscopes::ownFieldIds() const
{
    return {FieldUserGroupsId, FieldScopeId};
}

QList<int> OV_UsergroupXscopes::uuidFieldIds() const
{
    return {FieldUserGroupsId, FieldScopeId};
}
