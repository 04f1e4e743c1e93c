#include "core/items/OV_GroupKey.h"

#include "core/QtCompat.h"

#include <QDateTime>
#include <QHashFunctions>

#include <cmath>

namespace {

QVariant keyValue(const OV_ValueMap &values, int fieldId)
{
    return values.value(fieldId);
}

// Missing, invalid, null and empty values are all the same blank value.
bool isBlank(const QVariant &v)
{
    return Qt5Compat::isNull(v) || Qt5Compat::canonicalText(v).isEmpty();
}

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The text a value hashes by. Values that Qt5Compat::equals makes equal give
// the same text: numbers (and texts that read as numbers) by their double
// value, date-times in UTC, everything else by its canonical text.
QString numberText(double d)
{
    if (!std::isfinite(d))
        return QString::number(d);
    return Qt5Compat::canonicalText(QVariant(d == 0.0 ? 0.0 : d));
}

QString hashText(const QVariant &v)
{
    if (isNumber(v))
        return numberText(v.toDouble());
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    const QString text = Qt5Compat::canonicalText(v);
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? numberText(d) : text;
}

bool sameValue(const QVariant &a, const QVariant &b, bool ignoreCase)
{
    const bool blankA = isBlank(a);
    const bool blankB = isBlank(b);
    if (blankA || blankB)
        return blankA == blankB;
    if (Qt5Compat::equals(a, b))
        return true;
    return ignoreCase
        && Qt5Compat::canonicalText(a).compare(Qt5Compat::canonicalText(b), Qt::CaseInsensitive) == 0;
}

bool sameValues(const QList<QVariant> &a, const QList<QVariant> &b, bool ignoreCase)
{
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (!sameValue(a.value(i), b.value(i), ignoreCase))
            return false;
    }
    return true;
}

// Position-dependent, and blank positions add nothing, so that a shorter
// list equals a longer one whose extra values are blank.
size_t hashValues(const QList<QVariant> &values, bool ignoreCase, size_t seedBase)
{
    size_t h = 0;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        if (isBlank(v))
            continue;
        // Case-insensitive comparison of texts (that are not numbers) may
        // also match a case-sensitively unequal value: hash the folded text.
        const QString text = ignoreCase ? hashText(v).toCaseFolded() : hashText(v);
        h ^= qHash(text, seedBase + size_t(i));
    }
    return h;
}

} // namespace

OV_GroupKey::OV_GroupKey(const OV_ValueMap &values, const QList<int> &keyFieldIds,
                         const QList<int> &fallbackKeyFieldIds, int dataDefNo)
    : m_hasDefinition(true)
    , m_dataDefNo(dataDefNo)
{
    m_keyValues.reserve(keyFieldIds.size());
    for (int id : keyFieldIds)
        m_keyValues.append(keyValue(values, id));
    m_fallbackValues.reserve(fallbackKeyFieldIds.size());
    for (int id : fallbackKeyFieldIds)
        m_fallbackValues.append(keyValue(values, id));
}

bool operator==(const OV_GroupKey &a, const OV_GroupKey &b)
{
    if (a.m_hasDefinition != b.m_hasDefinition || a.m_dataDefNo != b.m_dataDefNo)
        return false;
    return sameValues(a.m_keyValues, b.m_keyValues, false)
        && sameValues(a.m_fallbackValues, b.m_fallbackValues, true);
}

size_t qHash(const OV_GroupKey &key, size_t seed)
{
    if (!key.m_hasDefinition)
        return 0;
    const size_t h = hashValues(key.m_keyValues, false, 1)
        ^ hashValues(key.m_fallbackValues, true, 0x10001) ^ qHash(key.m_dataDefNo, 0x20001);
    return h ^ seed;
}
