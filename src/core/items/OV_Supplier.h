#pragma once

#include "core/items/OrveloItem.h"

// The supplier record of an assortment (a row of "Supplier"), bound to the
// data definition "Supplier".
class OV_Supplier : public OrveloItem
{
public:
    OV_Supplier();
    OV_Supplier(const OV_Supplier &other) = default;
    OV_Supplier &operator=(const OV_Supplier &other) = default;
    ~OV_Supplier() override;
};
