/*
 * Reads sort keys from items by field name and builds less-than comparisons on them. OV_FieldKeys
 * turns a raw value into text, a number or a date, with a fallback for missing or unreadable
 * input, so that the comparisons in OV_FieldOrder get a key from every element. The last three
 * comparisons work on plain structs and compare a member directly.
 */
#include "models/OV_FieldComparators.h"

#include <QDate>
#include <QtNumeric>
#include <QTime>

namespace OV_FieldKeys {

namespace {
QVariant fieldValue(const OrveloItem &item, const QString &fieldName)
{
    const int id = item.fieldId(fieldName);
    // An id of -1 means the definition lacks the name; the null variant then becomes an empty text
    // or an invalid date further on.
    return id == -1 ? QVariant() : item.value(id);
}
} // namespace

QString text(const OrveloItem &item, const QString &fieldName)
{
    return fieldValue(item, fieldName).toString().trimmed();
}

int integer(const OrveloItem &item, const QString &fieldName)
{
    return text(item, fieldName).toInt(nullptr, 10);
}

double number(const OrveloItem &item, const QString &fieldName)
{
    QString value = text(item, fieldName);
    if (value.isEmpty())
        return 0.0;
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    // "nan" and "inf" read as numbers but would break the sort's ordering.
    const double result = value.toDouble();
    return qIsFinite(result) ? result : 0.0;
}

bool readNumber(const OrveloItem &item, const QString &fieldName, double &out)
{
    QString value = text(item, fieldName);
    if (value.isEmpty())
        return false;
    value.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double result = value.toDouble(&ok);
    out = ok ? result : 0.0;
    return ok;
}

QDateTime validFrom(const OrveloItem &item)
{
    const QDateTime value = fieldValue(item, QStringLiteral("GUELTIGKEITSBEGINN")).toDateTime();
    // An undated item counts as starting today, so it sorts after a price from yesterday and
    // before one from tomorrow.
    return value.isValid() ? value : QDateTime(QDate::currentDate(), QTime(0, 0));
}

} // namespace OV_FieldKeys

namespace OV_FieldOrder {

namespace {
const QString kUntergrenze = QStringLiteral("UNTERGRENZE");
}

bool bySource(const OrveloItem &a, const OrveloItem &b)
{
    return OV_FieldKeys::text(a, QStringLiteral("QUELLE")) < OV_FieldKeys::text(b, QStringLiteral("QUELLE"));
}

bool byValidFrom(const OrveloItem &a, const OrveloItem &b)
{
    return OV_FieldKeys::validFrom(a) < OV_FieldKeys::validFrom(b);
}

bool byValidFromDescending(const OrveloItem &a, const OrveloItem &b)
{
    // The operands are swapped rather than the result negated: equal dates must compare false both
    // ways, or the sort would lose its strict ordering.
    return OV_FieldKeys::validFrom(b) < OV_FieldKeys::validFrom(a);
}

bool byLowerBound(const OrveloItem &a, const OrveloItem &b)
{
    return OV_FieldKeys::number(a, kUntergrenze) < OV_FieldKeys::number(b, kUntergrenze);
}

bool salesPrices(const OrveloItem &a, const OrveloItem &b)
{
    const QDateTime fromA = OV_FieldKeys::validFrom(a);
    const QDateTime fromB = OV_FieldKeys::validFrom(b);
    // The lower bound decides only between equal dates: with bounds 10 and 1 on the same day, 1
    // comes first, while a newer date wins whatever its bound.
    if (fromA != fromB)
        return fromB < fromA;
    return byLowerBound(a, b);
}

bool byAttributeId(const OrveloItem &a, const OrveloItem &b)
{
    // Compares characters, so "10" sorts before "9".
    return OV_FieldKeys::text(a, QStringLiteral("AttributeId")) < OV_FieldKeys::text(b, QStringLiteral("AttributeId"));
}

bool bySequence(const OrveloItem &a, const OrveloItem &b)
{
    // Compares numerically, so 9 sorts before 10; a missing or unreadable value counts as 0.
    return OV_FieldKeys::integer(a, QStringLiteral("Sequence")) < OV_FieldKeys::integer(b, QStringLiteral("Sequence"));
}

bool bySeq(const OrveloItem &a, const OrveloItem &b)
{
    return OV_FieldKeys::integer(a, QStringLiteral("Seq")) < OV_FieldKeys::integer(b, QStringLiteral("Seq"));
}

bool byOrderNumber(const OV_PreviewMediaEntry &a, const OV_PreviewMediaEntry &b)
{
    return a.orderNumber < b.orderNumber;
}

bool byQuantity(const OV_PreviewOuterPackage &a, const OV_PreviewOuterPackage &b)
{
    return a.quantity < b.quantity;
}

bool byTierLowerBound(const OV_PriceTierPair &a, const OV_PriceTierPair &b)
{
    return a.lowerBound < b.lowerBound;
}

} // namespace OV_FieldOrder
