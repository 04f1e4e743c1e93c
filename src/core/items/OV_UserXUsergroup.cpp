/*
 * Describes a row linking a user to a user group: both fields are own fields and UUID fields, are
 * found by name through a static table, and are read back as QUuid.
 */
#include "core/items/OV_UserXUsergroup.h"

QList<int> OV_UserXUsergroup::ownFieldIds() const
{
    return {FieldUserId, FieldUserGroupsId};
}

QList<int> OV_UserXUsergroup::uuidFieldIds() const
{
    return {FieldUserId, FieldUserGroupsId};
}

QHash<QString, int> OV_UserXUsergroup::fieldIdsByName() const
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("UserId"), FieldUserId},
        {QStringLiteral("UsergroupId"), FieldUserGroupsId},
    };
    return ids;
}

QUuid OV_UserXUsergroup::userId() const
{
    return value(FieldUserId).toUuid();
}

QUuid OV_UserXUsergroup::userGroupId() const
{
    return value(FieldUserGroupsId).toUuid();
}
