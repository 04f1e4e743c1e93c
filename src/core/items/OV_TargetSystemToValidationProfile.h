#pragma once

#include "core/items/OV_FixedFieldItem.h"

// One row of "TargetSystemToValidationProfile": a validation profile that applies to a target system.
class OV_TargetSystemToValidationProfile : public OV_FixedFieldItem
{
public:
    enum Field { FieldTargetSystemId = 10306, FieldValidationProfileId = 10307 };

protected:
    QList<int> ownFieldIds() const override;
    QList<int> uuidFieldIds() const override;
};
