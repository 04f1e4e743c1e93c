#pragma once

#include "core/items/OrveloItem.h"

// One row of "sys_class_system_classes" (field ids 10306-10312). Field 356
// answers the display text "<class code> - <name>".
class OV_ClassSystemClass : public OrveloItem
{
public:
    enum Field { FieldDisplayText = 356, FieldClassCode = 10310, FieldName = 10312 };

    using OrveloItem::value;
    QVariant value(int fieldId) const override;
};
