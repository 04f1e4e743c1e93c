#pragma once

#include "core/items/OrveloItem.h"

// One row of "sys_class_system_properties". Field 356 answers the display
// text "<code> - <name>" (fields 10309 and 10311).
class OV_ClassSystemProperty : public OrveloItem
{
public:
    enum Field { FieldDisplayText = 356 };

    using OrveloItem::value;
    QVariant value(int fieldId) const override;
};
