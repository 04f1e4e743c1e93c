#include "core/items/OV_TargetSystemToValidationProfile.h"

QList<int> OV_TargetSystemToValidationProfile::ownFieldIds() const
{
    // Any field id: the row also carries what callers add.
    return {};
}

QList<int> OV_TargetSystemToValidationProfile::uuidFieldIds() const
{
    return {FieldTargetSystemId, FieldValidationProfileId};
}
