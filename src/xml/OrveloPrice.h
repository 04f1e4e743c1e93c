#pragma once

#include "core/items/OrveloItem.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class OrveloPriceData;

// One purchase or sales price (elements EK_PREIS and VK_PREIS). A new value
// replaces the old one. Ids outside 358 to 371 read as an invalid QVariant.
class OrveloPrice : public OrveloItem
{
public:
    enum Field {
        ArticleId = 358,
        PriceType = 359,
        Sequence = 360,
        Land = 361,
        Gueltigkeitsbeginn = 362,
        Umsatzsteuer = 363,
        Waehrung = 364,
        Preis = 365,
        Preisbasis = 366,
        Masseinheit = 367,
        // UNTERGRENZE of the sales-price definition: always 1.0 here.
        Untergrenze = 368,
        Flag1 = 369,
        Flag2 = 370,
        StepList = 371,
        ScaleList = 372,
        EndId = 373
    };

    OrveloPrice();
    OrveloPrice(const OrveloPrice &other);
    OrveloPrice &operator=(const OrveloPrice &other);
    ~OrveloPrice() override;

    using OrveloItem::children;
    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int fieldId, const QVariant &value) override;
    bool setValue(const QString &name, const QVariant &value) override;
    QVariant value(int fieldId) const override;
    QVariant value(const QString &name) const override;
    // No element name leads to a child list: always empty.
    QList<OrveloItem *> children(const QString &name) override;
    QStringList fieldNames() const override;
    // 357 for a name that is not in the table.
    int fieldIndex(const QString &name) const override;
    QHash<QString, int> fieldIdsByName() const override;
    QHash<int, QString> fieldNamesById() const override;

    // The price cut to four decimal places toward zero.
    static double cutToFourDecimals(double price);

    static const QHash<QString, int> &nameTable();
    static const QHash<int, QString> &idTable();

private:
    QExplicitlySharedDataPointer<OrveloPriceData> r;
};
