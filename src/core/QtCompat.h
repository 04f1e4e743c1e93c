#pragma once
// Value semantics this system keeps from its Qt 5 origins, in one place.
//
// - "null" means Qt 5's QVariant::isNull(): true for an invalid variant and
//   for a variant holding a null string, byte array, date, time, date-time or
//   UUID (Qt 6 only looks at the variant itself).
// - Equality and ordering of variants compare numbers across numeric types and
//   everything else by its text, as Qt 5's operator== / operator< did.
// - Wildcards ("*", "?", "[...]") are converted by hand: Qt 6.4's
//   wildcardToRegularExpression stops "*" at "/".

#include <QRegularExpression>
#include <QString>
#include <QVariant>

namespace Qt5Compat {

// QVariant::isValid and QVariant::typeId answered inline: Qt 6.4 takes a call
// into its library for each (QMetaType::isValid, QVariant::metaType).
inline bool isValid(const QVariant &v)
{
    return v.data_ptr().typeInterface() != nullptr;
}
inline int typeId(const QVariant &v)
{
    return v.data_ptr().typeId();
}

// The held value's own null test; isNull answers an invalid variant, the
// number types and texts inline.
bool isHeldValueNull(const QVariant &v);
inline bool isNull(const QVariant &v)
{
    switch (typeId(v)) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return v.data_ptr().is_null;
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    default:
        return isHeldValueNull(v);
    }
}

// Number types of QMetaType: whole (bool and chars included) and floating.
bool isIntegralType(int id);
bool isFloatingType(int id);

// A value an item keeps when it is written: not null, or a typed null string,
// date or date-time (an invalid variant is never kept). The type alone
// answers for texts, dates and invalid variants.
inline bool isKeptValue(const QVariant &v)
{
    switch (typeId(v)) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return !isHeldValueNull(v);
    }
}

// Qt 5 QVariant equality: same type compares natively, numbers compare by
// value across types, otherwise both sides are compared as text.
bool equals(const QVariant &a, const QVariant &b);

// Qt 5 QVariant ordering (a < b) with the same conversion rules as equals().
bool lessThan(const QVariant &a, const QVariant &b);

// Qt 5 QVariant::compare-like three-way comparison: -1, 0 or 1.
int compare(const QVariant &a, const QVariant &b);

// Canonical text of a value; equal values (by equals()) give equal texts
// for the value kinds used as keys (numbers, text, UUIDs, dates).
QString canonicalText(const QVariant &v);

// Whole-text regular expression for a wildcard pattern: "*" any run of
// characters (slashes included), "?" one character, "[...]" a set.
QString wildcardToRegularExpressionPattern(const QString &wildcard);
QRegularExpression wildcardToRegularExpression(const QString &wildcard,
    Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace Qt5Compat
