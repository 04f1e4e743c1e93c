/*
 * Describes a row linking a user group to a scope: both fields are own fields and UUID fields, are
 * found by name through a static table, and are read back as QUuid.
 */
#include "core/items/OV_UsergroupXscopes.h"

QList<int> OV_UsergroupXscopes::ownFieldIds() const
{
    return {FieldUserGroupsId, FieldScopeId};
}

QList<int> OV_UsergroupXscopes::uuidFieldIds() const
{
    return {FieldUserGroupsId, FieldScopeId};
}

QHash<QString, int> OV_UsergroupXscopes::fieldIdsByName() const
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("UsergroupId"), FieldUserGroupsId},
        {QStringLiteral("ScopeId"), FieldScopeId},
    };
    return ids;
}

QUuid OV_UsergroupXscopes::userGroupId() const
{
    return value(FieldUserGroupsId).toUuid();
}

QUuid OV_UsergroupXscopes::scopeId() const
{
    return value(FieldScopeId).toUuid();
}
