#pragma once

#include "core/items/OrveloItem.h"

// A row of "sys_class_system_keywords", by field id (10306-10311) and the joined translation columns.
class OV_ClassSystemKeywords : public OrveloItem
{
public:
    OV_ClassSystemKeywords() = default;
};
