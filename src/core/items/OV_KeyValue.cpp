/*
 * Reduces a variant to a blank, an integer, a real or a text, and compares and hashes only that
 * reduced form. The constructor sorts out nulls first, then numeric types, and then tries the
 * remaining text as a number before keeping it as text. Whole numbers below 2^64 in magnitude end
 * up as Integer whichever way they came in, so an Integer and a Real never stand for the same
 * value.
 */
#include "core/items/OV_KeyValue.h"

#include "core/QtCompat.h"

#include <QDateTime>
#include <QHashFunctions>

#include <cmath>

namespace {

constexpr double TwoTo64 = 18446744073709551616.0;

bool isUnsignedType(int id)
{
    return id == QMetaType::UInt || id == QMetaType::ULong || id == QMetaType::ULongLong
        || id == QMetaType::UShort || id == QMetaType::UChar;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

OV_KeyValue::OV_KeyValue(const QVariant &value, bool foldCase)
{
    if (Qt5Compat::isNull(value))
        return;
    const int type = value.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        setReal(value.toDouble());
        return;
    }
    if (Qt5Compat::isIntegralType(type) || Qt5Compat::isFloatingType(type)) {
        // Unsigned types are read as unsigned, because values above 2^63 - 1 do not fit a qint64.
        if (isUnsignedType(type)) {
            setInteger(false, value.toULongLong());
        } else {
            const qint64 v = value.toLongLong();
            // The subtraction is done unsigned since negating the smallest qint64 would overflow;
            // here it yields the magnitude 2^63, and -5 yields 5.
            setInteger(v < 0, v < 0 ? quint64(0) - quint64(v) : quint64(v));
        }
        return;
    }
    QString text = type == QMetaType::QDateTime
        ? value.toDateTime().toUTC().toString(Qt::ISODateWithMs)
        : Qt5Compat::canonicalText(value);
    // The order matters: readNumberText looks at the first character, so empty text must stop
    // here, and it stays Blank.
    if (text.isEmpty() || readNumberText(text))
        return;
    m_kind = Text;
    m_text = foldCase ? text.toCaseFolded() : std::move(text);
}

void OV_KeyValue::setInteger(bool negative, quint64 magnitude)
{
    m_kind = Integer;
    // Zero never carries a sign, so the text "-0" equals 0.
    m_negative = negative && magnitude != 0;
    m_magnitude = magnitude;
}

// A whole double within the 64-bit magnitudes is that integer.
void OV_KeyValue::setReal(double d)
{
    // The bound is strict because 2^64 itself does not fit the cast to quint64. Infinities and NaN
    // fail the first test and stay Real.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < TwoTo64) {
        setInteger(d < 0, quint64(std::fabs(d)));
        return;
    }
    m_kind = Real;
    m_real = d;
}

// Plain decimal text: -?(0|[1-9][0-9]*)(\.[0-9]+)?
bool OV_KeyValue::readNumberText(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = text.at(0) == QLatin1Char('-');
    if (negative)
        ++i;
    const qsizetype intStart = i;
    while (i < n && isDigit(text.at(i)))
        ++i;
    const qsizetype intDigits = i - intStart;
    // A lone zero may start a number, as in "0.5", but "012", ".5" and "-" are refused and nothing
    // has been stored yet.
    if (intDigits == 0 || (intDigits > 1 && text.at(intStart) == QLatin1Char('0')))
        return false;
    bool wholeFraction = true;
    if (i < n) {
        if (text.at(i) != QLatin1Char('.') || i + 1 == n)
            return false;
        for (++i; i < n; ++i) {
            if (!isDigit(text.at(i)))
                return false;
            // Zeros after the point do not change the value: "12.00" remains whole, "12.50" does
            // not.
            if (text.at(i) != QLatin1Char('0'))
                wholeFraction = false;
        }
    }
    if (wholeFraction) {
        bool ok = false;
        // The digits are parsed as an integer, not through a double, which would round
        // 9007199254740993 to 9007199254740992. Digits too large for 64 bits clear ok and go on to
        // setReal.
        const quint64 magnitude = QStringView(text).mid(intStart, intDigits).toULongLong(&ok);
        if (ok) {
            setInteger(negative, magnitude);
            return true;
        }
    }
    setReal(text.toDouble());
    return true;
}

bool operator==(const OV_KeyValue &a, const OV_KeyValue &b)
{
    if (a.m_kind != b.m_kind)
        return false;
    switch (a.m_kind) {
    case OV_KeyValue::Blank:
        return true;
    case OV_KeyValue::Integer:
        return a.m_negative == b.m_negative && a.m_magnitude == b.m_magnitude;
    case OV_KeyValue::Real:
        // NaN differs from itself in C++; counting two NaNs as equal keeps every key equal to
        // itself.
        return a.m_real == b.m_real || (std::isnan(a.m_real) && std::isnan(b.m_real));
    case OV_KeyValue::Text:
        return a.m_text == b.m_text;
    }
    return false;
}

uint OV_KeyValue::hash() const
{
    switch (m_kind) {
    case Blank:
        return 0xFFFFFFFFu;
    case Integer: {
        // The 64-bit value's low word folded with its high bits.
        const quint64 v = m_negative ? quint64(0) - m_magnitude : m_magnitude;
        // For 2^32 + 3 the shift gives 2, and 3 ^ 2 is 1. Different values may collide, as 4 and
        // -5 both give 4, and operator== tells them apart.
        return uint(v ^ (v >> 31));
    }
    case Real:
        // NaNs compare equal here, so they need one common hash.
        return std::isnan(m_real) ? 0u : QVariant(m_real).toUInt();
    case Text:
        return uint(qHash(m_text, 0));
    }
    return 0;
}

size_t qHash(const QVariant &value, size_t seed)
{
    // Case is not folded here, so this hash fits keys built without foldCase.
    return size_t(OV_KeyValue(value).hash()) ^ seed;
}
