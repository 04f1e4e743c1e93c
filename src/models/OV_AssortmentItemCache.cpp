/*
 * Looks an assortment up in a bounded cache and falls back on a replaceable reader, by default a
 * query on the assortments table. Only a successful read is stored.
 */
#include "models/OV_AssortmentItemCache.h"

#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <memory>

OV_AssortmentItemCache::OV_AssortmentItemCache()
    : OV_AssortmentItemCache(&OV_AssortmentItemCache::readFromDatabase)
{
}

OV_AssortmentItemCache::OV_AssortmentItemCache(Reader reader)
    : m_reader(std::move(reader))
    , m_cache(maxEntries)
{
}

Orvelo_Assortment *OV_AssortmentItemCache::assortment(const QUuid &id)
{
    if (Orvelo_Assortment *cached = m_cache.object(id))
        return cached;
    // Owned here until the read has succeeded, so a failed read frees it.
    auto fresh = std::make_unique<Orvelo_Assortment>();
    if (!m_reader || !m_reader(id, fresh.get()))
        return nullptr;
    Orvelo_Assortment *stored = fresh.release();
    // A cost of 1 makes the limit a count of entries. It also stays below that limit, so QCache
    // does not delete the new object at once and the pointer can be returned.
    m_cache.insert(id, stored, 1);
    return stored;
}

bool OV_AssortmentItemCache::readFromDatabase(const QUuid &id, Orvelo_Assortment *out)
{
    const QList<Orvelo_Assortment> rows =
        Orvelo_Assortment_Db_Object::instance()->select(QVariantList{QVariant(id)},
                                                        Orvelo_Assortment_Db_Object::ByIdAll);
    if (rows.isEmpty())
        return false;
    *out = rows.first();
    return true;
}
