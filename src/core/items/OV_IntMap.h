#pragma once

#include <QList>
#include <QTypeInfo>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

// Iterator over an array of entries with members key and value, in the
// manner of QHash's: key(), value(), and * for the value.
template <typename Storage, typename T, bool Const>
class OV_MapIterator
{
public:
    using Base = std::conditional_t<Const, typename Storage::const_iterator, typename Storage::iterator>;
    using Ref = std::conditional_t<Const, const T &, T &>;
    using iterator_category = std::bidirectional_iterator_tag;
    using difference_type = qptrdiff;
    using value_type = T;
    using pointer = std::conditional_t<Const, const T *, T *>;
    using reference = Ref;

    OV_MapIterator() = default;
    explicit OV_MapIterator(Base it) : m_it(it) {}
    template <bool C = Const, typename = std::enable_if_t<C>>
    OV_MapIterator(const OV_MapIterator<Storage, T, false> &other) : m_it(other.base()) {}

    const auto &key() const { return m_it->key; }
    Ref value() const { return m_it->value; }
    Ref operator*() const { return m_it->value; }
    pointer operator->() const { return &m_it->value; }
    OV_MapIterator &operator++() { ++m_it; return *this; }
    OV_MapIterator operator++(int) { OV_MapIterator old = *this; ++m_it; return old; }
    OV_MapIterator &operator--() { --m_it; return *this; }
    friend bool operator==(const OV_MapIterator &a, const OV_MapIterator &b) { return a.m_it == b.m_it; }
    friend bool operator!=(const OV_MapIterator &a, const OV_MapIterator &b) { return !(a == b); }
    Base base() const { return m_it; }

private:
    Base m_it{};
};

template <typename T>
struct OV_IntMapEntry
{
    int key;
    T value;

    OV_IntMapEntry() = default;
    // For QList::emplaceBack(key, value), which builds the entry in place.
    OV_IntMapEntry(int k, const T &v) : key(k), value(v) {}
    OV_IntMapEntry(int k, T &&v) : key(k), value(std::move(v)) {}

    friend bool operator==(const OV_IntMapEntry &a, const OV_IntMapEntry &b)
    {
        return a.key == b.key && a.value == b.value;
    }
};

template <typename T>
class QTypeInfo<OV_IntMapEntry<T>> : public QTypeInfoMerger<OV_IntMapEntry<T>, T>
{
};

// What the flat maps share: one implicitly shared array of entries (members
// key and value) and the part of QHash's interface the item code uses.
// Derived supplies indexOf(key) (-1 when the key is absent).
template <typename Derived, typename Key, typename T, typename Entry>
class OV_FlatMapBase
{
public:
    using Storage = QList<Entry>;
    using key_type = Key;
    using mapped_type = T;
    using size_type = qsizetype;
    using iterator = OV_MapIterator<Storage, T, false>;
    using const_iterator = OV_MapIterator<Storage, T, true>;

    qsizetype size() const { return m_entries.size(); }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool empty() const { return m_entries.isEmpty(); }
    void clear() { m_entries.clear(); }
    void reserve(qsizetype n) { m_entries.reserve(n); }
    void squeeze() { m_entries.squeeze(); }
    qsizetype capacity() const { return m_entries.capacity(); }
    bool isSharedWith(const OV_FlatMapBase &other) const { return m_entries.isSharedWith(other.m_entries); }

    bool contains(const Key &key) const { return indexOf(key) >= 0; }
    T value(const Key &key, const T &fallback = T()) const
    {
        const qsizetype i = indexOf(key);
        return i >= 0 ? m_entries.at(i).value : fallback;
    }
    qsizetype remove(const Key &key)
    {
        const qsizetype i = indexOf(key);
        if (i < 0)
            return 0;
        m_entries.removeAt(i);
        return 1;
    }
    T take(const Key &key)
    {
        const qsizetype i = indexOf(key);
        return i >= 0 ? m_entries.takeAt(i).value : T();
    }
    iterator erase(const_iterator it)
    {
        const qsizetype i = it.base() - m_entries.cbegin();
        m_entries.removeAt(i);
        return iterator(m_entries.begin() + i);
    }

    iterator find(const Key &key)
    {
        const qsizetype i = indexOf(key);
        return i >= 0 ? iterator(m_entries.begin() + i) : end();
    }
    const_iterator find(const Key &key) const { return constFind(key); }
    const_iterator constFind(const Key &key) const
    {
        const qsizetype i = indexOf(key);
        return i >= 0 ? const_iterator(m_entries.cbegin() + i) : constEnd();
    }

    iterator begin() { return iterator(m_entries.begin()); }
    iterator end() { return iterator(m_entries.end()); }
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }
    const_iterator cbegin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator cend() const { return const_iterator(m_entries.cend()); }
    const_iterator constBegin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator constEnd() const { return const_iterator(m_entries.cend()); }

    QList<Key> keys() const
    {
        QList<Key> result;
        result.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            result.append(e.key);
        return result;
    }
    QList<T> values() const
    {
        QList<T> result;
        result.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            result.append(e.value);
        return result;
    }

protected:
    qsizetype indexOf(const Key &key) const { return static_cast<const Derived *>(this)->indexOfKey(key); }

    Storage m_entries;
};

// A small map from int to T, kept as one implicitly shared array sorted by key.
// Items hold a few dozen values each and there are millions of items in an
// import; a hash table's first block alone is ~2 KB. Iteration runs in key
// order.
template <typename T>
class OV_IntMap : public OV_FlatMapBase<OV_IntMap<T>, int, T, OV_IntMapEntry<T>>
{
    using Base = OV_FlatMapBase<OV_IntMap<T>, int, T, OV_IntMapEntry<T>>;
    friend Base;
    using Base::m_entries;

public:
    using Entry = OV_IntMapEntry<T>;
    using typename Base::iterator;
    using typename Base::const_iterator;

    OV_IntMap() = default;
    OV_IntMap(std::initializer_list<std::pair<int, T>> list)
    {
        for (const auto &pair : list)
            insert(pair.first, pair.second);
    }

    iterator insert(int key, const T &value)
    {
        const qsizetype i = lowerBound(key);
        if (i < m_entries.size() && m_entries.at(i).key == key)
            m_entries[i].value = value;
        else
            insertAt(i, Entry{key, value});
        return iterator(m_entries.begin() + i);
    }
    iterator insert(int key, T &&value)
    {
        const qsizetype i = lowerBound(key);
        if (i < m_entries.size() && m_entries.at(i).key == key)
            m_entries[i].value = std::move(value);
        else
            insertAt(i, Entry{key, std::move(value)});
        return iterator(m_entries.begin() + i);
    }
    // insert of a key not below any held: no search.
    void insertLast(int key, const T &value) { insertLast(key, T(value)); }
    void insertLast(int key, T &&value)
    {
        Q_ASSERT(m_entries.isEmpty() || m_entries.constLast().key <= key);
        if (!m_entries.isEmpty() && m_entries.constLast().key == key)
            m_entries.last().value = std::move(value);
        else
            m_entries.emplaceBack(key, std::move(value));
    }
    // remove of a key not below any held.
    void removeLast(int key)
    {
        Q_ASSERT(m_entries.isEmpty() || m_entries.constLast().key <= key);
        if (!m_entries.isEmpty() && m_entries.constLast().key == key)
            m_entries.removeLast();
    }
    T &operator[](int key)
    {
        const qsizetype i = lowerBound(key);
        if (i == m_entries.size() || m_entries.at(i).key != key)
            insertAt(i, Entry{key, T()});
        return m_entries[i].value;
    }
    T operator[](int key) const { return this->value(key); }

    friend bool operator==(const OV_IntMap &a, const OV_IntMap &b) { return a.m_entries == b.m_entries; }
    friend bool operator!=(const OV_IntMap &a, const OV_IntMap &b) { return !(a == b); }

private:
    // A new map starts with room for four entries instead of growing 1, 2, 4.
    // The entry is appended and moved into place: QList's own insert at the
    // front reallocates whenever the array has no room before its first
    // entry, which a key below all others (an id set last) met on every
    // item. Relocatable entries move as bytes, as QList moves them.
    void insertAt(qsizetype i, Entry &&entry)
    {
        if (m_entries.capacity() == 0)
            m_entries.reserve(4);
        m_entries.append(std::move(entry));
        const qsizetype last = m_entries.size() - 1;
        if (i >= last)
            return;
        Entry *data = m_entries.data();
        if constexpr (QTypeInfo<Entry>::isRelocatable) {
            alignas(Entry) unsigned char held[sizeof(Entry)];
            std::memcpy(held, static_cast<const void *>(data + last), sizeof(Entry));
            std::memmove(static_cast<void *>(data + i + 1), static_cast<const void *>(data + i),
                         size_t(last - i) * sizeof(Entry));
            std::memcpy(static_cast<void *>(data + i), held, sizeof(Entry));
        } else {
            std::rotate(data + i, data + last, data + last + 1);
        }
    }
    qsizetype lowerBound(int key) const
    {
        // Values are mostly appended in key order: check the end first.
        const qsizetype n = m_entries.size();
        if (n == 0 || m_entries.at(n - 1).key < key)
            return n;
        const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key,
                                         [](const Entry &e, int k) { return e.key < k; });
        return it - m_entries.cbegin();
    }
    qsizetype indexOfKey(int key) const
    {
        const qsizetype i = lowerBound(key);
        return i < m_entries.size() && m_entries.at(i).key == key ? i : -1;
    }
};

class OrveloItem;
class QVariant;

using OV_ValueMap = OV_IntMap<QVariant>;            // field values by field id
using OV_ListMap = OV_IntMap<QList<OrveloItem>>;    // detail lists by data-definition number
using OV_ItemMap = OV_IntMap<OrveloItem>;           // single sub-items by data-definition number
