#pragma once

#include "core/items/OrveloItem.h"

// The plain item the item factory creates for a definition without a class
// of its own.
class OV_DynamicDataObject : public OrveloItem
{
public:
    OV_DynamicDataObject();
    OV_DynamicDataObject(const OV_DynamicDataObject &other) = default;
    OV_DynamicDataObject &operator=(const OV_DynamicDataObject &other) = default;
    ~OV_DynamicDataObject() override;
};
