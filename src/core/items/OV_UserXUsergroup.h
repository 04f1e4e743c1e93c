#pragma once

#include "core/items/OV_FixedFieldItem.h"

#include <QHash>
#include <QString>
#include <QUuid>

// One row of "User_X_UserGroups": a user and one of its groups.
class OV_UserXUsergroup : public OV_FixedFieldItem
{
public:
    enum Field { FieldUserId = 356, FieldUserGroupsId = 357 };

    QUuid userId() const;
    QUuid userGroupId() const;
    // The fields by name (exact case); other names read as invalid values.
    QHash<QString, int> fieldIdsByName() const override;

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
