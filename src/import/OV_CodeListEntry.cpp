/*
 * Implements code-list entries as handles to an explicitly shared block. Setters do not detach, so
 * an independent entry has to be constructed, not copied. The JSON functions carry sequence, code,
 * iso2 and description; the number and the invalid flag do not survive a round trip.
 */
#include "import/OV_CodeListEntry.h"

#include <QSharedData>

class OV_CodeListEntryData : public QSharedData
{
public:
    // Entries built without a sequence keep -1, whereas fromJson gives 0 when the key is missing.
    int sequence = -1;
    QString code;
    QString iso2;
    QString description;
    QString displayText;
    int value = -1;
    bool invalid = false;
};

OV_CodeListEntry::OV_CodeListEntry() : d(new OV_CodeListEntryData) {}

OV_CodeListEntry::OV_CodeListEntry(const QString &code, const QString &description, int sequence)
    : d(new OV_CodeListEntryData)
{
    d->code = code;
    d->description = description;
    d->sequence = sequence;
}

// The code stays empty, so an entry made from 3 and "Piece" has the display text " - Piece".
OV_CodeListEntry::OV_CodeListEntry(int value, const QString &description) : d(new OV_CodeListEntryData)
{
    d->value = value;
    d->description = description;
}

OV_CodeListEntry::OV_CodeListEntry(bool invalid) : d(new OV_CodeListEntryData)
{
    d->invalid = invalid;
}

OV_CodeListEntry::OV_CodeListEntry(const OV_CodeListEntry &other) = default;
OV_CodeListEntry &OV_CodeListEntry::operator=(const OV_CodeListEntry &other) = default;
OV_CodeListEntry::~OV_CodeListEntry() = default;

// The static is built once, on the first call. The returned copy shares its block, so a setter
// called on it would change the entry for all later callers.
OV_CodeListEntry OV_CodeListEntry::invalidEntry()
{
    static const OV_CodeListEntry entry(true);
    return entry;
}

QString OV_CodeListEntry::code() const { return d->code; }
QString OV_CodeListEntry::iso2() const { return d->iso2; }
QString OV_CodeListEntry::description() const { return d->description; }
int OV_CodeListEntry::sequence() const { return d->sequence; }
int OV_CodeListEntry::value() const { return d->value; }
bool OV_CodeListEntry::isInvalid() const { return d->invalid; }

void OV_CodeListEntry::setCode(const QString &code)
{
    d->code = code;
    d->displayText.clear();
}

void OV_CodeListEntry::setIso2(const QString &iso2)
{
    d->iso2 = iso2;
}

void OV_CodeListEntry::setDescription(const QString &description)
{
    d->description = description;
    d->displayText.clear();
}

void OV_CodeListEntry::setSequence(int sequence)
{
    d->sequence = sequence;
}

void OV_CodeListEntry::setValue(int value)
{
    d->value = value;
}

QString OV_CodeListEntry::displayText() const
{
    // A built text holds at least " - ", so an empty one means not built yet. The explicitly
    // shared pointer lets this const method write the cache.
    if (d->displayText.isEmpty())
        d->displayText = d->code + QStringLiteral(" - ") + d->description;
    return d->displayText;
}

OV_CodeListEntry OV_CodeListEntry::fromJson(const QJsonObject &object)
{
    OV_CodeListEntry entry(object.value(QStringLiteral("code")).toString(),
                           object.value(QStringLiteral("description")).toString(),
                           object.value(QStringLiteral("sequence")).toInt(0));
    entry.setIso2(object.value(QStringLiteral("iso2")).toString());
    return entry;
}

QJsonObject OV_CodeListEntry::toJson() const
{
    return QJsonObject{{QStringLiteral("sequence"), d->sequence},
                       {QStringLiteral("code"), d->code},
                       {QStringLiteral("iso2"), d->iso2},
                       {QStringLiteral("description"), d->description}};
}

void OV_CodeListEntry::listFromJson(const QJsonArray &array, QList<OV_CodeListEntry> &list)
{
    // Appends to what the list already holds. An array element that is no object reads as an empty
    // object and gives an entry with empty texts and sequence 0.
    for (const QJsonValue &value : array)
        list.append(fromJson(value.toObject()));
}

QJsonArray OV_CodeListEntry::listToJson(const QList<OV_CodeListEntry> &list)
{
    QJsonArray array;
    for (const OV_CodeListEntry &entry : list)
        array.append(entry.toJson());
    return array;
}
