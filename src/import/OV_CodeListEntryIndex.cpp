/*
 * Keeps pairs of number and text in two hashes behind one shared payload; insert puts handles to
 * the same entry into both.
 */
#include "import/OV_CodeListEntryIndex.h"

#include <QSharedData>

class OV_CodeListEntryIndexData : public QSharedData
{
public:
    QHash<int, OV_CodeListEntry> byNumber;
    QHash<QString, OV_CodeListEntry> byText;
};

OV_CodeListEntryIndex::OV_CodeListEntryIndex() : d(new OV_CodeListEntryIndexData) {}
OV_CodeListEntryIndex::OV_CodeListEntryIndex(const OV_CodeListEntryIndex &other) = default;
OV_CodeListEntryIndex &OV_CodeListEntryIndex::operator=(const OV_CodeListEntryIndex &other) = default;
OV_CodeListEntryIndex::~OV_CodeListEntryIndex() = default;

// Each hash replaces on its own key: after insert(1, "A") and insert(1, "B"), number 1 leads to
// "B", while text "A" still leads to the older entry.
void OV_CodeListEntryIndex::insert(int number, const QString &text)
{
    const OV_CodeListEntry entry(number, text);
    d->byNumber.insert(number, entry);
    d->byText.insert(text, entry);
}

const QHash<int, OV_CodeListEntry> &OV_CodeListEntryIndex::entriesByNumber() const
{
    return d->byNumber;
}

const QHash<QString, OV_CodeListEntry> &OV_CodeListEntryIndex::entriesByText() const
{
    return d->byText;
}
