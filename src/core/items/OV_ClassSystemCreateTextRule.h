#pragma once

#include "core/items/OrveloItem.h"

// A row of "sys_class_system_createtext_rules": the text template of one class, text type and language, by field id (10306-10309) and the joined class columns.
class OV_ClassSystemCreateTextRule : public OrveloItem
{
public:
    OV_ClassSystemCreateTextRule() = default;
};
