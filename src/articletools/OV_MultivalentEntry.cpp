/*
 * Keeps a row's record, code, text and tick in a shared data block that is copied on write.
 * Copying an entry copies only a pointer; the first non-const access through a shared entry gives
 * it a block of its own.
 */
#include "articletools/OV_MultivalentEntry.h"

class OV_MultivalentEntryData : public QSharedData
{
public:
    OrveloItem record;
    QString code;
    QString text;
    bool ticked = false;
};

// A new entry gets its own block, so d_entry is never null in the accessors.
OV_MultivalentEntry::OV_MultivalentEntry()
    : d_entry(new OV_MultivalentEntryData)
{
}

OV_MultivalentEntry::OV_MultivalentEntry(const OV_MultivalentEntry &other) = default;

OV_MultivalentEntry &OV_MultivalentEntry::operator=(const OV_MultivalentEntry &other)
{
    // The base part is not in the shared block and has to be assigned separately.
    OrveloItem::operator=(other);
    d_entry = other.d_entry;
    return *this;
}

OV_MultivalentEntry::~OV_MultivalentEntry() = default;

const OrveloItem &OV_MultivalentEntry::record() const
{
    return d_entry->record;
}

// Detaches as soon as it is called, even if the caller only reads; use a const entry for reading.
OrveloItem &OV_MultivalentEntry::record()
{
    return d_entry->record;
}

void OV_MultivalentEntry::setRecord(const OrveloItem &record)
{
    d_entry->record = record;
}

QString OV_MultivalentEntry::code() const
{
    return d_entry->code;
}

void OV_MultivalentEntry::setCode(const QString &code)
{
    d_entry->code = code;
}

QString OV_MultivalentEntry::text() const
{
    return d_entry->text;
}

void OV_MultivalentEntry::setText(const QString &text)
{
    d_entry->text = text;
}

bool OV_MultivalentEntry::ticked() const
{
    return d_entry->ticked;
}

void OV_MultivalentEntry::setTicked(bool on)
{
    d_entry->ticked = on;
}
