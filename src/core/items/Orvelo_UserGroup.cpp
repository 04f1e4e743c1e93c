#include "core/items/Orvelo_UserGroup.h"

QList<int> Orvelo_UserGroup::ownFieldIds() const
{
    return {FieldId, FieldFlag, FieldName, FieldDescription};
}

QList<int> Orvelo_UserGroup::uuidFieldIds() const
{
    return {FieldId};
}

QHash<QString, int> Orvelo_UserGroup::fieldIdsByName() const
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("Id"), FieldId},
        {QStringLiteral("Name"), FieldName},
        {QStringLiteral("Description"), FieldDescription},
    };
    return ids;
}
