/*
 * Writes an ORVELOXML document in one pass: the header, then articles and other items, each as an
 * element whose children follow the schema. A document runs through writeStart, the writeArticles
 * and writeItems calls, and writeEnd, which closes the root element and flushes. writeItem is the
 * centre: it takes the prepared child list from childElements, looks up stored values in one pass
 * and hands the children to writeChild, which leads back to writeItem for lists and simplified
 * children. Child lists and mapped texts are cached until the next writeStart. Output goes
 * straight to a device or through a buffer that is emptied between items, and the first write
 * error is kept with its place.
 */
#include "xml/Orveloxml_StreamWriter.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_MappingList.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/OV_ClassificationAttribute.h"
#include "core/items/OV_DebugItem.h"
#include "core/items/OV_DefinitionLookup.h"
#include "core/items/OV_DynamicDataObject.h"
#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OV_Price.h"
#include "core/items/OV_TreeItem.h"
#include "xml/Orveloxml_Codes.h"
#include "xml/Orveloxml_SectionWriter.h"
#include "xml/Orveloxml_TagMap.h"

#include <QIODevice>
#include <QTextBoundaryFinder>
#include <QVarLengthArray>

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace {

// setBufferedDevice reserves half of this, 1310720 bytes, so that the buffer need not grow while a
// chunk is filled.
constexpr int BufferReserve = 2621440;

// Any state other than new and remove, an unchanged item included, gives "update".
QString modeForState(int state)
{
    switch (state) {
    case OrveloItem::StateNew:
        return QStringLiteral("new");
    case OrveloItem::StateRemove:
        return QStringLiteral("delete");
    default:
        return QStringLiteral("update");
    }
}

// The elements whose GUELTIGKEITSBEGINN and UMSATZSTEUER children get special treatment in
// writeValue; makeChildElement asks this once per child and keeps the answer in priceStart and
// priceTax.
bool isPriceElement(const QString &name)
{
    return name == QLatin1String("EK_PREIS") || name == QLatin1String("VK_PREIS")
           || name == QLatin1String("VK_M_US_PREIS");
}

// The limit in characters for a text element, 0 for none. It is stored in the child list whether
// or not texts are shortened; writeValue applies it only when shortening is on.
int shortenedLength(const QString &context, const QString &element)
{
    if (context != QLatin1String("ARTIKEL") && context != QLatin1String("ARTIKELTEXTE"))
        return 0;
    if (element == QLatin1String("TEXT1") || element == QLatin1String("TEXT2"))
        return 35;
    return element == QLatin1String("ARTIKELNAME") ? 100 : 0;
}

// The end of the first maxChars code points from the code unit from on.
qsizetype codeUnitsOf(const QString &text, qsizetype maxChars, qsizetype from = 0)
{
    const QChar *s = text.constData();
    const qsizetype size = text.size();
    // Without a high surrogate there each code point is one code unit.
    const qsizetype end = qMin(size, from + maxChars);
    if (std::none_of(s + from, s + end, [](QChar c) { return c.isHighSurrogate(); }))
        return end;
    // A surrogate pair is stepped over as one character, a lone surrogate counts as one by itself.
    // For "a", an emoji of two code units and "b", maxChars 2 gives 3: one unit for the letter and
    // two for the emoji.
    qsizetype i = from;
    for (qsizetype n = 0; n < maxChars && i < size; ++n, ++i) {
        if (s[i].isHighSurrogate() && i + 1 < size && s[i + 1].isLowSurrogate())
            ++i;
    }
    return i;
}

// The start of text.simplified(), at least units code units of it (all when
// shorter); *whole: whether that is all of it. A blank stands only before
// a character that follows it, as in the whole simplified text.
QString simplifiedStart(const QString &text, qsizetype units, bool *whole)
{
    const qsizetype size = text.size();
    // Never longer than the text, nor than units and a blank with a character.
    QString simple(qMin(size, units + 1), Qt::Uninitialized);
    const QChar *in = text.constData();
    QChar *const begin = simple.data();
    QChar *out = begin;
    bool blank = false;
    *whole = true;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = in[i];
        if (c.isSpace()) {
            // White space at the very start leaves blank false, so the result has no leading
            // blank; a run further on is remembered as one blank and written only once another
            // character follows.
            blank = out != begin;
            continue;
        }
        // The limit is tested only at a character that is not white space, so white space after
        // the last character does not make the result partial. At most units - 1 characters stand
        // here when the loop goes on, and a blank and a character may follow: that is the units +
        // 1 reserved above.
        if (out - begin >= units) {
            *whole = false;
            break;
        }
        if (blank)
            *out++ = QLatin1Char(' ');
        blank = false;
        *out++ = c;
    }
    simple.truncate(out - begin);
    return simple;
}

// Where to cut a text to at most maxChars code points: the last grapheme
// boundary at or before that point; the code point boundary itself when the
// first grapheme is already longer. Whether a position is a boundary depends
// on the text before it and the code point after it alone: the rest of the
// text is not looked at.
qsizetype cutPosition(const QString &text, qsizetype maxChars)
{
    const qsizetype units = codeUnitsOf(text, maxChars);
    // The finder sees the text up to the limit and one code point more, because a combining mark
    // right after the limit decides whether the limit is a boundary.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData(), codeUnitsOf(text, 1, units));
    finder.setPosition(units);
    if (finder.isAtBoundary())
        return units;
    const qsizetype previous = finder.toPreviousBoundary();
    // With "a", "e" and a combining accent and maxChars 2, the limit falls between "e" and its
    // accent, so the cut goes back to 1. When the step back reaches 0 the limit itself is
    // returned, otherwise nothing of the text would be left.
    return previous > 0 ? previous : units;
}

// Whether text's first units + 1 code units are the start of
// text.simplified() as they stand: no surrogate, no white space but single
// blanks between other characters.
bool isSimpleStart(const QString &text, qsizetype units)
{
    const QChar *s = text.constData();
    // Starts as true so that a leading blank is refused like a doubled one. The loop reads the
    // code unit at index units, so the text must be longer than units; shortenText returns shorter
    // texts before it asks.
    bool blank = true;
    for (qsizetype i = 0; i <= units; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char(' ')) {
            if (blank)
                return false;
            blank = true;
        } else if (c.isSpace() || c.isSurrogate()) {
            return false;
        } else {
            blank = false;
        }
    }
    // A blank as the last character looked at is refused too, since what follows it is not known
    // here. "ab cd" passes with units 3, where the last one read is "c", and fails with units 2,
    // where it is the blank.
    return !blank;
}

// "EAN 4006381333931", or the position when the article has no EAN.
QString articleLabel(const Orvelo_Artikel &article, int position)
{
    // position counts from 0, the label from 1: the first article without an EAN is "#1".
    const QString ean = Orveloxml_Codes::fieldText(article, QStringLiteral("EAN"));
    return ean.isEmpty() ? QStringLiteral("#%1").arg(position + 1) : QStringLiteral("EAN ") + ean;
}

bool hasChild(const QList<Orveloxml_ChildElement> &children, const QString &name)
{
    return std::any_of(children.cbegin(), children.cend(),
                       [&](const Orveloxml_ChildElement &c) { return c.elementName == name; });
}

// "DE-DE" -> "de-DE", "EN-GB" -> "en-GB"; the language code table is asked
// first.
QString localeOf(const QString &text)
{
    // A text the code table does not know is used as it stands. The result is empty unless the
    // locale has exactly one hyphen, and callers take an empty one as "no locale".
    const QString iso = Orveloxml_Codes::languageCode(text.toLower());
    const QString locale = iso.isEmpty() ? text : iso;
    return locale.count(QLatin1Char('-')) == 1 ? Orveloxml_Codes::canonicalLocale(locale) : QString();
}

// The system language code of a language text: the code of the first part of
// a locale, else of the whole text.
QString languageText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    // Only a text of exactly two parts is taken as a locale: "de-DE" asks for "de", while a text
    // with two hyphens is looked up whole.
    if (parts.size() == 2)
        return Orveloxml_Codes::languageCode(parts.at(0).toLower());
    return Orveloxml_Codes::languageCode(text.toLower());
}

// A stable sort by the language number: each entry's number is read once.
template<typename Item>
void sortByLanguage(QList<Item> &entries)
{
    static const QString language = QStringLiteral("SPRACHE");
    if (entries.size() < 2)
        return;
    // By name as value(name) reads it, resolved once per definition (0: the
    // definition has no such field).
    thread_local OV_NamedFieldIds languageField({language});
    // Decided on the first entry alone: when its definition has no SPRACHE field the list keeps
    // its order.
    if (languageField.in(entries.first().dataDef().fieldIdsByName()).at(0) == 0)
        return;
    // Pairs of language number and position in the list. An entry without a language reads as 0
    // and so comes before those with positive numbers.
    std::vector<std::pair<int, qsizetype>> keys;
    keys.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Item &entry = entries.at(i);
        keys.emplace_back(entry.value(languageField.in(entry.dataDef().fieldIdsByName()).at(0)).toInt(), i);
    }
    const auto byLanguage = [](const auto &a, const auto &b) { return a.first < b.first; };
    if (std::is_sorted(keys.cbegin(), keys.cend(), byLanguage))
        return;
    // Entries of one language keep their order. Languages 7, 4, 7 give the keys (7,0), (4,1),
    // (7,2), and the entries are taken in the order 1, 0, 2.
    std::stable_sort(keys.begin(), keys.end(), byLanguage);
    QList<Item> sorted;
    sorted.reserve(entries.size());
    for (const auto &key : keys)
        sorted.append(entries.at(key.second));
    // The entries are collected in a new list and replace the old one as a whole; a list already
    // in order has returned above without this copy.
    entries = std::move(sorted);
}

// How the writer writes a child element, in the order the cases are tried.
Orveloxml_ChildElement::Kind childKind(const QString &context, const Orveloxml_ChildElement &c)
{
    // The order of the tests matters. The four section names win whatever they are mapped to, a
    // simplified child has a marker instead of a field name and must come before the test for a
    // missing one, and the two media cases must come before the general list case, which would
    // write them as ordinary items.
    const QString &name = c.elementName;
    if (name == QLatin1String("tradeItem"))
        return Orveloxml_ChildElement::TradeItem;
    if (name == QLatin1String("regulation"))
        return Orveloxml_ChildElement::Regulation;
    if (name == QLatin1String("productModules"))
        return Orveloxml_ChildElement::ProductModules;
    if (name == QLatin1String("sustainability"))
        return Orveloxml_ChildElement::Sustainability;
    if (c.simplify)
        return Orveloxml_ChildElement::Simplified;
    if (c.fieldName.isEmpty())
        return Orveloxml_ChildElement::Unmapped;
    if (context == QLatin1String("MEDIEN") && c.fieldName == QLatin1String("MEDIENDETAILS"))
        return Orveloxml_ChildElement::MediaDetails;
    if (context == QLatin1String("MEDIEN")
        && c.fieldName.compare(QLatin1String("MEDIENSPRACHE"), Qt::CaseInsensitive) == 0)
        return Orveloxml_ChildElement::MediaLanguages;
    return c.isList ? Orveloxml_ChildElement::List : Orveloxml_ChildElement::Value;
}

// The item's list a section or media child is written from.
QString sourceListName(Orveloxml_ChildElement::Kind kind)
{
    // An empty name tells makeChildElement to leave the definition number as it is.
    switch (kind) {
    case Orveloxml_ChildElement::TradeItem: return QStringLiteral("TradeItemContactInformationList");
    case Orveloxml_ChildElement::Regulation: return QStringLiteral("RegulationList");
    case Orveloxml_ChildElement::ProductModules: return QStringLiteral("ProductModulesList");
    case Orveloxml_ChildElement::Sustainability: return QStringLiteral("SustainabilityList");
    case Orveloxml_ChildElement::MediaDetails: return QStringLiteral("MedienDetails");
    case Orveloxml_ChildElement::MediaLanguages: return QStringLiteral("MedienSprache");
    default: return QString();
    }
}

// Whether item.value(name) is item.value(id of name in its definition, else 0):
// the article and the classes the item factory makes, none of which read
// names their own way.
bool readsNamesById(const OrveloItem &item)
{
    // typeid compares the exact class. A class derived from one of these does not match and is
    // read by name, which stays correct when it overrides value(name); a new class belongs here
    // only if it does not.
    const std::type_info &t = typeid(item);
    return t == typeid(Orvelo_Artikel) || t == typeid(OrveloItem) || t == typeid(OV_DynamicDataObject)
        || t == typeid(OV_GroupItem) || t == typeid(OV_Price) || t == typeid(OV_TreeItem)
        || t == typeid(OV_DebugItem) || t == typeid(OV_ClassificationAttribute);
}

// Whether value(int) of the item's class is the value stored under the id
// (the class does not answer values its own way).
bool answersStoredValues(const OrveloItem &item)
{
    // Narrower than readsNamesById: group items answer from their entry rows, so reading their
    // stored values directly would miss those. An item that passes here has its values read in
    // place by findStoredValues, without a call to value().
    const std::type_info &t = typeid(item);
    return t == typeid(Orvelo_Artikel) || t == typeid(OrveloItem) || t == typeid(OV_DynamicDataObject)
        || t == typeid(OV_Price) || t == typeid(OV_DebugItem);
}

// The text of a stored id in a mapping list and the LOCALE it gives when
// the parent has one.
Orveloxml_StreamWriter::MappedText mappedText(const QString &listName, int id, bool parentHasLocale)
{
    Orveloxml_StreamWriter::MappedText m;
    m.text = OV_MappingList::forName(listName).textForId(id, &m.found);
    // For an unknown id only found matters: mappedValue then writes the stored value and leaves
    // the locale alone.
    if (!m.found)
        return m;
    if (parentHasLocale) {
        // A list text with a hyphen can give the locale itself; for the language list a text
        // without one gets it from the id. Other lists without a hyphen give no locale.
        if (m.text.contains(QLatin1Char('-')))
            m.locale = localeOf(m.text);
        else if (listName == QLatin1String("language"))
            m.locale = localeOf(Orveloxml_Codes::languageIso(id));
    }
    // This must follow the locale, which is worked out from the full list text: here the text is
    // reduced to a language code and its region part is lost.
    if (listName == QLatin1String("language"))
        m.text = m.locale.isEmpty() ? Orveloxml_Codes::languageCode(m.text.toLower()) : languageText(m.text);
    return m;
}

} // namespace

// The schema is taken once, at construction; the child lists and the allowed values are worked out
// from this one.
Orveloxml_StreamWriter::Orveloxml_StreamWriter(QObject *parent)
    : QObject(parent)
    , schema(Xsd_Info::current())
{
    xml.setAutoFormattingIndent(-1);
}

Orveloxml_StreamWriter::~Orveloxml_StreamWriter()
{
    // Text still in the buffer is written here, for instance when writeEnd was not reached.
    // Nothing is written to a device that is already closed.
    if (bufferedDevice && bufferedDevice->isOpen())
        flush();
}

// From here on flush and flushWhenFull do nothing, as they work on the buffered device only. Text
// still held for an earlier buffered device has to be flushed before this call.
void Orveloxml_StreamWriter::setDevice(QIODevice *device)
{
    bufferedDevice = nullptr;
    directDevice = device;
    xml.setDevice(device);
}

// The XML goes into the buffer and reaches the device only through flush. Text left in the buffer
// from before is discarded, so flush first when changing devices in the middle of the output.
void Orveloxml_StreamWriter::setBufferedDevice(QIODevice *device)
{
    bufferedDevice = device;
    directDevice = nullptr;
    buffer.clear();
    buffer.reserve(BufferReserve / 2);
    xml.setBuffer(&buffer);
}

void Orveloxml_StreamWriter::writeStart(const Orvelo_Header &header)
{
    // Both caches hold what was worked out from the schema, the tag map and the mapping lists.
    // Emptying them here lets a change to the lists between two documents take effect; during a
    // document they are taken as fixed.
    childCache.clear();
    mappedTexts.clear();
    writeDocumentStart();
    writeKopf(header);
    started = true;
    checkError();
}

// Call it once, after the last item: it closes the root element that writeDocumentStart left open.
// The flush comes before the last check, and it notes a failure of the device by itself.
void Orveloxml_StreamWriter::writeEnd()
{
    xml.writeEndElement();
    xml.writeEndDocument();
    flush();
    checkError();
}

void Orveloxml_StreamWriter::flush()
{
    if (!bufferedDevice || buffer.isEmpty())
        return;
    // The largest chunk flushed so far.
    highWater = qMax(highWater, qint64(buffer.size()));
    // A short write (a disk that filled up) carries no reason: what is
    // left is tried again, and that failure names it.
    qint64 written = 0;
    while (written < buffer.size()) {
        const qint64 n = bufferedDevice->write(buffer.constData() + written, buffer.size() - written);
        // 0 or less means that nothing more could be written; the loop ends and the lengths
        // compared below show the failure. A shorter count than asked for just moves the start:
        // 1000 bytes of which 600 were taken leave 400 for the next attempt.
        if (n <= 0)
            break;
        written += n;
    }
    // An error noted earlier stays. The buffer is emptied even after a failure, so the same text
    // is not sent again by the next flush.
    if (written != buffer.size() && error.isEmpty())
        error = writeErrorText(QString(), bufferedDevice->errorString());
    // Emptied, not released: the reserved capacity serves the next chunk.
    buffer.truncate(0);
}

void Orveloxml_StreamWriter::checkError()
{
    if (xml.hasError())
        noteWriteError(QString());
}

// The first write error, with the article and element being written.
void Orveloxml_StreamWriter::noteWriteError(const QString &element)
{
    if (!error.isEmpty())
        return;
    // One of the two device pointers is null after either set call, so this is the device in use.
    // The reason is empty when no device is set.
    QIODevice *target = directDevice ? directDevice : bufferedDevice;
    error = writeErrorText(element, target ? target->errorString() : QString());
}

// currentArticle is set only while writeArtikelList runs, so errors in the header, in writeItems
// and at the end carry no article.
QString Orveloxml_StreamWriter::writeErrorText(const QString &element, const QString &reason) const
{
    if (!currentArticle)
        return element.isEmpty() ? tr("Write error: %1").arg(reason)
                                 : tr("Write error in element %1: %2").arg(element, reason);
    const QString article = articleLabel(*currentArticle, currentPosition);
    return element.isEmpty() ? tr("Write error in article %1: %2").arg(article, reason)
                             : tr("Write error in article %1, element %2: %3").arg(article, element, reason);
}

void Orveloxml_StreamWriter::writeDocumentStart()
{
    // Formatting is read here, so a change to it has to come before writeStart. The root element
    // opened below stays open until writeEnd.
    xml.setAutoFormatting(formatting);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeDTD(QStringLiteral("<!DOCTYPE ORVELOXML SYSTEM \"OrveloXML.dtd\">"));
    xml.writeComment(QStringLiteral("Itemvault 4.0"));
    xml.writeStartElement(QStringLiteral("ORVELOXML"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0l"));
}

void Orveloxml_StreamWriter::writeKopf(const Orvelo_Header &header)
{
    xml.writeStartElement(QStringLiteral("KOPF"));
    xml.writeTextElement(QStringLiteral("GENERATORINFO"), header.generatorInfo());
    xml.writeTextElement(QStringLiteral("KATALOG_NAME"), header.katalogName());
    xml.writeTextElement(QStringLiteral("ABSENDER"), header.absender());
    xml.writeTextElement(QStringLiteral("EMPFAENGER"), header.empfaenger());
    // Date and time are both taken from this one value, so they belong to the same moment.
    const QDateTime created = header.erstellungsZeitpunkt();
    xml.writeTextElement(QStringLiteral("DATUM_ERSTELLUNG"), created.toString(Orvelo_Header::dateFormat()));
    xml.writeTextElement(QStringLiteral("UHRZEIT_ERSTELLUNG"), created.toString(Orvelo_Header::timeFormat()));
    xml.writeTextElement(QStringLiteral("DATENAUSTAUSCHREFERENZ"),
                         QString::number(header.datenaustauschReferenz()));
    xml.writeTextElement(QStringLiteral("ABGABEWAEHRUNG"), header.abgabewaehrung());
    writeSortiment(header.sortiment());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeSortiment(const Orvelo_Sortiment &sortiment)
{
    xml.writeStartElement(QStringLiteral("SORTIMENT"));
    xml.writeTextElement(QStringLiteral("SORTIMENTSID"), sortiment.sortimentsId());
    xml.writeTextElement(QStringLiteral("HERSTELLERKUERZEL"), sortiment.herstellerKuerzel());
    xml.writeTextElement(QStringLiteral("SORTIMENTSKURZNAME"), sortiment.sortimentsKurzname());
    xml.writeTextElement(QStringLiteral("LAND"), sortiment.land());
    xml.writeTextElement(QStringLiteral("SORTIMENTSILN"), sortiment.sortimentsIln());
    xml.writeTextElement(QStringLiteral("EXPORTILN"), sortiment.exportIln());
    // LIEFERANT is left out when there is no supplier key; the other elements of SORTIMENT are
    // written even when they are empty.
    if (!sortiment.supplierKey().isEmpty())
        writeLieferant(sortiment.lieferant());
    writeZielsysteme(sortiment);
    writeAttributsgruppen(sortiment);
    writeFlag(QStringLiteral("GHSORTIMENT"), sortiment.ghSortiment());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeLieferant(const Orvelo_Lieferant &lieferant)
{
    xml.writeStartElement(QStringLiteral("LIEFERANT"));
    writeOptional(QStringLiteral("ANSPRECHPARTNER"), lieferant.ansprechpartner());
    writeOptional(QStringLiteral("TELEFON"), lieferant.telefon());
    writeOptional(QStringLiteral("EMAIL"), lieferant.email());
    writeAdresse(lieferant.adresse());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeAdresse(const Orvelo_Adresse &adresse)
{
    // ADRESSE appears inside LIEFERANT in either case, as an empty element when there is no
    // address; within a filled one the empty parts are left out.
    if (adresse.isEmpty()) {
        xml.writeEmptyElement(QStringLiteral("ADRESSE"));
        return;
    }
    xml.writeStartElement(QStringLiteral("ADRESSE"));
    writeOptional(QStringLiteral("NAME_1"), adresse.name1());
    writeOptional(QStringLiteral("NAME_2"), adresse.name2());
    writeOptional(QStringLiteral("STRASSE"), adresse.strasse());
    writeOptional(QStringLiteral("PLZ"), adresse.plz());
    writeOptional(QStringLiteral("ORT"), adresse.ort());
    writeOptional(QStringLiteral("LAND"), adresse.land());
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeZielsysteme(const Orvelo_Sortiment &sortiment)
{
    // The flags of the target systems stand directly in ZIELSYSTEME, followed by the two nested
    // groups.
    xml.writeStartElement(QStringLiteral("ZIELSYSTEME"));
    writeFlags(sortiment, Orvelo_Sortiment::TargetSystems);
    writeAbo(QStringLiteral("DOWNLOAD"), sortiment, Orvelo_Sortiment::Download);
    writeAbo(QStringLiteral("ABO"), sortiment, Orvelo_Sortiment::Abo);
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeAbo(const QString &element, const Orvelo_Sortiment &sortiment, int group)
{
    xml.writeStartElement(element);
    writeFlags(sortiment, group);
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeAttributsgruppen(const Orvelo_Sortiment &sortiment)
{
    xml.writeStartElement(QStringLiteral("ATTRIBUTSGRUPPEN"));
    writeFlags(sortiment, Orvelo_Sortiment::AttributeGroups);
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeFlags(const Orvelo_Sortiment &sortiment, int group)
{
    // flagElements fixes both the names and the order of the elements. A flag that is off is
    // written as "false", not left out.
    for (const QString &element : Orvelo_Sortiment::flagElements(group))
        writeFlag(element, sortiment.flag(group, element));
}

void Orveloxml_StreamWriter::writeOptional(const QString &element, const QString &text)
{
    if (!text.isEmpty())
        xml.writeTextElement(element, text);
}

void Orveloxml_StreamWriter::writeFlag(const QString &element, bool on)
{
    xml.writeTextElement(element, on ? QStringLiteral("true") : QStringLiteral("false"));
}

// ---------------------------------------------------------------- articles and items

void Orveloxml_StreamWriter::writeArticles(QList<Orvelo_Artikel> &articles,
                                           const QHash<QUuid, Orvelo_Artikel> &baseArticles, bool shorten,
                                           const QString &taxText)
{
    // Both settings are members that writeValue reads, so they stay in force for later writeItems
    // calls until writeArticles sets them again. An empty taxText leaves the tax values of the
    // prices as they are.
    shortening = shorten;
    tax = taxText;
    writeArtikelList(articles, baseArticles);
    checkError();
}

// The list is not const because articles are changed before they are written: the state of a
// deleted one and, in mode 2, its URSPRUNGSARTIKEL_EAN. The caller sees these changes afterwards.
void Orveloxml_StreamWriter::writeArtikelList(QList<Orvelo_Artikel> &articles,
                                              const QHash<QUuid, Orvelo_Artikel> &baseArticles)
{
    const Xsd_Object node = schema.findNode(QStringLiteral("ARTIKELType"));
    emit bytesAvailable(int(articles.size()));
    // The fields read by name below, as value(name) resolves them.
    enum { Ean, Deleted, Origin };
    // The order of the names must match the enum above, whose values index the ids.
    OV_NamedFieldIds named({QStringLiteral("EAN"), QStringLiteral("Deleted"), QStringLiteral("URSPRUNGSSORTIMENT")});
    int i = 0;
    for (; i < articles.size(); ++i) {
        // Asked between articles only, so a stop leaves no article half written and writeEnd can
        // still close the document.
        if (stopCheck && stopCheck())
            break;
        // The number passed is that of the articles finished so far, measured against the count
        // announced by bytesAvailable.
        emit bytesWritten(i);
        Orvelo_Artikel &article = articles[i];
        currentArticle = &article;
        currentPosition = i;
        const OrveloItem *base = nullptr;
        // The base article supplies values and lists that the article itself lacks. Mode 1 does
        // without it, and so does an article whose base id is null or not in baseArticles.
        if (articleMode != 1) {
            const QUuid baseId = article.baseArticleId();
            const auto it = baseId.isNull() ? baseArticles.cend() : baseArticles.constFind(baseId);
            if (it != baseArticles.cend())
                base = &it.value();
        }
        const QList<int> &ids = named.in(article.dataDef().fieldIdsByName());
        // In mode 2 an article with a source assortment stands on its own: its EAN is also put
        // into URSPRUNGSARTIKEL_EAN and nothing is taken from a base article. This has to happen
        // before writeItem, which reads the field.
        if (articleMode == 2 && !Orveloxml_Codes::fieldText(article, ids.at(Origin)).isEmpty()) {
            article.setValue(QStringLiteral("URSPRUNGSARTIKEL_EAN"), article.value(ids.at(Ean)));
            base = nullptr;
        }
        // This must come before the mode attribute is made: the Deleted field overrides the state,
        // so that such an article is written with mode "delete".
        if (article.value(ids.at(Deleted)).toBool())
            article.setState(OrveloItem::StateRemove);
        QXmlStreamAttributes attributes;
        attributes.append(QStringLiteral("mode"), modeForState(article.state()));
        xml.setPlaceLabel([&article, i] { return articleLabel(article, i); });
        writeItem(QStringLiteral("ARTIKEL"), node, article, base, attributes);
        // The label function refers to this turn's article and is removed before the article goes
        // out of scope.
        xml.setPlaceLabel({});
        flushWhenFull();
    }
    // After a stop this is the number of articles written, not the length of the list: stopped
    // before the fourth, it reports 3.
    emit bytesWritten(i);
    currentArticle = nullptr;
}

// Items written here have no base, so a null field stays out of the document.
void Orveloxml_StreamWriter::writeItems(const QString &elementName, const QString &typeName,
                                        const QList<OrveloItem> &items, const QXmlStreamAttributes &attributes)
{
    const Xsd_Object node = schema.findNode(typeName);
    for (const OrveloItem &item : items) {
        writeItem(elementName, node, item, nullptr, attributes);
        flushWhenFull();
    }
    checkError();
}

void Orveloxml_StreamWriter::flushWhenFull()
{
    // Asked after whole items only, so the buffer can pass the threshold by the size of one item.
    // With a direct device there is nothing to do.
    if (bufferedDevice && buffer.size() >= FlushThreshold / 2)
        flush();
}

void Orveloxml_StreamWriter::writeItem(const QString &elementName, const Xsd_Object &node, const OrveloItem &item,
                                       const OrveloItem *base, const QXmlStreamAttributes &attributes,
                                       const Orveloxml_ChildElement *from)
{
    std::optional<ChildList> scratch;
    // A child that comes back for many entries remembers its content list, which saves the cache
    // lookup for each entry. The list depends only on the child's node and name, so it is the same
    // for every entry.
    const ChildList &list = from && from->content ? *from->content : childElements(node, elementName, &item, scratch);
    // A list in scratch ends with this call and must not be remembered. A cached one stays where
    // it is until writeStart empties the cache.
    if (from && !scratch)
        from->content = &list;
    xml.writeStartElement(elementName);
    if (elementName == QLatin1String("MERKMALE"))
        xml.writeAttribute(QStringLiteral("typ"), QStringLiteral("sachmerkmal"));
    xml.writeAttributes(attributes);
    // Filled by writeValue from the fields kept as attributes, and written after the loop.
    QXmlStreamAttributes cmfAttributes;
    const bool hasLocale = list.hasLocale;
    // Most value children of an item are null: their stored values are
    // looked up in one pass, and those without one (and without a base to
    // fall back on) are passed over.
    const bool lookedUp = readsStoredValues(item);
    // A group item's value children are looked up the same way, from its
    // entry rows where it reads them there.
    const bool grouped = !lookedUp && typeid(item) == typeid(OV_GroupItem);
    // One pointer per child into the values the item or its entry rows hold, null where there is
    // no value. The item must not be changed while its children are written, or the pointers would
    // dangle.
    QVarLengthArray<const QVariant *, 192> held;
    if (lookedUp || grouped) {
        held.resize(list.children.size());
        if (lookedUp)
            findStoredValues(list, item, held.data());
        else
            findGroupValues(list, item, held.data());
    }
    // With a base a missing value may still come from there, so those children have to go through
    // writeValue.
    const bool passing = (lookedUp || grouped) && !base;
    // Most list children of an item have no rows: one look at its lists
    // tells which ones do.
    ListNumbers numbers;
    // The numbers are gathered only when the element has list children at all; without them the
    // set stays empty and is not needed.
    if (list.hasLists)
        listNumbers(item, base, numbers);
    for (qsizetype i = 0; i < list.children.size(); ++i) {
        // Not passable are the kinds other than Value and the start date of a price, which is
        // written as an empty element even when it is null.
        if (passing && !held[i] && list.passable[size_t(i)])
            continue;
        const Orveloxml_ChildElement &child = list.children.at(i);
        if (child.kind != Orveloxml_ChildElement::List || numbers.contains(child.listDefNo))
            writeChild(elementName, hasLocale, child, item, base, cmfAttributes,
                       lookedUp || grouped ? &held[i] : nullptr);
        if (xml.hasError())
            noteWriteError(child.elementName);
    }
    // Attributes can only be added while the start tag is open. This relies on writeValue having
    // put the CMF fields into the attributes and not into child elements.
    if (item.dataDefName() == QLatin1String("CMF"))
        xml.writeAttributes(cmfAttributes);
    xml.writeEndElement();
}

void Orveloxml_StreamWriter::writeChild(const QString &elementName, bool parentHasLocale,
                                        const Orveloxml_ChildElement &child, const OrveloItem &item,
                                        const OrveloItem *base, QXmlStreamAttributes &cmfAttributes,
                                        const QVariant *const *held)
{
    Orveloxml_SectionWriter sections(xml);
    switch (child.kind) {
    case Orveloxml_ChildElement::TradeItem:
        sections.writeTradeItemContactInformationList(item.list(child.listDefNo));
        break;
    case Orveloxml_ChildElement::Regulation: sections.writeRegulationList(item.list(child.listDefNo)); break;
    case Orveloxml_ChildElement::ProductModules: sections.writeProductModulesList(item.list(child.listDefNo)); break;
    case Orveloxml_ChildElement::Sustainability: sections.writeSustainabilityList(item.list(child.listDefNo)); break;
    // A simplified child is one more element level around fields of the same item, so the item
    // itself is passed on. Its fields do not fall back on the base article.
    case Orveloxml_ChildElement::Simplified:
        writeItem(child.elementName, child.node, item, nullptr, QXmlStreamAttributes(), &child);
        break;
    case Orveloxml_ChildElement::Unmapped: break;
    case Orveloxml_ChildElement::MediaDetails: writeMediaDetails(item.list(child.listDefNo)); break;
    case Orveloxml_ChildElement::MediaLanguages:
        writeMediaLanguages(child.fieldName, item.list(child.listDefNo));
        break;
    case Orveloxml_ChildElement::List: writeList(child, item, base); break;
    case Orveloxml_ChildElement::Value:
        writeValue(elementName, parentHasLocale, child, item, base, cmfAttributes, held);
        break;
    }
}

void Orveloxml_StreamWriter::writeList(const Orveloxml_ChildElement &child, const OrveloItem &item,
                                       const OrveloItem *base)
{
    // The base list is taken as a whole, and only when the item has no entries of its own; the two
    // are never merged.
    QList<OrveloItem> entries = item.list(child.listDefNo);
    if (entries.isEmpty() && base)
        entries = base->list(child.listDefNo);
    // One entry needs no sorting (nor its item's definition name).
    if (entries.size() > 1 && item.dataDefName() == QLatin1String("Medien"))
        sortByLanguage(entries);
    // The first entry decides for the whole list. Entries of CMF have attribute children as well
    // but go through writeItem, which gathers their attributes itself.
    if (!entries.isEmpty() && !entries.first().dataDef().attributeChildren().isEmpty()
        && entries.first().dataDefName() != QLatin1String("CMF")) {
        writeAttributeChildren(child, entries, base);
    } else {
        for (const OrveloItem &entry : std::as_const(entries))
            writeItem(child.elementName, child.node, entry, nullptr, QXmlStreamAttributes(), &child);
    }
    // Group items answer their values from their entry rows: keep their class.
    const int no = child.listDefNo;
    // Groups are looked for apart from the plain entries, so an item with its own entries can
    // still get its groups from the base. The item's own groups win, and groups follow the plain
    // entries in the document.
    const OrveloItem *holder = item.groups().hasGroupsOf(no)              ? &item
                               : base && base->groups().hasGroupsOf(no) ? base
                                                                        : nullptr;
    if (!holder)
        return;
    QList<OV_GroupItem> groups = holder->groupsOf(no);
    sortByLanguage(groups);
    for (const OV_GroupItem &group : std::as_const(groups))
        writeItem(child.elementName, child.node, group, nullptr, QXmlStreamAttributes(), &child);
}

// The numbers of both the item and its base are collected, whichever writeList ends up using, so
// that no list is skipped wrongly. A number may stand in there twice; only its presence is asked
// for.
void Orveloxml_StreamWriter::listNumbers(const OrveloItem &item, const OrveloItem *base, ListNumbers &numbers)
{
    // As writeList reads them: list(no) from the item's detail lists, and
    // the item's groups.
    for (const OrveloItem *from : {&item, base}) {
        if (!from)
            continue;
        const OV_ListMap &lists = from->dynamicLists();
        for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
            if (!it.value().isEmpty())
                numbers.append(it.key());
        }
        const OV_GroupMap &groups = from->groups();
        for (auto it = groups.constBegin(); it != groups.constEnd(); ++it)
            numbers.append(it.value().dataDefNo());
    }
}

void Orveloxml_StreamWriter::writeValue(const QString &elementName, bool parentHasLocale,
                                        const Orveloxml_ChildElement &child, const OrveloItem &item,
                                        const OrveloItem *base, QXmlStreamAttributes &cmfAttributes,
                                        const QVariant *const *held)
{
    const QString &name = child.elementName;
    const OV_DataDef &def = item.dataDef();
    const Orveloxml_ChildElement::Field &resolved = child.fieldFor(def);
    // A value looked up before is read where it is stored; each step that
    // changes it works on a copy.
    QVariant changed;
    // Two kinds of null: held itself is null when nothing was looked up for this item, *held when
    // the lookup found no value. In both cases childValue goes on, in the second mainly to reach
    // the base.
    const QVariant *v = held ? *held : nullptr;
    if (!v) {
        changed = childValue(child, resolved, item, base, held);
        v = &changed;
    }
    if (Qt5Compat::isNull(*v)) {
        // The schema requires a price's start date; it may be empty.
        if (child.priceStart)
            xml.writeTextElement(name, QString());
        return;
    }
    if (child.mediaSource) {
        changed = mediaSource(item, v->toString());
        v = &changed;
    }
    // From here the steps build on each other: the mapping turns an id into a text, the tax
    // replaces it, the conversion forms the element text, and the limit and the allowed values are
    // tested on that result.
    const int type = resolved.type;
    QString locale;
    if (!resolved.mapping.isEmpty()) {
        changed = mappedValue(resolved.mapping, *v, parentHasLocale, &locale);
        v = &changed;
    }
    // Reached only for a price that has a tax value; a null one has returned above, so the given
    // text does not add UMSATZSTEUER to prices without it.
    if (!tax.isEmpty() && child.priceTax) {
        changed = tax;
        v = &changed;
    }
    // A text value is written where it is held; a text made or changed
    // here is kept in made.
    QString made;
    const QString *text = Orveloxml_TagMap::heldElementText(*v, type);
    if (!text) {
        made = Orveloxml_TagMap::toElementText(*v, type, child.format);
        text = &made;
    }
    // This start date is written as an empty element, just like a missing one. The comparison
    // works on the formatted text, so it depends on the format of the element.
    if (child.priceStart && *text == QLatin1String("11111911")) {
        made.clear();
        text = &made;
    }
    // Returns before the limit and the allowed values, which apply to elements only.
    if (resolved.cmf) {
        cmfAttributes.append(name, *text);
        if (!locale.isEmpty())
            cmfAttributes.append(QStringLiteral("LOCALE"), locale);
        return;
    }
    // A text within the limit stays as it is.
    const int maxLength = shortening ? child.maxLength : 0;
    if (maxLength > 0 && text->size() > maxLength) {
        made = shortenText(*text, maxLength);
        text = &made;
    }
    if (child.keyValuesLocale) {
        // The locale itself, as the other locale elements carry it.
        const QString &written = locale.isEmpty() ? *text : locale;
        // "C" in either case is left out altogether. Unlike the general path, this one does not
        // ask allowedByType.
        if (written.compare(QLatin1String("C"), Qt::CaseInsensitive) != 0)
            xml.writeTextElement(name, written);
        return;
    }
    // A refused value leaves out its LOCALE element as well, since neither has been written yet.
    if (!allowedByType(elementName, child, *text))
        return;
    // LOCALE precedes the language element, as the schema orders them.
    if (!locale.isEmpty())
        xml.writeTextElement(QStringLiteral("LOCALE"), locale);
    xml.writeTextElement(name, *text, child.startTag, child.endTag);
}

bool Orveloxml_StreamWriter::allowedByType(const QString &elementName, const Orveloxml_ChildElement &child,
                                           const QString &text)
{
    // An empty set means that the schema lists no values for the type, and then every text passes.
    if (child.allowedTexts.isEmpty() || child.allowedTexts.contains(text))
        return true;
    // Elements directly in an article are named alone, deeper ones with their parent: QUELLE in
    // MEDIEN is reported as "EAN 4006381333931: MEDIEN/QUELLE". Only the immediate parent is
    // named.
    const QString path = elementName == QLatin1String("ARTIKEL") ? child.elementName
                                                                 : elementName + QLatin1Char('/') + child.elementName;
    const QString where = currentArticle ? articleLabel(*currentArticle, currentPosition) + QStringLiteral(": ") + path
                                         : path;
    // A refused value is no write error: the message is collected, the element is left out and the
    // document goes on. The text is shortened to 40 characters to keep the message readable.
    refused.append(tr("%1: \"%2\" is not a value of %3").arg(where, shortenText(text, 40), child.typeName));
    return false;
}

void Orveloxml_StreamWriter::writeAttributeChildren(const Orveloxml_ChildElement &child,
                                                    const QList<OrveloItem> &entries, const OrveloItem *base)
{
    // One element holds the whole list, whereas writeItem would write one per entry. Inside it
    // each entry gives one element for each name of the schema's sequence, in that order, with
    // some columns as attributes and one as its text.
    xml.writeStartElement(child.elementName);
    const QStringList names = child.node.sequenceNames();
    for (const OrveloItem &entry : entries) {
        for (const QString &name : names) {
            const OV_XmlChildMapping mapping = entry.dataDef().attributeChild(name);
            xml.writeStartElement(name);
            for (const QString &column : mapping.columnAsAttributes)
                xml.writeAttribute(column, fieldText(child.elementName, column, entry, base));
            xml.writeCharacters(fieldText(child.elementName, mapping.columnAsTagValue, entry, base));
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
}

QString Orveloxml_StreamWriter::fieldText(const QString &context, const QString &column, const OrveloItem &entry,
                                          const OrveloItem *base)
{
    const QString field = Orveloxml_TagMap::fieldNameForWriting(context, column);
    // A column without a field gives an empty text, so the attribute or element is still written,
    // but empty.
    if (field.isEmpty())
        return QString();
    QVariant v = entry.value(field);
    if (Qt5Compat::isNull(v) && base)
        v = base->value(field);
    if (Qt5Compat::isNull(v))
        return QString();
    const OV_DataDef def = entry.dataDef();
    QString unusedLocale;
    v = mappedValue(def.mapping(field), v, false, &unusedLocale);
    // mappedValue returns a value stored as text, or an unknown one, without reducing it to a
    // language code; this step covers those cases too.
    if (def.mapping(field) == QLatin1String("language"))
        v = languageText(v.toString());
    return Orveloxml_TagMap::toElementText(v, def.fieldType(field), QString(), context, column);
}

void Orveloxml_StreamWriter::writeMediaDetails(const QList<OrveloItem> &details)
{
    // The elements stand directly in the surrounding item, one per detail and with attributes
    // only. No list element encloses them.
    for (const OrveloItem &detail : details) {
        xml.writeEmptyElement(QStringLiteral("MEDIENDETAILS"));
        xml.writeAttribute(QStringLiteral("key"), Orveloxml_Codes::fieldText(detail, QStringLiteral("Key")));
        xml.writeAttribute(QStringLiteral("value"), Orveloxml_Codes::fieldText(detail, QStringLiteral("Value")));
    }
}

void Orveloxml_StreamWriter::writeMediaLanguages(const QString &fieldName, const QList<OrveloItem> &languages)
{
    // The element is named after the field in upper case, not after the child's own name, and is
    // repeated for each language.
    for (const OrveloItem &language : languages)
        xml.writeTextElement(fieldName.toUpper(),
                             Orveloxml_Codes::languageIso(language.value(QStringLiteral("Sprache"))).toUpper());
}

QString Orveloxml_StreamWriter::mediaSource(const OrveloItem &item, const QString &source) const
{
    // Covers https as well. The name of the downloaded file is preferred to the address, which is
    // written only when no such name is stored.
    if (source.startsWith(QLatin1String("http"))) {
        const QString downloaded = Orveloxml_Codes::fieldText(item, QStringLiteral("DownloadedFileName"));
        return downloaded.isEmpty() ? source : downloaded;
    }
    // A source without a slash or backslash is already a bare file name. Otherwise the part after
    // the last separator is written: "C:\img\a.jpg" gives "a.jpg".
    if (!source.contains(QLatin1Char('/')) && !source.contains(QLatin1Char('\\')))
        return source;
    QString path = source;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Orveloxml_StreamWriter::shortenText(const QString &text, int maxLength)
{
    // Lengths count characters (code points), as the schema's maxLength does;
    // a cut falls only between user-perceived characters.
    // A text fits when its first maxLength code points reach its end (they
    // take at most twice as many code units).
    if (text.size() <= maxLength)
        return text;
    // The cut looks at the first maxLength code points of the simplified
    // text and the one after them: where the text starts with those as they
    // stand, it is cut without a simplified copy.
    if (isSimpleStart(text, maxLength)) {
        // With a limit of 12, "Blue steel screw" is cut at the blank at 10 and gives "Blue steel".
        // Without a blank within the limit the first word itself is cut by cutPosition.
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), maxLength);
        return text.left(blank > 0 ? blank : cutPosition(text, maxLength));
    }
    // A text with surrogate pairs can have more code units than the limit and still fit when
    // counted in characters; it is returned with its white space as it stands.
    if (text.size() <= 2 * qsizetype(maxLength) && codeUnitsOf(text, maxLength) == text.size())
        return text;
    // Else only the start of the simplified text is made.
    bool whole = false;
    // The cut needs the first maxLength characters and the one after them, at most 2 * (maxLength
    // + 1) code units. The amount asked for is a little more: 74 for a limit of 35.
    QString simple = simplifiedStart(text, 2 * (qsizetype(maxLength) + 2), &whole);
    const qsizetype end = codeUnitsOf(simple, maxLength);
    // Text that was too long only because of its white space fits once that is collapsed, and is
    // returned uncut.
    if (whole && end == simple.size())
        return simple;
    // At the last blank within the limit; else at the last grapheme boundary.
    const qsizetype blank = simple.lastIndexOf(QLatin1Char(' '), end);
    simple.truncate(blank > 0 ? blank : cutPosition(simple, maxLength));
    return simple;
}

// ---------------------------------------------------------------- child elements

bool Orveloxml_StreamWriter::readsById(const OrveloItem &item)
{
    learnItemClass(item);
    return byId;
}

bool Orveloxml_StreamWriter::readsStoredValues(const OrveloItem &item)
{
    learnItemClass(item);
    return storedValues;
}

void Orveloxml_StreamWriter::learnItemClass(const OrveloItem &item)
{
    const std::type_info &type = typeid(item);
    // Items of one class mostly follow each other in a list, so only the last class is remembered.
    // Comparing addresses is enough: a second type object for the same class would only cause the
    // tests to run again.
    if (&type == byIdType)
        return;
    byIdType = &type;
    byId = readsNamesById(item);
    storedValues = answersStoredValues(item);
}

QVariant Orveloxml_StreamWriter::childValue(const Orveloxml_ChildElement &child,
                                            const Orveloxml_ChildElement::Field &resolved, const OrveloItem &item,
                                            const OrveloItem *base, const QVariant *const *held)
{
    // Most mapped fields of an article are null: those are looked at where
    // they are stored, not copied out.
    // Maps read from one table hold the same fields in the same places: the
    // place of the item before is tried first.
    const auto stored = [](const OrveloItem &from, int id, qsizetype &place) -> const QVariant * {
        const OV_ValueMap &values = from.values();
        const auto first = values.constBegin().base();
        // The remembered place is only a guess from the item before and is used when the key there
        // is the wanted id. Otherwise the value is searched for and the new place kept, -1 when
        // the item has no such value.
        if (place < 0 || place >= values.size() || (first + place)->key != id) {
            const auto it = values.constFind(id);
            place = it == values.constEnd() ? -1 : it.base() - first;
        }
        if (place < 0)
            return nullptr;
        const QVariant &value = (first + place)->value;
        return Qt5Compat::isNull(value) ? nullptr : &value;
    };
    QVariant v;
    if (readsStoredValues(item)) {
        if (const QVariant *value = held ? *held : stored(item, resolved.id, resolved.place))
            return *value;
    } else {
        // Items that read a name through their definition's id are read by id.
        v = readsById(item) ? item.value(resolved.id) : item.value(child.fieldName);
        if (!Qt5Compat::isNull(v))
            return v;
    }
    if (!base)
        return v;
    // The id belongs to the item's definition and is valid for the base only if both share that
    // definition; otherwise the field is read by name below. The place is a local one, so that the
    // base does not disturb the place remembered for the items.
    if (answersStoredValues(*base) && base->dataDef().sharesDataWith(resolved.def)) {
        qsizetype place = -1;
        const QVariant *held = stored(*base, resolved.id, place);
        return held ? *held : v;
    }
    return base->value(child.fieldName);
}

QVariant Orveloxml_StreamWriter::mappedValue(const QString &listName, const QVariant &value, bool parentHasLocale,
                                             QString *locale)
{
    if (listName.isEmpty())
        return value;
    bool isInt = false;
    const int id = value.toInt(&isInt);
    // A value held as text is looked up as text even if it reads as a number: the string "12" is
    // not taken as id 12. On this path the locale stays as the caller set it.
    if (!isInt || value.userType() == QMetaType::QString) {
        bool found = false;
        const QString text = OV_MappingList::forName(listName).exportTextOf(value.toString(), &found);
        return found ? QVariant(text) : value;
    }
    // The lists are only read while documents are written: each id's text
    // is worked out once a document.
    const MappedKey key{listName, id, parentHasLocale};
    auto known = mappedTexts.constFind(key);
    if (known == mappedTexts.cend())
        known = mappedTexts.insert(key, mappedText(listName, id, parentHasLocale));
    // An id the list does not know is written as the number itself. The miss is cached too, so the
    // list is not asked again.
    if (!known->found)
        return value;
    *locale = known->locale;
    return known->text;
}

const Orveloxml_StreamWriter::ChildList &Orveloxml_StreamWriter::childElements(const Xsd_Object &node,
                                                                               const QString &context,
                                                                               const OrveloItem *item,
                                                                               std::optional<ChildList> &scratch)
{
    // The context belongs to the key because one schema type can be used under several element
    // names, and the field names, formats and limits depend on the element name.
    const QPair<const void *, QString> key(node.identity(), context);
    const auto cached = childCache.constFind(key);
    if (cached != childCache.cend())
        return **cached;
    // Names from the schema or the tag map depend on node and context only;
    // an item's own field names are not kept.
    QStringList names = node.isNull() ? QStringList() : node.sequenceNames();
    // The names come from the schema first, then from the tag map, and last from the item's own
    // fields. The last source can differ from item to item, which is why such a list is made
    // afresh for each call.
    if (names.isEmpty())
        names = Orveloxml_TagMap::childElements(context);
    const bool keep = !names.isEmpty();
    if (names.isEmpty() && item)
        names = item->fieldNames();
    // The cache holds pointers to the lists, so references handed out stay valid when it grows
    // during nested calls. A list that is not kept is built in the caller's scratch and lives as
    // long as that.
    auto made = keep ? std::make_shared<ChildList>() : nullptr;
    ChildList &list = keep ? *made : scratch.emplace();
    list.children.reserve(names.size());
    list.passable.reserve(size_t(names.size()));
    for (const QString &name : names) {
        list.children.append(makeChildElement(node, context, name));
        const Orveloxml_ChildElement &child = list.children.constLast();
        // passable runs parallel to children: entry i belongs to child i.
        list.passable.push_back(child.kind == Orveloxml_ChildElement::Value && !child.priceStart);
    }
    list.hasLocale = hasChild(list.children, QStringLiteral("LOCALE"));
    list.hasLists = std::any_of(list.children.cbegin(), list.children.cend(), [](const Orveloxml_ChildElement &c) {
        return c.kind == Orveloxml_ChildElement::List;
    });
    if (keep)
        childCache.insert(key, made);
    return list;
}

void Orveloxml_StreamWriter::findStoredValues(const ChildList &list, const OrveloItem &item, const QVariant **held)
{
    const OV_DataDef &def = item.dataDef();
    // The plan holds for one definition and is made again when an item of another one comes; a run
    // of items of the same definition shares it.
    if (!list.planned || !list.planDef.sharesDataWith(def)) {
        list.fieldPlan.clear();
        for (qsizetype i = 0; i < list.children.size(); ++i) {
            const Orveloxml_ChildElement &child = list.children.at(i);
            if (child.kind == Orveloxml_ChildElement::Value)
                list.fieldPlan.emplace_back(child.fieldFor(def).id, i);
        }
        // The pass below walks plan and values side by side and would miss values if the plan were
        // not in id order.
        std::sort(list.fieldPlan.begin(), list.fieldPlan.end());
        list.planDef = def;
        list.planned = true;
    }
    std::fill(held, held + list.children.size(), nullptr);
    // Both in id order; children of one field each get its value.
    const OV_ValueMap &values = item.values();
    auto value = values.constBegin();
    const auto valuesEnd = values.constEnd();
    auto field = list.fieldPlan.cbegin();
    const auto fieldsEnd = list.fieldPlan.cend();
    // The side with the smaller id moves on. With values for 3, 8 and 9 and a plan of (3, child
    // 2), (5, child 0), (9, child 1), children 2 and 1 get their values and child 0 stays null.
    while (value != valuesEnd && field != fieldsEnd) {
        const int id = value.base()->key;
        if (id < field->first) {
            ++value;
        } else if (field->first < id) {
            ++field;
        } else {
            if (!Qt5Compat::isNull(value.base()->value))
                held[field->second] = &value.base()->value;
            // Only the plan moves on after a match, so that a second child with the same id finds
            // the value again.
            ++field;
        }
    }
}

void Orveloxml_StreamWriter::findGroupValues(const ChildList &list, const OrveloItem &item, const QVariant **held)
{
    // As OV_GroupItem::value reads them: a group column from its entry row,
    // any other field from the item's own values.
    const OV_DataDef &def = item.dataDef();
    if (!list.groupPlanned || !list.groupPlanDef.sharesDataWith(def)) {
        list.groupPlan.clear();
        for (qsizetype i = 0; i < list.children.size(); ++i) {
            const Orveloxml_ChildElement &child = list.children.at(i);
            if (child.kind != Orveloxml_ChildElement::Value)
                continue;
            const int id = child.fieldFor(def).id;
            const int column = def.linkedGroupFieldId(id);
            const bool grouped = def.isGroupField(column);
            // -1 marks a child whose field is the group column itself: its value is the row's
            // group entry field, whose id is resolved from the row's own definition further down.
            // Other grouped fields have a counterpart in the row, whose id is kept here.
            const int entryId = !grouped || id == column ? -1 : def.mapToGroupEntryFieldId(id);
            list.groupPlan.push_back({i, grouped ? column : -1, id, entryId});
        }
        list.groupEntryField.emplace(QStringList{def.groupEntryField()});
        list.groupPlanDef = def;
        list.groupPlanned = true;
    }
    std::fill(held, held + list.children.size(), nullptr);
    const auto storedIn = [](const OrveloItem &from, int id) -> const QVariant * {
        const OV_ValueMap &values = from.values();
        const auto value = values.constFind(id);
        return value == values.constEnd() || Qt5Compat::isNull(value.value()) ? nullptr : &value.value();
    };
    const OV_ItemMap &entries = item.items();
    for (const Orveloxml_ChildList::GroupField &field : list.groupPlan) {
        // A field outside the groups is read from the item's own values.
        if (field.column < 0) {
            held[field.child] = storedIn(item, field.id);
            continue;
        }
        const auto entry = entries.constFind(field.column);
        // Without a row for the column the child stays null. writeItem then passes it over if
        // there is no base; otherwise it goes on to writeValue.
        if (entry == entries.constEnd())
            continue;
        const OrveloItem &row = entry.value();
        const int id = field.entryId >= 0 ? field.entryId
                                          : list.groupEntryField->in(row.dataDef().fieldIdsByName()).at(0);
        held[field.child] = storedIn(row, id);
    }
}

// Everything that depends only on the schema, the element and its parent is decided here once, so
// that writeValue has just flags and numbers to look at for each item.
Orveloxml_ChildElement Orveloxml_StreamWriter::makeChildElement(const Xsd_Object &node, const QString &context,
                                                                const QString &name) const
{
    Orveloxml_ChildElement c;
    c.elementName = name;
    c.fieldName = Orveloxml_TagMap::fieldNameForWriting(context, name);
    const Xsd_Object declared = node.isNull() ? Xsd_Object() : node.findByName(name);
    c.typeName = declared.isNull() ? QString() : declared.text(Xsd_Object::RoleType);
    c.simplify = c.fieldName == Orveloxml_TagMap::simplifyMarker();
    if (!c.simplify && !c.fieldName.isEmpty() && !node.isNull()) {
        // A mapped child of complex type is written as a list of items, one of simple type as a
        // value.
        c.isList = node.childByName(name).isComplexType();
        if (c.isList)
            c.listDefNo = OV_DataObjectManager::instance()->dataDefNo(c.fieldName, 0);
    }
    if (c.simplify || c.isList)
        c.node = c.typeName.isEmpty() ? declared : schema.findNode(c.typeName);
    // Needs fieldName, simplify and isList from above, and decides below which list is read and
    // whether allowed values and tags are made.
    c.kind = childKind(context, c);
    // Looked up once, as list(name) would look it up for every item.
    const QString source = sourceListName(c.kind);
    if (!source.isEmpty())
        c.listDefNo = OV_DefinitionLookup::numberOf(source, -1);
    const bool price = isPriceElement(context);
    c.priceStart = price && name == QLatin1String("GUELTIGKEITSBEGINN");
    c.priceTax = price && name == QLatin1String("UMSATZSTEUER");
    c.mediaSource = context == QLatin1String("MEDIEN") && name == QLatin1String("QUELLE");
    // The parent's name is compared without regard to case here, while the element's own name has
    // to match exactly.
    c.keyValuesLocale = name == QLatin1String("LOCALE")
                        && context.compare(QLatin1String("KEYVALUES"), Qt::CaseInsensitive) == 0;
    c.maxLength = shortenedLength(context, name);
    c.format = Orveloxml_TagMap::elementFormat(c.typeName, context, name);
    // The tags are built once and passed to the writer with each value; the other kinds do not use
    // them. A type without listed values gives an empty set, which allowedByType takes as no
    // restriction.
    if (c.kind == Orveloxml_ChildElement::Value) {
        const QStringList allowed = schema.enumerationValues(c.typeName);
        c.allowedTexts = QSet<QString>(allowed.cbegin(), allowed.cend());
        c.startTag = QLatin1Char('<') + name + QLatin1Char('>');
        c.endTag = QLatin1String("</") + name + QLatin1Char('>');
    }
    return c;
}
