/*
 * Guards field access for items with a fixed field set: an id is mapped by storedFieldId, checked
 * against the subclass's list and then passed to the base item.
 */
#include "core/items/OV_FixedFieldItem.h"

#include "core/QtCompat.h"
#include "core/items/OV_UuidValue.h"

bool OV_FixedFieldItem::accepts(int fieldId) const
{
    const QList<int> ids = ownFieldIds();
    return ids.isEmpty() || ids.contains(fieldId);
}

bool OV_FixedFieldItem::setValue(int fieldId, const QVariant &value)
{
    const int stored = storedFieldId(fieldId);
    if (!accepts(stored))
        return false;
    // A null value skips the conversion and is passed on as it came, not as a null QUuid.
    if (uuidFieldIds().contains(stored) && !Qt5Compat::isNull(value))
        return OrveloItem::setValue(stored, QVariant(OV_UuidValue::fromUuidOrBytes(value)));
    return OrveloItem::setValue(stored, value);
}

QVariant OV_FixedFieldItem::value(int fieldId) const
{
    const int stored = storedFieldId(fieldId);
    return accepts(stored) ? OrveloItem::value(stored) : QVariant();
}
