/*
 * Converts between the text of exchange XML elements and the typed values of data definition
 * fields, in both directions. Reading resolves an element to a field id, gathers that field's
 * facts and passes the text to toFieldValue, which goes through a mapping list or a plain
 * conversion; the result then holds either the value or the error message. Writing resolves the
 * element to a field name, builds an ElementFormat for it and formats the value with
 * toElementText. The lookup tables are built on first use and shared by all threads, and those
 * that need loaded data definitions stay unbuilt until there are some. The date cache and the
 * length flag belong to each thread.
 */
#include "xml/Orveloxml_TagMap.h"

#include "core/OV_TextLength.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_MappingList.h"
#include "core/datadef/OV_MappingListSetup.h"
#include "xml/Orveloxml_TagMapTables.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTime>

#include <atomic>
#include <charconv>
#include <system_error>

Q_LOGGING_CATEGORY(tagMapLog, "itemvault.xml.tagmap", QtWarningMsg)

namespace {

// Qt 5 QVariant::Type numbers, as the data definitions store them.
enum VariantType {
    // Do not replace these numbers with QMetaType constants: Qt 6 starts its user types at 65536,
    // so the test against 1024 in isUnconvertible would no longer match what the definitions
    // store. Of the geometry types only the two ends of the range, 19 and 26, are named.
    TInvalid = 0, TBool = 1, TInt = 2, TUInt = 3, TLongLong = 4, TULongLong = 5, TDouble = 6, TChar = 7,
    TMap = 8, TList = 9, TString = 10, TStringList = 11, TByteArray = 12, TBitArray = 13, TDate = 14,
    TTime = 15, TDateTime = 16, TUrl = 17, TLocale = 18, TRect = 19, TPointF = 26, TRegExp = 27,
    TUserType = 1024
};

// True for the types a single text cannot fill: 8, 9, 13, 19 to 26, and 1024 upwards. Type 22, for
// example, is refused as part of the range although it has no name above, while 27 (TRegExp)
// passes and is kept as text.
bool isUnconvertible(int type)
{
    return type == TMap || type == TList || type == TBitArray || (type >= TRect && type <= TPointF)
           || type >= TUserType;
}

// The English text is the lookup key within this fixed context, so a message changed here no
// longer finds its translation and appears in English.
QString tagMapTr(const char *text)
{
    return QCoreApplication::translate("Orveloxml_TagMap", text);
}

// Dates repeat from article to article and parsing one asks the time zone
// each time: the last parsed texts are kept per thread (valid results only).
class DateCache
{
public:
    // The pointer leads into the hash and holds only until the next insert; toDate copies the
    // value at once.
    const QVariant *find(const QString &key) const
    {
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? nullptr : &it.value();
    }
    void insert(const QString &key, const QVariant &value)
    {
        // A full cache is emptied as a whole rather than entry by entry, which bounds its memory
        // without tracking age: the insert that finds 4096 entries starts again with one.
        if (m_values.size() >= MaxEntries)
            m_values.clear();
        m_values.insert(key, value);
    }

private:
    static constexpr qsizetype MaxEntries = 4096;
    QHash<QString, QVariant> m_values;
};

thread_local DateCache t_dateCache;

// An invalid QVariant means the text does not fit the format or names no real day, such as
// "31022024" with ddMMyyyy.
QVariant parsedDate(const QString &text, const QString &format, bool dateOnly)
{
    if (dateOnly) {
        const QDate date = QDate::fromString(text, format);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    // With a format that has no time part the result is midnight in local time.
    const QDateTime dateTime = QDateTime::fromString(text, format);
    return dateTime.isValid() ? QVariant(dateTime) : QVariant();
}

// Makes a new list on each call; childElements calls it once, while its own static table is built.
QStringList articleChildren()
{
    return {
        "EAN", "KORREKTUR", "URSPRUNGSSORTIMENT", "URSPRUNGSSORTIMENT_EAN", "URSPRUNGSARTIKEL_EAN",
        "ARTIKELNUMMERGH", "ARTIKELBASIS", "BESTELLEINHEIT", "FAKTURIEREINHEIT", "LIEFEREINHEIT",
        "RFIDTRANSPONDER", "ZOLLTARIFNUMMER", "KALKULATIONSGRUPPENNUMMER", "KATALOGSEITE", "ARTIKELNUMMERHST",
        "ARTIKELNUMMERDRUCK", "STAFFELGRUPPENNUMMER", "HERSTELLERILN", "VERPACKUNGSART", "CHARGENFUEHRUNG",
        "PALETTENKZ", "PALETTENEINHEITEN", "PALETTENEINHEITENLAGEN", "PALETTENEINHEITENUNTERLAGEN",
        "PALETTENBRUTTOGEWICHT", "PALETTENHANDLING", "PALETTENLADEHOEHE", "PALETTENSTAPELFAKTOR",
        "STANDARDPALETTE", "TEXT1", "TEXT2", "BONTEXT", "BONKURZTEXT", "MARKENNAME", "MARKETINGNAME",
        "ARTIKELNAME", "BIOZID", "EUROLOCH", "EUROLOCHHORIZONTAL", "EUROLOCHVERTIKAL", "GRUNDPREIS", "ISBN",
        "ISSN", "KONSUMENTENEINHEIT", "STAPELFAKTOR", "HERSTELLER", "BESTELLMENGEMIN",
        "BESTELLMENGEMINEINHEIT", "LOSGROESSE", "LOSGROESSEEINHEIT", "GEWICHTSVARIABEL", "GRUENERPUNKT",
        "URSPRUNGSLAND", "BEARBEITUNGSLAND", "OEKOPRODUKT", "UWANTEIL", "RECYCLEBAR", "RUECKGABERECHT",
        "SICHERHEITSDATENBLATT", "STRICHKODIERT", "LEBENSMITTELKZ", "FARBE", "FRISCHEDATUM",
        "KONFEKTIONSGROESSE", "RESTLAUFZEITPRODUKTION", "RESTLAUFZEITPRODUKTIONEINHEIT",
        "RESTLAUFZEITEINGANG", "RESTLAUFZEITEINGANGEINHEIT", "STATUS", "BONUSFAEHIG", "ZZNICHTLIEFERBAR",
        "VERGRIFFEN", "BESORGERARTIKEL", "HANDELSPRODUKT", "VERKAUFSDATUM", "LIEFERTAGE", "FUELLMENGE",
        "FUELLMENGENEINHEIT", "GRUNDFUELLMENGE", "GRUNDFUELLMENGENEINHEIT", "UMVERPACKUNGEAN",
        "UMVERPACKUNGANZAHL", "UMVERPACKUNGEINHEIT", "UMVERPACKUNGEANSINFOS", "UMVERPACKUNGANZAHLSINFOS",
        "UMVERPACKUNGEINHEITSINFOS", "GEFAHRGUTANGABE", "MENGENBEGRENZUNG", "BEFOERDERUNGSANGABE",
        "GEFAHRSTOFFE", "LAGERKLASSE", "WASSERGEFAEHRDUNG", "ARAPFLICHT", "ARAENTPFLICHTET", "ZUSATZEAN",
        "TEXT_AUFGEDRUCKT", "ZUSATZSTEUER", "VERPACKUNGSMATERIAL", "MASSE", "HANDHABUNGSVORSCHRIFTEN",
        "GEFAHRGUTANGABENPRICAT", "GEFAHRGUTANGABENSINFOS", "GEFAEHRLICHKEITSANGABEN", "RSAETZE", "SSAETZE",
        "ZUBEHOER", "HAUPTARTIKEL", "VERFUEGBAR", "MEDIEN", "MEDIENTEXTE", "ARTIKELTEXTE", "SCHLUESSELWORTE",
        "KOMPONENTEN", "KLASSIFIKATION", "CROSS_SELLING", "EK_PREIS", "VK_PREIS", "VK_M_US_PREIS",
        "EIGENSCHAFTEN", "STAMMARTIKEL", "URA", "URA_BETRAG", "BESITZT_SERIENNUMMER", "ZIELMAERKTE",
        "SPRACHE"
    };
}

// Set by toFieldValue when a string is too long. A later successful conversion does not clear it,
// so a caller has to reset it through setLengthExceeded before the values it wants to judge.
thread_local bool t_lengthExceeded = false;

const QString kJnMapping = QStringLiteral("JN_mapping");
const QString kDayMonthYear = QStringLiteral("ddMMyyyy");

// "ddMMyyyy" without the general date formatter; years it would write with
// another number of digits go to that formatter.
QString formattedDate(const QDate &date, const QString &format)
{
    // An invalid date reports year 0 and therefore also takes this branch, where toString gives an
    // empty text.
    if (format != kDayMonthYear || date.year() < 1000 || date.year() > 9999)
        return date.toString(format);
    const int parts[] = {date.day(), date.month(), date.year()};
    // The text may start uninitialized because the three calls below fill exactly 2 + 2 + 4
    // characters.
    QString text(8, Qt::Uninitialized);
    QChar *out = text.data();
    // Fills its digits from the right, so small values get leading zeros, then moves on to the
    // next part: 5 March 2024 becomes "05", "03" and "2024", together "05032024".
    const auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = QChar(u'0' + value % 10);
        out += digits;
    };
    put(parts[0], 2);
    put(parts[1], 2);
    put(parts[2], 4);
    return text;
}

// Input quoted in a message: its first 100 characters, "…" when cut.
QString quotedInput(const QString &text)
{
    constexpr int kept = 100;
    return OV_TextLength::exceeds(text, kept) ? OV_TextLength::leftCharacters(text, kept) + QChar(0x2026) : text;
}

QString unconvertibleMessage(const QString &text, int type, const OV_DataDef &dataDef, int fieldId)
{
    // The strings go into one arg call so that all places are filled in a single pass; with
    // chained calls a "%2" inside the quoted input would be taken for a placeholder.
    return tagMapTr("Can not convert \"%1\" to type \"%2\"! Field: \"%3\", dataDefId: \"%4\"")
        .arg(quotedInput(text), OV_DataObjectManager::typeName(type), dataDef.fieldNamesById().value(fieldId),
             dataDef.dataDefId());
}

QString invalidDateMessage(const QString &text, const OV_DataDef &dataDef, int fieldId)
{
    return tagMapTr("Date \"%1\" is invalid! Field: \"%2\", dataDefId: \"%3\"")
        .arg(text, dataDef.fieldNamesById().value(fieldId), dataDef.dataDefId());
}

// On success the result keeps the exact C++ type of number, so an unsigned field gets a uint and
// not an int. On failure number is ignored and the result becomes the translated message.
template<typename T>
bool numberResult(bool ok, T number, const QString &text, const char *message, QVariant &result)
{
    if (ok)
        result = QVariant::fromValue(number);
    else
        result = tagMapTr(message).arg(quotedInput(text));
    return ok;
}

// The value of a plain decimal ("-12.50": an optional minus, digits, at most
// one point with digits after it) without QString::toDouble's Latin-1 copy;
// both round to the nearest double. False for any other text.
bool plainDecimal(const QString &text, double *value)
{
    constexpr qsizetype maxLength = 40;
    const qsizetype n = text.size();
    if (n == 0 || n > maxLength)
        return false;
    char latin[maxLength];
    const QChar *chars = text.constData();
    qsizetype digits = 0;
    bool point = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= u'0' && c <= u'9') {
            // Counts the digits of the current part only, since the point sets it back to 0. That
            // is how ".5" fails at the point and "12." fails after the loop.
            ++digits;
        } else if (c == u'-' && i == 0) {
        } else if (c == u'.' && !point && digits > 0) {
            point = true;
            digits = 0;
        } else {
            return false;
        }
        // The cast loses nothing, as only digits, the minus and the point get this far.
        latin[i] = char(c);
    }
    // Zero here means there were no digits at all, as in "-", or none after the point.
    if (digits == 0)
        return false;
    // from_chars ignores the locale and writes the value only on success; the check of end makes
    // sure the whole text was used.
    const auto [end, error] = std::from_chars(latin, latin + n, *value);
    return error == std::errc() && end == latin + n;
}

// A table derived from the data definitions: built under the lock while it
// is empty, published once it holds something, never changed afterwards.
template<typename Table>
class DerivedTable
{
public:
    // The build function runs while the mutex is held, and QMutex is not recursive, so it must not
    // ask for the same table again or the thread blocks itself.
    template<typename Build>
    const Table &get(Build build)
    {
        // The common path takes no lock. The acquire pairs with the release store below, so a
        // thread that sees the pointer also sees the finished contents.
        if (const Table *table = m_table.load(std::memory_order_acquire))
            return *table;
        QMutexLocker lock(&m_mutex);
        // Another thread may have published the table while this one waited for the lock; without
        // the second look it would be built twice and the first one replaced.
        if (const Table *table = m_table.load(std::memory_order_acquire))
            return *table;
        auto *built = new Table(build());
        // An empty result is not published, so the next call builds again and picks up definitions
        // loaded in the meantime. The caller gets a shared empty table for now.
        if (built->isEmpty()) {
            delete built;
            static const Table empty;
            return empty;
        }
        // The published table is not deleted, which keeps the references handed out by get valid
        // until the program ends.
        m_table.store(built, std::memory_order_release);
        return *built;
    }

private:
    QMutex m_mutex;
    std::atomic<const Table *> m_table{nullptr};
};

using FieldIdTable = QHash<QString, QHash<QString, int>>;

// Contexts whose elements the reader finds by name (the target-system and
// attribute-group flags), and elements it reads by a rule of their own: none
// of them is a field of the context's data definition.
bool readByName(const QString &context, const QString &element)
{
    // The answer only decides whether an element is reported as unresolved. addFieldIds asks last,
    // after it has found neither a nested context nor a field for the element.
    static const QSet<QString> contexts{QStringLiteral("ZIELSYSTEME"), QStringLiteral("DOWNLOAD"),
                                        QStringLiteral("ABO"), QStringLiteral("ATTRIBUTSGRUPPEN")};
    return contexts.contains(context) || element == QLatin1String("MEDIENSPRACHE")
           || (context == QLatin1String("ARTIKEL") && element == QLatin1String("SPRACHE"));
}

// Walks the reader contexts depth first from the given one and records, per context, the field id
// behind each element. Nested contexts get entries of their own in out rather than below their
// parent.
void addFieldIds(const QString &context, const QHash<QString, Orveloxml_TagMapContext> &reader,
                 FieldIdTable &out, QSet<QString> &visited, QStringList &unresolved)
{
    const auto it = reader.constFind(context);
    // Several parents can lead to the same context, and a context could lead back to itself;
    // marking it before the descent makes each one handled once and ends such a loop.
    if (it == reader.cend() || visited.contains(context))
        return;
    visited.insert(context);
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(it->dataDefId());
    const QHash<QString, int> &ids = def.fieldIdsByName();
    QHash<QString, int> recorded;
    for (auto entry = it->entries().cbegin(); entry != it->entries().cend(); ++entry) {
        const QString fieldName = entry.value().fieldName();
        // An element that is itself a reader context is descended into and gets no id in the
        // parent, even if the parent's definition has a field of that name.
        if (reader.contains(entry.key()))
            addFieldIds(entry.key(), reader, out, visited, unresolved);
        else if (ids.contains(fieldName))
            recorded.insert(entry.key(), ids.value(fieldName));
        else if (!readByName(context, entry.key()))
            unresolved << QStringLiteral("%1/%2 -> %3.%4").arg(context, entry.key(), it->dataDefId(), fieldName);
    }
    // A context without any resolved field is left out. With no definitions loaded the whole table
    // thus stays empty, which is what makes DerivedTable try again later.
    if (!recorded.isEmpty())
        out.insert(context, recorded);
}

} // namespace

QString Orveloxml_TagMap::simplifyMarker()
{
    return QStringLiteral("###simplify###");
}

// ---------------------------------------------------------------- tables

const Orveloxml_TagMap::NameTable &Orveloxml_TagMap::writerTable()
{
    // The static is initialized once, even when several threads arrive together, and is only read
    // afterwards, so lookups need no lock.
    static const NameTable table = [] {
        NameTable t;
        for (const Orveloxml_TagMapTables::Context &c : Orveloxml_TagMapTables::contexts()) {
            if (!c.writerContext)
                continue;
            QHash<QString, QString> rows;
            for (std::size_t i = 0; i < c.rowCount; ++i) {
                // A row without a writer field is an element that is not written through a field;
                // leaving it out makes fieldNameForWriting return an empty name for it.
                if (c.rows[i].writerField)
                    rows.insert(QLatin1String(c.rows[i].element), QLatin1String(c.rows[i].writerField));
            }
            // insert replaces, it does not merge: if two entries had the same writer context, only
            // the rows of the later one would count.
            t.insert(QLatin1String(c.writerContext), rows);
        }
        return t;
    }();
    return table;
}

const QHash<QString, Orveloxml_TagMapContext> &Orveloxml_TagMap::readerTable()
{
    static const QHash<QString, Orveloxml_TagMapContext> table = [] {
        QHash<QString, Orveloxml_TagMapContext> t;
        for (const Orveloxml_TagMapTables::Context &c : Orveloxml_TagMapTables::contexts()) {
            if (!c.readerContext)
                continue;
            // The context carries the id of its data definition, because addFieldIds needs it to
            // turn the field names into ids.
            Orveloxml_TagMapContext context(QLatin1String(c.dataDefId));
            for (std::size_t i = 0; i < c.rowCount; ++i) {
                if (c.rows[i].readerField)
                    context.insert(QLatin1String(c.rows[i].element), QLatin1String(c.rows[i].readerField));
            }
            t.insert(QLatin1String(c.readerContext), context);
        }
        return t;
    }();
    return table;
}

const QHash<QString, QHash<QString, int>> &Orveloxml_TagMap::fieldIdTable()
{
    static DerivedTable<FieldIdTable> table;
    return table.get([] {
        // Lookup-list ids are read while importing; they must be complete first.
        OV_MappingListSetup::fill();
        // A non-empty table is kept after this call, so the warning below appears at most once per
        // run and not for each import.
        QStringList unresolved;
        FieldIdTable t = buildFieldIdTable(&unresolved);
        // Only when definitions are loaded: an element whose field the data
        // definition lacks is not read, which the definition's owner can mend.
        if (!t.isEmpty() && !unresolved.isEmpty())
            qCWarning(tagMapLog).noquote() << "Exchange elements without a field in their data definition:"
                                           << unresolved.join(QStringLiteral(", "));
        return t;
    });
}

// Builds a fresh table on each call and keeps nothing; fieldIdTable is the cached way in.
// unresolved may be null when the caller does not want the elements that have no field.
QHash<QString, QHash<QString, int>> Orveloxml_TagMap::buildFieldIdTable(QStringList *unresolved)
{
    const QHash<QString, Orveloxml_TagMapContext> &reader = readerTable();
    FieldIdTable t;
    QSet<QString> visited;
    QStringList missing;
    // These are the starting points only. Contexts such as the price elements get ids just when
    // one of these leads to them, so a new top-level element has to be added here.
    for (const char *kind : {"ARTIKEL", "GRUPPENSYSTEM", "ARTIKELGRUPPENMAP", "STAFFELGRUPPE", "KALKULATIONSGRUPPE",
                             "LIEFERANT", "ADRESSE", "ZIELSYSTEME", "ATTRIBUTSGRUPPEN", "ABO", "DOWNLOAD"})
        addFieldIds(QLatin1String(kind), reader, t, visited, missing);
    if (unresolved)
        *unresolved = missing;
    return t;
}

const Orveloxml_TagMap::NameTable &Orveloxml_TagMap::dateFormatsByName()
{
    static const NameTable table = [] {
        NameTable t;
        QHash<QString, QString> articleDates;
        for (const char *field : {"VERFUEGBARKEITBEGINN", "VERFUEGBARKEITENDE", "SAISONVERFUEGBARENDE",
                                  "VERKAUFSDATUM", "GUELTIGKEITSBEGINN", "SAISONVERFUEGBARBEGINN",
                                  "AUSLAUFDATUM"})
            articleDates.insert(QLatin1String(field), kDayMonthYear);
        // The keys serve two lookups: dateFormatsById takes them as data definition ids,
        // dateFormatForWriting as element contexts. Both compare case-sensitively, which is why
        // the same formats are entered under both spellings, here and for the prices below.
        t.insert(QStringLiteral("article"), articleDates);
        t.insert(QStringLiteral("ARTIKEL"), articleDates);
        const QHash<QString, QString> priceDates{{QStringLiteral("GUELTIGKEITSBEGINN"), kDayMonthYear}};
        for (const char *context : {"EK_PREIS", "VK_PREIS", "VK_M_US_Price", "VK_M_US_PREIS"})
            t.insert(QLatin1String(context), priceDates);
        return t;
    }();
    return table;
}

// The same formats as dateFormatsByName, with field names replaced by the ids of the loaded
// definitions. A field the definition does not have is dropped, so dateFormat returns an empty
// format for it.
const QHash<QString, QHash<int, QString>> &Orveloxml_TagMap::dateFormatsById()
{
    using Table = QHash<QString, QHash<int, QString>>;
    static DerivedTable<Table> table;
    return table.get([] {
        Table t;
        // Each context gets an entry in t, even one without fields, so t alone cannot show that no
        // definitions are loaded. This flag does, and the empty table returned then makes
        // DerivedTable build again next time.
        bool anyField = false;
        const NameTable &byName = dateFormatsByName();
        for (auto context = byName.cbegin(); context != byName.cend(); ++context) {
            const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(context.key());
            QHash<int, QString> formats;
            for (auto field = context->cbegin(); field != context->cend(); ++field) {
                if (def.fieldIdsByName().contains(field.key()))
                    formats.insert(def.fieldIdsByName().value(field.key()), field.value());
            }
            anyField = anyField || !formats.isEmpty();
            t.insert(context.key(), formats);
        }
        return anyField ? t : Table();
    });
}

// Applies to fields of the ARTIKEL context only and goes before the schema type in elementFormat;
// a boolean field elsewhere gets J and N only when its schema type asks for it.
const Orveloxml_TagMap::NameTable &Orveloxml_TagMap::boolMappingsByField()
{
    static const NameTable table = [] {
        QHash<QString, QString> fields;
        for (const char *field : {"KORREKTUR", "ARTIKELBASIS", "BESTELLEINHEIT", "FAKTURIEREINHEIT",
                                  "LIEFEREINHEIT", "RFIDTRANSPONDER", "GLOBALERARTIKEL", "BESITZT_SERIENNUMMER",
                                  "BIOZID", "GRUNDPREIS", "KONSUMENTENEINHEIT", "GEWICHTSVARIABEL",
                                  "GRUENERPUNKT", "RUECKGABERECHT", "SICHERHEITSDATENBLATT", "LEBENSMITTELKZ",
                                  "FRISCHEDATUM", "ZZNICHTLIEFERBAR", "GEFAHRGUTANGABE", "GEFAHRSTOFFE",
                                  "MEHRWEG"})
            fields.insert(QLatin1String(field), kJnMapping);
        return NameTable{{QStringLiteral("ARTIKEL"), fields}};
    }();
    return table;
}

const QHash<QString, QString> &Orveloxml_TagMap::boolMappingsBySchemaType()
{
    static const QHash<QString, QString> table{{QStringLiteral("JANEINType"), kJnMapping}};
    return table;
}

QString Orveloxml_TagMap::boolText(const QString &mappingName, bool value, bool *found)
{
    static const QHash<QString, QHash<bool, QString>> mappings{
        {kJnMapping, {{true, QStringLiteral("J")}, {false, QStringLiteral("N")}}}};
    // found must not be null. For an unknown or empty mapping name it becomes false, and
    // toElementText then writes the plain "true" or "false".
    const auto it = mappings.constFind(mappingName);
    *found = it != mappings.cend();
    return *found ? it->value(value) : QString();
}

// ---------------------------------------------------------------- lookups

const QStringList &Orveloxml_TagMap::childElements(const QString &container)
{
    static const QHash<QString, QStringList> table = [] {
        // The three price elements share this beginning and the tail below and differ in what
        // stands between them. VK_PREIS, for example, has these 7 names, then UNTERGRENZE, then
        // the 2 of the tail, 10 in all.
        const QStringList priceHead{QStringLiteral("LAND"), QStringLiteral("GUELTIGKEITSBEGINN"),
                                    QStringLiteral("UMSATZSTEUER"), QStringLiteral("WAEHRUNG"),
                                    QStringLiteral("PREIS"), QStringLiteral("PREISBASIS"),
                                    QStringLiteral("MASSEINHEIT")};
        const QStringList priceTail{QStringLiteral("PREISSTUFE"), QStringLiteral("PREISSTAFFEL")};
        QHash<QString, QStringList> t{
            {"EIGENSCHAFTEN", {"MERKMAL", "MERKMALSWERT"}},
            {"PREISSTAFFEL", {"KENNZEICHEN", "UNTERGRENZE", "PROZENTUAL", "MONETAER"}},
            {"PREISSTUFE", {"STUFENNUMMER", "MENGEKZ", "MENGE", "MENGENEINHEIT"}},
            {"EK_PREIS", priceHead + priceTail},
            {"VK_M_US_PREIS", priceHead + QStringList{"AUSZEICHNUNG", "GEBUNDEN", "UNTERGRENZE"} + priceTail},
            {"VK_PREIS", priceHead + QStringList{"UNTERGRENZE"} + priceTail},
            {"MERKMALSWERTE", {"SPRACHE", "REIHENFOLGE", "WERT"}},
            {"MERKMALE", {"ID", "BESCHREIBUNG", "REIHENFOLGE", "MERKMALSWERTE"}},
            {"KLASSIFIKATION", {"SYSTEM", "GRUPPE", "GRUPPENID", "MERKMALE"}},
            {"cmf", {"LOCALE", "SPRACHE", "color", "baseColor", "material", "finish"}},
            {"USP", {"LOCALE", "SPRACHE", "seq", "Value"}},
            {"REFERENZ", {"CODE", "NUMMER"}},
            {"SCHLUESSELWORTE", {"SPRACHE", "SCHLUESSELWORT"}},
            {"MASSE", {"MASSANGABE", "MASSWERT", "MASSEINHEIT"}},
            {"VERPACKUNGSMATERIAL", {"MATERIAL", "GEWICHT", "GEWICHTEINHEIT"}},
            {"GEFAHRGUTANGABENSINFOS",
             {"AGSAUTO", "GEFAHRGUTKENNZEICHNUNG", "STOFFNUMMER", "TECHNISCHER_NAME", "GEFAHRNUMMER",
              "VERPACKUNGSGRUPPE", "GEFAHRGUTZIFFER", "EXPLOSIONSMENGE", "TUNNELBESCHRAENKUNG",
              "SONDERVORSCHRIFTENFELD"}},
            {"MEDIEN",
             {"DOKUMENTART", "QUELLE", "CHECKSUM", "DOKUMENTTYP", "STELLVERTRETER", "REIHENFOLGE",
              "MEDIENVERWENDUNG", "MEDIENGUELTIGKEIT", "MEDIENDETAILS", "MEDIENSPRACHE"}},
            {"MEDIENVERWENDUNG", {"SPRACHE", "FREITEXT", "VERWENDUNGSZWECK", "AUDIOTRANSCRIPT"}},
            {"MEDIENGUELTIGKEIT", {"BEREICH"}},
            {"MEDIENDETAILS", {"Key", "Value"}},
            {"MEDIENSPRACHE", {"Sprache"}},
        };
        t.insert(QStringLiteral("ARTIKEL"), articleChildren());
        return t;
    }();
    // A static list, because the function returns a reference and an unknown container needs
    // something lasting to refer to.
    static const QStringList empty;
    const auto it = table.constFind(container);
    return it == table.cend() ? empty : *it;
}

// An unknown context and an element without a writer field look the same to the caller: both give
// an empty string.
QString Orveloxml_TagMap::fieldNameForWriting(const QString &context, const QString &element)
{
    const NameTable &table = writerTable();
    const auto it = table.constFind(context);
    return it == table.cend() ? QString() : it->value(element);
}

// Needs only the static reader table, so it also answers when no data definitions are loaded,
// unlike fieldIdForElement.
QString Orveloxml_TagMap::fieldNameForElement(const QString &context, const QString &element)
{
    const auto &table = readerTable();
    const auto it = table.constFind(context);
    if (it == table.cend())
        return QString();
    const auto entry = it->entries().constFind(element);
    return entry == it->entries().cend() ? QString() : entry->fieldName();
}

// -1 covers an unknown context, an unknown element, an element that is a context of its own, and a
// field the definition lacks. The first call can be slow, as it may fill the mapping lists and
// build the table.
int Orveloxml_TagMap::fieldIdForElement(const QString &context, const QString &element)
{
    const auto &table = fieldIdTable();
    const auto it = table.constFind(context);
    return it == table.cend() ? -1 : it->value(element, -1);
}

Orveloxml_TagMapContext Orveloxml_TagMap::readerContext(const QString &context)
{
    return readerTable().value(context);
}

bool Orveloxml_TagMap::hasReaderContext(const QString &context)
{
    return readerTable().contains(context);
}

bool Orveloxml_TagMap::isListElement(const QString &element)
{
    return element == QLatin1String("USPLIST");
}

// USPLIST has no entry in childElements, so its repeated child has to be asked for here.
QStringList Orveloxml_TagMap::listChildren(const QString &element)
{
    return isListElement(element) ? QStringList{QStringLiteral("USP")} : QStringList();
}

// Used when reading, where the field is known by its id. Empty means no format is listed, and
// toDate then refuses the value.
QString Orveloxml_TagMap::dateFormat(const QString &dataDefId, int fieldId)
{
    const auto &table = dateFormatsById();
    const auto it = table.constFind(dataDefId);
    return it == table.cend() ? QString() : it->value(fieldId);
}

QString Orveloxml_TagMap::dateFormatForWriting(const QString &context, const QString &fieldName)
{
    const NameTable &table = dateFormatsByName();
    const auto it = table.constFind(context);
    return it == table.cend() ? QString() : it->value(fieldName);
}

int Orveloxml_TagMap::decimals(const QString &context, const QString &fieldName)
{
    // A price is stored with four decimals (the schema's xs:decimal carries
    // them); written with two it would lose digits on every export.
    static const QHash<QString, QHash<QString, int>> table{
        {QStringLiteral("MASSE"), {{QStringLiteral("MASSWERT"), 3}}},
        {QStringLiteral("ARTIKEL"), {{QStringLiteral("FUELLMENGE"), 3}, {QStringLiteral("GRUNDFUELLMENGE"), 3}}},
        {QStringLiteral("EK_PREIS"), {{QStringLiteral("PREIS"), 4}}},
        {QStringLiteral("VK_PREIS"), {{QStringLiteral("PREIS"), 4}}},
        {QStringLiteral("VK_M_US_PREIS"), {{QStringLiteral("PREIS"), 4}}}};
    // Two places apply to everything not listed: PREIS in EK_PREIS gives 4, any other field of
    // EK_PREIS gives 2.
    const auto it = table.constFind(context);
    return it == table.cend() ? 2 : it->value(fieldName, 2);
}

bool Orveloxml_TagMap::lengthExceeded()
{
    return t_lengthExceeded;
}

void Orveloxml_TagMap::setLengthExceeded(bool on)
{
    t_lengthExceeded = on;
}

// ---------------------------------------------------------------- conversions

QString Orveloxml_TagMap::notFoundMessage(const QString &text, const QString &listName)
{
    return tagMapTr("Value \"%1\" not found in mapping list \"%2\"").arg(quotedInput(text), listName);
}

bool Orveloxml_TagMap::toDate(const QString &text, int type, QVariant &result, const OV_DataDef &dataDef,
                              int fieldId)
{
    // There is no default format: a date field that is not listed for its definition fails with
    // the conversion message, however plain its text is.
    const QString format = dateFormat(dataDef.dataDefId(), fieldId);
    if (format.isEmpty()) {
        result = unconvertibleMessage(text, type, dataDef, fieldId);
        return false;
    }
    const bool dateOnly = type == TDate;
    // The letter keeps a QDate and a QDateTime made from the same text apart, as the cached
    // variant holds one or the other. The null character marks where the format ends and the text
    // begins.
    const QString key = (dateOnly ? QLatin1Char('d') : QLatin1Char('t')) + format + QChar(0) + text;
    if (const QVariant *cached = t_dateCache.find(key)) {
        result = *cached;
        return true;
    }
    const QVariant parsed = parsedDate(text, format, dateOnly);
    // A failure is not cached because its message names the field and the definition, which are
    // not part of the key.
    if (parsed.isValid()) {
        t_dateCache.insert(key, parsed);
        result = parsed;
        return true;
    }
    result = invalidDateMessage(text, dataDef, fieldId);
    return false;
}

// Returns true with the value in result, or false with a translated message in result, so a caller
// must check the return value before using it. Lengths and mapping lists are left to toFieldValue.
bool Orveloxml_TagMap::convertValue(const QString &text, int type, QVariant &result, const OV_DataDef &dataDef,
                                    int fieldId)
{
    // An empty element is a valid null value for every type, not an error and not an empty string.
    if (text.isEmpty()) {
        result = QVariant();
        return true;
    }
    bool ok = false;
    switch (type) {
    case TBool: {
        const QString upper = text.toUpper();
        if (upper == QLatin1String("TRUE") || upper == QLatin1String("1") || upper == QLatin1String("J")) {
            result = true;
            return true;
        }
        if (upper == QLatin1String("FALSE") || upper == QLatin1String("0") || upper == QLatin1String("N")) {
            result = false;
            return true;
        }
        result = tagMapTr("Can not convert \"%1\" to bool").arg(text);
        return false;
    }
    case TInt: {
        // The fixed base 10 keeps "010" at 10 instead of reading it as octal, and refuses "0x10".
        const int n = text.toInt(&ok, 10);
        return numberResult(ok, n, text, "Can not convert \"%1\" to integer", result);
    }
    case TUInt: {
        // Negative text such as "-1" fails here instead of wrapping round to a large number.
        const uint n = text.toUInt(&ok, 10);
        return numberResult(ok, n, text, "Can not convert \"%1\" to unsigned integer", result);
    }
    case TLongLong: {
        const qlonglong n = text.toLongLong(&ok, 10);
        return numberResult(ok, n, text, "Can not convert \"%1\" to longlong", result);
    }
    case TULongLong: {
        const qulonglong n = text.toULongLong(&ok, 10);
        return numberResult(ok, n, text, "Can not convert \"%1\" to ulonglong", result);
    }
    case TDouble: {
        double n = 0;
        if (plainDecimal(text, &n)) {
            result = n;
            return true;
        }
        n = text.toDouble(&ok);
        return numberResult(ok, n, text, "Can not convert \"%1\" to double", result);
    }
    case TDate:
    case TDateTime:
        return toDate(text, type, result, dataDef, fieldId);
    default:
        // Strings end up here, and so do times, URLs, characters and the other types without a
        // case of their own: their text is stored as it is, without a check of its form.
        if (isUnconvertible(type)) {
            result = unconvertibleMessage(text, type, dataDef, fieldId);
            return false;
        }
        result = text;
        return true;
    }
}

// Gathers what toFieldValue needs from the definition, so that a caller reading many values of one
// field can do these lookups once and pass the facts along. The list name and list are set only
// for a mapped field.
Orveloxml_TagMap::FieldFacts Orveloxml_TagMap::fieldFacts(int fieldId, const OV_DataDef &dataDef)
{
    FieldFacts facts{dataDef.fieldType(fieldId), dataDef.hasMapping(fieldId), dataDef.fieldLength(fieldId), {}, {}};
    if (facts.mapped) {
        facts.listName = dataDef.mapping(fieldId);
        facts.list = OV_MappingList::forName(facts.listName);
    }
    return facts;
}

bool Orveloxml_TagMap::toFieldValue(const QString &text, int fieldId, QVariant &result, const OV_DataDef &dataDef)
{
    // Checked before the facts are gathered, so an empty element costs no definition lookup.
    if (text.isEmpty()) {
        result = QVariant();
        return true;
    }
    return toFieldValue(text, fieldId, result, dataDef, fieldFacts(fieldId, dataDef));
}

// The facts must come from fieldFacts for the same field and definition; this is not checked, and
// wrong ones would convert to another field's type.
bool Orveloxml_TagMap::toFieldValue(const QString &text, int fieldId, QVariant &result, const OV_DataDef &dataDef,
                                    const FieldFacts &facts)
{
    const int type = facts.type;
    if (text.isEmpty()) {
        result = QVariant();
        return true;
    }
    // A mapped field leaves here, so the length check below applies only to strings without a
    // mapping list.
    if (facts.mapped)
        return fromMappingList(text, fieldId, facts, result, dataDef);
    if (!convertValue(text, type, result, dataDef, fieldId))
        return false;
    if (type != TString)
        return true;
    const int length = facts.length;
    const QString converted = result.toString();
    // Characters are code points, as the schema and the database count them.
    if (OV_TextLength::exceeds(converted, length)) {
        // Tells the caller why it failed: both a failed conversion and an overlong string return
        // false with a message.
        t_lengthExceeded = true;
        result = tagMapTr("Maximum of \"%1\" characters exceeded! String  \"%2\" is too long")
                     .arg(QString::number(length), quotedInput(converted));
        return false;
    }
    return true;
}

bool Orveloxml_TagMap::fromMappingList(const QString &text, int fieldId, const FieldFacts &facts, QVariant &result,
                                       const OV_DataDef &dataDef)
{
    const int type = facts.type;
    const OV_MappingList &list = facts.list;
    const QString &listName = facts.listName;
    // The language list keys its locales upper-cased; the format writes
    // them as en-GB.
    const bool locale = listName == QLatin1String("language") && text.contains(QLatin1Char('-'));
    // "en-GB" is looked up as "EN-GB", while a text without a hyphen, or for another list, keeps
    // its case. The boolean and string cases below use the text unchanged.
    const QString key = locale ? text.toUpper() : text;
    bool found = false;
    switch (type) {
    case TBool: {
        // The list gives an id, and any id other than 0 counts as true.
        const int id = list.idOf(text, &found);
        if (!found) {
            result = notFoundMessage(text, listName);
            return false;
        }
        result = id != 0;
        return true;
    }
    case TInt:
    case TUInt: {
        // In the KeyWord definition "GB" stands for the language entry "EN". The comparison is
        // exact, unlike the SPRACHE rule further down, which also takes "gb".
        const bool keyWordEnglish = text == QLatin1String("GB") && dataDef.dataDefId() == QLatin1String("KeyWord");
        const int id = list.idOf(keyWordEnglish ? QStringLiteral("EN") : key, &found);
        result = found ? QVariant(id) : QVariant(notFoundMessage(text, listName));
        return found;
    }
    case TLongLong:
    case TULongLong:
    case TDouble:
        // For these types the element holds the number itself, so the list is not asked and a
        // number without a list entry is accepted.
        return convertValue(text, type, result, dataDef, fieldId);
    case TChar:
    case TStringList:
    case TByteArray:
    case TTime:
    case TUrl:
    case TLocale:
    case TRegExp:
        result = text;
        return true;
    case TString: {
        // A string field stores the text the list gives for the input, not the input and not an
        // id.
        const QString mapped = list.textOf(text, &found);
        result = found ? QVariant(mapped) : QVariant(notFoundMessage(text, listName));
        return found;
    }
    case TDate:
    case TDateTime:
        return toDate(text, type, result, dataDef, fieldId);
    default:
        break;
    }
    // What remains after this test is type 0 and the numbers without a case of their own, such as
    // 28; for those the list alone decides the kind of value.
    if (isUnconvertible(type)) {
        result = unconvertibleMessage(text, type, dataDef, fieldId);
        return false;
    }
    const bool english = dataDef.fieldNamesById().value(fieldId) == QLatin1String("SPRACHE")
                         && text.toUpper() == QLatin1String("GB");
    // The id goes first: only when the list knows no id for the text is its mapped text stored
    // instead, so the result may be an integer or a string.
    const int id = list.idOf(english ? QStringLiteral("EN") : key, &found);
    if (found) {
        result = id;
        return true;
    }
    const QString mapped = list.textOf(text, &found);
    result = found ? QVariant(mapped) : QVariant(notFoundMessage(text, listName));
    return found;
}

// Works out the format anew for each value. When many values of one element are written, calling
// elementFormat once and passing its result on saves the repeated table lookups.
QString Orveloxml_TagMap::toElementText(const QVariant &value, int fieldType, const QString &schemaType,
                                        const QString &context, const QString &fieldName)
{
    return toElementText(value, fieldType, elementFormat(schemaType, context, fieldName));
}

Orveloxml_TagMap::ElementFormat Orveloxml_TagMap::elementFormat(const QString &schemaType, const QString &context,
                                                                const QString &fieldName)
{
    ElementFormat format;
    format.boolMapping = boolMappingsByField().value(context).value(fieldName);
    // The schema type is only the fallback, so a field listed by name keeps its J and N whatever
    // type the schema gives it.
    if (format.boolMapping.isEmpty())
        format.boolMapping = boolMappingsBySchemaType().value(schemaType);
    format.decimals = decimals(context, fieldName);
    // Set by the field name alone; it takes effect only together with more than two decimals,
    // which decimals gives to PREIS in the three price contexts.
    format.price = fieldName == QLatin1String("PREIS");
    format.dateFormat = dateFormatForWriting(context, fieldName);
    return format;
}

// Does not treat null specially: a null boolean with the J/N mapping would give "N" and a null
// double "0.00". Null values therefore have to be held back before this call.
QString Orveloxml_TagMap::toElementText(const QVariant &value, int fieldType, const ElementFormat &format)
{
    switch (fieldType) {
    case TBool: {
        bool found = false;
        const QString text = boolText(format.boolMapping, value.toBool(), &found);
        return found ? text : value.toString();
    }
    case TDouble: {
        const int places = format.decimals;
        // Fixed notation avoids an exponent for large or small numbers, which xs:decimal does not
        // allow, and always uses a point.
        QString text = QString::number(value.toDouble(), 'f', places);
        // Prices keep up to four decimals but are written with two at least:
        // 12.3456, 12.345, 12.50.
        if (places > 2 && format.price) {
            const qsizetype point = text.indexOf(QLatin1Char('.'));
            qsizetype end = text.size();
            // Stops with two digits left after the point. For "12.5000" the point is at 2, so end
            // goes from 7 to 5 and leaves "12.50"; "12.3450" stops at the 5 and gives "12.345".
            while (end > point + 3 && text.at(end - 1) == QLatin1Char('0'))
                --end;
            text.truncate(end);
        }
        return text;
    }
    case TDate:
    case TTime:
    case TDateTime: {
        const QString &pattern = format.dateFormat;
        // Without a listed format the variant's own text is used, which for dates and times is the
        // ISO form.
        if (pattern.isEmpty())
            return value.toString();
        if (fieldType == TDate)
            return formattedDate(value.toDate(), pattern);
        if (fieldType == TTime)
            return value.toTime().toString(pattern);
        const QDateTime dateTime = value.toDateTime();
        // Only a valid value may take the short way through its date; an invalid one goes to
        // toString and gives an empty text.
        if (pattern == kDayMonthYear && dateTime.isValid())
            return formattedDate(dateTime.date(), pattern);
        return dateTime.toString(pattern);
    }
    default:
        // A text is written as it is held.
        if (const QString *held = heldElementText(value, fieldType))
            return *held;
        return value.toString();
    }
}

// Lets a caller write a stored string without copying it. The pointer leads into value and holds
// only while value exists unchanged. Null means the text has to be made by toElementText.
const QString *Orveloxml_TagMap::heldElementText(const QVariant &value, int fieldType)
{
    switch (fieldType) {
    case TBool:
    case TDouble:
    case TDate:
    case TTime:
    case TDateTime: return nullptr;
    default:
        // The cast is allowed only when the variant holds exactly a QString; an integer id in a
        // text field, for instance, gives null here and is converted by toString instead.
        return value.metaType().id() == QMetaType::QString ? static_cast<const QString *>(value.constData())
                                                            : nullptr;
    }
}
