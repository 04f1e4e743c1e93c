#pragma once

#include "core/items/OrveloItem.h"

#include <QString>

// One row of "sys_class_system_values". Field 356 answers the display text
// "<code> - <name>".
class OV_ClassSystemValue : public OrveloItem
{
public:
    enum Field { FieldDisplayText = 356, FieldCode = 10309, FieldName = 10311 };

    using OrveloItem::value;
    QVariant value(int fieldId) const override;

    // The text of field 10309, " - " and the text of field 10311.
    static QString codeAndName(const OrveloItem &item);
};
