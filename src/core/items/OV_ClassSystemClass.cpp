/*
 * Composes field 356 anew on each read; when code and name are both empty the text is still " - ".
 */
#include "core/items/OV_ClassSystemClass.h"

QVariant OV_ClassSystemClass::value(int fieldId) const
{
    if (fieldId == FieldDisplayText)
        return QVariant(OrveloItem::value(FieldClassCode).toString() + QStringLiteral(" - ")
                        + OrveloItem::value(FieldName).toString());
    return OrveloItem::value(fieldId);
}
