/*
 * Gives articles an ORV picture and media row made from their KMZ main image. createProductImages
 * drives the run: a collector sorts the media list into one KMZ and one ORV row per article, the
 * loop copies pictures within the media folder and prepares a row per copy, and saveRows stores
 * those rows together. Pictures are therefore on disk before their rows are in the database.
 * Connection, client id and media folder must be set before the run. Outcomes gather in the public
 * lists and counts, which a second run on the same object adds to.
 */
#include "media/OV_MediaCheck_ProductImages.h"

#include "core/OV_PathHelper.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_LIB_Import_Orvelo_Pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// Column keys for value and setValue, used beside the Field constants of Orvelo_Medien.
enum CheckField {
    FieldStandIn = 370,
    FieldMainImage = 380,
    FieldDownloadedFileName = 381
};

QString checkSource(const Orvelo_Medien &media)
{
    return media.value(Orvelo_Medien::FieldQuelle).toString();
}

} // namespace

OV_MediaCheck_ProductImages::OV_MediaCheck_ProductImages(QObject *parent)
    : QObject(parent)
{
}

void OV_MediaCheck_ProductImages::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
}

// An injected check replaces the disk test completely. Otherwise a source that yields no path
// becomes an empty string and counts as missing, and a directory of that name does not count as a
// file.
bool OV_MediaCheck_ProductImages::fileExists(const QString &source) const
{
    if (m_fileCheck)
        return m_fileCheck(source, m_mediaFolder);
    const QString path = OV_PathHelper::mediaFile(m_mediaFolder, source).value_or(QString());
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Two separate channels: line goes to failedImages, error goes to errors and the log. An empty
// argument skips its channel, so a database error need not name a picture, and a missing file need
// not count as an error of the step.
void OV_MediaCheck_ProductImages::fail(const QString &line, const QString &error)
{
    if (!line.isEmpty())
        failedImages.append(line);
    if (!error.isEmpty()) {
        errors.append(error);
        Q_EMIT logOutput(error);
    }
}

// The first matching row per article wins, so the order of media decides between several
// candidates. ORV is tested first: a row whose kind contains both marks is taken as ORV. The
// result looks at KMZ rows alone, so a list with only ORV rows fills orveloByArticle and still
// returns false.
bool OV_MediaCheck_ProductImages::collectKmzMainImages(const QList<Orvelo_Medien> &media,
                                                       MediaByArticle &kmzByArticle, MediaByArticle &orveloByArticle)
{
    for (const Orvelo_Medien &row : media) {
        if (row.dokumentArt().contains(QLatin1String("ORV"))) {
            if (!orveloByArticle.contains(row.articleId()))
                orveloByArticle.insert(row.articleId(), row);
        } else if (row.dokumentArt().contains(QLatin1String("KMZ")) && row.value(CheckField::FieldMainImage).toBool()
                   && !OV_PathHelper::isWebSource(checkSource(row)) && !kmzByArticle.contains(row.articleId())) {
            kmzByArticle.insert(row.articleId(), row);
        }
    }
    return !kmzByArticle.isEmpty();
}

OV_Result<> OV_MediaCheck_ProductImages::loadMediaOf(const Orvelo_DB_Connection &connection,
                                                     const QList<QUuid> &articleIds, QList<Orvelo_Medien> &out)
{
    QVariantList ids;
    for (const QUuid &id : articleIds)
        ids.append(QVariant(id));
    Orvelo_Medien_DB_Object table;
    table.setConnection(connection);
    // Reads the ids in slices of keyChunk; mid shortens the last one. Without ids no statement
    // runs and the result is a success.
    for (qsizetype from = 0; from < ids.size(); from += Orvelo_Artikel_Db_Object::keyChunk) {
        const QVariantList chunk = ids.mid(from, Orvelo_Artikel_Db_Object::keyChunk);
        if (!table.selectByValues(out, {{QStringLiteral("ArticleId"), chunk}}, int(chunk.size()),
                                  Orvelo_Medien_DB_Object::WhereArticle))
            return OV_TableFailure(table);
    }
    return {};
}

void OV_MediaCheck_ProductImages::loadMaxSequences(const QList<QUuid> &articleIds)
{
    QList<Orvelo_Medien> rows;
    const OV_Result<> loaded = loadMediaOf(m_connection, articleIds, rows);
    if (!loaded)
        fail(QString(), QStringLiteral("Can not read the media sequences: ") + loaded.errorMessage());
    // Built apart from the member, so the maximum comes from stored rows only and then replaces
    // older entries. A new entry starts at 0 and negative sequences are lifted to 0: rows with -1
    // and 4 give 4, a single row with -1 gives 0. An article without rows gets no entry.
    QHash<QUuid, int> highest;
    for (const Orvelo_Medien &row : std::as_const(rows)) {
        int &value = highest[row.articleId()];
        value = qMax(value, qMax(0, row.sequence()));
    }
    for (auto it = highest.cbegin(); it != highest.cend(); ++it)
        maxSequenceByArticle.insert(it.key(), it.value());
}

void OV_MediaCheck_ProductImages::createProductImages(QList<Orvelo_Medien> &media)
{
    if (media.isEmpty()) {
        Q_EMIT logOutput(QStringLiteral("Media list is empty."));
        return;
    }
    MediaByArticle kmzByArticle;
    MediaByArticle orveloByArticle;
    const bool found = m_collector ? m_collector(media, kmzByArticle, orveloByArticle)
                                   : collectKmzMainImages(media, kmzByArticle, orveloByArticle);
    // Articles without a KMZ main image; one from the web counts nowhere.
    QSet<QUuid> articles;
    // Holds articles with a main image from the web, whatever the kind of the row, to keep them
    // out of noKmzImage.
    QSet<QUuid> fromWeb;
    for (const Orvelo_Medien &row : std::as_const(media)) {
        articles.insert(row.articleId());
        if (row.value(CheckField::FieldMainImage).toBool() && OV_PathHelper::isWebSource(checkSource(row)))
            fromWeb.insert(row.articleId());
    }
    for (const QUuid &article : std::as_const(articles)) {
        if (!kmzByArticle.contains(article) && !orveloByArticle.contains(article) && !fromWeb.contains(article))
            ++counts.noKmzImage;
    }
    // Must come before the test for an empty kmzByArticle, since removing these articles can leave
    // nothing to do. An article with an ORV row is counted here even if it had no KMZ image.
    if (m_skipExisting) {
        for (auto it = orveloByArticle.cbegin(); it != orveloByArticle.cend(); ++it) {
            ++counts.alreadyPresent;
            kmzByArticle.remove(it.key());
        }
    }
    if (!found || kmzByArticle.isEmpty()) {
        Q_EMIT logOutput(QStringLiteral("no valid KMZ image."));
        return;
    }
    const OV_Result<QString> prefix = OV_LIB_Import_Orvelo_Pictures::clientPrefix(m_connection, m_clientId);
    if (!prefix) {
        fail(QString(), QStringLiteral("Can not read the client: ") + prefix.errorMessage());
        return;
    }
    if (prefix->isEmpty()) {
        Q_EMIT logOutput(QStringLiteral("Client has no prefix set."));
        return;
    }
    OV_LIB_Import_Orvelo_Pictures pictures(*prefix, QStringLiteral("b"));
    pictures.setDbConnection(m_connection);
    // Connected before loadUsedNumbers, so that log lines emitted from there on are passed to this
    // object's listeners.
    connect(&pictures, &OV_LIB_Import_Orvelo_Pictures::log_output, this, &OV_MediaCheck_ProductImages::logOutput);
    pictures.loadUsedNumbers();
    // Sequences come from the database because media may have been loaded with main and
    // product-format images only. An article in both key lists may be read twice, which leaves its
    // maximum unchanged.
    loadMaxSequences(orveloByArticle.keys() + kmzByArticle.keys());

    Q_EMIT setValue(0);
    Q_EMIT setMaximum(100);
    Q_EMIT setLabelText(QStringLiteral("Generating Orvelo images..."));
    const qsizetype step = kmzByArticle.size() / 100;
    qsizetype counter = 0;
    int progress = 0;
    QList<Made> made;
    QFile file;
    for (auto it = kmzByArticle.cbegin(); it != kmzByArticle.cend(); ++it) {
        if (++counter == step) {
            counter = 0;
            Q_EMIT setValue(++progress);
        }
        const QString source = checkSource(it.value());
        if (!fileExists(source)) {
            Q_EMIT logOutput(QStringLiteral("File ") + source + QStringLiteral(" not found in Media directory :")
                             + m_mediaFolder);
            fail(QStringLiteral("%1  not found in Media directory").arg(source), QString());
            ++counts.sourceMissing;
            continue;
        }
        Made entry;
        entry.source = source;
        entry.replaced = orveloByArticle.contains(it.key());
        // An existing ORV row keeps its picture name, so the copy goes to the same name and uses
        // up no new number.
        entry.picture
            = entry.replaced ? checkSource(orveloByArticle.value(it.key())) : pictures.nextFreeImageName(source);
        if (entry.picture.isEmpty()) {
            fail(QStringLiteral("%1 no free picture number").arg(source),
                 QStringLiteral("No Orvelo image made from ") + source + QStringLiteral(": no free number"));
            continue;
        }
        // Source and target are both in the media folder. A failed copy skips the article before a
        // row is prepared, so no row is saved for it.
        if (!OV_LIB_Import_Orvelo_Pictures::copyPicture(source, entry.picture, m_mediaFolder, m_mediaFolder, file)) {
            Q_EMIT logOutput(QStringLiteral("Orvelo File ") + entry.picture + QStringLiteral(" can't be created from ")
                             + source);
            fail(QStringLiteral("%1 from %2").arg(entry.picture, source), QString());
            continue;
        }
        Q_EMIT logOutput(QStringLiteral("generated Orvelo image: ") + entry.picture + QStringLiteral(" from ") + source);
        if (entry.replaced) {
            entry.row = orveloByArticle.value(it.key());
        } else {
            // Continues after the highest stored sequence: 4 gives 5, and an article without an
            // entry gives 1. The map is updated at once to stay in step with the rows prepared
            // here.
            const int sequence = maxSequenceByArticle.value(it.key()) + 1;
            maxSequenceByArticle.insert(it.key(), sequence);
            entry.row.setValue(Orvelo_Medien::FieldArticleId, it.key());
            entry.row.setValue(Orvelo_Medien::FieldQuelle, entry.picture);
            entry.row.setDokumentArt(QStringLiteral("ORV"));
            entry.row.setDokumentTyp(QStringLiteral("JPG"));
            entry.row.setValue(Orvelo_Medien::FieldSequence, sequence);
            // The KMZ row stays the main image of the article; the new row only stands beside it.
            entry.row.setValue(CheckField::FieldMainImage, false);
        }
        entry.row.setValue(CheckField::FieldStandIn, it.value().value(CheckField::FieldStandIn));
        entry.row.setValue(CheckField::FieldDownloadedFileName, entry.picture);
        entry.row.setDownloaded(true);
        // Has to follow the copy, as the row must describe the picture just written. The
        // replacement works on a temporary copy, so entry.picture and the stored source keep their
        // backslashes.
        OV_LIB_Import_Orvelo_Pictures::describePicture(entry.row,
                        OV_PathHelper::childPath(m_mediaFolder, QString(entry.picture).replace(QLatin1Char('\\'), QLatin1Char('/'))));
        entry.row.setState(entry.replaced ? OrveloItem::StateModified : OrveloItem::StateNew, !entry.replaced);
        if (entry.replaced)
            entry.row.setChanged(true);
        // Reached only when the copy succeeded; the skipped articles never get to saveRows.
        made.append(entry);
    }
    saveRows(made, media);
}

void OV_MediaCheck_ProductImages::saveRows(QList<Made> &made, QList<Orvelo_Medien> &media)
{
    QList<Orvelo_Medien> inserts;
    QList<Orvelo_Medien> updates;
    // The conditional picks one of the two lists by reference: replaced pictures become updates,
    // the others inserts.
    for (const Made &entry : std::as_const(made))
        (entry.replaced ? updates : inserts).append(entry.row);
    if (inserts.isEmpty() && updates.isEmpty())
        return;
    Orvelo_Medien_DB_Object table;
    table.setConnection(m_connection);
    // An error returned from the lambda fails the whole transaction, so a failed update also takes
    // back the inserts made before it.
    const OV_Result<> saved = OV_TransactionScope::run(m_connection, [&]() -> OV_Result<> {
        if (!inserts.isEmpty() && !table.insertMulti(inserts))
            return OV_TableFailure(table);
        if (!updates.isEmpty() && !table.update(updates))
            return OV_TableFailure(table);
        return {};
    });
    // Success is recorded only now, after the commit. With 3 inserts and 2 updates, created grows
    // by 5 but media by 3 rows; the two renewed rows stay in media as the caller passed them.
    if (saved) {
        for (const Made &entry : std::as_const(made))
            createdImages.append(QStringLiteral("%1 from %2").arg(entry.picture, entry.source));
        counts.created += int(made.size());
        media.append(inserts);
        Q_EMIT logOutput(QStringLiteral("generated Orvelo images saved successfully in DB."));
        return;
    }
    fail(QString(), QStringLiteral("Error ") + saved.errorMessage());
    // A new picture without its row would take a number nothing records.
    for (const Made &entry : std::as_const(made)) {
        // A replaced picture stays on disk, because its existing row still names it.
        if (!entry.replaced)
            QFile::remove(OV_PathHelper::childPath(m_mediaFolder, entry.picture));
        fail(QStringLiteral("%1 not saved").arg(entry.picture), QString());
    }
}
