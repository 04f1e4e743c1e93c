#pragma once

#include <QUuid>
#include <QVariant>

// UUID fields of items hold either a QUuid or its 16 raw bytes in RFC 4122
// byte order (as some database drivers deliver them). Every reader of such a
// field goes through here, so both forms read alike.
class OV_UuidValue
{
public:
    // A byte array as RFC 4122 bytes (any length but 16 gives the null UUID);
    // any other value through QVariant's conversion (a UUID text is parsed).
    static QUuid read(const QVariant &value);

    // How record fields store a written value: a QUuid as it is, any other
    // value's bytes as RFC 4122 bytes (so a UUID in text form gives null).
    static QUuid fromUuidOrBytes(const QVariant &value);
};
