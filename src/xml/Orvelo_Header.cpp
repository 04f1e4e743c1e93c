/*
 * Holds the values of one header record in a data block that copies share until one of them is
 * written. The pointer is explicitly shared, so each write needs r.detach() first; without it the
 * change would show in all copies. Calls by name are turned into an element number through
 * nameTable() and follow the numbered path, where texts, the reference number and the test flag
 * keep their first value while dates and times are replaced. The typed setters replace what is
 * there.
 */
#include "xml/Orvelo_Header.h"

#include "xml/Orvelo_FlagSet.h"
#include "xml/Orvelo_HeaderValues.h"

#include <QCoreApplication>
#include <QSharedData>

class Orvelo_HeaderData : public QSharedData
{
public:
    QHash<int, QString> texts;
    QHash<int, int> numbers;
    QHash<int, bool> flags;
    QDate creationDate;
    QTime creationTime;
    QDateTime validFrom;
    Orvelo_Sortiment sortiment;
};

namespace {
Orvelo_HeaderData *defaultHeaderData()
{
    // The static pointer holds one reference for good, so a header that uses this block never owns
    // it alone and its first detach() copies it. The application version is read once, when the
    // first default header is built, so it must be set before that.
    static const QExplicitlySharedDataPointer<Orvelo_HeaderData> data([] {
        auto *d = new Orvelo_HeaderData;
        d->texts.insert(Orvelo_Header::GeneratorInfo,
                        QStringLiteral("ORV Itemvault %1").arg(QCoreApplication::applicationVersion()));
        return d;
    }());
    return data.data();
}
bool isHeaderText(int element)
{
    // Relies on the enum order: numbers 0 to 3 are texts, and Abgabewaehrung (9) stands apart from
    // them. A new text element outside that range has to be added here, or setValue() does not
    // store it as text.
    return (element >= Orvelo_Header::GeneratorInfo && element <= Orvelo_Header::Empfaenger)
        || element == Orvelo_Header::Abgabewaehrung;
}
// ISO 8601, or the written form "ddMMyyyy".
QDate headerDateFrom(const QVariant &value)
{
    // For "01052024" the ISO attempt fails and the fallback gives 1 May 2024; text in neither form
    // gives an invalid date.
    const QDateTime iso = value.toDateTime();
    if (iso.isValid())
        return iso.date();
    return QDate::fromString(value.toString(), Orvelo_Header::dateFormat());
}
QTime headerTimeFrom(const QVariant &value)
{
    const QTime time = QTime::fromString(value.toString(), Orvelo_Header::timeFormat());
    return time.isValid() ? time : value.toDateTime().time();
}
}

Orvelo_Header::Orvelo_Header()
    : r(defaultHeaderData())
{
}

Orvelo_Header::Orvelo_Header(const Orvelo_Header &other) = default;

Orvelo_Header &Orvelo_Header::operator=(const Orvelo_Header &other)
{
    r = other.r;
    return *this;
}

Orvelo_Header::~Orvelo_Header() = default;

bool Orvelo_Header::setValue(int element, const QVariant &value)
{
    r.detach();
    if (isHeaderText(element)) {
        Orvelo_HeaderValues::setTextOnce(r->texts, element, value);
        return true;
    }
    switch (element) {
    case DatumErstellung: {
        // An ISO value with a time fills both fields, while the form "ddMMyyyy" leaves a time read
        // earlier from UHRZEIT_ERSTELLUNG untouched.
        const QDateTime iso = value.toDateTime();
        r->creationDate = headerDateFrom(value);
        if (iso.isValid())
            r->creationTime = iso.time();
        return true;
    }
    case UhrzeitErstellung:
        r->creationTime = headerTimeFrom(value);
        return true;
    case DatenaustauschReferenz:
        if (!r->numbers.contains(element))
            r->numbers.insert(element, value.toInt());
        return true;
    case Gueltigkeitsbeginn:
        r->validFrom = value.toDateTime();
        return true;
    case Testkennzeichen:
        Orvelo_FlagSet::store(r->flags, element, value.toBool(), true);
        return true;
    default:
        return false;
    }
}

bool Orvelo_Header::setValue(const QString &name, const QVariant &value)
{
    return setValue(nameTable().value(name, Foreign), value);
}

QVariant Orvelo_Header::value(int element) const
{
    if (isHeaderText(element))
        return Orvelo_HeaderValues::storedValue(r->texts, element);
    switch (element) {
    case DatumErstellung: return erstellungsZeitpunkt().date();
    case UhrzeitErstellung: return erstellungsZeitpunkt().time();
    case DatenaustauschReferenz: return Orvelo_HeaderValues::storedValue(r->numbers, element);
    case Gueltigkeitsbeginn: return r->validFrom;
    case Testkennzeichen: return Orvelo_HeaderValues::storedValue(r->flags, element);
    // An unset text, number or flag reads as an invalid QVariant, but an element without a case
    // here, such as Sortiment or Foreign, reads as false.
    default: return false;
    }
}

QVariant Orvelo_Header::value(const QString &name) const
{
    return value(nameTable().value(name, Foreign));
}

QList<OrveloItem *> Orvelo_Header::children(const QString &name)
{
    // The caller gets a pointer into this header's data, so the block is made its own first;
    // otherwise a write through the pointer could reach other copies. The header keeps ownership.
    r.detach();
    if (name == QLatin1String("SORTIMENT"))
        return {&r->sortiment};
    return {};
}

QStringList Orvelo_Header::fieldNames() const
{
    return nameTable().keys();
}

QDateTime Orvelo_Header::erstellungsZeitpunkt() const
{
    // A time without a date counts as no creation time at all, while a date without a time is
    // taken as midnight.
    if (!r->creationDate.isValid())
        return QDateTime();
    return QDateTime(r->creationDate, r->creationTime.isValid() ? r->creationTime : QTime(0, 0));
}

void Orvelo_Header::setErstellungsZeitpunkt(const QDateTime &when)
{
    r.detach();
    r->creationDate = when.date();
    r->creationTime = when.time();
}

int Orvelo_Header::datenaustauschReferenz() const
{
    return r->numbers.value(DatenaustauschReferenz, 0);
}

void Orvelo_Header::setDatenaustauschReferenz(int reference)
{
    r.detach();
    r->numbers.insert(DatenaustauschReferenz, reference);
}

void Orvelo_Header::setGueltigkeitsbeginn(const QDateTime &when)
{
    r.detach();
    r->validFrom = when;
}

Orvelo_Sortiment Orvelo_Header::sortiment() const
{
    return r->sortiment;
}

void Orvelo_Header::setSortiment(const Orvelo_Sortiment &sortiment)
{
    r.detach();
    r->sortiment = sortiment;
}

QString Orvelo_Header::text(int element) const
{
    return r->texts.value(element);
}

void Orvelo_Header::setText(int element, const QString &text)
{
    r.detach();
    r->texts.insert(element, text);
}

const QHash<QString, int> &Orvelo_Header::nameTable()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("GENERATORINFO"), GeneratorInfo},
        {QStringLiteral("KATALOG_NAME"), KatalogName},
        {QStringLiteral("ABSENDER"), Absender},
        {QStringLiteral("EMPFAENGER"), Empfaenger},
        {QStringLiteral("DATUM_ERSTELLUNG"), DatumErstellung},
        {QStringLiteral("UHRZEIT_ERSTELLUNG"), UhrzeitErstellung},
        {QStringLiteral("DATENAUSTAUSCHREFERENZ"), DatenaustauschReferenz},
        {QStringLiteral("GUELTIGKEITSBEGINN"), Gueltigkeitsbeginn},
        {QStringLiteral("TESTKENNZEICHEN"), Testkennzeichen},
        {QStringLiteral("ABGABEWAEHRUNG"), Abgabewaehrung},
        {QStringLiteral("SORTIMENT"), Sortiment},
    };
    return table;
}
