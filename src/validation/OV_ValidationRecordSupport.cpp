/*
 * Converts UUIDs between database values, profile file text and QUuid; input that cannot be read
 * becomes the null UUID.
 */
#include "validation/OV_ValidationRecordSupport.h"

#include <QByteArray>
#include <QMetaType>

namespace OV_ValidationRecordSupport {

QUuid uuidFromVariant(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QUuid)
        return value.toUuid();
    const QByteArray bytes = value.toByteArray();
    // The size decides: a NULL column (0 bytes) or 36-character text gives null.
    if (bytes.size() != 16)
        return QUuid();
    return QUuid::fromRfc4122(bytes);
}

QUuid uuidFromJson(const QJsonObject &object, const QString &key)
{
    return QUuid::fromString(object.value(key).toString());
}

QString uuidToJson(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces);
}

} // namespace OV_ValidationRecordSupport
