#include "core/items/Orvelo_UserGroup.h"

QList<int> Orvelo_UserGroup::ownFieldIds() const
{
    return {FieldId, FieldFlag, FieldName, FieldDescription};
}

QList<int> Orvelo_UserGroup::uuidFieldIds() const
{
    return {FieldId};
}
