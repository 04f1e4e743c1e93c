/*
 * Lists the row's four fields, with only the id as a UUID; the name map omits the flag, which is
 * reached by its id.
 */
#include "core/items/OV_ScopeDefinition.h"

QList<int> OV_ScopeDefinition::ownFieldIds() const
{
    return {FieldId, FieldFlag, FieldName, FieldDescription};
}

QList<int> OV_ScopeDefinition::uuidFieldIds() const
{
    return {FieldId};
}

QHash<QString, int> OV_ScopeDefinition::fieldIdsByName() const
{
    static const QHash<QString, int> ids = {
        {QStringLiteral("Id"), FieldId},
        {QStringLiteral("Name"), FieldName},
        {QStringLiteral("Description"), FieldDescription},
    };
    return ids;
}
