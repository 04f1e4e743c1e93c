/*
 * Composes the display text on each read through a static helper that takes any item.
 */
#include "core/items/OV_ClassSystemValue.h"

QVariant OV_ClassSystemValue::value(int fieldId) const
{
    if (fieldId == FieldDisplayText)
        return codeAndName(*this);
    return OrveloItem::value(fieldId);
}

QString OV_ClassSystemValue::codeAndName(const OrveloItem &item)
{
    // The qualified calls bypass overrides of value(), so the text comes straight from the base
    // item's fields.
    return item.OrveloItem::value(FieldCode).toString() + QStringLiteral(" - ")
        + item.OrveloItem::value(FieldName).toString();
}
