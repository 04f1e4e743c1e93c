#pragma once

#include "core/items/OV_FixedFieldItem.h"

// One row of "Scope": a named scope that user groups hold; the flag has no column.
class OV_ScopeDefinition : public OV_FixedFieldItem
{
public:
    enum Field { FieldId = 357, FieldFlag = 358, FieldName = 359, FieldDescription = 360 };

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
