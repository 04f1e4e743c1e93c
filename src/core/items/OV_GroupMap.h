#pragma once

#include <utility>

#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupKey.h"
#include "core/items/OV_IntMap.h"

// The groups of an item by group key, in the order they were filed (so the
// newest group of a definition is the last one of its number). Kept as one
// implicitly shared array with each key's hash beside it: an item holds a few
// groups, and a hash table's first block is several KB per item. The
// interface is the part of QHash the item code uses.
class OV_GroupMapEntry
{
public:
    OV_GroupKey key;
    OV_GroupItem value;
    size_t hash = 0;
};

class OV_GroupMap : public OV_FlatMapBase<OV_GroupMap, OV_GroupKey, OV_GroupItem, OV_GroupMapEntry>
{
    using Base = OV_FlatMapBase<OV_GroupMap, OV_GroupKey, OV_GroupItem, OV_GroupMapEntry>;
    friend Base;

public:
    using Entry = OV_GroupMapEntry;

    // An equal key keeps its place and takes the new group.
    iterator insert(const OV_GroupKey &key, const OV_GroupItem &group)
    {
        const auto [it, filed] = tryInsert(key, group);
        if (!filed)
            it.value() = group;
        return it;
    }
    // Files the group unless an equal key is filed; either way one search.
    std::pair<iterator, bool> tryInsert(const OV_GroupKey &key, const OV_GroupItem &group)
    {
        const size_t h = qHash(key);
        const qsizetype i = indexOfKey(key, h);
        if (i >= 0)
            return {iterator(m_entries.begin() + i), false};
        m_entries.append(Entry{key, group, h});
        return {iterator(m_entries.begin() + (m_entries.size() - 1)), true};
    }
    // Files the group as the newest one; a group under an equal key leaves.
    void insertNewest(const OV_GroupKey &key, const OV_GroupItem &group)
    {
        const size_t h = qHash(key);
        const qsizetype i = indexOfKey(key, h);
        if (i >= 0)
            m_entries.removeAt(i);
        m_entries.append(Entry{key, group, h});
    }

    // The groups of one definition, newest first.
    QList<OV_GroupItem *> newestFirst(int groupDataDefNo)
    {
        QList<OV_GroupItem *> result;
        forNewestFirst(groupDataDefNo, [&](qsizetype i) { result.append(&m_entries[i].value); return true; });
        return result;
    }
    QList<OV_GroupItem> newestCopies(int groupDataDefNo) const
    {
        QList<OV_GroupItem> result;
        forNewestFirst(groupDataDefNo, [&](qsizetype i) { result.append(m_entries.at(i).value); return true; });
        return result;
    }
    bool hasGroupsOf(int groupDataDefNo) const
    {
        bool found = false;
        forNewestFirst(groupDataDefNo, [&](qsizetype) { return !(found = true); });
        return found;
    }
    // The newest group of one definition, or an empty group.
    OV_GroupItem newest(int groupDataDefNo) const
    {
        OV_GroupItem result;
        forNewestFirst(groupDataDefNo, [&](qsizetype i) { result = m_entries.at(i).value; return false; });
        return result;
    }

private:
    // Calls visit(index) for the groups of one definition, newest first,
    // until it answers false.
    template <typename Visit>
    void forNewestFirst(int groupDataDefNo, Visit visit) const
    {
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
            if (m_entries.at(i).value.dataDefNo() == groupDataDefNo && !visit(i))
                return;
        }
    }
    qsizetype indexOfKey(const OV_GroupKey &key) const { return indexOfKey(key, qHash(key)); }
    qsizetype indexOfKey(const OV_GroupKey &key, size_t h) const
    {
        for (qsizetype i = 0, n = m_entries.size(); i < n; ++i) {
            const Entry &e = m_entries.at(i);
            if (e.hash == h && e.key == key)
                return i;
        }
        return -1;
    }
};
