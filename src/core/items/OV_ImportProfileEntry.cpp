#include "core/items/OV_ImportProfileEntry.h"

OV_ImportProfileEntry::~OV_ImportProfileEntry() = default;

QUuid OV_ImportProfileEntry::id() const
{
    return value(FieldId).toUuid();
}

QUuid OV_ImportProfileEntry::profileId() const
{
    return value(FieldProfileId).toUuid();
}
