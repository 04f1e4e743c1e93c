/*
 * Supplies fixed tables from field name to field id for prices, price scales and price tiers. Ids
 * belong to their own table: "PriceType" is 359, 360 and 3 in turn, so an id from one must not be
 * used with another.
 */
#include "core/datadef/OV_PriceFieldTables.h"

#include <initializer_list>
#include <utility>

namespace {

QHash<QString, int> priceFieldTable(std::initializer_list<std::pair<const char *, int>> rows)
{
    QHash<QString, int> result;
    for (const auto &[name, id] : rows)
        result.insert(QString::fromLatin1(name), id);
    return result;
}

} // namespace

const QHash<QString, int> &OV_PriceFieldTables::price()
{
    // Built on the first call and kept until the program ends. Later calls return the same hash,
    // so a holder such as OV_NamedFieldIds can recognise it and keep its resolved ids.
    static const QHash<QString, int> t = priceFieldTable({
        {"ArticleId", 358}, {"PriceType", 359}, {"Sequence", 360}, {"LAND", 361},
        {"GUELTIGKEITSBEGINN", 362}, {"UMSATZSTEUER", 363}, {"WAEHRUNG", 364},
        {"PREIS", 365}, {"PREISBASIS", 366}, {"MASSEINHEIT", 367},
    });
    return t;
}

const QHash<QString, int> &OV_PriceFieldTables::priceScale()
{
    static const QHash<QString, int> t = priceFieldTable({
        {"ArticleId", 357}, {"PriceSeq", 359}, {"PriceType", 360}, {"Seq", 361},
        {"KENNZEICHEN", 362}, {"UNTERGRENZE", 363}, {"PROZENTUAL", 364}, {"MONETAER", 365},
    });
    return t;
}

const QHash<QString, int> &OV_PriceFieldTables::priceTier()
{
    // 0 is a real id here, so test for a name with contains, not by comparing value(name) with 0.
    static const QHash<QString, int> t = priceFieldTable({
        {"ArticleId", 0}, {"PriceSeq", 2}, {"PriceType", 3}, {"Seq", 4},
        {"STUFENNUMMER", 5}, {"MENGEKZ", 6}, {"MENGE", 7}, {"MENGENEINHEIT", 8},
    });
    return t;
}
