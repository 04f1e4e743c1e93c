#include "core/items/OV_UserXClient.h"

QList<int> OV_UserXClient::ownFieldIds() const
{
    return {FieldUserId, FieldClientsId};
}

QList<int> OV_UserXClient::uuidFieldIds() const
{
    return {FieldUserId, FieldClientsId};
}
