/*
 * Moves media files into and out of the media folder of the current client and keeps the file
 * fields of the media rows in step with the disk. checkExistingFiles and copyMediaFile bring
 * outside files in, the refresh methods compare rows with the files present, and importMedia
 * copies the files of an assortment to a target folder and records which articles were published.
 * loadImage serves pictures from the web or the folder. The folder and client must be set before
 * these paths are resolved, and a connection of its own before the first table is used.
 */
#include "media/OV_ImportMediaController.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_Execute_Download.h"
#include "media/OV_LoadRequest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QNetworkReply>
#include <QPixmap>
#include <QPixmapCache>
#include <QSet>
#include <QTemporaryFile>

#include <filesystem>

namespace {

// Whole seconds: the servers keep file times without fractions.
QDateTime toSeconds(const QDateTime &time)
{
    return time.isValid() ? QDateTime::fromSecsSinceEpoch(time.toSecsSinceEpoch(), Qt::UTC) : QDateTime();
}

bool sameTime(const QVariant &stored, const QDateTime &file)
{
    const QDateTime time = stored.toDateTime();
    return time.isValid() == file.isValid() && (!file.isValid() || time.toSecsSinceEpoch() == file.toSecsSinceEpoch());
}

QString withSlash(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

// A media row's key in the table.
QString rowKey(const Orvelo_Medien &row)
{
    return row.value(Orvelo_Medien::FieldArticleId).toUuid().toString() + QLatin1Char('/')
        + row.value(Orvelo_Medien::FieldSequence).toString();
}

// True the first time a row's key is seen.
bool firstSighting(QSet<QString> &seen, const Orvelo_Medien &row)
{
    // Inserting a key already present leaves the size unchanged, so the size tells whether the key
    // was new.
    const qsizetype before = seen.size();
    seen.insert(rowKey(row));
    return seen.size() != before;
}

// Copies source to target through a pending file beside it that then takes
// the target's name: a failed copy leaves a former target as it was.
bool copyOver(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The destructor deletes the pending file on each early return below, as long as auto-remove
    // is on.
    QTemporaryFile out(pendingFileTemplate(target));
    if (!out.open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        // A negative count is a read error, and a short write, as on a full disk, fails the copy
        // too.
        if (n < 0 || (n > 0 && out.write(buffer, n) != n))
            return false;
        if (n == 0)
            break;
    }
    // Flushed before the rename, so that a write error shows while the old target is still in
    // place.
    if (!flushFile(out))
        return false;
    // Some systems refuse to rename an open file.
    out.close();
    // This rename replaces an existing target, which QFile::rename would refuse to do.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(out.fileName()).toStdString(),
                            QFile::encodeName(target).toStdString(), error);
    if (error)
        return false;
    out.setAutoRemove(false);
    return true;
}

} // namespace

OV_ImportMediaController::OV_ImportMediaController(QObject *parent) : QObject(parent) {}

OV_ImportMediaController::~OV_ImportMediaController() = default;

void OV_ImportMediaController::setMediaPath(const QUuid &clientId, const QString &folder)
{
    m_mediaPaths.insert(clientId, folder);
}

void OV_ImportMediaController::setCurrentClient(const QUuid &clientId)
{
    m_currentClientId = clientId;
}

void OV_ImportMediaController::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    m_hasConnection = true;
}

// The connection of the controller serves until setDbConnection was called.
Orvelo_DB_Connection &OV_ImportMediaController::activeConnection()
{
    return m_hasConnection ? m_connection : ORV_Db_Controller::instance()->connection();
}

// Created at the first call and given the active connection only then. A connection set later does
// not reach a table that already exists, which holds for the publish state table as well.
Orvelo_Medien_DB_Object *OV_ImportMediaController::mediaTable()
{
    if (!m_mediaTable) {
        m_mediaTable = std::make_unique<Orvelo_Medien_DB_Object>();
        m_mediaTable->setConnection(activeConnection());
    }
    return m_mediaTable.get();
}

OV_ArticlePublishState_Db_Object *OV_ImportMediaController::publishStateTable()
{
    if (!m_publishStateTable) {
        m_publishStateTable = std::make_unique<OV_ArticlePublishState_Db_Object>();
        m_publishStateTable->setConnection(activeConnection());
    }
    return m_publishStateTable.get();
}

// A client without a folder gives an empty text, which the callers take as "no media folder".
QString OV_ImportMediaController::currentMediaPath() const
{
    return m_mediaPaths.value(m_currentClientId);
}

bool OV_ImportMediaController::isWebSource(const QString &source)
{
    return OV_PathHelper::isWebSource(source);
}

QString OV_ImportMediaController::sourceText(const Orvelo_Medien &row)
{
    return mediaSourceText(row);
}

// Empty when there is no media folder or the source yields no file path in it; callers treat both
// as a missing file.
QString OV_ImportMediaController::localMediaPath(const QString &source) const
{
    const QString folder = currentMediaPath();
    if (folder.isEmpty())
        return QString();
    return OV_PathHelper::mediaFile(folder, source).value_or(QString());
}

QString OV_ImportMediaController::mediaTargetPath(const QString &name) const
{
    const QString folder = currentMediaPath();
    if (folder.isEmpty())
        return QString();
    return OV_PathHelper::mediaFile(folder, name, OV_PathHelper::MediaFileUse::NewFile).value_or(QString());
}

// A failure replaces the errors collected so far with this one message.
bool OV_ImportMediaController::checkMediaPath()
{
    const QString folder = currentMediaPath();
    if (!folder.isEmpty() && QFileInfo::exists(folder))
        return true;
    m_errors = QStringList{tr("Media path: \"%1\" not found !").arg(folder)};
    return false;
}

// Upper-case hex of the MD5 sum. No sum gives an empty text, which checkExistingFiles tests for
// before it compares.
QString OV_ImportMediaController::checksum(const QString &path)
{
    return QString::fromLatin1(fileChecksum(path, QCryptographicHash::Md5).toHex().toUpper());
}

// Asks the reader for the size without decoding the picture, and goes by content, so a wrong
// suffix does not matter. The result reads like "1920 x 1080" and is empty for a file that is no
// readable picture.
QString OV_ImportMediaController::resolutionText(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return QString();
    return QString::number(size.width()) + QStringLiteral(" x ") + QString::number(size.height());
}

QString OV_ImportMediaController::importSourcePath(const Orvelo_Medien &row)
{
    const QUrl url = row.value(Orvelo_Medien::FieldQuelle).toUrl();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// The suffix is compared in lower case: "Photo.JPG" gives JPG, and both html and htm give HTM. A
// suffix not in the table, such as jpeg, leaves the row's type as it was.
bool OV_ImportMediaController::setDocumentTypes(QList<Orvelo_Medien> &rows) const
{
    static const QHash<QString, QString> types = {
        {QStringLiteral("jpg"), QStringLiteral("JPG")},  {QStringLiteral("pdf"), QStringLiteral("PDF")},
        {QStringLiteral("gif"), QStringLiteral("GIF")},  {QStringLiteral("tif"), QStringLiteral("TIF")},
        {QStringLiteral("avi"), QStringLiteral("AVI")},  {QStringLiteral("eps"), QStringLiteral("EPS")},
        {QStringLiteral("html"), QStringLiteral("HTM")}, {QStringLiteral("htm"), QStringLiteral("HTM")},
        {QStringLiteral("mpg"), QStringLiteral("MPG")},  {QStringLiteral("svg"), QStringLiteral("SVG")},
        {QStringLiteral("png"), QStringLiteral("PNG")}};
    for (Orvelo_Medien &row : rows) {
        const auto type = types.constFind(QFileInfo(importSourcePath(row)).suffix().toLower());
        if (type != types.constEnd())
            row.setValue(Orvelo_Medien::FieldDokumentTyp, *type);
    }
    return true;
}

// Decides for each row what an import would do. No file of that name in the folder means a new
// image; one with the same checksum means only a new entry; another content under the same name
// sets FieldSkip. Nothing is copied here.
bool OV_ImportMediaController::checkExistingFiles(QList<Orvelo_Medien> &rows)
{
    if (!checkMediaPath())
        return false;
    for (Orvelo_Medien &row : rows) {
        // Reset first, so a row checked before does not keep its old verdict.
        row.setValue(FieldSkip, false);
        const QString source = importSourcePath(row);
        const QString target = mediaTargetPath(QFileInfo(source).fileName());
        if (target.isEmpty() || !QFileInfo(target).isFile()) {
            row.setValue(FieldStatus, tr("Import new image"));
            continue;
        }
        const QString targetSum = checksum(target);
        // A sum already in the row spares reading the source again.
        QString sourceSum = row.value(FieldChecksum).toString();
        if (sourceSum.isEmpty()) {
            sourceSum = checksum(source);
            row.setValue(FieldChecksum, sourceSum);
        }
        row.setValue(FieldTargetChecksum, targetSum);
        row.setValue(FieldTargetPath, target);
        if (!targetSum.isEmpty() && targetSum == sourceSum) {
            row.setValue(FieldStatus, tr("Import new entry"));
        } else {
            row.setValue(FieldStatus, tr("not imported! different image with same name"));
            row.setValue(FieldSkip, true);
        }
    }
    return true;
}

// Copies the row's file into the media folder and then fills the row's file fields from it. The
// row is changed only after the copy worked, so after a failure it still names its old source.
bool OV_ImportMediaController::copyMediaFile(Orvelo_Medien &row, bool overwrite)
{
    if (!checkMediaPath())
        return false;
    const QString source = importSourcePath(row);
    const QFileInfo sourceInfo(source);
    // A web source or a missing file is no error: the row stays unchanged and the result is true.
    if (isWebSource(source) || !sourceInfo.isFile())
        return true;
    const QString target = mediaTargetPath(sourceInfo.fileName());
    if (target.isEmpty()) {
        m_errors = QStringList{tr("Can not copy file %1 to %2 !").arg(source, currentMediaPath())};
        return false;
    }
    // A source that already lies in the media folder is its own target, so it is not copied and
    // the overwrite check does not apply.
    const bool inFolder = sourceInfo.absoluteFilePath().toLower() == QFileInfo(target).absoluteFilePath().toLower();
    if (!inFolder) {
        const QFileInfo targetInfo(target);
        // Returns without an error message, which sets an existing file apart from a failed copy.
        if (targetInfo.exists() && !overwrite)
            return false;
        // A folder of that name cannot be replaced by a file.
        if (targetInfo.exists() && !targetInfo.isFile()) {
            m_errors = QStringList{tr("Can not remove file  %1 !").arg(target)};
            return false;
        }
        if (!copyOver(source, target)) {
            m_errors = QStringList{tr("Can not copy file %1 to %2 !").arg(source, target)};
            return false;
        }
    }
    const QString copied = inFolder ? source : target;
    // The row keeps only the file name, relative to the media folder: "/in/a.jpg" becomes "a.jpg".
    // setPath takes the name literally, so a "#" in it does not start a fragment.
    QUrl name;
    name.setPath(sourceInfo.fileName());
    row.changeValue(Orvelo_Medien::FieldQuelle, name, true);
    row.changeValue(FieldFileCreated, toSeconds(sourceInfo.birthTime()), true);
    row.changeValue(FieldFileSize, sourceInfo.size(), true);
    row.changeValue(FieldFileLastChanged, toSeconds(sourceInfo.lastModified()), true);
    row.changeValue(Orvelo_Medien::FieldChanged, toSeconds(QDateTime::currentDateTimeUtc()), true);
    row.changeValue(FieldChecksum, checksum(copied), true);
    const QString resolution = resolutionText(source);
    // For a file without a readable picture size the former resolution stays.
    if (!resolution.isEmpty())
        row.changeValue(FieldResolution, resolution, true);
    return true;
}

// Works on copies and returns only the rows whose fields differ from the disk, so the caller
// writes no more than needed. Rows without a source are left out.
QList<Orvelo_Medien> OV_ImportMediaController::refreshMediaFileInfo(const QList<Orvelo_Medien> &rows) const
{
    const QDateTime now = toSeconds(QDateTime::currentDateTimeUtc());
    QList<Orvelo_Medien> changed;
    for (Orvelo_Medien row : rows) {
        const QString source = sourceText(row);
        if (source.isEmpty())
            continue;
        const QString path = localMediaPath(source);
        const QVariant exists = row.value(FieldAssetExists);
        const QFileInfo info(path);
        if (path.isEmpty() || !info.isFile()) {
            // A row already marked as missing needs no second write. An unset mark is not the same
            // as false, so such a row is marked once.
            if (!exists.isNull() && !exists.toBool())
                continue;
            // The attributes of the file last seen stay.
            row.changeValue(FieldAssetExists, false, true);
            changed.append(row);
            continue;
        }
        const QDateTime modified = toSeconds(info.lastModified());
        // The null test is needed because a null size reads as 0 and would match an empty file.
        const bool fileChanged = !sameTime(row.value(FieldFileLastChanged), modified)
            || row.value(FieldFileSize).isNull() || row.value(FieldFileSize).toLongLong() != info.size();
        // If only the mark is wrong, as for a file that came back unchanged, the row is returned
        // with the mark set and its other fields untouched.
        if (!fileChanged && !exists.isNull() && exists.toBool())
            continue;
        row.changeValue(FieldAssetExists, true, true);
        if (fileChanged) {
            row.changeValue(FieldFileSize, info.size(), true);
            row.changeValue(FieldFileCreated, toSeconds(info.birthTime()), true);
            row.changeValue(FieldFileLastChanged, modified, true);
            row.changeValue(Orvelo_Medien::FieldChanged, now, true);
            const QString resolution = resolutionText(path);
            if (!resolution.isEmpty())
                row.changeValue(FieldResolution, resolution, true);
        }
        changed.append(row);
    }
    return changed;
}

// Both selects fill the same list, the media of the base articles first. A failed select or save
// gives false and leaves its message in m_errors.
bool OV_ImportMediaController::refreshAssortmentMedia(const QUuid &assortmentId)
{
    if (!checkMediaPath())
        return false;
    Orvelo_Medien_DB_Object *table = mediaTable();
    QList<Orvelo_Medien> rows;
    bool ok = table->select(rows, {assortmentId}, Orvelo_Medien_DB_Object::WhereBaseArticles)
        && table->select(rows, {assortmentId}, Orvelo_Medien_DB_Object::WhereAssortment);
    if (!ok) {
        m_errors = QStringList{table->lastError()};
    } else {
        // A row selected as base medium and as own medium is written once.
        QSet<QString> seen;
        QList<Orvelo_Medien> unique;
        for (const Orvelo_Medien &row : std::as_const(rows)) {
            // A row without an article has no usable key to update by.
            if (!row.value(Orvelo_Medien::FieldArticleId).toUuid().isNull() && firstSighting(seen, row))
                unique.append(row);
        }
        const QList<Orvelo_Medien> changed = refreshMediaFileInfo(unique);
        if (!changed.isEmpty()) {
            OV_TransactionScope scope(activeConnection());
            if (!table->update(changed, -1, {}))
                scope.fail();
            // The end of the scope decides the result, so a failed commit counts like a failed
            // update. The message comes from the table if it has one, else from the scope.
            ok = scope.end();
            if (!ok)
                m_errors = QStringList{table->lastError().isEmpty() ? scope.lastError() : table->lastError()};
        }
    }
    // Sent after a failed select or save too; only a missing media folder returns before it.
    Q_EMIT assortmentMediaChanged(assortmentId);
    return ok;
}

QString OV_ImportMediaController::fileNameOf(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString p = path;
    // Backslashes count as separators for local sources on each platform: "pics\a.jpg" gives
    // "a.jpg".
    if (!isWebSource(p))
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(p).fileName();
}

// Returns 1 for a file copied, 2 for one already there with the same content and 0 for a failure,
// which also adds a message to errors. The folder must end with a slash, since the name is
// appended directly.
int OV_ImportMediaController::copyMediaToFolder(const Orvelo_Medien &row, const QString &folder,
                                                QStringList &errors) const
{
    const QString source = sourceText(row);
    const QString local = localMediaPath(source);
    QString targetFolder = folder;
    // These documents go one level up. For "/out/media/" the cut leaves "/out/medi", whose parent
    // is "/out". The end slash has to go, because with it absolutePath would return the folder
    // itself.
    if (row.value(Orvelo_Medien::FieldDokumentArt).toString().toUpper() == QLatin1String("ORV"))
        targetFolder = withSlash(QFileInfo(folder.left(folder.size() - 2)).absolutePath());
    const bool sourceExists = !local.isEmpty() && QFileInfo(local).isFile();
    // The folder is created only when there is a file to put into it; mkpath creates its parents
    // too.
    if (sourceExists && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    // Subfolders of the source are not rebuilt in the target: "pics/a.jpg" is copied as "a.jpg".
    const QString name = (source.contains(QLatin1Char('/')) || source.contains(QLatin1Char('\\'))) && !isWebSource(source)
        ? fileNameOf(source)
        : source;
    // A web source never downloaded names no file; a name must stay a name.
    const QString target = targetFolder + name;
    const bool plainName = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String("..");
    // The folder's own link of that name may not lead out of it either.
    if (!plainName || OV_PathHelper::childPath(targetFolder, name).isEmpty()) {
        errors.append(tr("can not copy file from: %1  to : %2").arg(local, target));
        return 0;
    }
    // A file of the same content is there already; another one is replaced.
    const QFileInfo targetInfo(target);
    // The sizes are compared first, so that files of different length are told apart without
    // reading both for their checksums.
    if (targetInfo.isFile() && sourceExists && targetInfo.size() == QFileInfo(local).size()
        && checksum(target) == checksum(local))
        return 2;
    if (sourceExists && !targetInfo.isDir() && copyOver(local, target))
        return 1;
    errors.append(tr("can not copy file from: %1  to : %2").arg(local, target));
    return 0;
}

// Adds to the set and reads only the Id column. On failure the table's error is appended and the
// set stays as it was.
bool OV_ImportMediaController::deletedArticleIds(QSet<QUuid> &ids)
{
    Orvelo_Artikel_Db_Object articles;
    articles.setConnection(activeConnection());
    QList<Orvelo_Artikel> rows;
    if (!articles.selectColumns(rows, {QStringLiteral("Id")}, {true}, Orvelo_Artikel_Db_Object::WhereDeleted)) {
        m_errors.append(articles.lastError());
        return false;
    }
    for (const Orvelo_Artikel &row : std::as_const(rows))
        ids.insert(OV_SqlDialect::variantToUuid(row.value(int(Orvelo_Artikel_Db_Object::FieldId))));
    return true;
}

// Selects the rows, drops deleted articles and repeated keys, groups and filters the rest, copies
// file by file and then records the articles that are complete. Files that could not be copied do
// not make the result false; they show in m_failedCount and m_errors.
bool OV_ImportMediaController::importMedia(const QUuid &assortmentId, const QString &folder, bool onlyChanged,
                                           const QUuid &channelId)
{
    // Taken before the rows are read, so a change made during the copying is not dated before the
    // run.
    const QDateTime runTime = toSeconds(QDateTime::currentDateTimeUtc());
    m_failedCount = 0;
    m_copiedCount = 0;

    QSet<QUuid> deleted;
    Orvelo_Medien_DB_Object *table = mediaTable();
    QList<Orvelo_Medien> selected;
    bool read = deletedArticleIds(deleted);
    if (read) {
        read = onlyChanged
            ? table->select(selected, {assortmentId, channelId}, Orvelo_Medien_DB_Object::WhereChangedForChannel)
                && table->select(selected, {assortmentId, channelId}, Orvelo_Medien_DB_Object::WhereBaseChangedForChannel)
            : table->select(selected, {assortmentId}, Orvelo_Medien_DB_Object::WhereAssortment)
                && table->select(selected, {assortmentId}, Orvelo_Medien_DB_Object::WhereBaseArticles);
        if (!read)
            m_errors.append(table->lastError());
    }
    // Grouped by base article, each group in the selected order.
    const int baseField = table->tableDef().fieldId(QStringLiteral("Article.BaseArticleId"));
    // A QHash has no order of its own, so the list keeps the bases in the order they first appear.
    // Rows of the bases A, B, A are handled as A, A, B.
    QList<QUuid> groupOrder;
    QHash<QUuid, QList<Orvelo_Medien>> groups;
    // A base article's medium comes once per variant: it is handled once.
    QSet<QString> seen;
    for (const Orvelo_Medien &row : std::as_const(selected)) {
        const QUuid article = row.value(Orvelo_Medien::FieldArticleId).toUuid();
        if (article.isNull() || deleted.contains(article) || !firstSighting(seen, row))
            continue;
        // Without the base article column all rows share the null key and form one group.
        const QUuid base = baseField < 0 ? QUuid() : row.value(baseField).toUuid();
        if (!groups.contains(base))
            groupOrder.append(base);
        groups[base].append(row);
    }

    // The rows to copy, in group order.
    QList<Orvelo_Medien> pending;
    for (const QUuid &base : std::as_const(groupOrder)) {
        for (const Orvelo_Medien &row : groups.value(base)) {
            if (row.value(Orvelo_Medien::FieldDokumentTyp).toString().toUpper() == QLatin1String("URL"))
                continue;
            const QString quelle = row.value(Orvelo_Medien::FieldQuelle).toString();
            // An empty filter lets all rows pass. It is compared with the stored source, not with
            // the text sourceText returns.
            if (!m_sourceFilter.isEmpty() && !m_sourceFilter.contains(quelle))
                continue;
            if (sourceText(row).isEmpty())
                continue;
            const QDateTime changed = row.value(Orvelo_Medien::FieldChanged).toDateTime();
            // A row without a valid change time passes, since nothing shows that it is old.
            if (onlyChanged && m_changedSince.isValid() && changed.isValid() && changed < m_changedSince)
                continue;
            pending.append(row);
        }
    }

    const QString target = withSlash(folder);
    QStringList runErrors;
    m_publication = OV_MediaPublication{assortmentId, channelId, runTime, {}};
    m_stopped = false;
    const int total = int(pending.size());
    // An article with a file that did not reach the folder is not published,
    // so the next run of changes offers it again.
    QSet<QUuid> failedArticles;
    for (int done = 0; done < total; ++done) {
        // Asked before each file with the number already handled; false stops the run before that
        // file is touched.
        if (m_progress && !m_progress(done, total)) {
            m_stopped = true;
            // An article with media left for later is not published yet.
            for (int left = done; left < total; ++left)
                m_publication.articleIds.remove(pending.at(left).value(Orvelo_Medien::FieldArticleId).toUuid());
            break;
        }
        const Orvelo_Medien &row = pending.at(done);
        // Listed before the copy, so sources whose copy fails are included.
        m_exportedSources.append(sourceText(row));
        const int result = copyMediaToFolder(row, target, runErrors);
        if (result == 0) {
            ++m_failedCount;
            failedArticles.insert(row.value(Orvelo_Medien::FieldArticleId).toUuid());
            continue;
        }
        // A file that was already there counts as delivered for its article, but not as copied
        // below.
        m_publication.articleIds.insert(row.value(Orvelo_Medien::FieldArticleId).toUuid());
        if (result == 1) {
            ++m_copiedCount;
            m_copiedMedia.append({row.value(Orvelo_Medien::FieldQuelle).toString(),
                                  row.value(Orvelo_Medien::FieldDokumentArt).toString(),
                                  row.value(Orvelo_Medien::FieldDokumentTyp).toString()});
        }
    }
    // Removed after the loop, because a later good file of the same article would add it again.
    // With the first file failed and the second copied, the article must stay out.
    for (const QUuid &article : std::as_const(failedArticles))
        m_publication.articleIds.remove(article);
    // The closing call reports the full count; after a stop it is left out, and its answer is not
    // used.
    if (m_progress && !m_stopped)
        m_progress(total, total);
    m_errors.append(runErrors);
    return !m_recordPublication || recordPublication();
}

// The run's publication in one transaction.
bool OV_ImportMediaController::recordPublication()
{
    if (m_publication.isEmpty())
        return true;
    OV_TransactionScope scope(activeConnection());
    // If the transaction did not start, nothing is recorded and the scope's error stands in for
    // the missing one.
    const QString error = scope.ok() ? m_publication.record(*publishStateTable()).errorMessage() : scope.lastError();
    if (!error.isEmpty())
        scope.fail();
    if (scope.end())
        return true;
    // An empty error here means that recording worked and ending the transaction failed, so the
    // scope has the reason.
    m_errors.append(error.isEmpty() ? scope.lastError() : error);
    return false;
}

OV_LoadRequest *OV_ImportMediaController::loadImage(const QString &source, const QSize &size)
{
    return loadImage(QUrl(source, QUrl::TolerantMode), size);
}

QString OV_ImportMediaController::localImagePath(const QUrl &url) const
{
    if (url.isLocalFile())
        return url.path().isEmpty() ? localMediaPath(url.fileName(QUrl::FullyDecoded)) : url.toLocalFile();
    if (url.scheme().isEmpty())
        return localMediaPath(url.path(QUrl::FullyDecoded));
    return QString();
}

// A web picture returns a request still waiting for the reply's finished signal, while a local one
// is read before the return. Null means that no request could be made, so callers must test for
// it.
OV_LoadRequest *OV_ImportMediaController::loadImage(const QUrl &url, const QSize &size)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!m_webGet)
            return nullptr;
        QNetworkReply *reply = m_webGet(url.toString(QUrl::FullyEncoded));
        if (!reply)
            return nullptr;
        auto *request = new OV_LoadRequest(true);
        connect(reply, &QNetworkReply::finished, request, &OV_LoadRequest::networkRequestFinished);
        return request;
    }
    const QString path = localImagePath(url);
    if (path.isEmpty())
        return nullptr;
    return loadLocalImage(path, size);
}

// Must run in the GUI thread, where QPixmap and QPixmapCache belong.
OV_LoadRequest *OV_ImportMediaController::loadLocalImage(const QString &path, const QSize &size)
{
    // Only regular files are read: a device or pipe named by a source would
    // block the checksum.
    const QFileInfo info(path);
    // Unlike an empty path, this gives a request without a picture instead of null.
    if (!info.isFile())
        return new OV_LoadRequest(false);
    // With the checksum in the key, a file replaced under the same path is read anew instead of
    // served from the cache.
    const QString key = QString::number(size.width()) + QString::number(size.height()) + path + checksum(path);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QSize full = reader.size();
        // Fits the picture into the size, enlarging a smaller one too: 400 x 300 becomes 100 x 75
        // for 100 x 100. Without a usable size it is read in full.
        if (full.isValid() && size.isValid() && !size.isEmpty())
            reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        pixmap = QPixmap::fromImage(image);
        // A picture that could not be read is not cached, so the next call tries again.
        if (!pixmap.isNull())
            QPixmapCache::insert(key, pixmap);
    }
    return new OV_LoadRequest(false, pixmap);
}
