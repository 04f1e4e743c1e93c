#pragma once

#include "core/items/OrveloItem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QUuid>
#include <QVariant>

// Value rules shared by the exchange record classes.
namespace Orvelo_RecordValues {

// The entry of a hash-held field; an invalid QVariant when it is absent.
template<typename T>
QVariant stored(const QHash<int, T> &hash, int id)
{
    const auto it = hash.constFind(id);
    return it == hash.cend() ? QVariant() : QVariant::fromValue(*it);
}

// Stores the value; with firstWins an entry that is present keeps its value.
template<typename T>
void store(QHash<int, T> &hash, int id, const T &value, bool firstWins)
{
    if (firstWins && hash.contains(id))
        return;
    hash.insert(id, value);
}

// A QUuid value as it is; anything else as the 16-byte big-endian form
// (another length gives the null UUID).
inline QUuid uuidFrom(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QUuid)
        return value.toUuid();
    return QUuid::fromRfc4122(value.toByteArray());
}

// Pointers to the records of a child list owned by the caller's own payload.
// Taking non-const iterators makes a shared list the caller's own first.
template<typename Child>
QList<OrveloItem *> pointersTo(QList<Child> &children)
{
    QList<OrveloItem *> result;
    result.reserve(children.size());
    for (auto it = children.begin(); it != children.end(); ++it)
        result.append(&*it);
    return result;
}

} // namespace Orvelo_RecordValues
