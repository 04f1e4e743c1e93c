/*
 * Holds only the out-of-line destructor; behaviour comes from the base item.
 */
#include "core/items/OV_CountryObject.h"

OV_CountryObject::~OV_CountryObject() = default;
