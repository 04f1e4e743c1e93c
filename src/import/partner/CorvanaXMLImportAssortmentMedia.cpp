// The resources of the item's assortment levels and its videos as media of
// the base article, numbered on from the item's own resources.
#include "import/partner/CorvanaXMLImport.h"

#include "core/OV_PathHelper.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_ImportError.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Medien.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDomElement>
#include <QUrl>
#include <QUrlQuery>

#include <exception>

namespace {
namespace corvanaassortmentmedia {

// Error types handed to itemError: 14 for a video id that is empty or unusable as a file name, 17
// when an exception ended the reading.
constexpr int missingDataType = 14;
constexpr int failureType = 17;

// These helpers are free functions without a tr of their own, so the context is given by hand;
// texts must be listed under CorvanaXMLImport to be found.
QString tr(const char *text)
{
    return QCoreApplication::translate("CorvanaXMLImport", text);
}

// The element of the level: the assortment itself or, descending through
// first children, the first whose name has level characters.
QDomElement levelElement(QDomElement assortment, int level)
{
    // The element itself is tested before its children. With level 4 and nested names "A", "AB"
    // and "ABCD" the third element is returned; only the first child is followed at each step, so
    // later siblings below the start are not looked at. A chain that ends without a match gives a
    // null element.
    while (!assortment.isNull()) {
        if (CorvanaXMLImport::childElementText(assortment, {QStringLiteral("AssortmentName")}).size() == level)
            return assortment;
        assortment = assortment.firstChildElement(QStringLiteral("Assortments"))
                         .firstChildElement(QStringLiteral("Assortment"));
    }
    return QDomElement();
}

} // namespace corvanaassortmentmedia
} // namespace

// Builds the address from an id as a query item, so the id "abc" ends up as v=abc. The fully
// encoded form keeps the percent escapes, so an id cannot split into further parameters in the
// returned text.
QString CorvanaXMLImport::videoWatchAddress(const QString &videoId)
{
    QUrl url(QStringLiteral("https://www.youtube.com/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), videoId); // delimiters in the id are encoded
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// Hands each assortment directly below the item to readAssortmentResources, asking for the element
// with a one-character name. The same counter runs through all of them, so the numbering continues
// from one assortment to the next.
bool CorvanaXMLImport::readHloResources(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                                        QList<OV_ImportError> &errors)
{
    for (QDomElement list = item.firstChildElement(QStringLiteral("Assortments")); !list.isNull();
         list = list.nextSiblingElement(QStringLiteral("Assortments")))
        for (QDomElement assortment = list.firstChildElement(QStringLiteral("Assortment")); !assortment.isNull();
             assortment = assortment.nextSiblingElement(QStringLiteral("Assortment")))
            readAssortmentResources(assortment, 1, QStringLiteral("HLO"), articles, counter, errors);
    return true;
}

// Works like readHloResources but asks for the element with a four-character name, usually found
// deeper in the chain of first children. An assortment whose chain has no such name adds nothing.
bool CorvanaXMLImport::readMloResources(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                                        QList<OV_ImportError> &errors)
{
    for (QDomElement list = item.firstChildElement(QStringLiteral("Assortments")); !list.isNull();
         list = list.nextSiblingElement(QStringLiteral("Assortments")))
        for (QDomElement assortment = list.firstChildElement(QStringLiteral("Assortment")); !assortment.isNull();
             assortment = assortment.nextSiblingElement(QStringLiteral("Assortment")))
            readAssortmentResources(assortment, 4, QStringLiteral("MLO"), articles, counter, errors);
    return true;
}

// Needs at least one article, since the media go to the first. On entry counter is the number the
// next media will get, and it is raised only after a media was added, so a skipped resource leaves
// no gap: with counter 3 and a first resource that cannot be read, the second gets 3 and counter
// ends at 4.
bool CorvanaXMLImport::readAssortmentResources(const QDomElement &assortment, int level, const QString &documentKind,
                                               QList<Orvelo_Artikel> &articles, int &counter,
                                               QList<OV_ImportError> &errors)
{
    namespace a = corvanaassortmentmedia;
    Orvelo_Artikel &base = articles.first();
    // Read ahead of the try block so that the handler can still name the item.
    const QString ean = base.ean();
    const QDomElement levelElement = a::levelElement(assortment, level);
    // A missing level is not an error: the item simply has no resources there.
    if (levelElement.isNull())
        return true;
    const int medien = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
    // One try block spans both loops, so an exception ends the remaining resources of this
    // assortment. Media added before it stay in the article, and counter already accounts for
    // them.
    try {
        for (QDomElement group = levelElement.firstChildElement(QStringLiteral("Resources")); !group.isNull();
             group = group.nextSiblingElement(QStringLiteral("Resources"))) {
            for (QDomElement resource = group.firstChildElement(QStringLiteral("Resource")); !resource.isNull();
                 resource = resource.nextSiblingElement(QStringLiteral("Resource"))) {
                Orvelo_Medien media;
                media.setValue(QStringLiteral("Changed"), QDateTime::currentDateTime());
                QString file;
                QString hash;
                // Fills file and hash, which setDownloadedState needs next; a resource without
                // them is dropped before it takes a number.
                if (!readResourceFile(resource, media, ean, file, hash, errors))
                    continue;
                setDownloadedState(media, file, hash, false);
                setMediaText(media, "DOKUMENTART", documentKind, ean, errors);
                setDocumentType(resource, media, ean, errors);
                media.setValue(QStringLiteral("REIHENFOLGE"), counter);
                media.setValue(QStringLiteral("Sequence"), counter);
                // Resources of an assortment level are never flagged as main image or as
                // STELLVERTRETER.
                media.setValue(QStringLiteral("KMZMainImage"), false);
                media.setValue(QStringLiteral("STELLVERTRETER"), false);
                // Must run before counter is raised, so that the titles are given the same number
                // as REIHENFOLGE and Sequence.
                addUsageTitles(resource, media, counter);
                // Added only once its values are set, so an exception further up leaves no
                // half-filled media in the list.
                base.addToListSequenced(medien, &media);
                ++counter;
            }
        }
    } catch (const std::exception &e) {
        errors.append(itemError(a::failureType, exceptionText(e), QStringLiteral("Quelle"), ean, QString(), true));
    }
    return true;
}

// Here counter is raised before the checks, so it holds the last number used when the method
// returns. Entered with 4, an item whose first video has no id skips 5 and gives the second video
// 6. As above, articles must not be empty.
bool CorvanaXMLImport::readVideos(const QDomElement &item, QList<Orvelo_Artikel> &articles, int &counter,
                                  QList<OV_ImportError> &errors)
{
    namespace a = corvanaassortmentmedia;
    Orvelo_Artikel &base = articles.first();
    const QString ean = base.ean();
    const int medien = OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("Medien"));
    try {
        for (QDomElement list = item.firstChildElement(QStringLiteral("MediaInfos")); !list.isNull();
             list = list.nextSiblingElement(QStringLiteral("MediaInfos"))) {
            for (QDomElement info = list.firstChildElement(QStringLiteral("MediaInfo")); !info.isNull();
                 info = info.nextSiblingElement(QStringLiteral("MediaInfo"))) {
                ++counter;
                Orvelo_Medien media;
                media.setValue(QStringLiteral("Changed"), QDateTime::currentDateTime());
                const QString id = childElementText(info, {QStringLiteral("MediaInfoYoutubeVideoID")});
                // Without an id there is neither an address nor a file name, so the video is
                // reported and the next one is tried.
                if (id.isEmpty()) {
                    errors.append(itemError(a::missingDataType, a::tr("Video ID is empty"), QStringLiteral("Quelle"),
                                            ean, QString(), true));
                    continue;
                }
                // The id names the media's file.
                if (!OV_PathHelper::isPlainFileName(id)) {
                    errors.append(itemError(a::missingDataType,
                                            a::tr("Video ID \"%1\" is not a plain file name").arg(id),
                                            QStringLiteral("Filename"), ean, id, true));
                    continue;
                }
                // The same id serves twice: within the watch address as QUELLE and unchanged as
                // Filename, which is why it had to pass the file name check first.
                setMediaText(media, "QUELLE", videoWatchAddress(id), ean, errors);
                setMediaText(media, "Filename", id, ean, errors);
                const QString hash = childElementText(info, {QStringLiteral("ResourceHash")});
                // A checksum that cannot be set drops the video before it is marked as downloaded
                // or added.
                if (!setChecksum(media, id, hash, ean, errors))
                    continue;
                // The hash from the document is entered as the name of the downloaded file, so the
                // entry is treated as present without a download step in this loop.
                media.setValue(QStringLiteral("Downloaded"), true);
                setMediaText(media, "DownloadedFileName", hash, ean, errors);
                setMediaText(media, "DOKUMENTART", QStringLiteral("MOV"), ean, errors);
                setMediaText(media, "DOKUMENTTYP", QStringLiteral("STR"), ean, errors);
                media.setValue(QStringLiteral("REIHENFOLGE"), counter);
                media.setValue(QStringLiteral("Sequence"), counter);
                media.setValue(QStringLiteral("KMZMainImage"), false);
                media.setValue(QStringLiteral("STELLVERTRETER"), false);
                base.addToListSequenced(medien, &media);
            }
        }
    } catch (const std::exception &e) {
        // Ends the remaining videos with a single error; those added earlier are kept.
        errors.append(itemError(a::failureType, exceptionText(e), QStringLiteral("QUELLE"), ean, QString(), true));
    }
    return true;
}
