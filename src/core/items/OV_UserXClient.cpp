/*
 * Describes a row linking a user to a client: both fields are own fields and UUID fields, are
 * found by name through a static table, and are read back as QUuid.
 */
#include "core/items/OV_UserXClient.h"

QList<int> OV_UserXClient::ownFieldIds() const
{
    return {FieldUserId, FieldClientsId};
}

QList<int> OV_UserXClient::uuidFieldIds() const
{
    return {FieldUserId, FieldClientsId};
}

QHash<QString, int> OV_UserXClient::fieldIdsByName() const
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("UserId"), FieldUserId},
        {QStringLiteral("CliendId"), FieldClientsId},
    };
    return ids;
}

QUuid OV_UserXClient::userId() const
{
    return value(FieldUserId).toUuid();
}

QUuid OV_UserXClient::clientId() const
{
    return value(FieldClientsId).toUuid();
}
