#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <QVariant>

// Conversions the validation records share.
namespace OV_ValidationRecordSupport {

// A QUuid as it is, or 16 raw bytes in RFC 4122 order (a UUID column as the
// database returns it); anything else gives the null UUID.
QUuid uuidFromVariant(const QVariant &value);

// A UUID member of a profile file: with or without braces; missing or
// malformed gives the null UUID.
QUuid uuidFromJson(const QJsonObject &object, const QString &key);

// 36 lower-case characters without braces.
QString uuidToJson(const QUuid &uuid);

} // namespace OV_ValidationRecordSupport
