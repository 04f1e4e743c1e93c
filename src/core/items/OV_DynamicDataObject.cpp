/*
 * Adds only an out-of-line constructor and destructor to the base item.
 */
#include "core/items/OV_DynamicDataObject.h"

OV_DynamicDataObject::OV_DynamicDataObject() = default;

OV_DynamicDataObject::~OV_DynamicDataObject() = default;
