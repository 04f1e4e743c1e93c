#pragma once

#include <QHash>

// Helpers for the fixed name tables of the item classes.
namespace OV_NameTable {

// The reverse of a table (value -> key); of two keys with one value, the
// one met last wins.
template<typename K, typename V>
QHash<V, K> reversed(const QHash<K, V> &table)
{
    QHash<V, K> result;
    result.reserve(table.size());
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        result.insert(it.value(), it.key());
    return result;
}

} // namespace OV_NameTable
