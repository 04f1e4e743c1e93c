// The item's resources as media of the base article: source, file name,
// checksum and downloaded state, document kind and type, order numbers,
// usage titles, GS1 details and GS1 file names, and the GS1 rows of stored
// media queued for update or deletion once the document is accepted.
#include "import/partner/CorvanaXMLImport.h"

#include "core/OV_PathHelper.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Medien.h"
#include "xml/Orveloxml_TagMap.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDomElement>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <memory>

namespace {
namespace corvanaresources {

// Error type for a resource value that is empty or refused by a check. failureType is kept for an
// exception that ends the reading of the resources.
constexpr int missingDataType = 14;
constexpr int failureType = 17;

// Looks the text up under the class name as context, so these free functions share the
// translations of CorvanaXMLImport.
QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// Reads a field as text. A field without a value comes back as an empty string, so callers test
// for missing and empty with the same isEmpty().
QString text(const Orvelo_Medien &media, const char *field)
{
    return media.value(QLatin1String(field)).toString();
}

// Sources compared as addresses.
bool sameSource(const QString &a, const QString &b)
{
    // Going through QUrl makes two spellings of one address equal, for instance when scheme or
    // host differ only in upper and lower case. A plain string comparison would take them for
    // different resources.
    return QUrl(a).toString() == QUrl(b).toString();
}

// Identity of a resource across imports: source, document kind and document type together. The
// file name is not part of it, so a resource whose file was renamed still finds its stored row.
// Kind and type must match exactly, including case.
bool sameResource(const Orvelo_Medien &stored, const QString &source, const QString &kind, const QString &type)
{
    return sameSource(text(stored, "QUELLE"), source) && text(stored, "DOKUMENTART") == kind
           && text(stored, "DOKUMENTTYP") == type;
}

// Appends the row under the article, replacing a queued row of the same
// sequence.
void queueRow(CorvanaXMLImport::MediaQueue &queue, const QUuid &articleId, const Orvelo_Medien &row)
{
    // The subscript creates an empty list for an article that has no queued rows yet. Replacing by
    // sequence keeps one entry per row: with sequences 4 and 6 queued, another row 4 takes the
    // place of the first and the order stays 4, 6.
    QList<Orvelo_Medien> &rows = queue[articleId];
    for (Orvelo_Medien &queued : rows) {
        if (queued.sequence() == row.sequence()) {
            queued = row;
            return;
        }
    }
    rows.append(row);
}

// One GS1 element of a resource: its XML name, the code list its cvl attribute must name, and the
// key under which its code is stored in the details.
struct Gs1Element
{
    const char *element;
    const char *codeList; // nullptr: not tested for completeness
    const char *detailKey;
};

// Drives both the completeness test and the reading of details, so a new entry affects both. An
// entry with a code list becomes a condition for getting a GS1 file name; the vertical camera
// angle has none and therefore stays optional.
const Gs1Element gs1Elements[] = {
    {"ResourceFrontSide", "GS1FrontFace", "GS1FrontSide"},
    {"ResourceGS1HorizontalAngleIndicator", "GS1HorizontalAngleIndicator", "GS1HorizontalAngleIndicator"},
    {"ResourceGS1VerticalCameraAngleCode", nullptr, "GS1VerticalCameraAngleCode"},
    {"ResourceResolution", "GS1ResourceResolution", "GS1ResourceResolution"},
};

// True when the child exists, its cvl attribute is exactly the given list, and it has content. An
// element with the right list but nothing inside does not count.
bool hasCodeListOf(const QDomElement &resource, const char *element, const char *codeList)
{
    const QDomElement child = resource.firstChildElement(QLatin1String(element));
    return !child.isNull() && child.hasAttribute(QStringLiteral("cvl"))
           && child.attribute(QStringLiteral("cvl")) == QLatin1String(codeList) && child.hasChildNodes();
}

// The extension of the file name's last path segment, lower case.
QString extensionOf(const QString &fileName)
{
    const QString segment = QUrl(fileName).fileName();
    // The last dot decides: "Front.view.JPG" gives "jpg". A name ending in a dot gives an empty
    // string, and a name without a dot is returned whole, so callers have to check the result
    // before using it.
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? segment : segment.mid(dot + 1)).toLower();
}

} // namespace corvanaresources
} // namespace

// Returns true even when an exception stops the reading; the failure then shows only in errors.
// articles must not be empty, because the resources belong to its first entry. On return counter
// holds the next free order number.
bool CorvanaXMLImport::readResources(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                                     QList<OV_ImportError> &errors)
{
    namespace r = corvanaresources;
    m_currentResourceType = 0;
    counter = 2;
    int gs1Counter = 1;
    // The queues cover one item. Whatever an earlier item queued and acceptMediaQueues() did not
    // take over is dropped here.
    m_documentUpdates.clear();
    m_documentDeletions.clear();
    Orvelo_Artikel &base = articles.first();
    const QString ean = base.ean();
    // Stored article and stored media are looked up once per item and shared through members. The
    // download state, the GS1 names and the queues below all work on them, so they must be set
    // before the first resource is read.
    m_storedArticleId = storedArticleId(ean);
    m_storedMedia = m_storedMediaIndex.value(ean).media;
    QList<Orvelo_Medien> withoutGs1;
    try {
        for (QDomElement groupElement = item.firstChildElement(QStringLiteral("Resources")); !groupElement.isNull();
             groupElement = groupElement.nextSiblingElement(QStringLiteral("Resources"))) {
            ResourceGroup group;
            for (QDomElement resource = groupElement.firstChildElement(QStringLiteral("Resource"));
                 !resource.isNull(); resource = resource.nextSiblingElement(QStringLiteral("Resource"))) {
                // Reset for each resource, since readDocumentKind() sets it only on success and it
                // is the key under which the media is filed in the group below.
                m_currentResourceType = 0;
                Orvelo_Medien media;
                media.setValue(QStringLiteral("Changed"), QDateTime::currentDateTime());
                // Determined before readResource(), which refuses a resource of kind GS1 when its
                // GS1 data is incomplete.
                const bool gs1 = isGs1Complete(resource);
                bool mainKmz = false;
                bool mainSab = false;
                // A refused resource uses up no order number: the counter moves only at the end of
                // the loop body.
                if (!readResource(resource, media, gs1, mainKmz, mainSab, ean, counter, errors))
                    continue;
                // Details are read for incomplete resources too; only the GS1 file name depends on
                // completeness.
                readGs1Details(resource, media, ean, errors);
                if (gs1)
                    setGs1FileName(resource, media, ean, gs1Counter, errors);
                else
                    withoutGs1.append(media);
                media.setValue(QStringLiteral("Changed"), QDateTime::currentDateTime());
                if (mainKmz)
                    group.kmz.insert(m_currentResourceType, media);
                else if (mainSab)
                    group.sab.insert(m_currentResourceType, media);
                else
                    group.media[m_currentResourceType].append(media);
                // A main KMZ picture takes one number, others take two. Starting at 2, an ordinary
                // resource gets 2, a main KMZ after it gets 4, and the next resource gets 5.
                counter += mainKmz ? 1 : 2;
            }
            endResourceGroup(group, base, errors);
        }
    } catch (const std::exception &e) {
        const QString message = QString::fromLocal8Bit(e.what());
        errors.append(itemError(r::failureType, message.isEmpty() ? r::tr("Unknown exception") : message,
                                QStringLiteral("Quelle"), ean, QString(), true));
        return true;
    }
    // Runs after the last group, and not at all when an exception ended the reading, because the
    // early return above skips it.
    if (!withoutGs1.isEmpty())
        clearObsoleteGs1Files(withoutGs1);
    return true;
}

// Fills the media from one resource and returns false when it is to be skipped. The order matters:
// setDownloadedState() reads the source that readResourceFile() has put into the media, and
// setGs1FileName() later relies on the source, kind and type set here.
bool CorvanaXMLImport::readResource(const QDomElement &resource, Orvelo_Medien &media, bool gs1, bool &mainKmz,
                                    bool &mainSab, const QString &ean, int counter, QList<OV_ImportError> &errors)
{
    QString file;
    QString hash;
    if (!readResourceFile(resource, media, ean, file, hash, errors))
        return false;
    setDownloadedState(media, file, hash, true);
    const QString kind = readDocumentKind(resource);
    static const QRegularExpression digitsOnly(QRegularExpression::anchoredPattern(QStringLiteral("\\d*")));
    // A kind made up of digits alone is refused just like a missing one.
    if (kind.isEmpty() || digitsOnly.match(kind).hasMatch())
        return false;
    if (!gs1 && kind.toUpper() == QLatin1String("GS1"))
        return false;
    setMediaText(media, "DOKUMENTART", kind, ean, errors);
    setDocumentType(resource, media, ean, errors);
    media.setValue(QStringLiteral("KMZMainImage"), false);
    if (childElementText(resource, {QStringLiteral("IsMainPictureDAM")}).toLower() == QLatin1String("true")) {
        // Unlike the GS1 test above, these comparisons are case-sensitive. A main KMZ picture gets
        // a Sequence but no REIHENFOLGE, and a main SAB picture gets neither here; readResources()
        // files both apart from the ordinary media by these flags.
        mainKmz = kind == QLatin1String("KMZ");
        mainSab = kind == QLatin1String("SAB");
        if (mainKmz)
            media.setValue(QStringLiteral("Sequence"), counter);
    } else {
        media.setValue(QStringLiteral("REIHENFOLGE"), counter);
        media.setValue(QStringLiteral("Sequence"), counter);
    }
    media.setValue(QStringLiteral("STELLVERTRETER"), false);
    // Must receive the same counter as the Sequence above, because the title records refer to
    // their media by that number.
    addUsageTitles(resource, media, counter);
    return true;
}

// Each value is checked before it is written to the media, so a refused address or file name never
// reaches it. Address and file name are both required; the first one missing or refused adds an
// error and ends the resource.
bool CorvanaXMLImport::readResourceFile(const QDomElement &resource, Orvelo_Medien &media, const QString &ean,
                                        QString &file, QString &hash, QList<OV_ImportError> &errors)
{
    namespace r = corvanaresources;
    const QString url = childElementText(resource, {QStringLiteral("ResourceUrl")});
    if (url.isEmpty()) {
        errors.append(itemError(r::missingDataType, r::tr("ResourceUrl is empty"), QStringLiteral("Quelle"), ean,
                                QString(), true));
        return false;
    }
    if (!OV_PathHelper::isSafeMediaSource(url)) {
        errors.append(itemError(r::missingDataType,
                                r::tr("ResourceUrl \"%1\" is neither a web address nor a plain relative name").arg(url),
                                QStringLiteral("Quelle"), ean, url, true));
        return false;
    }
    setMediaText(media, "QUELLE", url, ean, errors);
    file = childElementText(resource, {QStringLiteral("ResourceFilename")});
    if (file.isEmpty()) {
        errors.append(itemError(r::missingDataType, r::tr("Filename is empty. URL: %1").arg(url),
                                QStringLiteral("Filename"), ean, QString(), true));
        return false;
    }
    if (!OV_PathHelper::isPlainFileName(file)) {
        errors.append(itemError(r::missingDataType,
                                r::tr("Filename \"%1\" is not a plain file name. URL: %2").arg(file, url),
                                QStringLiteral("Filename"), ean, file, true));
        return false;
    }
    setMediaText(media, "Filename", file, ean, errors);
    hash = childElementText(resource, {QStringLiteral("ResourceHash")});
    return setChecksum(media, file, hash, ean, errors);
}

// A missing checksum is reported but the resource is kept, without CHECKSUM_API. A checksum that
// is present but not a plain name is reported and makes the caller drop the resource.
bool CorvanaXMLImport::setChecksum(Orvelo_Medien &media, const QString &file, const QString &hash,
                                   const QString &ean, QList<OV_ImportError> &errors)
{
    namespace r = corvanaresources;
    if (hash.isEmpty()) {
        errors.append(itemError(r::missingDataType, r::tr("Checksum for file %1 is empty").arg(file),
                                QStringLiteral("CHECKSUM_API"), ean, QString(), true));
        return true;
    }
    if (!OV_PathHelper::isPlainFileName(hash)) {
        errors.append(itemError(r::missingDataType,
                                r::tr("Checksum \"%1\" for file %2 is not a plain name").arg(hash, file),
                                QStringLiteral("CHECKSUM_API"), ean, hash, true));
        return false;
    }
    setMediaText(media, "CHECKSUM_API", hash, ean, errors);
    return true;
}

void CorvanaXMLImport::setDocumentType(const QDomElement &resource, Orvelo_Medien &media, const QString &ean,
                                       QList<OV_ImportError> &errors)
{
    const QString mime = childElementText(resource, {QStringLiteral("ResourceMimeType")});
    // A MIME type without a mapping is used unchanged as the document type.
    setMediaText(media, "DOKUMENTTYP", m_mapping->docTypesMapping.value(mime, mime), ean, errors);
}

// Writes the field only if the text can be converted for it; otherwise the media keeps what it
// had. convertFieldValue() supplies both the value and the field number and is handed errors for
// its reports.
void CorvanaXMLImport::setMediaText(Orvelo_Medien &media, const char *field, const QString &text, const QString &ean,
                                    QList<OV_ImportError> &errors)
{
    QVariant value;
    int fieldId = 0;
    if (convertFieldValue(text, value, fieldId, media, QLatin1String(field), ean, errors))
        media.setValue(fieldId, value);
}

// Decides whether the file counts as already downloaded by comparing name and checksum with the
// stored media. With clearChangedGs1 set, a changed file also queues the GS1 rows derived from its
// former content for deletion.
void CorvanaXMLImport::setDownloadedState(Orvelo_Medien &media, const QString &file, const QString &hash,
                                          bool clearChangedGs1)
{
    namespace r = corvanaresources;
    bool matched = false;
    bool changed = false;
    bool downloaded = false;
    for (const Orvelo_Medien &stored : std::as_const(m_storedMedia)) {
        if (r::text(stored, "Filename") != file)
            continue;
        matched = true;
        // One stored row of this name with another checksum is enough to mark the file as changed.
        // With rows "h1" and "h2" stored for the same name, an incoming "h1" still ends with
        // Downloaded false. An empty incoming checksum also differs from a stored one.
        if (r::text(stored, "CHECKSUM_API") == hash)
            downloaded = stored.value(QStringLiteral("Downloaded")).toBool();
        else
            changed = true;
    }
    media.setValue(QStringLiteral("Downloaded"), matched && !changed && downloaded);
    if (!changed || !clearChangedGs1)
        return;
    // The file changed: the GS1 rows made from its old picture go.
    const QString source = r::text(media, "QUELLE");
    for (const Orvelo_Medien &stored : std::as_const(m_storedMedia)) {
        const QString gs1Name = r::text(stored, "GS1FileName");
        if (!gs1Name.isEmpty() && r::text(stored, "QUELLE") == source && r::text(stored, "Filename") == file) {
            queueGs1Rows(gs1Name);
            return;
        }
    }
}

// Turns the code of ResourceType into a document kind through the mapping. Without a code list,
// with a code that is not a number, or with an unmapped number it returns an empty string and
// leaves m_currentResourceType untouched.
QString CorvanaXMLImport::readDocumentKind(const QDomElement &resource)
{
    const QDomElement type = resource.firstChildElement(QStringLiteral("ResourceType"));
    if (!hasCodeList(type))
        return QString();
    const QString code = codeKey(type);
    bool ok = false;
    const int number = code.toInt(&ok);
    QString kind;
    if (code.isEmpty() || !ok || !CorvanaMapping::lookupDocArt(m_mapping->docArtsMapping, number, kind))
        return QString();
    m_currentResourceType = number;
    return kind;
}

bool CorvanaXMLImport::lookupMediaTitles(const QList<CorvanaMediaTitleRange> &table, int resourceType,
                                         QHash<QString, QString> &titles)
{
    // Finds the first range whose upper end is not below the type, which needs a table sorted by
    // upper end with no overlaps. The lower end must still be tested: with ranges 1 to 5 and 10 to
    // 12, type 7 lands on the second range and is rejected because 10 is greater than 7.
    const auto found = std::lower_bound(table.cbegin(), table.cend(), resourceType,
                                        [](const CorvanaMediaTitleRange &range, int type) { return range.to < type; });
    if (found == table.cend() || found->from > resourceType)
        return false;
    titles = found->titles;
    return true;
}

void CorvanaXMLImport::addUsageTitles(const QDomElement &resource, Orvelo_Medien &media, int counter)
{
    const QString code = codeKey(resource.firstChildElement(QStringLiteral("ResourceType")));
    QHash<QString, QString> titles;
    if (code.isEmpty() || !lookupMediaTitles(m_tables.mediaTitles, int(code.toUInt()), titles))
        return;
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const QString usage = QStringLiteral("MedienVerwendung");
    QStringList languages = titles.keys();
    // A QHash has no fixed order, so sorting the languages makes the records come out in the same
    // order on each run.
    languages.sort();
    QList<OrveloItem> records;
    for (const QString &language : std::as_const(languages)) {
        std::unique_ptr<OrveloItem> record(manager->createItem(usage));
        // Leaves before appendList(), so the media gets either the titles of all languages or
        // none.
        if (!record)
            return;
        record->setValue(QStringLiteral("FREITEXT"), titles.value(language));
        record->setValue(QStringLiteral("MedienSeq"), counter);
        record->setValue(QStringLiteral("Seq"), 1);
        QVariant id;
        const int fieldId = record->dataDef().fieldIdsByName().value(QStringLiteral("LanguageId"), 0);
        // A language that cannot be converted leaves LanguageId unset, but the record with its
        // title is still added.
        if (Orveloxml_TagMap::toFieldValue(language, fieldId, id, record->dataDef()))
            record->setValue(fieldId, id);
        records.append(*record);
    }
    media.appendList(manager->dataDefNo(usage), records);
}

bool CorvanaXMLImport::isGs1Complete(const QDomElement &resource)
{
    for (const corvanaresources::Gs1Element &element : corvanaresources::gs1Elements) {
        if (element.codeList && !corvanaresources::hasCodeListOf(resource, element.element, element.codeList))
            return false;
    }
    return true;
}

void CorvanaXMLImport::readGs1Details(const QDomElement &resource, Orvelo_Medien &media, const QString &ean,
                                      QList<OV_ImportError> &errors)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    const QString details = QStringLiteral("MedienDetails");
    // One record serves all elements. It is owned here and released when the method returns.
    std::unique_ptr<OrveloItem> record(manager->createItem(details));
    if (!record)
        return;
    for (const corvanaresources::Gs1Element &element : corvanaresources::gs1Elements) {
        const QDomElement child = resource.firstChildElement(QLatin1String(element.element));
        const QString code = child.isNull() ? QString() : codeKey(child);
        if (code.isEmpty())
            continue;
        bool set = false;
        QVariant value;
        int fieldId = 0;
        if (convertFieldValue(QLatin1String(element.detailKey), value, fieldId, *record, QStringLiteral("Key"), ean,
                              errors)) {
            record->setValue(fieldId, value);
            set = true;
        }
        if (convertFieldValue(code, value, fieldId, *record, QStringLiteral("Value"), ean, errors)) {
            record->setValue(fieldId, value);
            set = true;
        }
        if (set)
            media.addToListSequenced(manager->dataDefNo(details), record.get());
    }
}

// Builds the GS1 file name, or returns an empty string if the EAN is shorter than 13 characters or
// if the extension, resolution, front side or horizontal angle is missing. For EAN 1234567890123,
// sequence 3, resolution X, front 1, angle N and extension jpg the result is
// 01234567890123_Z1N1_s03.jpg.
QString CorvanaXMLImport::gs1FileName(const QDomElement &resource, const QString &ean, int sequence,
                                      const QString &extension)
{
    if (ean.size() < 13 || extension.isEmpty())
        return QString();
    // A 13-digit EAN gets a leading zero to reach 14 digits; one of 14 is used as it stands.
    const QString gtin = ean.size() == 13 ? QLatin1Char('0') + ean : ean.size() == 14 ? ean : QString();
    const QString number = sequence < 10 ? QLatin1Char('0') + QString::number(sequence) : QString::number(sequence);
    const QDomElement resolutionElement = resource.firstChildElement(QStringLiteral("ResourceResolution"));
    QString resolution = resolutionElement.isNull() ? QString() : codeKey(resolutionElement);
    if (resolution.isEmpty())
        return QString();
    const QString upper = resolution.toUpper();
    // A and C are kept as delivered, in either case; any other resolution code becomes Z.
    if (upper != QLatin1String("A") && upper != QLatin1String("C"))
        resolution = QStringLiteral("Z");
    const QDomElement frontElement = resource.firstChildElement(QStringLiteral("ResourceFrontSide"));
    const QDomElement angleElement = resource.firstChildElement(QStringLiteral("ResourceGS1HorizontalAngleIndicator"));
    const QString front = frontElement.isNull() ? QString() : codeKey(frontElement);
    const QString angle = angleElement.isNull() ? QString() : codeKey(angleElement);
    if (front.isEmpty() || angle.isEmpty())
        return QString();
    return gtin + QLatin1Char('_') + resolution + front + angle + QLatin1Char('1') + QStringLiteral("_s") + number
           + QLatin1Char('.') + extension;
}

// Gives a new resource its GS1 name and sequence directly. For a resource that is already stored,
// the incoming media is left alone and the stored row is renamed through the update queue instead.
void CorvanaXMLImport::setGs1FileName(const QDomElement &resource, Orvelo_Medien &media, const QString &ean,
                                      int &gs1Counter, QList<OV_ImportError> &errors)
{
    namespace r = corvanaresources;
    const QString source = r::text(media, "QUELLE");
    const QString kind = r::text(media, "DOKUMENTART");
    const QString type = r::text(media, "DOKUMENTTYP");
    int sequence = 0;
    bool stored = false;
    if (!source.isEmpty() && !kind.isEmpty() && !type.isEmpty()) {
        for (const Orvelo_Medien &row : std::as_const(m_storedMedia)) {
            if (r::sameResource(row, source, kind, type)) {
                // Reusing the stored sequence keeps the file name stable from one import to the
                // next, even if the resources arrive in another order. A stored sequence of 0 or
                // less counts as unassigned and is replaced by the running counter.
                sequence = std::max(0, row.value(QStringLiteral("GS1Sequence")).toInt());
                stored = true;
                break;
            }
        }
    }
    if (sequence <= 0)
        sequence = gs1Counter;
    const QString file = r::text(media, "Filename");
    const QString extension = r::extensionOf(file);
    if (!OV_PathHelper::isPlainExtension(extension)) {
        errors.append(itemError(r::missingDataType,
                                r::tr("File %1 has no plain extension; it gets no GS1 file name").arg(file),
                                QStringLiteral("GS1FileName"), ean, extension, true));
        return;
    }
    const QString name = gs1FileName(resource, ean, sequence, extension);
    if (name.isEmpty())
        return;
    if (stored) {
        // If a stored row already has this name there is nothing to queue and the counter stays.
        // The counter moves only when a name is newly given, so resources that end without one
        // leave no gap in the numbering.
        const bool carried = std::any_of(m_storedMedia.cbegin(), m_storedMedia.cend(), [&name](const Orvelo_Medien &row) {
            return corvanaresources::text(row, "GS1FileName") == name;
        });
        if (!carried) {
            queueGs1Rename(name, sequence, source, kind, type);
            ++gs1Counter;
        }
        return;
    }
    media.setValue(QStringLiteral("GS1Sequence"), sequence);
    setMediaText(media, "GS1FileName", name, ean, errors);
    ++gs1Counter;
}

// Renames the first stored row of this resource that does not have the name yet and queues it for
// update.
void CorvanaXMLImport::queueGs1Rename(const QString &name, int sequence, const QString &source, const QString &kind,
                                      const QString &type)
{
    namespace r = corvanaresources;
    for (Orvelo_Medien &stored : m_storedMedia) {
        if (!r::sameResource(stored, source, kind, type) || r::sameSource(r::text(stored, "GS1FileName"), name))
            continue;
        // The old name has to be read before it is overwritten, since it is the key for finding
        // the GS1 rows to delete. The row is changed inside m_storedMedia itself, so if the same
        // resource comes again in this item, setGs1FileName() finds the name present and queues
        // nothing more.
        const QString old = r::text(stored, "GS1FileName");
        stored.setValue(QStringLiteral("GS1FileName"), name);
        stored.setValue(QStringLiteral("GS1Sequence"), sequence);
        r::queueRow(m_documentUpdates, m_storedArticleId, stored);
        if (!old.isEmpty())
            queueGs1Rows(old);
        return;
    }
}

// Queues for deletion the stored media of kind GS1 whose source is the given GS1 file name, that
// is, the rows made under that name. Without a stored article there is no key for the queue and
// nothing happens.
void CorvanaXMLImport::queueGs1Rows(const QString &gs1Name)
{
    namespace r = corvanaresources;
    if (m_storedArticleId.isNull())
        return;
    for (const Orvelo_Medien &stored : std::as_const(m_storedMedia)) {
        if (r::text(stored, "DOKUMENTART").toUpper() == QLatin1String("GS1")
            && r::sameSource(r::text(stored, "QUELLE"), gs1Name))
            r::queueRow(m_documentDeletions, m_storedArticleId, stored);
    }
}

// For resources that came without complete GS1 data, takes the GS1 name off the stored row and
// queues the rows made under that name for deletion. Resources that are not stored, or are stored
// without a GS1 name, cause no change.
void CorvanaXMLImport::clearObsoleteGs1Files(const QList<Orvelo_Medien> &withoutGs1)
{
    namespace r = corvanaresources;
    if (m_storedArticleId.isNull())
        return;
    QStringList oldNames;
    for (const Orvelo_Medien &media : withoutGs1) {
        const QString source = r::text(media, "QUELLE");
        const QString kind = r::text(media, "DOKUMENTART");
        const QString type = r::text(media, "DOKUMENTTYP");
        for (const Orvelo_Medien &stored : std::as_const(m_storedMedia)) {
            const QString old = r::text(stored, "GS1FileName");
            if (old.isEmpty() || !r::sameResource(stored, source, kind, type))
                continue;
            // Works on a copy, so m_storedMedia keeps the old name. With the sequence at 0,
            // setGs1FileName() will number the resource afresh should its GS1 data be complete
            // again in a later import.
            Orvelo_Medien cleared = stored;
            cleared.setValue(QStringLiteral("GS1FileName"), QString(QLatin1String("")));
            cleared.setValue(QStringLiteral("GS1Sequence"), 0);
            r::queueRow(m_documentUpdates, m_storedArticleId, cleared);
            oldNames.append(old);
            break;
        }
    }
    for (const QString &old : std::as_const(oldNames))
        queueGs1Rows(old);
}

// Moves the rows queued for the current item into the queues of the whole import. It has to run
// before the next readResources(), which empties the item's queues.
void CorvanaXMLImport::acceptMediaQueues()
{
    // Merging through queueRow() lets a later item replace a row that an earlier one queued with
    // the same article and sequence, so the last state wins.
    for (auto it = m_documentUpdates.cbegin(); it != m_documentUpdates.cend(); ++it)
        for (const Orvelo_Medien &row : it.value())
            corvanaresources::queueRow(m_gs1MediaUpdates, it.key(), row);
    for (auto it = m_documentDeletions.cbegin(); it != m_documentDeletions.cend(); ++it)
        for (const Orvelo_Medien &row : it.value())
            corvanaresources::queueRow(m_gs1MediaDeletions, it.key(), row);
    // Emptied after the merge, so a second call adds nothing.
    m_documentUpdates.clear();
    m_documentDeletions.clear();
}
