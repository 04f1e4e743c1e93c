#pragma once

#include <QString>
#include <QUuid>

// A new UUID on every call. Mode 1 gives a time-based UUID (RFC 4122 version 1
// layout of the current UTC time with a random clock sequence and node, the
// node marked as random); any other mode a random one.
QUuid createUuid(int mode = 0);
// The time-based UUID of the given instant (milliseconds since 1970 UTC).
QUuid createUuidAt(qint64 msecsSinceEpoch);
// 36 lower-case characters in groups of 8-4-4-4-12, no braces.
QString uuidToString(const QUuid &uuid);
