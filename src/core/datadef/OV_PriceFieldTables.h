#pragma once
// The field tables (field name -> field id) of the price records: a price,
// a price scale and a price step. The built-in price definitions take them
// over as their fields, so a field has one id whether it is held in a price
// record or in an item of those definitions.
//
// Built once, on first use, and read-only afterwards.

#include <QHash>
#include <QString>

class OV_PriceFieldTables
{
public:
    // "ArticleId" 358 to "MASSEINHEIT" 367.
    static const QHash<QString, int> &price();
    // "ArticleId" 357, "PriceSeq" 359 to "MONETAER" 365.
    static const QHash<QString, int> &priceScale();
    // "ArticleId" 0, "PriceSeq" 2 to "MENGENEINHEIT" 8.
    static const QHash<QString, int> &priceTier();
};
