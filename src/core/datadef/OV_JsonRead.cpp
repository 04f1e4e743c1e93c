/*
 * Converts JSON values by checking their type first, so unsuitable input yields a default instead
 * of an error.
 */
#include "core/datadef/OV_JsonRead.h"

#include <QLocale>

#include <cmath>
#include <limits>

int OV_JsonRead::wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // The range test must precede the cast, because converting a double outside int range is
    // undefined. 3000000000 therefore gives 0.
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return 0;
    return int(d);
}

QString OV_JsonRead::text(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Below this limit a whole double is exact and fits qint64, so 42.0 becomes "42"; 2.5
        // takes the shortest form that reads back as the same double.
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return QString();
    }
}

QStringList OV_JsonRead::textList(const QJsonValue &value)
{
    QStringList result;
    const QJsonArray array = value.toArray();
    result.reserve(array.size());
    // Unsuitable elements stay as empty texts, so positions hold: ["a", null, 3] gives "a", "",
    // "3".
    for (const QJsonValue &element : array)
        result.append(text(element));
    return result;
}
