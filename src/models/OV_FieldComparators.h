#pragma once
// The orderings the shop preview puts its lists into: less-than comparisons
// for a stable sort (std::stable_sort), reading their keys anew from the
// elements at every comparison. Keys are read by field name through the
// item's data definition; a name the definition lacks reads as empty.

#include "core/items/OrveloItem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// A media entry of the preview: one per document of a kind.
struct OV_PreviewMediaEntry
{
    QString documentKind;
    int orderNumber = 0;
    QStringList texts;
};

// An outer package of the preview's logistics section.
struct OV_PreviewOuterPackage
{
    QString ean;
    int quantity = 0;
    QString unit;
};

// A tier of the current sales price: lower bound and price.
struct OV_PriceTierPair
{
    double lowerBound = 0.0;
    double price = 0.0;
};

namespace OV_FieldKeys {
// The field's value as trimmed text; empty when the definition has no such field.
QString text(const OrveloItem &item, const QString &fieldName);
// The text key read as a base-10 int; 0 when it is none.
int integer(const OrveloItem &item, const QString &fieldName);
// The text key with "," read as "." as a double (C locale); 0 when it is none.
double number(const OrveloItem &item, const QString &fieldName);
// False with out untouched for a missing, null or blank value; otherwise
// out = the text with "," read as "." (0 when it is no number) and whether
// it was one.
bool readNumber(const OrveloItem &item, const QString &fieldName, double &out);
// "GUELTIGKEITSBEGINN" as a date-time; today 00:00 local time when missing or invalid.
QDateTime validFrom(const OrveloItem &item);
} // namespace OV_FieldKeys

namespace OV_FieldOrder {
// Media by "QUELLE" (text).
bool bySource(const OrveloItem &a, const OrveloItem &b);
// Prices by valid-from, oldest first / newest first.
bool byValidFrom(const OrveloItem &a, const OrveloItem &b);
bool byValidFromDescending(const OrveloItem &a, const OrveloItem &b);
// Tiers by "UNTERGRENZE" (number).
bool byLowerBound(const OrveloItem &a, const OrveloItem &b);
// Sales prices: newest valid-from first, equal valid-from by "UNTERGRENZE".
bool salesPrices(const OrveloItem &a, const OrveloItem &b);
// Classification attributes by "AttributeId" (text, also where it holds digits).
bool byAttributeId(const OrveloItem &a, const OrveloItem &b);
// Attribute values by "Sequence", unique selling points by "Seq" (integers).
bool bySequence(const OrveloItem &a, const OrveloItem &b);
bool bySeq(const OrveloItem &a, const OrveloItem &b);

bool byOrderNumber(const OV_PreviewMediaEntry &a, const OV_PreviewMediaEntry &b);
bool byQuantity(const OV_PreviewOuterPackage &a, const OV_PreviewOuterPackage &b);
bool byTierLowerBound(const OV_PriceTierPair &a, const OV_PriceTierPair &b);
} // namespace OV_FieldOrder
