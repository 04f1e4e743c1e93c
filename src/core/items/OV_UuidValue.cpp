/*
 * Turns a variant into a QUuid in two ways, which differ in whether a UUID given as text is
 * parsed.
 */
#include "core/items/OV_UuidValue.h"

#include <QByteArray>

QUuid OV_UuidValue::read(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QUuid::fromRfc4122(value.toByteArray());
    return value.toUuid();
}

QUuid OV_UuidValue::fromUuidOrBytes(const QVariant &value)
{
    if (value.typeId() == QMetaType::QUuid)
        return value.toUuid();
    return QUuid::fromRfc4122(value.toByteArray());
}
