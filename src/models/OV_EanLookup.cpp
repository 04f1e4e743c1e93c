#include "models/OV_EanLookup.h"

#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <algorithm>

bool eanExistsInAssortment(const QString &ean, const QUuid &assortmentId, Orvelo_Artikel_Db_Object *articles)
{
    if (!articles)
        articles = Orvelo_Artikel_Db_Object::instance();
    // The database narrows by assortment and EAN; the exact comparison stays
    // here, whatever the column's collation.
    QList<Orvelo_Artikel> found;
    if (!articles->select(found, {assortmentId, ean}, Orvelo_Artikel_Db_Object::WhereAssortmentEan))
        return false;
    return std::any_of(found.cbegin(), found.cend(), [&ean](const Orvelo_Artikel &article) {
        return article.value(Orvelo_Artikel_Db_Object::FieldEan).toString() == ean;
    });
}
