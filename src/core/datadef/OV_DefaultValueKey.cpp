#include "core/datadef/OV_DefaultValueKey.h"

#include "core/QtCompat.h"

#include <QHashFunctions>

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Values that Qt5Compat::equals finds equal give the same text: numbers, and
// texts that read as numbers, by their numeric value; the rest by their
// canonical text.
QString hashText(const QVariant &v)
{
    bool isNumeric = isNumber(v);
    double d = 0;
    if (isNumeric)
        d = v.toDouble();
    else
        d = v.toString().toDouble(&isNumeric);
    return isNumeric ? Qt5Compat::canonicalText(QVariant(d)) : Qt5Compat::canonicalText(v);
}

} // namespace

bool OV_DefaultValueKey::operator==(const OV_DefaultValueKey &other) const
{
    if (m_values.size() != other.m_values.size())
        return false;
    for (auto a = m_values.cbegin(), b = other.m_values.cbegin(); a != m_values.cend(); ++a, ++b) {
        if (a.key() != b.key() || !Qt5Compat::equals(a.value(), b.value()))
            return false;
    }
    return true;
}

size_t qHash(const OV_DefaultValueKey &key, size_t seed)
{
    size_t h = 0;
    // Null and invalid values add nothing, unless they equal a value that
    // does (a null int equals 0): the text decides, so equal keys hash alike.
    for (const QVariant &value : key.values()) {
        const QString text = hashText(value);
        if (!text.isEmpty())
            h ^= qHash(text, 0);
    }
    return seed ^ h;
}
