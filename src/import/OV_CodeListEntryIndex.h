#pragma once

#include "import/OV_CodeListEntry.h"

#include <QExplicitlySharedDataPointer>
#include <QHash>
#include <QString>

class OV_CodeListEntryIndexData;

// Code-list entries by number and by description. Copies share one payload
// and insert writes into it: fill an index completely before handing it on.
class OV_CodeListEntryIndex
{
public:
    OV_CodeListEntryIndex();
    OV_CodeListEntryIndex(const OV_CodeListEntryIndex &other);
    OV_CodeListEntryIndex &operator=(const OV_CodeListEntryIndex &other);
    ~OV_CodeListEntryIndex();

    // Replaces an entry under the same number and one under the same text.
    void insert(int number, const QString &text);

    const QHash<int, OV_CodeListEntry> &entriesByNumber() const;
    const QHash<QString, OV_CodeListEntry> &entriesByText() const;

private:
    QExplicitlySharedDataPointer<OV_CodeListEntryIndexData> d;
};
