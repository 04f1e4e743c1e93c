/*
 * Writes link values as a text key made of parts, each a length, a colon, the text and a closing
 * bar: the int 5 gives "1:5|" and a null value "n|". Master and detail rows meet only when both
 * sides yield the same characters, so the direct path for a QUuid must write exactly what part()
 * gives for the same uuid. The QString overloads build in a Text buffer first and then append it.
 */
#include "db/OV_DetailKey.h"

#include "core/QtCompat.h"

#include <QByteArray>
#include <QUuid>

namespace {

// Appends QUuid::toString(QUuid::WithBraces) of uuid.
void appendUuidText(OV_DetailKey::Text &key, const QUuid &uuid)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    char16_t text[38];
    qsizetype at = 0;
    const auto digits = [&](quint32 value, int count) {
        // Highest digit first, leading zeros kept: value 0x1f with count 2 writes 1, then f. The
        // whole text thus has 38 characters each time, which is the buffer's size and the fixed
        // length append() writes in front of it.
        for (int shift = 4 * (count - 1); shift >= 0; shift -= 4)
            text[at++] = hex[(value >> shift) & 0xf];
    };
    text[at++] = u'{';
    digits(uuid.data1, 8);
    text[at++] = u'-';
    digits(uuid.data2, 4);
    text[at++] = u'-';
    digits(uuid.data3, 4);
    text[at++] = u'-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text[at++] = u'-';
        digits(uuid.data4[i], 2);
    }
    text[at++] = u'}';
    key.append(text, at);
}

void appendText(OV_DetailKey::Text &key, const QString &text)
{
    key.append(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
}

} // namespace

QString OV_DetailKey::part(const QVariant &value)
{
    // The other parts start with a digit, so "n" cannot equal one of them; an empty text gives
    // "0:".
    if (Qt5Compat::isNull(value))
        return QStringLiteral("n");
    QString text;
    if (value.metaType().id() == QMetaType::QByteArray && value.toByteArray().size() == 16)
        text = QUuid::fromRfc4122(value.toByteArray()).toString(QUuid::WithBraces);
    else
        text = Qt5Compat::canonicalText(value);
    return QString::number(text.size()) + QLatin1Char(':') + text;
}

QString OV_DetailKey::make(const QVariantList &values)
{
    Text key;
    for (const QVariant &value : values)
        append(key, value);
    return toString(key);
}

void OV_DetailKey::append(QString &key, int value)
{
    Text text;
    append(text, value);
    key.append(reinterpret_cast<const QChar *>(text.constData()), text.size());
}

void OV_DetailKey::append(QString &key, const QVariant &value)
{
    Text text;
    append(text, value);
    key.append(reinterpret_cast<const QChar *>(text.constData()), text.size());
}

void OV_DetailKey::append(Text &key, int value)
{
    // QString::number's text, written without a string of its own.
    char16_t text[12];
    qsizetype start = sizeof(text) / sizeof(text[0]);
    // Negated as unsigned, because the lowest int, -2147483648, has no positive counterpart in
    // int.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        text[--start] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        text[--start] = u'-';
    const qsizetype length = qsizetype(sizeof(text) / sizeof(text[0])) - start;
    // The longest text, -2147483648, has 11 characters, so the length has at most two digits and
    // the first of them can only be 1.
    if (length >= 10)
        key.append(u'1');
    key.append(char16_t(u'0' + length % 10));
    key.append(u':');
    key.append(text + start, length);
    key.append(u'|');
}

void OV_DetailKey::append(Text &key, const QVariant &value)
{
    // Ids are the usual link values: their text straight into the key.
    if (value.metaType().id() == QMetaType::QUuid && !Qt5Compat::isNull(value)) {
        key.append(u"38:", 3);
        appendUuidText(key, *static_cast<const QUuid *>(value.constData()));
        key.append(u'|');
        return;
    }
    appendText(key, part(value));
    key.append(u'|');
}

QString OV_DetailKey::toString(const Text &key)
{
    // This constructor copies the characters, so the result does not depend on the buffer's
    // lifetime.
    return QString(reinterpret_cast<const QChar *>(key.constData()), key.size());
}
