#pragma once

#include "core/items/OV_FixedFieldItem.h"

#include <QHash>
#include <QString>
#include <QUuid>

// One row of "User_X_Clients": a user and one of its clients.
class OV_UserXClient : public OV_FixedFieldItem
{
public:
    enum Field { FieldUserId = 356, FieldClientsId = 357 };

    QUuid userId() const;
    QUuid clientId() const;
    // The fields by name (exact case); other names read as invalid values.
    QHash<QString, int> fieldIdsByName() const override;

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
