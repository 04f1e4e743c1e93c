/*
 * Reads an ORVELOXML document, or bare ARTIKEL data, through one forward-only QXmlStreamReader
 * into a header, an article list and four group lists. A root loop hands each known child to a
 * reader; articles and groups then go through the recursive readElement, which chooses the action
 * for a child from a plan cached per element and type. Those plans also hold converted values and
 * item sizes, so later records of a kind cost less. The methods share the parser position: a
 * reader starts on a start tag and must have consumed that element when it returns. Problems
 * gather in errorList under the current element path, while parser errors end the read.
 */
#include "xml/Orveloxml_StreamReader.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/OV_Price.h"
#include "xml/Orveloxml_Codes.h"
#include "xml/Orveloxml_SectionReader.h"
#include "xml/Orveloxml_TagMap.h"
#include "xml/XmlReadLimits.h"

#include <QBuffer>
#include <QDateTime>
#include <QIODevice>

#include <memory>

namespace {

// After trimming, "true" in any case and "1" count as set, and other text as not set: " TRUE "
// gives true, while "yes", "01" and an empty element give false.
bool flagValue(const QString &text)
{
    const QString t = text.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

// Empties the error path for the read of an article or group entry and
// puts the outer one back; an empty outer path (at the root) leaves the
// list alone, with the room earlier reads gave it.
class OwnPath
{
public:
    // The swap moves the outer names aside without copying them and leaves the path empty, so
    // errors inside the entry are located from the entry's own element.
    explicit OwnPath(QStringList &path)
        : path(path)
    {
        if (!path.isEmpty())
            outer.swap(path);
    }
    // An empty outer list means that the path was empty on entry, so clearing it restores that
    // state. The destructor does this on any way out of the scope.
    ~OwnPath()
    {
        if (outer.isEmpty())
            path.clear();
        else
            path.swap(outer);
    }
    // Two copies would each put the outer path back, the second one over a path already restored.
    OwnPath(const OwnPath &) = delete;
    OwnPath &operator=(const OwnPath &) = delete;

private:
    QStringList &path;
    QStringList outer;
};

} // namespace

Orveloxml_StreamReader::Orveloxml_StreamReader(QObject *parent)
    : QObject(parent)
    , schema(Xsd_Info::current())
{
}

Orveloxml_StreamReader::~Orveloxml_StreamReader() = default;

// Setting the device resets the parser, so one reader object can take several documents in turn.
// The size signal counts units of 1024 bytes, rounded down: 3,000,000 bytes are announced as 2929.
// The division comes before the narrowing to int, which keeps large sizes in range.
bool Orveloxml_StreamReader::read(QIODevice *device)
{
    xml.setDevice(device);
    if (device)
        emit bytesAvailable(int(device->bytesAvailable() / 1024));
    return readDocument();
}

bool Orveloxml_StreamReader::read(const QByteArray &data)
{
    // addData does nothing while the reader still has a device, so a device from an earlier read
    // must be dropped first. clear() also resets the position and any parser error.
    xml.clear();
    xml.addData(data);
    return readDocument();
}

// False means that there was no root element, that the root had another name or that the parser
// failed. True can still come with entries in errorList, because a field or record that fails to
// convert is reported and the read goes on.
bool Orveloxml_StreamReader::readDocument()
{
    // Set before the first token is read, so that the limit already applies to entities met ahead
    // of the root element.
    xml.setEntityExpansionLimit(xmlEntityExpansionLimit);
    readStarted = QDateTime::currentDateTime();
    // Plans carry schema nodes and converted values of the previous read. Child plans point at
    // other plans in this table without owning them, so the table is emptied as a whole.
    elementPlans.clear();
    errorList.clear();
    path.clear();
    error.clear();
    // The header is the document's own; the result lists gather across reads.
    head = Orvelo_Header();
    if (!xml.readNextStartElement()) {
        // failWithParserError builds its message from the parser's error text, so an error is
        // raised here if the parser has none of its own.
        if (!xml.hasError())
            xml.raiseError(tr("The document has no root element"));
        failWithParserError();
        return false;
    }
    if (xml.name() != QLatin1String("ORVELOXML")) {
        error = tr("The root element is %1, not ORVELOXML").arg(xml.name().toString());
        addError(error, xml.name().toString());
        return false;
    }
    // A missing or different version is recorded as a warning, and the document is read all the
    // same.
    const QString version = xml.attributes().value(QLatin1String("version")).toString();
    if (version != QLatin1String("2.0l")) {
        addError(version.isEmpty() ? tr("The document has no version")
                                   : tr("Unknown document version %1").arg(version),
                 QStringLiteral("ORVELOXML"), true);
    }
    readRoot();
    if (xml.hasError()) {
        failWithParserError();
        return false;
    }
    return true;
}

void Orveloxml_StreamReader::readRoot()
{
    // The loop ends at the root's end tag or on a parser error. Each branch must consume its whole
    // element; otherwise the next call would return one of that element's children, or stop at its
    // end tag and take it for the end of the root.
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("KOPF"))
            readKopf();
        else if (name == QLatin1String("ARTIKEL"))
            readArtikel();
        else if (name == QLatin1String("STAFFELGRUPPE"))
            readGroupEntry(name.toString(), QStringLiteral("GroupsEntry"), QStringLiteral("STAFFELGRUPPEType"),
                           staffelgruppen);
        else if (name == QLatin1String("KALKULATIONSGRUPPE"))
            readGroupEntry(name.toString(), QStringLiteral("GroupsEntry"), QStringLiteral("KALKULATIONSGRUPPEType"),
                           kalkulationsgruppen);
        else if (name == QLatin1String("GRUPPENSYSTEM"))
            readGroupEntry(name.toString(), QStringLiteral("GroupSystemEntry"), QStringLiteral("GRUPPENSYSTEMType"),
                           groupSystemEntries);
        else if (name == QLatin1String("ARTIKELGRUPPENMAP"))
            readGroupEntry(name.toString(), QStringLiteral("GroupMapEntry"), QStringLiteral("ARTIKELGRUPPENMAPType"),
                           groupMapEntries);
        else
            xml.skipCurrentElement();
        if (xml.hasError())
            break;
        // Progress after each root child, in units of 1024 characters. The total sent by read()
        // for a device counts bytes.
        emit bytesRead(int(xml.characterOffset() / 1024));
    }
}

// The header is built afresh: a numbered value never replaces one already
// set, so reading into the previous header would keep its texts.
void Orveloxml_StreamReader::readKopf()
{
    path.append(QStringLiteral("KOPF"));
    Orvelo_Header header;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QLatin1String("SORTIMENT")) {
            Orvelo_Sortiment sortiment;
            readSortiment(sortiment);
            header.setSortiment(sortiment);
        } else if (Orvelo_Header::nameTable().contains(name)) {
            // readElementText with its default setting raises a parser error when it meets a child
            // element, which ends the whole read. elementText, used for supplier, flag and article
            // values, skips such a child instead.
            header.setElementValue(Orvelo_Header::nameTable().value(name), xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    // The header is taken over once its element has been read, so a second KOPF replaces the first
    // as a whole instead of mixing with it.
    head = header;
    path.removeLast();
}

void Orveloxml_StreamReader::readSortiment(Orvelo_Sortiment &sortiment)
{
    path.append(QStringLiteral("SORTIMENT"));
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QLatin1String("LIEFERANT")) {
            // Both supplier forms are filled in one pass over the element, since the parser cannot
            // go back, and are handed to the assortment when the pass is done.
            Orvelo_Lieferant lieferant;
            OV_Supplier supplier;
            path.append(name);
            readLieferant(lieferant, supplier);
            path.removeLast();
            sortiment.setLieferant(lieferant);
            sortiment.setSupplierItem(supplier);
        } else if (name == QLatin1String("ZIELSYSTEME")) {
            readZielsysteme(sortiment);
        } else if (name == QLatin1String("ATTRIBUTSGRUPPEN")) {
            readFlagGroup(sortiment, Orvelo_Sortiment::AttributeGroups);
        } else if (Orvelo_Sortiment::nameTable().contains(name)) {
            sortiment.setElementValue(Orvelo_Sortiment::nameTable().value(name), xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    path.removeLast();
}

// The supplier goes into the header's supplier record and, by the tag map's
// LIEFERANT and ADRESSE rows, into the supplier item that the import uses.
void Orveloxml_StreamReader::readLieferant(Orvelo_Lieferant &lieferant, OV_Supplier &supplier)
{
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (name == QLatin1String("ADRESSE")) {
            // Starts from the address already stored, so a repeated ADRESSE adds to or overwrites
            // single values instead of dropping the earlier ones.
            Orvelo_Adresse adresse = lieferant.adresse();
            readAdresse(adresse, supplier);
            lieferant.setAdresse(adresse);
        } else {
            const QString text = elementText();
            lieferant.setValue(name, text);
            setSupplierField(supplier, QStringLiteral("LIEFERANT"), name, text);
        }
    }
}

void Orveloxml_StreamReader::readAdresse(Orvelo_Adresse &adresse, OV_Supplier &supplier)
{
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        const QString text = elementText();
        adresse.setValue(name, text);
        setSupplierField(supplier, QStringLiteral("ADRESSE"), name, text);
    }
}

void Orveloxml_StreamReader::setSupplierField(OV_Supplier &supplier, const QString &context, const QString &element,
                                              const QString &text)
{
    const QString field = Orveloxml_TagMap::fieldNameForElement(context, element);
    // Elements without a mapped field, elements that the map folds into their parent and empty
    // texts leave the supplier item alone without an error. The header's own record has already
    // received the text from the caller.
    if (field.isEmpty() || field == Orveloxml_TagMap::simplifyMarker() || text.isEmpty())
        return;
    const int id = supplier.dataDef().fieldIdsByName().value(field, -1);
    QVariant value;
    // When toFieldValue fails, value holds the error message instead of a converted value, which
    // is why it is passed to addError. An id of -1 ends the test before any conversion, so that
    // case needs a message of its own.
    if (id == -1 || !Orveloxml_TagMap::toFieldValue(text, id, value, supplier.dataDef())) {
        addError(id == -1 ? tr("The supplier has no field %1").arg(field) : value.toString(), element);
        return;
    }
    supplier.setValue(id, value);
}

// DOWNLOAD and ABO are groups with flags of their own; any other child is itself a flag of the
// TargetSystems group.
void Orveloxml_StreamReader::readZielsysteme(Orvelo_Sortiment &sortiment)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("DOWNLOAD"))
            readFlagGroup(sortiment, Orvelo_Sortiment::Download);
        else if (xml.name() == QLatin1String("ABO"))
            readFlagGroup(sortiment, Orvelo_Sortiment::Abo);
        else {
            // The name is copied because xml.name() is a view into the parser's buffer, which
            // elementText invalidates by reading on.
            const QString name = xml.name().toString();
            sortiment.setFlag(Orvelo_Sortiment::TargetSystems, name,
                              flagValue(elementText()));
            const QString field = Orveloxml_TagMap::fieldNameForElement(QStringLiteral("ZIELSYSTEME"), name);
            if (!field.isEmpty())
                sortiment.setNumberedText(Orvelo_Sortiment::TargetSystems, field);
        }
    }
}

void Orveloxml_StreamReader::readFlagGroup(Orvelo_Sortiment &sortiment, int group)
{
    // Every flag keeps its value; the numbered text names the last element of
    // the group, which the import looks up among the stored target systems.
    const QString container = group == Orvelo_Sortiment::Abo        ? QStringLiteral("ABO")
                              : group == Orvelo_Sortiment::Download ? QStringLiteral("DOWNLOAD")
                                                                    : QStringLiteral("ATTRIBUTSGRUPPEN");
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        sortiment.setFlag(group, name, flagValue(elementText()));
        const QString field = Orveloxml_TagMap::fieldNameForElement(container, name);
        if (!field.isEmpty())
            sortiment.setNumberedText(group, field);
    }
}

// readElementText(SkipChildElements) without its text buffer: a single
// piece of text, the usual case, is copied once as the parser holds it, or
// not at all when it is one of the known texts (that one is shared).
QString Orveloxml_StreamReader::elementText(const RecentTexts *known)
{
    QString result;
    for (;;) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            // Text can arrive in several pieces, for instance around an entity reference or a
            // comment. The first non-empty piece starts the result and later ones are appended.
            // Appending to a text shared with a known entry detaches it first, so the cached entry
            // stays as it was.
            if (!result.isEmpty())
                result.append(xml.text());
            else if (const RecentTexts::Entry *hit = known ? known->find(xml.text()) : nullptr)
                result = hit->text;
            else
                result = xml.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            return result;
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::Comment:
            break;
        // A child element inside a text is passed over with its content, and the text after it is
        // still appended.
        case QXmlStreamReader::StartElement:
            xml.skipCurrentElement();
            break;
        default:
            // Reached for tokens such as the end of the document or an invalid one. Without this
            // test a broken document would keep the loop running; the text gathered so far is
            // returned, and the caller's loop then ends on the parser error.
            if (xml.hasError() || xml.atEnd())
                return result;
        }
    }
}

// The path names the enclosing elements from the outside in: an error in a supplier field of the
// header is filed under "KOPF/SORTIMENT/LIEFERANT". The warning mark goes on the last entry, so it
// must follow the append directly.
void Orveloxml_StreamReader::addError(const QString &message, const QString &fieldName, bool warning)
{
    addErrorAt(message, path.join(QLatin1Char('/')), fieldName);
    errorList.last().warning = warning;
}

// The position is where the parser stands at the time of the report. For a value that was read and
// then failed to convert, that is the element's end tag, not its start.
void Orveloxml_StreamReader::addErrorAt(const QString &message, const QString &objectText, const QString &fieldName)
{
    Orveloxml_ReadError e;
    e.message = message;
    e.objectText = objectText;
    e.fieldName = fieldName;
    e.characterOffset = xml.characterOffset();
    e.lineNumber = xml.lineNumber();
    e.columnNumber = xml.columnNumber();
    errorList.append(e);
}

// Must run while the parser still holds its error and position; setting a device or clearing the
// reader resets both.
void Orveloxml_StreamReader::failWithParserError()
{
    error = tr("Line %1, column %2: %3").arg(xml.lineNumber()).arg(xml.columnNumber()).arg(xml.errorString());
    addError(error, QString());
}

// ---------------------------------------------------------------- articles and groups

void Orveloxml_StreamReader::readArticles(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    xml.setDevice(&buffer);
    readStarted = QDateTime::currentDateTime();
    path.clear();
    elementPlans.clear();
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("ARTIKEL"))
            readArtikel();
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError())
        failWithParserError();
    // The buffer is a local object, so the parser must let go of it before the method returns.
    // This comes after the error report because it resets the parser's error state.
    xml.setDevice(nullptr);
}

void Orveloxml_StreamReader::readArtikel()
{
    // The article's number is known only after its element has been read, so errors are marked
    // with it afterwards. If 3 errors existed before and 5 exist now, entries 3 and 4 receive the
    // number. This relies on errorList only growing while an article is read.
    const qsizetype firstError = errorList.size();
    Orvelo_Artikel article;
    {
        const OwnPath own(path);
        readElement(QStringLiteral("ARTIKEL"), QStringLiteral("ARTIKELType"), article);
    }
    const QString ean = article.ean();
    for (qsizetype i = firstError; i < errorList.size(); ++i)
        errorList[i].ean = ean;
    articleList.append(article);
}

void Orveloxml_StreamReader::readGroupEntry(const QString &elementName, const QString &dataDefId,
                                            const QString &typeName, QList<OrveloItem> &target)
{
    // A plain item with the same definition id stands in when the manager creates none, so the
    // entry is still read and listed.
    std::unique_ptr<OrveloItem> item(OV_DataObjectManager::instance()->createItem(dataDefId));
    if (!item)
        item = std::make_unique<OrveloItem>(dataDefId);
    {
        const OwnPath own(path);
        readElement(elementName, typeName, *item);
    }
    target.append(*item);
}

bool Orveloxml_StreamReader::readElement(const QString &elementName, const QString &typeName, OrveloItem &item)
{
    // The shared pointer keeps the plan alive for the whole read of the element, including nested
    // reads that add further plans to the table.
    const std::shared_ptr<ElementPlan> plan = elementPlan(elementName, typeName);
    return readElement(*plan, elementName, item);
}

// Reads one element into item and returns false if a value asked for the record to be given up.
// Attributes must be taken before the child loop, because the first step to a child moves the
// parser off the start tag.
bool Orveloxml_StreamReader::readElement(ElementPlan &plan, const QString &elementName, OrveloItem &item)
{
    // Values come in document order, not id order: room for as many as the
    // last items of this kind held saves regrowing the value array.
    if (item.values().size() < plan.valueCount)
        item.reserveValues(plan.valueCount);
    // The length mark lives in the tag map, not in this object, so a mark left by an earlier
    // element is cleared before this one sets its own.
    Orveloxml_TagMap::setLengthExceeded(false);
    path.append(elementName);
    if (elementName == QLatin1String("ARTIKEL")) {
        for (const QXmlStreamAttributes attributes = xml.attributes(); const QXmlStreamAttribute &a : attributes) {
            if (a.name() == QLatin1String("mode") && a.value() == QLatin1String("delete"))
                item.setValue(QStringLiteral("Deleted"), true);
        }
    } else if (elementName == QLatin1String("cmf")) {
        readAttributeFields(elementName, item);
    } else if (elementName.compare(QLatin1String("mediendetails"), Qt::CaseInsensitive) == 0) {
        readMedienDetails(item);
    }
    // A stop does not leave the loop: the remaining children are still read so that the parser
    // ends on this element's end tag. It only turns the result to false.
    bool stop = false;
    // A LOCALE the tag map has no field for names the language of the
    // record's SPRACHE in its region form (en-GB beside EN).
    QString locale;
    // A section reader works on the same parser and path, so it carries on from the current start
    // tag. Its errors come back through addErrorAt, with the object text it supplies.
    const auto sections = [this]() {
        return Orveloxml_SectionReader(xml, path, [this](const QString &message, const QString &objectText,
                                                         const QString &field) {
            addErrorAt(message, objectText, field);
        });
    };
    while (xml.readNextStartElement()) {
        const ChildPlan &child = childPlan(plan, elementName, xml.name());
        switch (child.kind) {
        case ChildPlan::TradeItem: sections().readTradeItemContactInformation(item); break;
        case ChildPlan::Regulation: sections().readRegulationList(item); break;
        case ChildPlan::ProductModules: sections().readProductModules(item); break;
        case ChildPlan::Sustainability: sections().readSustainabilityList(item); break;
        case ChildPlan::List: readListElement(item); break;
        case ChildPlan::Record: storeMappedValue(child, item, elementName); break;
        case ChildPlan::Skip: xml.skipCurrentElement(); break;
        case ChildPlan::Plain:
            // The locale is kept for this record alone and affects a SPRACHE that comes after it;
            // one read before LOCALE has already been stored from its own text.
            if (child.fieldId == -1 && child.name == QLatin1String("LOCALE"))
                locale = localeText(child);
            else
                readPlainField(elementName, child, item, &stop, locale);
            break;
        }
    }
    plan.valueCount = qMax(plan.valueCount, item.values().size());
    path.removeLast();
    return !stop;
}

std::shared_ptr<Orveloxml_StreamReader::ElementPlan> Orveloxml_StreamReader::elementPlan(const QString &elementName,
                                                                                         const QString &typeName)
{
    // The entry is a reference into the table, so filling it here stores the new plan. The schema
    // is searched once per pair of element and type, and a later call returns the same plan.
    std::shared_ptr<ElementPlan> &plan = elementPlans[qMakePair(elementName, typeName)];
    if (!plan) {
        plan = std::make_shared<ElementPlan>();
        plan->node = schema.findNode(typeName);
    }
    return plan;
}

const Orveloxml_StreamReader::ChildPlan &Orveloxml_StreamReader::childPlan(ElementPlan &plan,
                                                                           const QString &elementName,
                                                                           QStringView name)
{
    // Records of one kind list their children in the same order: the child
    // after the last one found (the first after the last child: the next
    // record's start), or that one again, is mostly the next.
    const qsizetype count = qsizetype(plan.children.size());
    // With 5 known children and the last match at index 1, index 2 is tried and then 1. After
    // index 4 the next one wraps to 0. The range test below covers an empty list and a start value
    // below 0.
    const qsizetype next = plan.lastChild + 1 < count ? plan.lastChild + 1 : 0;
    for (const qsizetype guess : {next, plan.lastChild}) {
        if (guess >= 0 && guess < count && plan.children[size_t(guess)].name == name) {
            plan.lastChild = guess;
            return plan.children[size_t(guess)];
        }
    }
    const size_t h = qHash(name);
    // Different names can have the same hash, so the names are compared for each entry under it.
    for (auto it = plan.byHash.constFind(h); it != plan.byHash.cend() && it.key() == h; ++it) {
        const ChildPlan &known = plan.children[size_t(it.value())];
        if (known.name == name) {
            plan.lastChild = it.value();
            return known;
        }
    }
    // First sight of this child: its kind is settled once and reused for later records. The order
    // of the tests counts, since the four section names and the list elements are taken before the
    // schema is asked. If the schema has no node for the type, no child becomes a Record.
    const Xsd_Object &node = plan.node;
    ChildPlan child;
    child.name = name.toString();
    if (name == QLatin1String("tradeItem")) {
        child.kind = ChildPlan::TradeItem;
    } else if (name == QLatin1String("regulation")) {
        child.kind = ChildPlan::Regulation;
    } else if (name == QLatin1String("productModules")) {
        child.kind = ChildPlan::ProductModules;
    } else if (name == QLatin1String("sustainability")) {
        child.kind = ChildPlan::Sustainability;
    } else if (Orveloxml_TagMap::isListElement(child.name)) {
        child.kind = ChildPlan::List;
    } else if (!node.isNull() && node.childByName(child.name).isComplexType()) {
        child.kind = ChildPlan::Record;
        child.typeName = node.findByName(child.name).text(Xsd_Object::RoleType);
        child.mapped = Orveloxml_TagMap::fieldNameForElement(elementName, child.name);
        child.simplify = child.mapped == Orveloxml_TagMap::simplifyMarker();
        if (child.mapped == QLatin1String("ClassifiAttribs"))
            child.valuesDefNo = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("ClassAttribValues"), -1);
        child.hasDef = OV_DataObjectManager::instance()->hasDataDef(child.mapped);
        if (child.hasDef)
            child.def = OV_DataObjectManager::instance()->dataDef(child.mapped);
        child.defNo = OV_DataObjectManager::instance()->dataDefNo(child.mapped, 0);
        // A plain pointer is enough because the table owns the plan until the next read empties
        // it. The child's plan may still be without children here; they are added as its elements
        // are read.
        child.plan = elementPlan(child.name, child.typeName).get();
    } else if ((elementName == QLatin1String("KLASSIFIKATION") && name == QLatin1String("GRUPPE"))
               || (elementName == QLatin1String("MERKMALE") && name == QLatin1String("BESCHREIBUNG"))) {
        child.kind = ChildPlan::Skip;
    } else {
        // An id of -1 stays in the plan for an element without a field. Such an element is later
        // skipped, except LOCALE, whose text is kept for the language.
        child.fieldId = Orveloxml_TagMap::fieldIdForElement(elementName, child.name);
    }
    plan.lastChild = qsizetype(plan.children.size());
    plan.byHash.insert(h, plan.lastChild);
    plan.children.push_back(std::move(child));
    return plan.children.back();
}

void Orveloxml_StreamReader::readPlainField(const QString &elementName, const ChildPlan &plan, OrveloItem &item,
                                            bool *stop, const QString &locale)
{
    const QString &child = plan.name;
    if (elementName == QLatin1String("MEDIEN")) {
        // Done for each plain child, even one without a field, so a MEDIEN record with at least
        // one of them carries the time the read started.
        markChanged(item);
        if (child == QLatin1String("MEDIENSPRACHE")) {
            readMediaLanguage(item);
            return;
        }
    }
    const int id = plan.fieldId;
    if (id == -1) {
        xml.skipCurrentElement();
        return;
    }
    const OV_DataDef &def = item.dataDef();
    // A plan belongs to an element and type, not to a data definition, so the item may have
    // another definition than last time. The cached conversions depend on the facts and must go
    // when those change.
    if (!plan.hasFacts || plan.factsDefNo != def.id()) {
        plan.facts = Orveloxml_TagMap::fieldFacts(id, def);
        plan.factsDefNo = def.id();
        plan.hasFacts = true;
        plan.recent.clear();
    }
    const QString text = elementText(&plan.recent);
    QVariant value;
    // The region form of the same language when the language list holds
    // it, else the language.
    if (!locale.isEmpty() && child == QLatin1String("SPRACHE")
        && Orveloxml_Codes::languageCode(locale.left(locale.indexOf(QLatin1Char('-')))).compare(text.trimmed(), Qt::CaseInsensitive) == 0
        && toFieldValue(plan, locale, def, value) && !Qt5Compat::isNull(value)) {
        item.setValue(id, value);
        return;
    }
    if (toFieldValue(plan, text, def, value)) {
        item.setValue(id, value);
        return;
    }
    addError(value.toString(), child);
    // A characteristic value that is too long gives up the whole record: readElement returns false
    // and storeMappedValue does not file it. Other failed conversions lose just their field.
    if (child == QLatin1String("WERT") && elementName == QLatin1String("MERKMALSWERTE")
        && Orveloxml_TagMap::lengthExceeded()) {
        Orveloxml_TagMap::setLengthExceeded(false);
        *stop = true;
    }
}

// Orveloxml_TagMap::toFieldValue with the plan's facts; a value the plan
// converted recently is taken again (the conversion depends on the text and
// the facts only, and the lookup lists do not change while reading).
bool Orveloxml_StreamReader::toFieldValue(const ChildPlan &plan, const QString &text, const OV_DataDef &def,
                                          QVariant &value)
{
    // Empty texts bypass the cache in both directions, and a failed conversion is not stored, so a
    // bad value is converted again and yields its message each time.
    if (text.isEmpty())
        return Orveloxml_TagMap::toFieldValue(text, plan.fieldId, value, def, plan.facts);
    if (const RecentTexts::Entry *hit = plan.recent.find(text)) {
        value = hit->value;
        return true;
    }
    if (!Orveloxml_TagMap::toFieldValue(text, plan.fieldId, value, def, plan.facts))
        return false;
    plan.recent.add(text, value);
    return true;
}

// A LOCALE's text in its canonical form, shared with the records before
// that had the same text.
QString Orveloxml_StreamReader::localeText(const ChildPlan &child)
{
    const QString text = elementText(&child.recent);
    if (const RecentTexts::Entry *hit = child.recent.find(text))
        return hit->value.toString();
    const QString locale = Orveloxml_Codes::canonicalLocale(text);
    if (!text.isEmpty())
        child.recent.add(text, locale);
    return locale;
}

// The field is looked up by name once per definition; a name the
// definition lacks goes to the item's own lookup.
void Orveloxml_StreamReader::markChanged(OrveloItem &item)
{
    const OV_DataDef &def = item.dataDef();
    if (def.id() != changedField.defNo) {
        changedField.defNo = def.id();
        changedField.id = def.fieldIdsByName().value(QStringLiteral("Changed"), -1);
    }
    if (changedField.id == -1)
        item.setValue(QStringLiteral("Changed"), readStarted);
    else
        item.setValue(changedField.id, readStarted);
}

void Orveloxml_StreamReader::readMediaLanguage(OrveloItem &item)
{
    // The text is read before anything can return early, so the element is consumed even when no
    // language entry is made.
    const QString text = elementText();
    const QString defId = QStringLiteral("MedienSprache");
    std::unique_ptr<OrveloItem> language(OV_DataObjectManager::instance()->createItem(defId));
    if (!language)
        return;
    // Written as EN-GB or DE; the language list holds en-GB and de. A region
    // the list lacks falls back to its language (DE-DE -> de).
    const QString locale = Orveloxml_Codes::canonicalLocale(text);
    int id = Orveloxml_Codes::languageId(locale);
    // A negative id stands for not found. The second look-up is made only for a locale with a
    // region, using the part before the first hyphen.
    if (id < 0 && locale.contains(QLatin1Char('-')))
        id = Orveloxml_Codes::languageId(locale.section(QLatin1Char('-'), 0, 0));
    if (id < 0) {
        addError(tr("Unknown language \"%1\"").arg(text), QStringLiteral("MEDIENSPRACHE"));
        return;
    }
    language->setValue(QStringLiteral("Sprache"), id);
    item.addToListSequenced(OV_DataObjectManager::instance()->dataDefNo(defId, 0), language.get());
}

// Reads a nested record, either into an item of its own that is then filed in a list of the
// parent, or, when the map says to simplify, straight into the parent's fields.
void Orveloxml_StreamReader::storeMappedValue(const ChildPlan &plan, OrveloItem &item, const QString &elementName)
{
    const QString &child = plan.name;
    const QString &mapped = plan.mapped;
    const bool simplify = plan.simplify;
    std::unique_ptr<OrveloItem> childItem(simplify || !plan.hasDef ? nullptr
                                                                    : OV_DataObjectManager::instance()->createItemForDataDef(plan.def, plan.plan->valueCount));
    // No item means that the definition is missing, which is reported, or that the manager created
    // none, which is not. Either way the element is skipped to keep the parser in step.
    if (!childItem && !simplify) {
        if (!plan.hasDef)
            addErrorAt(tr("Mapped name : %1 mapped from : %2 not found in OV_DataObjectManager itemsToKey")
                           .arg(mapped, child),
                       elementName, child);
        xml.skipCurrentElement();
        return;
    }
    OrveloItem &target = simplify ? item : *childItem;
    const bool ok = readElement(*plan.plan, child, target);
    // An incomplete record of its own is dropped here. With simplify, the values read so far are
    // already in the parent and stay there.
    if (!ok || !target.isValid()) {
        addError(tr("The element %1 could not be read completely").arg(child), child);
        return;
    }
    if (simplify)
        return;
    // Records without content are left out without an error: a group with no items, a class
    // attribute value whose text is blank, and a class attribute with no values.
    if (childItem->itemType() == OrveloItem::TypeGroup && childItem->items().isEmpty())
        return;
    if (mapped == QLatin1String("ClassAttribValues")
        && childItem->value(QStringLiteral("Value")).toString().trimmed().isEmpty())
        return;
    if (mapped == QLatin1String("ClassifiAttribs") && childItem->list(plan.valuesDefNo).isEmpty())
        return;
    // The schema lets a sales price leave its lower bound out.
    OV_Price::fillImpliedLowerBound(*childItem);
    item.addToListSequenced(plan.defNo, childItem.get());
    // Filing adds the sequence and the keys: the next entry gets room for them.
    plan.plan->valueCount = qMax(plan.plan->valueCount, childItem->values().size());
}

bool Orveloxml_StreamReader::readListElement(OrveloItem &item)
{
    const QString listName = xml.name().toString();
    const QStringList children = Orveloxml_TagMap::listChildren(listName);
    // Steps through raw tokens, not readNextStartElement, because the end tag of an entry may
    // still be ahead when no item could be created for it. Ends with another name than the list's
    // are passed over. False means that the document stopped before the list was closed.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == listName)
                return true;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString child = xml.name().toString();
        if (!children.contains(child)) {
            xml.skipCurrentElement();
            continue;
        }
        path.append(child);
        std::unique_ptr<OrveloItem> entry(OV_DataObjectManager::instance()->createItem(child));
        // The entry's fields come from its attributes and its text; the definition is chosen by
        // the element name itself. An entry that is valid but an empty group is left out without
        // an error.
        bool ok = entry && readFieldTags(child, *entry);
        if (ok && entry->isValid()) {
            if (!(entry->itemType() == OrveloItem::TypeGroup && entry->items().isEmpty()))
                item.addToListSequenced(OV_DataObjectManager::instance()->dataDefNo(child, 0), entry.get());
            path.removeLast();
            continue;
        }
        addError(tr("The element %1 could not be read").arg(child), child);
        path.removeLast();
    }
    return false;
}

bool Orveloxml_StreamReader::hasAttributes(const QString &elementName)
{
    if (!xml.attributes().isEmpty())
        return true;
    addError(tr("Field tag %1 need to have attributes ").arg(elementName), elementName);
    return false;
}

bool Orveloxml_StreamReader::readAttributeFields(const QString &elementName, OrveloItem &item)
{
    if (!hasAttributes(elementName))
        return false;
    // The attributes are copied for the loop. One without a field, or with a value that does not
    // convert, leaves the item as it was and adds no error.
    for (const QXmlStreamAttributes attributes = xml.attributes(); const QXmlStreamAttribute &a : attributes) {
        const int id = Orveloxml_TagMap::fieldIdForElement(elementName, a.name().toString());
        QVariant value;
        if (id != -1 && Orveloxml_TagMap::toFieldValue(a.value().toString(), id, value, item.dataDef()))
            item.setValue(id, value);
    }
    return true;
}

bool Orveloxml_StreamReader::readFieldTags(const QString &elementName, OrveloItem &item)
{
    // The attributes come first because reading the text moves the parser past the start tag. On
    // failure the element is skipped here, so the caller can go on with the next token.
    if (!readAttributeFields(elementName, item)) {
        xml.skipCurrentElement();
        return false;
    }
    const QString text = elementText();
    // The definition names the column that receives the element's text. Without one the text is
    // consumed and dropped, and the entry still counts as read.
    const QString column = item.dataDef().attributeChild(elementName).columnAsTagValue;
    if (text.isEmpty() || column.isEmpty())
        return true;
    const int id = Orveloxml_TagMap::fieldIdForElement(elementName, column);
    QVariant value;
    if (id != -1 && Orveloxml_TagMap::toFieldValue(text, id, value, item.dataDef()))
        item.setValue(id, value);
    return true;
}

bool Orveloxml_StreamReader::readMedienDetails(OrveloItem &item)
{
    if (!hasAttributes(QStringLiteral("MEDIENDETAILS")))
        return false;
    const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(QStringLiteral("MedienDetails"));
    for (const QXmlStreamAttributes attributes = xml.attributes(); const QXmlStreamAttribute &a : attributes) {
        // Names are compared in lower case, so key, Key and KEY fill the same field. The ids come
        // from the MedienDetails definition, not from the item's own.
        const QString name = a.name().toString().toLower();
        const QString field = name == QLatin1String("key")     ? QStringLiteral("Key")
                              : name == QLatin1String("value") ? QStringLiteral("Value")
                                                                : QString();
        const int id = def.fieldIdsByName().value(field, -1);
        QVariant value;
        if (id != -1 && Orveloxml_TagMap::toFieldValue(a.value().toString(), id, value, def))
            item.setValue(id, value);
    }
    return true;
}
