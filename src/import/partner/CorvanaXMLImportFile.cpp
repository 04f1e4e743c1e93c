// The importer of one run: a partner document checked under size and depth
// limits, parsed into a DOM and read by the readers in their fixed order,
// with the element functions and the field conversion they share.
#include "import/partner/CorvanaXMLImport.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_MappingList.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "import/OV_ImportLogRows.h"
#include "xml/Orveloxml_TagMap.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QByteArrayView>
#include <QXmlStreamReader>

#include <exception>
#include <memory>

namespace {
namespace corvanafile {

QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// The file's bytes, at most limit + 1 of them.
QByteArray readAtMost(QFile &file, qint64 limit)
{
    // The one extra byte shows that a file is too large without reading all of it. With a limit of
    // 10, a file of 50 bytes yields 11, which the size test then refuses.
    return file.read(limit + 1);
}

// Spreads the first article's text over the whole list, overwriting what the others hold. The
// fallback counts only when the first article has no text. The list must not be empty.
void setOnAll(QList<Orvelo_Artikel> &articles, const QString &field, const QString &fallback)
{
    QString text = articles.first().value(field).toString();
    if (text.isEmpty())
        text = fallback;
    for (Orvelo_Artikel &article : articles)
        article.setValue(field, text);
}

// A JSON value that is not a string reads as the empty text.
QString jsonText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString(QLatin1String(""));
}

std::unique_ptr<OrveloItem> newItem(const char *dataDefId)
{
    // The caller owns the item. The result can be null, so callers test it before use.
    return std::unique_ptr<OrveloItem>(OV_DataObjectManager::instance()->createItem(QLatin1String(dataDefId)));
}

// Ownership stays with the caller: it passes the raw pointer and its unique_ptr still frees the
// entry afterwards. Fill an entry completely before handing it over here.
void addTo(OrveloItem &owner, const char *dataDefId, OrveloItem *entry)
{
    owner.addToListSequenced(OV_DataObjectManager::instance()->dataDefNo(QLatin1String(dataDefId)), entry);
}

// The contact of one TradeItemMapping element, with its address and
// communication channels; none without the data definitions, and none with
// the reason in *unknownCountry when its country code is not in the
// country list (a contact address needs one, or the whole article fails
// the worker's check).
std::unique_ptr<OrveloItem> contactOf(const QJsonObject &element, QString *unknownCountry)
{
    // A missing or mistyped part turns into an empty JSON object here and below, so an incomplete
    // mapping element gives empty texts instead of a failure.
    const QJsonObject info = element.value(QLatin1String("tradeItemContactInformation")).toObject();
    std::unique_ptr<OrveloItem> contact = newItem("TradeItemContactInformationList");
    std::unique_ptr<OrveloItem> address = newItem("ContactAddressList");
    if (!contact || !address)
        return nullptr;
    contact->setValue(QStringLiteral("ORVType"), jsonText(info.value(QLatin1String("contactTypeCode")).toObject(), "code"));
    contact->setValue(QStringLiteral("Name"), jsonText(info, "contactName"));
    const QJsonObject place = info.value(QLatin1String("contactAddress")).toObject();
    for (const char *key : {"streetAddressLine1", "postalCode", "city"})
        address->setValue(QLatin1String(key), jsonText(place, key));
    // Just an explicit JSON null leaves the second line unset. An absent key is undefined, not
    // null, and so still goes through jsonText.
    if (!place.value(QLatin1String("streetAddressLine2")).isNull())
        address->setValue(QStringLiteral("streetAddressLine2"), jsonText(place, "streetAddressLine2"));
    bool found = false;
    const QString code = jsonText(place, "countryCode");
    // The result of the lookup is judged by found, not by the id. On a miss the function returns
    // before anything is attached, and both items are freed by their pointers.
    const int country = OV_MappingList::forName(QStringLiteral("country")).idOf(code, &found);
    if (!found) {
        *unknownCountry = code;
        return nullptr;
    }
    address->setValue(QStringLiteral("countryCodeId"), country);
    addTo(*contact, "ContactAddressList", address.get());
    const QJsonArray channels = info.value(QLatin1String("targetMarketCommunicationChannel"))
                                    .toObject()
                                    .value(QLatin1String("communicationChannel"))
                                    .toArray();
    // The channels are optional: without a list the loop does not run, and a channel that cannot
    // be created is skipped while the contact keeps the others.
    for (const QJsonValue &value : channels) {
        std::unique_ptr<OrveloItem> channel = newItem("CommunicationChannelList");
        if (!channel)
            continue;
        const QJsonObject object = value.toObject();
        channel->setValue(QStringLiteral("communicationChannelCode"), jsonText(object, "communicationChannelCode"));
        channel->setValue(QStringLiteral("communicationValue"), jsonText(object, "communicationValue"));
        addTo(*contact, "CommunicationChannelList", channel.get());
    }
    return contact;
}

// What the duplicate report reads of a document's articles (held for every
// document of a run): EAN, outer package EAN and package type.
QList<Orvelo_Artikel> duplicateCheckCopies(const QList<Orvelo_Artikel> &articles)
{
    QList<Orvelo_Artikel> copies;
    copies.reserve(articles.size());
    for (const Orvelo_Artikel &article : articles) {
        Orvelo_Artikel copy;
        // Empties the new article first, so that the three fields set below are all it carries
        // while it waits in the register for the end of the run.
        copy.removeAllValues();
        for (const QString &field :
             {QStringLiteral("EAN"), QStringLiteral("UMVERPACKUNGEAN"), QStringLiteral("VERPACKUNGSART")})
            copy.setValue(field, article.value(field));
        copy.squeeze();
        copies.append(copy);
    }
    return copies;
}

} // namespace corvanafile
} // namespace

CorvanaXMLImport::CorvanaXMLImport()
    : CorvanaXMLImport(mapping())
{
}

// A null mapping is replaced by a default one, so the readers can dereference m_mapping without a
// test. The tables are built from *m_mapping, so m_mapping must stay declared before m_tables in
// the class: members are initialised in order of declaration.
CorvanaXMLImport::CorvanaXMLImport(std::shared_ptr<const CorvanaMapping> mapping)
    : m_mapping(mapping ? std::move(mapping) : std::make_shared<const CorvanaMapping>())
    , m_tables(CorvanaImportTables::build(*m_mapping, OV_DataObjectManager::instance()))
{
}

CorvanaXMLImport::~CorvanaXMLImport() = default;

// Nested by product number, then by file name, with the reduced articles of that document as the
// innermost list.
QHash<QString, QHash<QString, QList<Orvelo_Artikel>>> CorvanaXMLImport::duplicateRegister() const
{
    return m_duplicateRegister;
}

// Reads the exception's bytes in the local 8-bit encoding. An exception without text gets a
// general message, so that a protocol row does not end in an empty quotation.
QString CorvanaXMLImport::exceptionText(const std::exception &e)
{
    const QString text = QString::fromLocal8Bit(e.what());
    return text.isEmpty() ? corvanafile::tr("Unknown exception") : text;
}

// Walks the document as a token stream without building a tree, so deep nesting is found before
// the DOM parser has to deal with it. The first problem ends the walk. A refusal for size carries
// no position, while the other two give the line and column where the reader stood.
CorvanaXMLImport::DocumentCheck CorvanaXMLImport::checkDocument(const QByteArray &bytes, qint64 maxBytes,
                                                                int maxDepth)
{
    DocumentCheck check;
    if (bytes.size() > maxBytes) {
        check.message = corvanafile::tr("The document is larger than %1 bytes").arg(maxBytes);
        return check;
    }
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The depth is raised only for start elements, since the right side is not evaluated for
        // other tokens. The root counts as level 1: with a limit of 2, the third tag of <a><b><c>
        // makes depth 3 and is refused.
        if (token == QXmlStreamReader::StartElement && ++depth > maxDepth) {
            check.message = corvanafile::tr("The document is nested deeper than %1 levels").arg(maxDepth);
            check.line = reader.lineNumber();
            check.column = reader.columnNumber();
            return check;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // An error also makes atEnd() true, so the loop ends there and a malformed document is told
    // from a finished one here.
    if (reader.hasError()) {
        check.message = reader.errorString();
        check.line = reader.lineNumber();
        check.column = reader.columnNumber();
    }
    return check;
}

namespace {
namespace corvanafile {

// The index after the first occurrence of end at or after from; -1 when none.
qsizetype after(const QByteArray &bytes, qsizetype from, const char *end)
{
    // Example: for "<!--x-->", from 4 and end "-->", the match is at 5 and the result is 8, the
    // first byte behind the comment.
    const qsizetype at = bytes.indexOf(end, from);
    return at < 0 ? -1 : at + qsizetype(qstrlen(end));
}

// Whether the XML declaration at the start (if any) names no encoding
// other than UTF-8.
bool declaresUtf8(const QByteArray &bytes, qsizetype start)
{
    // Without a declaration the text counts as UTF-8, which is the default of XML once other
    // encodings are ruled out by the NUL test and the byte order mark.
    if (!bytes.mid(start, 5).startsWith("<?xml"))
        return true;
    const qsizetype end = bytes.indexOf("?>", start);
    if (end < 0)
        return false;
    // Lower case makes the comparison below accept "UTF-8" and "utf-8" alike.
    const QByteArray declaration = bytes.mid(start, end - start).toLower();
    const qsizetype encoding = declaration.indexOf("encoding");
    if (encoding < 0)
        return true;
    const qsizetype quote = declaration.indexOf('=', encoding);
    if (quote < 0)
        return false;
    // The closing quote is part of the comparison, so a longer name that starts with utf-8 does
    // not pass. For encoding = "UTF-8" the text after the equals sign is trimmed and then starts
    // with the quoted name.
    const QByteArray value = declaration.mid(quote + 1).trimmed();
    return value.startsWith("\"utf-8\"") || value.startsWith("'utf-8'");
}

} // namespace corvanafile
} // namespace

// A quick pass over the bytes that saves the full check for ordinary documents. True lets
// importFile go straight to the DOM. False does not mean the document is too deep, just that this
// scan cannot tell, and checkDocument then decides.
bool CorvanaXMLImport::surelyWithinDepth(const QByteArray &bytes, int maxDepth)
{
    // Another encoding (UTF-16 has NUL bytes) could hide the markup.
    if (bytes.contains('\0'))
        return false;
    // Steps over the three bytes of a UTF-8 byte order mark, because the declaration test looks
    // exactly at the given start.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!corvanafile::declaresUtf8(bytes, i))
        return false;
    const qsizetype n = bytes.size();
    int depth = 0;
    // Text between tags is jumped over by searching for the next "<". Each branch must leave i
    // behind the markup it handled, or the loop would find the same "<" again.
    while ((i = bytes.indexOf('<', i)) >= 0) {
        const QByteArrayView rest = QByteArrayView(bytes).sliced(i);
        // The longer openings have to be tested before the plain "<!" below, which they also start
        // with; otherwise each comment or CDATA section would count as a document type. Tags
        // inside them are skipped and do not change the depth.
        if (rest.startsWith("<!--")) {
            i = corvanafile::after(bytes, i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = corvanafile::after(bytes, i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = corvanafile::after(bytes, i + 2, "?>");
        } else if (rest.startsWith("<!")) {
            return false; // a document type may declare entities holding markup
        } else if (rest.startsWith("</")) {
            // Stops at 0, so that surplus end tags cannot build up a negative depth that would
            // hide later levels. Two stray end tags followed by three start tags count 3, not 1.
            depth = qMax(0, depth - 1);
            i = corvanafile::after(bytes, i + 2, ">");
        } else {
            // A start tag: to its ">" outside quoted attribute values.
            char quote = 0;
            // Example: in <a t="x>y"> the first ">" lies between quotes and is passed over. A
            // quote of the other kind inside a value is ordinary text, which is why the opening
            // character is remembered.
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const char c = bytes.at(j);
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j >= n)
                return false;
            // An empty element counts as a level for a moment before it is taken back below, just
            // as the stream reader reports a start and an end for it. With a limit of 1,
            // <a><b/></a> is therefore not confirmed here.
            if (++depth > maxDepth)
                return false;
            // The byte before ">" exists in every case, because j starts one behind the "<".
            if (bytes.at(j - 1) == '/')
                --depth;
            i = j + 1;
        }
        if (i < 0)
            return false; // not closed: the parser reports it
    }
    return true;
}

// The file name is taken from m_fileName and not from a parameter, so that member must name the
// current document before any row is written.
void CorvanaXMLImport::addProtocol(int status, const QString &message, bool imported,
                                   QList<OV_ImportProtocol> &protocol)
{
    OV_ImportProtocol row;
    row.setStatus(status);
    row.setError(message);
    row.setFileName(m_fileName);
    row.setImported(imported ? QStringLiteral("Yes") : QStringLiteral("No"));
    protocol.append(row);
}

// Refuses a document in both lists: a protocol row marked as not imported and an error row with
// the same text. It does not stop anything itself, so the caller has to return false afterwards.
void CorvanaXMLImport::report(int status, int errorType, const QString &message, QList<OV_ImportError> &errors,
                              QList<OV_ImportProtocol> &protocol)
{
    addProtocol(status, message, false, protocol);
    OV_ImportError error;
    error.setErrorType(errorType);
    error.setMessage(message);
    error.setFileName(m_fileName);
    errors.append(error);
}

// Builds the error for a single field without adding it. Whether the document goes on is up to the
// caller: a value that cannot be converted is listed while reading continues.
OV_ImportError CorvanaXMLImport::itemError(int type, const QString &message, const QString &field,
                                           const QString &ean, const QString &value, bool basic) const
{
    OV_ImportError error;
    error.setErrorType(type);
    error.setMessage(message);
    error.setFileName(m_fileName);
    error.setFieldName(field);
    error.setEan(ean);
    error.setOffendingValue(value);
    error.setBasicArticle(basic);
    return error;
}

// Takes one document from the file to finished articles. The articles are filled in place, so
// after a false result the list may hold a partly read article that must not be used.
bool CorvanaXMLImport::importFile(const QString &path, QList<OV_ImportError> &errors,
                                  QList<OV_ImportProtocol> &protocol, QList<Orvelo_Artikel> &articles)
{
    if (!QFileInfo::exists(path)) {
        addProtocol(OV_ImportProtocol::FileMissing, corvanafile::tr("File \"%1\" does not exits.").arg(path), false,
                    protocol);
        return false;
    }
    const QString openFailed = corvanafile::tr("Error while processing file. Could not open file. Error: \"%1\"");
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            addProtocol(OV_ImportProtocol::NotProcessed, openFailed.arg(file.errorString()), false, protocol);
            return false;
        }
        // At most one byte beyond the limit is held, and the size tests below rely on that byte to
        // notice a file that is too large.
        const QByteArray bytes = corvanafile::readAtMost(file, m_maxDocumentBytes);
        file.close();
        const QString parseFailed = corvanafile::tr("Error while proccessing file: %1 in line %2 and column %3");
        // The full check before the DOM only when the quick scan is unsure;
        // a document the parser refuses gets the check's message as well.
        const auto refusedByCheck = [&]() {
            // True means refused and already written to the protocol, so the callers return
            // without adding a second row.
            const DocumentCheck check = checkDocument(bytes, m_maxDocumentBytes, maxDocumentDepth);
            if (check.ok())
                return false;
            addProtocol(OV_ImportProtocol::ParseFailed,
                        parseFailed.arg(check.message).arg(check.line).arg(check.column), false, protocol);
            return true;
        };
        // The size comes first: an oversized document is not scanned, scanned stays false, and
        // checkDocument refuses it with the message about its size.
        const bool scanned = bytes.size() <= m_maxDocumentBytes && surelyWithinDepth(bytes, maxDocumentDepth);
        if (!scanned && refusedByCheck())
            return false;
        QDomDocument document;
        QXmlStreamReader reader(bytes);
        QString message;
        int line = 0;
        int column = 0;
        // Namespace processing is off, so elements keep the names as written in the document,
        // which is how the readers look them up.
        if (!document.setContent(&reader, false, &message, &line, &column)) {
            // Runs the check just when it was skipped before; otherwise the document has already
            // passed it. If the check finds nothing wrong, the parser's own message is reported
            // below.
            if (scanned && refusedByCheck())
                return false;
            addProtocol(OV_ImportProtocol::ParseFailed, parseFailed.arg(message).arg(line).arg(column), false,
                        protocol);
            return false;
        }
        const QDomElement item = document.documentElement();
        // The readers work on articles.first() as the base article, so the list needs one entry
        // before the first of them is called.
        if (articles.isEmpty())
            articles.append(Orvelo_Artikel());
        // The manufacturer is not read when the mapped fields gave no EAN. Either failure ends in
        // the same protocol row, while the details, if there are any, are in errors.
        const bool identified = readMappedFields(item, articles, errors) && readManufacturer(item, articles, errors);
        if (!identified) {
            addProtocol(OV_ImportProtocol::NotProcessed,
                        corvanafile::tr("Error while processing file. Article EAN: \"%1\"").arg(articles.first().ean()),
                        false, protocol);
            return false;
        }
        if (!processItem(item, articles, errors, protocol))
            return false;
        // Comes after the last point where the document can be refused, so the queues of a refused
        // document are not accepted.
        acceptMediaQueues();
        addProtocol(OV_ImportProtocol::Handled, QString(), true, protocol);
        // The key is registered for successful documents alone, for example "4001_77" for EAN 4001
        // and number 77. readItemIdentifiers builds the same form to find repeats, so both places
        // must change together. A refused document leaves its key free for a later one.
        const QString productNumber = articles.first().value(QStringLiteral("ARTIKELNUMMERHST")).toString();
        const QString key = articles.first().ean() + QLatin1Char('_') + productNumber;
        m_importedKeys.append(key);
        m_importedKeySet.insert(key);
        // Articles without a product number cannot clash and are left out. The file name is stored
        // without its directory and later appears in the report rows.
        if (m_duplicateCheck && !productNumber.isEmpty())
            m_duplicateRegister[productNumber].insert(QFileInfo(path).fileName(),
                                                      corvanafile::duplicateCheckCopies(articles));
        return true;
    } catch (const std::exception &e) {
        // An exception from a reader ends this document with a protocol row and does not reach the
        // caller, so the caller can go on with the next file.
        addProtocol(OV_ImportProtocol::NotProcessed, openFailed.arg(exceptionText(e)), false, protocol);
        return false;
    }
}

// Runs the readers on one document and refuses it at two points: the identifiers at the start and
// the package data in the middle. The readers share the article list and errors, and later steps
// build on what earlier ones stored, so the order is part of the behaviour.
bool CorvanaXMLImport::processItem(const QDomElement &item, QList<Orvelo_Artikel> &articles,
                                   QList<OV_ImportError> &errors, QList<OV_ImportProtocol> &protocol)
{
    // These two members belong to one document while the importer serves many, so what the
    // previous document left must go first.
    m_packageEanCounter.clear();
    m_registeredAsLeader = false;
    // Placed before all readers, so a document refused for its identifiers has not been touched by
    // any of them.
    if (!readItemIdentifiers(item, errors, protocol))
        return false;
    readLeader(item, articles, errors);
    readCountryOfOrigin(item, articles, errors);
    readAvailabilityDates(item, articles, errors);
    readBrandName(item.firstChildElement(QStringLiteral("Assortments")), articles, errors);
    readItemManager(item, articles, errors);
    // One counter, starting at 1, is handed to all four media readers in turn; it must not be
    // restarted between them.
    int mediaCounter = 1;
    readResources(item, articles, mediaCounter, errors);
    readHloResources(item, articles, mediaCounter, errors);
    readMloResources(item, articles, mediaCounter, errors);
    readVideos(item, articles, mediaCounter, errors);
    readItemNames(item, articles, errors);
    readMediaTexts(item, articles, errors);
    readSalesData(item.firstChildElement(QStringLiteral("SalesDatas")), articles, errors);
    readMaterialStatusFlags(item.firstChildElement(QStringLiteral("ItemMaterialStatus")), articles, errors);
    readClassification(item, articles, errors);
    // UNSPSC class of the item.
    const QString unspsc = childElementText(item, {QStringLiteral("ItemUnspscCode")});
    if (!unspsc.isEmpty()) {
        const OV_DataObjectManager *manager = OV_DataObjectManager::instance();
        const QString classification = QStringLiteral("Classification");
        // The entry is attached to the first article only and freed at the end of the block.
        // Without a data definition for it, the class is left out and the import goes on.
        std::unique_ptr<OrveloItem> entry(manager->createItem(classification));
        if (entry) {
            entry->setValue(QStringLiteral("System"), QStringLiteral("UNSPSC"));
            entry->setValue(QStringLiteral("GroupId"), unspsc);
            articles.first().addToListSequenced(manager->dataDefNo(classification), entry.get());
        }
    }
    readKeywords(item, articles, errors);
    readUspKeyValues(item, articles, errors);
    clearBasePriceFlag(articles, errors);
    if (!readPackageData(item, articles, errors)) {
        // readLeader ran long before this refusal. The entry is taken back here so that a refused
        // document does not remain as leader for others.
        dropOwnLeaderEntry(articles.first().ean());
        return false;
    }
    setPackagingInfos(articles, errors);
    applyItemMappings(item, articles, errors);
    readPackages(item, articles, errors);
    readDisplayLinkItems(item, articles, errors);
    // Stands after the package readers, so that any articles they added get the first article's
    // text too, or "missing text" if it has none.
    corvanafile::setOnAll(articles, QStringLiteral("TEXT1"), QStringLiteral("missing text"));
    // readManufacturer has already set this on the base article, so the usual effect is to carry
    // that name over to the rest of the list.
    corvanafile::setOnAll(articles, QStringLiteral("HERSTELLER"), QStringLiteral("CORVANA"));
    readMarketingMessages(item, articles, errors);
    readLabelDescriptions(item, articles, errors);
    setStatus(articles);
    readShipDateAndWarranty(item, articles, errors);
    readBrandHierarchy(item, articles, errors);
    copyAvailability(articles, errors);
    setAvailability(item, articles, errors);
    readSeasonality(item, articles, errors);
    readDangerousProduct(item, articles, errors);
    setPackagingConditions(articles, errors);
    collectPackagesByBaseEan(articles);
    // These contacts come from the mapping, not from the document, so each imported document gets
    // the same ones on its first article.
    for (const QJsonValue &element : m_mapping->tradeItemMapping) {
        // A fresh null text for each element: it stays null unless contactOf stops at the country
        // code, and that is what separates the two reasons for a missing contact below.
        QString unknownCountry;
        std::unique_ptr<OrveloItem> contact = corvanafile::contactOf(element.toObject(), &unknownCountry);
        // An unknown country costs just the contact and leaves an error. A contact missing for
        // lack of data definitions is passed over without one.
        if (contact)
            corvanafile::addTo(articles.first(), "TradeItemContactInformationList", contact.get());
        else if (!unknownCountry.isNull())
            errors.append(itemError(17,
                                    corvanafile::tr("Country code \"%1\" of a contact is not in the country list; the "
                                                    "contact is not added.")
                                        .arg(unknownCountry),
                                    QStringLiteral("countryCode"), articles.first().ean(), unknownCountry, true));
    }
    return true;
}

// ---- element functions ----

QString CorvanaXMLImport::childElementText(const QDomNode &element, const QStringList &path)
{
    // Follows the path from child to child, taking the first element of each name. An empty path
    // reads the element itself. The result is null both when a step is missing and when the
    // element found has no text at its start.
    QDomNode node = element;
    for (const QString &name : path) {
        if (node.isNull())
            return QString();
        node = node.firstChildElement(name);
    }
    if (node.isNull() || !node.isElement())
        return QString();
    // Reads the first child node and nothing behind it: <a>x<b/>y</a> gives "x", and <a><b/>y</a>
    // gives null.
    const QDomNode first = node.firstChild();
    if (first.isCDATASection())
        return first.toCDATASection().data();
    if (first.isText())
        return first.toText().data();
    return QString();
}

QString CorvanaXMLImport::valueText(const QDomNode &element)
{
    if (element.isNull())
        return QString(QLatin1String(""));
    // The lower-case name has priority. The second spelling is tried on null, which covers an
    // absent element as well as an empty <value/>, since that has no first child either.
    QString text = childElementText(element, {QStringLiteral("value")});
    if (text.isNull())
        text = childElementText(element, {QStringLiteral("Value")});
    return text.isNull() ? QString(QLatin1String("")) : text;
}

bool CorvanaXMLImport::hasCodeList(const QDomNode &element)
{
    // The presence of the attribute decides; its content is not looked at.
    return !element.isNull() && element.isElement() && element.toElement().hasAttribute(QStringLiteral("cvl"));
}

QString CorvanaXMLImport::codeKey(const QDomNode &element)
{
    if (element.isNull())
        return QString(QLatin1String(""));
    // Goes on to the next CVLValue until one has a Key element. The first Key found is returned
    // even if it is empty, and text() also collects text from nested elements, unlike
    // childElementText.
    for (QDomElement value = element.firstChildElement(QStringLiteral("CVLValue")); !value.isNull();
         value = value.nextSiblingElement(QStringLiteral("CVLValue"))) {
        const QDomElement key = value.firstChildElement(QStringLiteral("Key"));
        if (!key.isNull())
            return key.text();
    }
    return QString(QLatin1String(""));
}

QString CorvanaXMLImport::codeValueText(const QDomNode &element)
{
    if (element.isNull())
        return QString(QLatin1String(""));
    // Looks into the first CVLValue alone, where codeKey searches all of them. The capitalised
    // spelling comes first here, the reverse of valueText.
    QString text = childElementText(element, {QStringLiteral("CVLValue"), QStringLiteral("Value")});
    if (text.isNull())
        text = childElementText(element, {QStringLiteral("CVLValue"), QStringLiteral("value")});
    return text.isNull() ? QString(QLatin1String("")) : text;
}

QString CorvanaXMLImport::cleanText(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Trims both ends and turns each run of white space, line breaks included, into one space: "
    // a \n b " becomes "a b".
    return text.simplified();
}

// Converts a text by the item's definition and hands back value and id without storing them. An
// unknown field name gives id 0. The id is set even when the conversion fails.
bool CorvanaXMLImport::convertFieldValue(const QString &text, QVariant &value, int &fieldId, const OrveloItem &item,
                                         const QString &fieldName, const QString &ean, QList<OV_ImportError> &errors)
{
    // The definition's ids: an article's own field table numbers differently.
    fieldId = item.dataDef().fieldIdsByName().value(fieldName, 0);
    if (Orveloxml_TagMap::toFieldValue(text, fieldId, value, item.dataDef()))
        return true;
    // After a failed conversion value holds the reason instead of a field value, so its text
    // becomes the message.
    errors.append(itemError(17, value.toString(), fieldName, ean, QString(), true));
    return false;
}

// Leaves the field untouched when the text cannot be converted. The error is already in the list
// then, so callers need not add one.
bool CorvanaXMLImport::setConverted(Orvelo_Artikel &article, const QString &fieldName, const QString &text,
                                    const QString &ean, QList<OV_ImportError> &errors)
{
    QVariant value;
    int fieldId = 0;
    if (!convertFieldValue(text, value, fieldId, article, fieldName, ean, errors))
        return false;
    article.setValue(fieldId, value);
    return true;
}
