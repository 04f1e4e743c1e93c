/*
 * Gives QVariant one null test, one three-way order and one text form, and turns wildcards into
 * regular expressions. equals and lessThan both ask compare, so equality and order cannot
 * disagree. compare settles invalid variants first, then common types natively, then numbers, then
 * Qt's own comparison, then a number against numeric text, and last the canonical texts. Each step
 * takes only what the earlier ones left, so their order is part of the result.
 */
#include "core/QtCompat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>

namespace Qt5Compat {

bool isHeldValueNull(const QVariant &v)
{
    // Read in place: no copy of the held value. A variant made null holds
    // a default value, which these types call null themselves.
    const void *held = v.constData();
    switch (typeId(v)) {
    case QMetaType::QString: return static_cast<const QString *>(held)->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(held)->isNull();
    case QMetaType::QDate: return static_cast<const QDate *>(held)->isNull();
    case QMetaType::QTime: return static_cast<const QTime *>(held)->isNull();
    case QMetaType::QDateTime: return static_cast<const QDateTime *>(held)->isNull();
    case QMetaType::QUuid: return static_cast<const QUuid *>(held)->isNull();
    // Any other type is answered by the variant's own null flag, which is also true for an invalid
    // variant.
    default: return v.isNull();
    }
}

bool isIntegralType(int id)
{
    switch (id) {
    case QMetaType::Bool:
    case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatingType(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

namespace {

bool isNumeric(int id) { return isIntegralType(id) || isFloatingType(id); }

// ULong is 64 bits wide on some platforms and 32 on others; toULongLong holds both, so it is
// treated as the wide case everywhere.
bool isUnsigned64(int id) { return id == QMetaType::ULongLong || id == QMetaType::ULong; }

// Needs only operator<. Text comparisons pass their result with 0 as b, which brings any negative
// or positive number to -1 or 1: -7 becomes -1.
int threeWay(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

// Both sides must hold number types. One floating side turns both into double; otherwise the
// values stay whole, so two large 64-bit numbers that differ by 1 are still told apart.
int compareNumbers(const QVariant &a, const QVariant &b)
{
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    if (isFloatingType(ta) || isFloatingType(tb))
        return threeWay(a.toDouble(), b.toDouble());
    if (isUnsigned64(ta) && isUnsigned64(tb))
        return threeWay(a.toULongLong(), b.toULongLong());
    // The other side is not unsigned 64-bit here, so it cannot reach a value above the signed
    // maximum. Without this test 18446744073709551615 would become -1 in the signed comparison
    // below and sort under 0.
    if (isUnsigned64(ta) && a.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return 1;
    if (isUnsigned64(tb) && b.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return -1;
    return threeWay(a.toLongLong(), b.toLongLong());
}

} // namespace

QString canonicalText(const QVariant &v)
{
    if (!v.isValid())
        return QString();
    const int t = v.metaType().id();
    // true gives "1", the same text as the number 1, so a bool and the number equal to it share
    // one key.
    if (t == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isIntegralType(t))
        return isUnsigned64(t) ? QString::number(v.toULongLong()) : QString::number(v.toLongLong());
    // A whole double is written like an integer, so 3.0 gives "3" just as the int 3 does. The
    // bound of 9.0e15 lies below 2^53, up to which a double holds whole numbers exactly.
    if (isFloatingType(t)) {
        const double d = v.toDouble();
        if (d == double(qint64(d)) && qAbs(d) < 9.0e15)
            return QString::number(qint64(d));
        // 17 significant digits tell any two different doubles apart; 0.1 becomes
        // "0.10000000000000001".
        return QString::number(d, 'g', 17);
    }
    if (t == QMetaType::QUuid)
        return v.toUuid().toString(QUuid::WithBraces);
    if (t == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    return v.toString();
}

int compare(const QVariant &a, const QVariant &b)
{
    // An invalid variant sorts before a valid one, and two invalid ones are equal. A null but
    // valid value goes on to the comparison of its type.
    const bool va = a.isValid(), vb = b.isValid();
    if (!va || !vb)
        return va == vb ? 0 : (va ? 1 : -1);
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    if (ta == tb) {
        switch (ta) {
        case QMetaType::QString: return threeWay(a.toString().compare(b.toString()), 0);
        case QMetaType::QByteArray: return threeWay(a.toByteArray().compare(b.toByteArray()), 0);
        case QMetaType::QDate: return threeWay(a.toDate(), b.toDate());
        case QMetaType::QTime: return threeWay(a.toTime(), b.toTime());
        case QMetaType::QDateTime: return threeWay(a.toDateTime(), b.toDateTime());
        case QMetaType::QUuid: return a.toUuid() == b.toUuid() ? 0 : threeWay(a.toUuid(), b.toUuid());
        default: break;
        }
    }
    if (isNumeric(ta) && isNumeric(tb))
        return compareNumbers(a, b);
    // Same type without a case above. An unordered result is not answered here and falls through
    // to the text comparison.
    if (ta == tb) {
        const QPartialOrdering o = QVariant::compare(a, b);
        if (o == QPartialOrdering::Less) return -1;
        if (o == QPartialOrdering::Greater) return 1;
        if (o == QPartialOrdering::Equivalent) return 0;
    }
    // A number against text: compare as numbers when the text is one.
    if (isNumeric(ta) != isNumeric(tb)) {
        const QVariant &num = isNumeric(ta) ? a : b;
        const QVariant &other = isNumeric(ta) ? b : a;
        bool ok = false;
        const double d = other.toString().toDouble(&ok);
        if (ok) {
            const int r = compareNumbers(num, QVariant(d));
            // r compares the number with the text, so it is turned round when the number is b. For
            // a = "10" and b = 9, r is -1 (9 against 10) and the result 1; as plain texts "10"
            // would sort before "9".
            return isNumeric(ta) ? r : -r;
        }
    }
    return threeWay(canonicalText(a).compare(canonicalText(b)), 0);
}

bool equals(const QVariant &a, const QVariant &b)
{
    return compare(a, b) == 0;
}

bool lessThan(const QVariant &a, const QVariant &b)
{
    return compare(a, b) < 0;
}

QString wildcardToRegularExpressionPattern(const QString &wildcard)
{
    QString rx;
    rx.reserve(wildcard.size() * 2 + 8);
    // The group keeps both anchors around the whole pattern. The closing \z accepts only the very
    // end, where $ would also match before a final line break.
    rx += QStringLiteral("\\A(?:");
    const int n = wildcard.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = wildcard.at(i);
        if (c == QLatin1Char('*')) {
            rx += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // The search starts two places on, so a "]" right after "[" belongs to the set: in
            // "[]a]" the end is found at index 3. Without an end the "[" is an ordinary character.
            const int close = wildcard.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) {
                rx += QStringLiteral("\\[");
                continue;
            }
            QString set = wildcard.mid(i + 1, close - i - 1);
            rx += QLatin1Char('[');
            int j = 0;
            // A wildcard set is negated with "!", a regular expression set with "^".
            if (set.startsWith(QLatin1Char('!'))) {
                rx += QLatin1Char('^');
                j = 1;
            }
            for (; j < set.size(); ++j) {
                const QChar s = set.at(j);
                // These would have a meaning of their own inside a set. "-" is left as it is, so
                // "[a-c]" stays a range.
                if (s == QLatin1Char('\\') || s == QLatin1Char('[') || s == QLatin1Char('^'))
                    rx += QLatin1Char('\\');
                rx += s;
            }
            rx += QLatin1Char(']');
            i = close;
        } else if (c.isHighSurrogate() && i + 1 < n && wildcard.at(i + 1).isLowSurrogate()) {
            // A character outside the BMP is escaped whole; half of it
            // makes a pattern that matches nothing.
            rx += QRegularExpression::escape(wildcard.mid(i, 2));
            ++i;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    rx += QStringLiteral(")\\z");
    return rx;
}

QRegularExpression wildcardToRegularExpression(const QString &wildcard, Qt::CaseSensitivity cs)
{
    // Lets "*" and "?" match line breaks as well.
    QRegularExpression::PatternOptions opts = QRegularExpression::DotMatchesEverythingOption;
    if (cs == Qt::CaseInsensitive)
        opts |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(wildcardToRegularExpressionPattern(wildcard), opts);
}

} // namespace Qt5Compat
