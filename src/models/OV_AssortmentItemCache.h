#pragma once

#include "core/items/Orvelo_Assortment.h"

#include <QCache>
#include <QUuid>

#include <functional>

// Assortment id -> assortment, for the delegates that show assortment ids as
// text. Least recently used first out, at most maxEntries assortments. An id
// that no assortment has is not cached: the next request reads again.
class OV_AssortmentItemCache
{
public:
    static constexpr int maxEntries = 100;
    // Reads the assortment of the id; false when there is none.
    using Reader = std::function<bool(const QUuid &id, Orvelo_Assortment *out)>;

    // Reads through the assortments table object by id.
    OV_AssortmentItemCache();
    explicit OV_AssortmentItemCache(Reader reader);

    // The cached or newly read assortment; null when there is none. The
    // pointer stays the cache's and is valid until a later lookup or
    // clear() drops the entry: use it at once.
    Orvelo_Assortment *assortment(const QUuid &id);
    // Drops every entry (the assortments were changed or renamed).
    void clear() { m_cache.clear(); }
    int size() const { return int(m_cache.size()); }
    bool contains(const QUuid &id) const { return m_cache.contains(id); }

    static bool readFromDatabase(const QUuid &id, Orvelo_Assortment *out);

private:
    Reader m_reader;
    QCache<QUuid, Orvelo_Assortment> m_cache;
};
