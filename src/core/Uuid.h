#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
// The UUID of text in a form QUuid::toString writes: 38 characters with
// braces or 36 without, hex digits of either case. False for any other text,
// which QUuid reads as it does (the same UUID for these forms).
bool uuidFromCanonicalText(QByteArrayView text, QUuid &uuid);
// uuid.toString(QUuid::WithBraces) in UTF-8, appended without a QString.
void appendBracedUuid(QByteArray &out, const QUuid &uuid);
