#pragma once

#include "core/items/OrveloItem.h"

// A row of "sys_class_system_translations": one text of a class system in one language, by field id (10306 Id, 10307 SystemId, 10308 ISOLanguageCode, 10309 Translation).
class OV_ClassSystemTranslations : public OrveloItem
{
public:
    OV_ClassSystemTranslations() = default;
};
