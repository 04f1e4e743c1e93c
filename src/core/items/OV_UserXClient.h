#pragma once

#include "core/items/OV_FixedFieldItem.h"

// One row of "User_X_Clients": a user and one of its clients.
class OV_UserXClient : public OV_FixedFieldItem
{
public:
    enum Field { FieldUserId = 356, FieldClientsId = 357 };

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
