/*
 * Creates copies of article images under their GS1 file names and records them in the media
 * tables. The constructor opens a cloned connection, loads all media rows and indexes them; a
 * failure there is kept in m_readiness and makes updateDerivates() do nothing. updateDerivates()
 * goes through the rows with a GS1 file name, copies files and collects the resulting rows in a
 * Batch. Only after that loop does it write to the database: updates, new rows, their details, and
 * last the change date of the articles concerned.
 */
#include "db/tables/OV_Gs1DerivateBuilder.h"

#include "db/OV_TableFailure.h"

#include "core/OV_PathHelper.h"

#include "core/QtCompat.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_MedienDetails_DB_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QVariantList>

namespace {

// Messages from info level upwards are enabled by default.
Q_LOGGING_CATEGORY(gs1Log, "itemvault.media.gs1", QtInfoMsg)

// One diagnostic line: the text, then the value.
void note(const QString &text, const QString &value = QString())
{
    qCInfo(gs1Log).noquote() << text + value;
}

QString entries(qsizetype count)
{
    return QString::number(count) + QStringLiteral(" entrie(s)");
}

// MD5 of the file's content as upper-case hex; empty when it cannot be read.
QString fileChecksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Reads the device to its end piece by piece, so a large image is not held in memory as a
    // whole.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

// The article ids of the rows, each once, in first-seen order.
void collectArticleIds(const QList<Orvelo_Medien> &rows, QList<QUuid> &ids, QSet<QUuid> &seen)
{
    // The caller keeps ids and seen across calls: an article with both an updated and a new row
    // still ends up in the list once.
    for (const Orvelo_Medien &row : rows) {
        const QUuid id = row.articleId();
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
}

} // namespace

// The rows one run writes.
struct OV_Gs1DerivateBuilder::Batch
{
    QList<Orvelo_Medien> updates;
    QList<Orvelo_Medien> inserts;
    // Details belong to the rows in inserts; a refreshed row adds none.
    QList<Orvelo_MedienDetails> details;
};

// Qt expects that no database handle or query still uses a connection when it is removed, so the
// name must be destroyed after the connection and table objects that work on it.
OV_Gs1DerivateBuilder::CloneName::~CloneName()
{
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

OV_Gs1DerivateBuilder::OV_Gs1DerivateBuilder(const Orvelo_DB_Connection &connection, const QString &mediaPath)
    : m_connection(connection)
    , m_mediaDir(mediaPath + QDir::separator())
{
    m_clone.name = m_connection.cloneConnection();
    if (m_clone.name.isEmpty()) {
        m_readiness = OV_ResultError(QStringLiteral("no connection for the media check: ") + m_connection.lastError());
        return;
    }
    // The table objects exist only once the clone has succeeded. After an earlier return these
    // pointers are null, which is why updateDerivates() checks m_readiness before anything else.
    m_media = std::make_unique<Orvelo_Medien_DB_Object>();
    m_details = std::make_unique<Orvelo_MedienDetails_DB_Object>();
    m_articles = std::make_unique<Orvelo_Artikel_Db_Object>();
    m_media->setConnection(m_connection);
    m_details->setConnection(m_connection);
    m_articles->setConnection(m_connection);
    if (!m_media->select(allMedia, {}, -1)) {
        m_readiness = OV_TableFailure(*m_media);
        return;
    }
    m_readiness = {};
    indexMedia();
}

// Defined here, where the table classes are complete types, as std::unique_ptr needs in order to
// delete them.
OV_Gs1DerivateBuilder::~OV_Gs1DerivateBuilder() = default;

// Fills two indexes in one pass: the rows that have a GS1 file name, and the highest sequence of
// each article. The sequence is taken from every row, with or without such a name, because new
// rows must not reuse a number. Sequences 1, 4 and 2 give 4.
void OV_Gs1DerivateBuilder::indexMedia()
{
    for (const Orvelo_Medien &row : std::as_const(allMedia)) {
        if (!Qt5Compat::isNull(row.value(Orvelo_Medien::FieldGs1FileName)))
            masterImages.append(row);
        const QUuid articleId = row.articleId();
        const int sequence = row.sequence();
        const auto known = maxSequence.constFind(articleId);
        if (known == maxSequence.constEnd() || known.value() < sequence)
            maxSequence.insert(articleId, sequence);
    }
}

// Judges the text of the name without touching the disk. Both slashes count as separators on every
// platform, and ".." is refused only as a whole path part: "a/../b.jpg" is refused, "a..b.jpg" is
// accepted. An empty name passes, so a row without a downloaded file is not rejected here.
bool OV_Gs1DerivateBuilder::isInsideMediaDir(const QString &name)
{
    if (name.isEmpty())
        return true;
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\')))
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return !name.split(separators).contains(QStringLiteral(".."));
}

QString OV_Gs1DerivateBuilder::mediaFilePath(const QString &name, OV_PathHelper::MediaFileUse use) const
{
    // A name for which the helper gives no path yields an empty string.
    return OV_PathHelper::mediaFile(m_mediaDir, name, use).value_or(QString());
}

// One refused name is enough to skip the whole row, since both names are turned into file paths
// later.
bool OV_Gs1DerivateBuilder::namesAccepted(const QString &downloaded, const QString &gs1) const
{
    for (const QString &name : {gs1, downloaded}) {
        if (!isInsideMediaDir(name)) {
            note(QStringLiteral("File name outside the media directory refused : "), name);
            return false;
        }
    }
    return true;
}

// Builds the new media row for a file that has already been copied. The copy must come first,
// because checksum, size and existence are read from targetPath.
Orvelo_Medien OV_Gs1DerivateBuilder::createDerivate(const QString &targetPath, const Orvelo_Medien &master)
{
    const QUuid articleId = master.articleId();
    const QString gs1 = master.value(Orvelo_Medien::FieldGs1FileName).toString();
    // The new number is stored at once, so several derivates of one article in the same run stay
    // distinct: with 4 as the highest, the first gets 5 and the next 6. An article not in the
    // index starts at 1.
    const int sequence = maxSequence.value(articleId) + 1;
    maxSequence.insert(articleId, sequence);
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfo target(targetPath);

    Orvelo_Medien derivate;
    derivate.setValue(Orvelo_Medien::FieldArticleId, articleId);
    derivate.setValue(Orvelo_Medien::FieldSequence, sequence);
    derivate.setValue(Orvelo_Medien::FieldDokumentArt, gs1DocumentType());
    // writeInserts() reads the file name back from this field when it has to remove the copies
    // again.
    derivate.setValue(Orvelo_Medien::FieldQuelle, gs1);
    derivate.setValue(Orvelo_Medien::FieldFileName, gs1);
    derivate.setValue(FieldDownloadedFileName, gs1);
    derivate.setValue(Orvelo_Medien::FieldDokumentTyp, master.value(Orvelo_Medien::FieldDokumentTyp));
    derivate.setValue(FieldChecksum, fileChecksum(targetPath));
    derivate.setValue(FieldFileSize, target.size());
    derivate.setValue(FieldFileCreated, now);
    derivate.setValue(FieldFileLastChanged, now);
    derivate.setValue(Orvelo_Medien::FieldChanged, now);
    derivate.setValue(FieldAssetExists, target.exists());
    derivate.setValue(Orvelo_Medien::FieldDownloaded, true);
    derivate.setState(OrveloItem::StateNew, true);

    // Remembers the names created per article, each once.
    QStringList &names = createdNames[articleId];
    if (!names.contains(gs1))
        names.append(gs1);
    return derivate;
}

// Copies the master's details to the derivate. Both rows have the same article id, so only the
// sequence differs: details stored under sequence 2 are read and added again under 5.
QList<Orvelo_MedienDetails> OV_Gs1DerivateBuilder::derivateDetails(const Orvelo_Medien &master,
                                                                   const Orvelo_Medien &derivate)
{
    QList<Orvelo_MedienDetails> details;
    // This list is also empty when the read failed; the derivate is then recorded without details.
    const QList<Orvelo_MedienDetails> rows =
        m_details->select({QVariant(derivate.articleId()), QVariant(master.sequence())},
                          Orvelo_MedienDetails_DB_Object::WhereMedia);
    for (const Orvelo_MedienDetails &row : rows) {
        Orvelo_MedienDetails detail;
        detail.setValue(DetailArticleId, QVariant(derivate.articleId()));
        detail.setValue(DetailMedienSeq, QVariant(derivate.sequence()));
        detail.setValue(DetailKey, QVariant(row.value(DetailKey).toString()));
        detail.setValue(DetailValue, QVariant(row.value(DetailValue).toString()));
        details.append(detail);
    }
    return details;
}

QSet<QString> OV_Gs1DerivateBuilder::existingGs1Names()
{
    // Read once per run before any copying, so it reflects the database and not the rows collected
    // in the current batch.
    QSet<QString> names;
    const QList<Orvelo_Medien> rows =
        m_media->select({gs1DocumentType()}, Orvelo_Medien_DB_Object::WhereKind);
    for (const Orvelo_Medien &row : rows)
        names.insert(row.value(Orvelo_Medien::FieldFileName).toString());
    return names;
}

// Handles a row that already has the GS1 document type: the row itself is pointed at the copy
// under the GS1 name, and no second row is made.
void OV_Gs1DerivateBuilder::refreshGs1Row(Orvelo_Medien &master, const QString &downloaded,
                                          const QString &gs1, Batch &batch)
{
    const QString target = mediaFilePath(gs1, OV_PathHelper::MediaFileUse::NewFile);
    if (target == downloaded) {
        note(QStringLiteral("DokType is GS1. Nothing will be done : "), target);
        return;
    }
    // QFile::copy() does not overwrite, so it also fails if the target already exists. The row is
    // changed only after a successful copy and otherwise stays as it was.
    if (!QFile::copy(mediaFilePath(downloaded), target))
        return;
    // master refers to the element in masterImages, so the list held by the builder changes along
    // with the batch.
    master.setValue(FieldDownloadedFileName, gs1);
    master.setValue(Orvelo_Medien::FieldChanged, QDateTime::currentDateTime());
    master.setState(OrveloItem::StateModified, true);
    batch.updates.append(master);
    note(QStringLiteral("update a derivate of Master Image file with GS1 Filename : "), target);
}

// Handles a row of another document type, which gets a separate GS1 row. Nothing happens if the
// database already has a GS1 row with that file name, or if the target file exists and the master
// has no downloaded file to replace it with.
void OV_Gs1DerivateBuilder::deriveMaster(const Orvelo_Medien &master, const QString &downloaded,
                                         const QString &gs1, const QSet<QString> &existing, Batch &batch)
{
    const QString target = mediaFilePath(gs1, OV_PathHelper::MediaFileUse::NewFile);
    if (existing.contains(gs1)) {
        note(QStringLiteral("Media entry ") + gs1 + QStringLiteral(" already exists in DB"));
        return;
    }
    const bool targetExists = QFile::exists(target);
    if (targetExists && downloaded.isEmpty()) {
        note(QStringLiteral("File ") + gs1 + QStringLiteral(" already exists media directory"));
        return;
    }
    if (targetExists) {
        note(QStringLiteral("File ") + gs1
             + QStringLiteral(" already exists in media directory. the File will be rewritten."));
        // The old file has to go first, because QFile::copy() refuses an existing target.
        QFile::remove(target);
    }
    if (!QFile::copy(mediaFilePath(downloaded), target))
        return;
    // Reached only after a successful copy, so each row in inserts has its file on disk.
    const Orvelo_Medien derivate = createDerivate(target, master);
    batch.inserts.append(derivate);
    batch.details.append(derivateDetails(master, derivate));
    note(QStringLiteral("create a new derivate of Master Image file with GS1 Filename : "), target);
}

bool OV_Gs1DerivateBuilder::writeUpdates(const QList<Orvelo_Medien> &rows)
{
    note(QStringLiteral("update derivates of Master Image file with GS1 Filename in DB:  "), entries(rows.size()));
    // All rows of the call share one new change id in the history.
    if (m_media->updateWithHistory(rows, QUuid::createUuid(), {}, -1))
        return true;
    note(QStringLiteral("Database error occurs! Failed to update an image."));
    note(m_media->lastError());
    return false;
}

bool OV_Gs1DerivateBuilder::writeInserts(const Batch &batch)
{
    note(QStringLiteral("insert new derivates of Master Image file with GS1 Filename in DB:  "),
         entries(batch.inserts.size()));
    if (!m_media->insertMulti(batch.inserts)) {
        note(QStringLiteral("Database error occurs! Failed to insert new image derivate."));
        note(m_media->lastError());
        // The copies were made before the insert; with no rows to refer to them they are deleted
        // again.
        for (const Orvelo_Medien &row : batch.inserts) {
            const QString copied = row.value(Orvelo_Medien::FieldQuelle).toString();
            QFile::remove(mediaFilePath(copied, OV_PathHelper::MediaFileUse::NewFile));
            note(QStringLiteral("Remove copied file in hard drive if we can not record data into DB :  "), copied);
        }
        return false;
    }
    note(QStringLiteral("insert media details of new derivates of Master Image :  "), entries(batch.details.size()));
    // Details follow the media rows they belong to. A failure here is only logged: the media rows
    // are already written, so the result stays true and their articles still get a new change
    // date.
    if (!m_details->insertMulti(batch.details)) {
        note(QStringLiteral("Database error occurs! Failed to insert new image derivate media details."));
        note(m_details->lastError());
    }
    return true;
}

void OV_Gs1DerivateBuilder::touchArticles(const QList<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    // Read by key lists of at most Orvelo_Artikel_Db_Object::keyChunk ids per
    // statement, which stays within every server's bound-value limit.
    Orvelo_Artikel_Db_Object::ArticleList articles;
    // If the articles cannot be read, or none is found, the change dates stay as they are and
    // nothing is logged.
    if (!m_articles->selectByIds(ids, articles, false) || articles.isEmpty())
        return;
    // Taken once, so all articles of the run carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    for (Orvelo_Artikel &article : articles)
        article.setValue(Orvelo_Artikel_Db_Object::FieldLastChanged, now);
    if (m_articles->insertArticles(articles)) {
        note(QStringLiteral("Updating ") + QString::number(ids.size())
             + QStringLiteral(" products lastChanged finished successfully"));
    } else {
        note(QStringLiteral("Database error occurs! Failed to update product lastChanged"));
        note(m_articles->lastError());
    }
}

void OV_Gs1DerivateBuilder::updateDerivates()
{
    if (!m_readiness || masterImages.isEmpty())
        return;
    const QSet<QString> existing = existingGs1Names();
    Batch batch;
    // Not const, because refreshGs1Row() changes the row in place.
    for (Orvelo_Medien &master : masterImages) {
        const QString downloaded = master.value(FieldDownloadedFileName).toString();
        const QString gs1 = master.value(Orvelo_Medien::FieldGs1FileName).toString();
        if (!namesAccepted(downloaded, gs1))
            continue;
        // The document type decides between changing the row itself and adding a new one beside
        // it.
        if (master.dokumentArt() == gs1DocumentType())
            refreshGs1Row(master, downloaded, gs1, batch);
        else
            deriveMaster(master, downloaded, gs1, existing, batch);
    }

    // Both writes are tried, and their results are kept apart: failed updates do not hold back the
    // inserts, and only articles from the part that succeeded are touched below.
    const bool updated = writeUpdates(batch.updates);
    const bool inserted = writeInserts(batch);
    if (!updated && !inserted)
        return;
    note(QStringLiteral("Updating products lastChanged"));
    QList<QUuid> ids;
    QSet<QUuid> seen;
    if (updated)
        collectArticleIds(batch.updates, ids, seen);
    if (inserted)
        collectArticleIds(batch.inserts, ids, seen);
    touchArticles(ids);
}
