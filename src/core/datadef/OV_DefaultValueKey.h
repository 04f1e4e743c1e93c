#pragma once
// Key of the group-member indexes: a definition's default values by field id
// (or an item's values at those ids). Equal when the ids agree pairwise in
// ascending order and the values are equal as Qt 5 compared them; the hash
// leaves out null and invalid values and the ids, and agrees with equality.

#include <QMap>
#include <QVariant>

class OV_DefaultValueKey
{
public:
    OV_DefaultValueKey() = default;
    OV_DefaultValueKey(const QMap<int, QVariant> &values) : m_values(values) {}

    const QMap<int, QVariant> &values() const { return m_values; }
    bool operator==(const OV_DefaultValueKey &other) const;
    bool operator!=(const OV_DefaultValueKey &other) const { return !(*this == other); }

private:
    QMap<int, QVariant> m_values;
};

size_t qHash(const OV_DefaultValueKey &key, size_t seed = 0);
