#include "core/items/OV_ScopeDefinition.h"

QList<int> OV_ScopeDefinition::ownFieldIds() const
{
    return {FieldId, FieldFlag, FieldName, FieldDescription};
}

QList<int> OV_ScopeDefinition::uuidFieldIds() const
{
    return {FieldId};
}
