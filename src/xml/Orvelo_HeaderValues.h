#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// Value rules shared by the header records: a value set by number never
// replaces one already present.
namespace Orvelo_HeaderValues {

inline void setTextOnce(QHash<int, QString> &texts, int element, const QVariant &value)
{
    if (!texts.contains(element))
        texts.insert(element, value.toString());
}

template<typename T>
QVariant storedValue(const QHash<int, T> &map, int element)
{
    const auto it = map.constFind(element);
    return it == map.cend() ? QVariant() : QVariant::fromValue(*it);
}


} // namespace Orvelo_HeaderValues
