#pragma once
// The key that files a detail row under its master: built from the link
// values (the master's key values, or the detail's foreign-key values in
// the same order). Each part is length-prefixed, so two different value
// lists never give the same key; values that compare equal as keys (numbers
// of different types, a uuid and its 16 RFC 4122 bytes) give equal parts,
// and a null value differs from an empty text.

#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <QVariantList>

class OV_DetailKey
{
public:
    static QString make(const QVariantList &values);
    // The part of one value.
    static QString part(const QVariant &value);
    // Appends the part of one value and its separator to key: make() of a
    // list is the appends of its values in order.
    static void append(QString &key, const QVariant &value);
    static void append(QString &key, int value);
    // A key being built without a string of its own until it is done.
    using Text = QVarLengthArray<char16_t, 128>;
    static void append(Text &key, const QVariant &value);
    static void append(Text &key, int value);
    static QString toString(const Text &key);
};
