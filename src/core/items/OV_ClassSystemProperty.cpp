/*
 * Borrows the text builder of OV_ClassSystemValue, so both classes must keep code and name under
 * the same field ids.
 */
#include "core/items/OV_ClassSystemProperty.h"

#include "core/items/OV_ClassSystemValue.h"

QVariant OV_ClassSystemProperty::value(int fieldId) const
{
    if (fieldId == FieldDisplayText)
        return OV_ClassSystemValue::codeAndName(*this);
    return OrveloItem::value(fieldId);
}
