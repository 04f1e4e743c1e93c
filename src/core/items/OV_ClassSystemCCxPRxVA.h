#pragma once

#include "core/items/OrveloItem.h"

// One row of "sys_class_class_x_property_x_value": a value allowed for a
// property within one class. Values by the table's field ids.
class OV_ClassSystemCCxPRxVA : public OrveloItem
{
};
