#pragma once

#include "core/items/OV_FixedFieldItem.h"

#include <QHash>
#include <QString>
#include <QUuid>

// One row of "UserGroups_X_Scope": a user group and one of its scopes.
class OV_UsergroupXscopes : public OV_FixedFieldItem
{
public:
    enum Field { FieldUserGroupsId = 356, FieldScopeId = 357 };

    QUuid userGroupId() const;
    QUuid scopeId() const;
    // The fields by name (exact case); other names read as invalid values.
    QHash<QString, int> fieldIdsByName() const override;

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
