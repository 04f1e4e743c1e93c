#pragma once
// One column of an ORDER BY list.

#include <QString>

class OV_OrderEntry
{
public:
    OV_OrderEntry() = default;
    OV_OrderEntry(const QString &fieldName, bool ascending = true)
        : ascending(ascending), fieldName(fieldName) {}

    // true writes " ASC", false " DESC".
    bool ascending = true;
    QString fieldName;

    bool operator==(const OV_OrderEntry &other) const
    {
        return ascending == other.ascending && fieldName == other.fieldName;
    }
};
