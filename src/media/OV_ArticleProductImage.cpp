/*
 * Turns the KMZ main image of an article into an additional ORV picture with its own media row.
 * generate passes through a chain of checks, and each failed one returns its own outcome before
 * anything is written. After them the order is copy, describe, insert, so the row is filled from a
 * picture that is already on disk. The object holds just its connection, client and folder, and
 * generate is const, so no result carries over from one call to the next.
 */
#include "media/OV_ArticleProductImage.h"

#include "core/OV_PathHelper.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

enum ArticleImageField { ImageChanged = 367, ImageStandIn = 370, ImageMainImage = 380 };

} // namespace

OV_ArticleProductImage::OV_ArticleProductImage(const Orvelo_DB_Connection &connection, const QUuid &clientId,
                                               const QString &mediaFolder)
    : m_connection(connection)
    , m_clientId(clientId)
    , m_mediaFolder(mediaFolder)
{
}

OV_ArticleProductImage::Result OV_ArticleProductImage::generate(const QUuid &articleId, bool inPool,
                                                                const QList<Orvelo_Medien> &media) const
{
    Result result;
    // The outcome stays at Result's default, NoMedia.
    if (media.isEmpty())
        return result;
    if (!inPool) {
        result.outcome = NotInPool;
        return result;
    }
    bool kmz = false;
    const Orvelo_Medien *main = nullptr;
    // Sequences 3, 7 and 5 give 7 here, and the new row gets 8.
    int highest = 0;
    for (const Orvelo_Medien &row : media) {
        // An ORV row anywhere in the list ends the call, even if a main image was found before it.
        if (row.dokumentArt().contains(QLatin1String("ORV"))) {
            result.outcome = AlreadyPresent;
            return result;
        }
        // Every row's sequence counts: the new row's key must be free.
        highest = qMax(highest, row.sequence());
        if (row.dokumentArt().contains(QLatin1String("KMZ"))) {
            kmz = true;
            // The first flagged KMZ row wins. The pointer refers into media, which must stay
            // unchanged until the row is filled.
            if (!main && row.value(ImageMainImage).toBool())
                main = &row;
        }
    }
    if (!kmz) {
        result.outcome = NoKmzImage;
        return result;
    }
    if (!main) {
        result.outcome = NoMainImage;
        return result;
    }
    const QString source = main->value(Orvelo_Medien::FieldQuelle).toString();
    // Set early so that PictureMissing, NoPrefix, NoNumber and Made carry the source; the other
    // later failures overwrite it with an error text.
    result.detail = source;
    // A path that mediaFile refuses becomes empty and shares the outcome of a file that does not
    // exist.
    const QString file = OV_PathHelper::mediaFile(m_mediaFolder, source).value_or(QString());
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        result.outcome = PictureMissing;
        return result;
    }
    const OV_Result<QString> prefix = OV_LIB_Import_Orvelo_Pictures::clientPrefix(m_connection, m_clientId);
    if (!prefix) {
        result.outcome = ClientUnreadable;
        result.detail = prefix.errorMessage();
        return result;
    }
    if (prefix->isEmpty()) {
        result.outcome = NoPrefix;
        return result;
    }
    OV_LIB_Import_Orvelo_Pictures pictures(*prefix, QStringLiteral("b"));
    pictures.setDbConnection(m_connection);
    const QString name = pictures.nextFreeImageName(source);
    if (name.isEmpty()) {
        result.outcome = NoNumber;
        return result;
    }
    // Declared out here because its error text is needed after copyPicture has failed.
    QFile copyFile;
    if (!OV_LIB_Import_Orvelo_Pictures::copyPicture(source, name, m_mediaFolder, m_mediaFolder, copyFile)) {
        result.outcome = CopyFailed;
        result.detail = copyFile.errorString();
        return result;
    }
    Orvelo_Medien &row = result.row;
    row.setValue(Orvelo_Medien::FieldArticleId, articleId);
    row.setValue(Orvelo_Medien::FieldQuelle, name);
    row.setDokumentArt(QStringLiteral("ORV"));
    row.setDokumentTyp(QStringLiteral("JPG"));
    row.setValue(Orvelo_Medien::FieldSequence, highest + 1);
    row.setValue(ImageMainImage, false);
    row.setValue(ImageStandIn, main->value(ImageStandIn));
    row.setValue(ImageChanged, QDateTime::currentDateTime());
    const QString written = OV_PathHelper::childPath(m_mediaFolder, name);
    OV_LIB_Import_Orvelo_Pictures::describePicture(row, written);
    row.setState(OrveloItem::StateNew, true);
    Orvelo_Medien_DB_Object table;
    table.setConnection(m_connection);
    if (!table.insertItem(row)) {
        // Without its row nothing would refer to the copy.
        QFile::remove(written);
        result.outcome = SaveFailed;
        result.detail = table.lastError();
        return result;
    }
    result.outcome = Made;
    return result;
}
