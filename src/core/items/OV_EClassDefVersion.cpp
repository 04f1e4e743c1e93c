/*
 * Turns a written id into a QUuid before the base item stores it; other fields pass straight
 * through.
 */
#include "core/items/OV_EClassDefVersion.h"

#include "core/items/OV_UuidValue.h"

#include <QUuid>

bool OV_EClassDefVersion::setValue(int fieldId, const QVariant &value)
{
    if (fieldId != FieldId)
        return OrveloItem::setValue(fieldId, value);
    const QUuid id = OV_UuidValue::read(value);
    // A null UUID is passed on as an invalid QVariant.
    return OrveloItem::setValue(fieldId, id.isNull() ? QVariant() : QVariant(id));
}
