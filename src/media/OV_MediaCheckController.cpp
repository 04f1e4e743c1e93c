/*
 * Compares media rows with the files in a folder and writes the differences back to the rows.
 * checkMedia drives the main run: filterMedia picks the rows, with compareWithFolder walking the
 * folder where needed, checkOne examines one file and writeRows stores the results at the end.
 * These steps share the base folder, the cache of resolved paths and the set of walked files,
 * which belong to one run and are reset at its start. setConnection has to come before a check
 * that writes. Further methods look at group documents, PNG transparency and KMZ images; findings
 * gather in member lists.
 */
#include "media/OV_MediaCheckController.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "core/OV_PictureReader.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/Orvelo_Medien_DB_Object.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <limits>

namespace {

using M = Orvelo_Medien;
using C = OV_MediaCheckController;

QString text(const M &medium, int fieldId)
{
    return medium.value(fieldId).toString();
}

bool isStr(const M &medium)
{
    return medium.dokumentTyp().toUpper() == QLatin1String("STR");
}

bool isUrlType(const M &medium)
{
    return medium.dokumentTyp().toUpper() == QLatin1String("URL");
}

QString sourceText(const M &medium)
{
    return text(medium, M::FieldQuelle);
}

QString urlFileName(const QString &source)
{
    // FullyDecoded turns "a%20b.jpg" into "a b.jpg", and a query after the file name is left out.
    return QUrl(source).fileName(QUrl::FullyDecoded);
}

QString slashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The name a file of the medium has on disk: Filename, DownloadedFileName
// or the URL's file name for a web source.
QString webFileName(const M &medium)
{
    // Filename comes before DownloadedFileName here, the reverse of mediaFileName; a row with two
    // different names in these fields gets a different answer from each function.
    QString name = text(medium, M::FieldFileName);
    if (name.isEmpty())
        name = text(medium, C::FieldDownloadedFileName);
    if (name.isEmpty())
        name = urlFileName(sourceText(medium));
    return name;
}

} // namespace

OV_MediaCheckController::OV_MediaCheckController(QObject *parent)
    : QObject(parent)
{
}

OV_MediaCheckController::~OV_MediaCheckController() = default;

OV_MediaCheckController *OV_MediaCheckController::instance()
{
    // Created on first use and not deleted, so the pointer stays valid until the process ends.
    static OV_MediaCheckController *controller = new OV_MediaCheckController;
    return controller;
}

void OV_MediaCheckController::setConnection(const Orvelo_DB_Connection &connection)
{
    // The old table object is destroyed here, so the connection must not be changed while a check
    // is using the table.
    m_connection = connection;
    m_table = std::make_unique<Orvelo_Medien_DB_Object>();
    m_table->setConnection(m_connection);
}

QString OV_MediaCheckController::normalizedFolder(const QString &folder)
{
    // "C:\media" becomes "C:/media/"; a folder that already ends in a slash gets no second one.
    QString normal = slashes(folder);
    if (!normal.endsWith(QLatin1Char('/')))
        normal += QLatin1Char('/');
    return normal;
}

QString OV_MediaCheckController::mediaFileName(const Orvelo_Medien &medium)
{
    QString name = text(medium, FieldDownloadedFileName);
    if (name.isEmpty())
        name = text(medium, M::FieldFileName);
    if (name.isEmpty())
        name = sourceText(medium);
    return name;
}

bool OV_MediaCheckController::isUrl(const QString &source)
{
    return OV_PathHelper::isWebSource(source);
}

// folderPath goes in as the base folder and comes out as the folder that holds the file, with a
// slash at its end. When the path rule gives "/m/sub/a.jpg" for the base "/m/", folderPath becomes
// "/m/sub/" and the result is "a.jpg". For a web address, a plain name or a refused source
// folderPath stays unchanged.
QString OV_MediaCheckController::splitSourcePath(const QString &source, QString &folderPath)
{
    const bool folderParts = source.contains(QLatin1Char('/')) || source.contains(QLatin1Char('\\'))
                             || source.contains(QLatin1String("%5C"), Qt::CaseInsensitive);
    if (isUrl(source) || !folderParts)
        return source;
    // The media path rule places the file; a source that leaves the folder
    // names no file there.
    const QString path
        = OV_PathHelper::mediaFile(folderPath, source, OV_PathHelper::MediaFileUse::NewFile).value_or(QString());
    if (path.isEmpty())
        return QString();
    const int cut = int(path.lastIndexOf(QLatin1Char('/')));
    folderPath = path.left(cut + 1);
    return path.mid(cut + 1);
}

int OV_MediaCheckController::progressStep(int count)
{
    // Keeps the number of progress signals small for long lists: 1000 items give a step of 5,
    // fewer than 400 a step of 1. The result must not be 0, because reportProgress takes a
    // remainder by it.
    const int step = count / 200;
    return step < 2 ? 1 : step;
}

void OV_MediaCheckController::reportProgress(int index, int count, int step)
{
    // The last item is reported whatever the step, so the display reaches its maximum: 1003 items
    // with a step of 5 report 1000 and then 1003.
    if (index % step == 0 || index == count)
        emit progressValueChanged(index);
}

void OV_MediaCheckController::canceled()
{
    // Only sets the flag. The loops test it between two items, so the item in hand is still
    // finished.
    m_cancelled = true;
}

QString OV_MediaCheckController::resolve(const QString &relative, bool walked) const
{
    // A refused source is cached as well, as an empty path. The key is the source alone, so the
    // cache has to be emptied whenever m_baseFolder changes.
    const auto known = m_resolved.constFind(relative);
    if (known != m_resolved.constEnd())
        return known.value();
    QString path;
    if (walked) {
        // The rule's path for a file about to be written is the one for an
        // existing file whenever that file exists.
        path = OV_PathHelper::mediaFile(m_baseFolder, relative, OV_PathHelper::MediaFileUse::NewFile).value_or(QString());
        // A path the walk has met exists and needs no second call. For one it has not met, the
        // rule for existing files has the last word.
        if (!path.isEmpty() && !m_walkedFiles.contains(QDir::cleanPath(path)))
            path = OV_PathHelper::mediaFile(m_baseFolder, relative).value_or(QString());
    } else {
        path = OV_PathHelper::mediaFile(m_baseFolder, relative).value_or(QString());
    }
    m_resolved.insert(relative, path);
    return path;
}

QString OV_MediaCheckController::filePath(const Orvelo_Medien &medium) const
{
    const QString source = sourceText(medium);
    // For a web source the name of its local copy is resolved, not the address.
    return resolve(isUrl(source) ? mediaFileName(medium) : source);
}

// Drops the findings of the previous run, checks file by file and writes rows only after the last
// one. A cancel during the checks therefore leaves the database unchanged, while the findings so
// far remain and finished is still emitted.
void OV_MediaCheckController::checkMedia(const QString &folder, QList<Orvelo_Medien> media)
{
    m_changedFileNames.clear();
    m_changedByArticle.clear();
    m_notFoundByName.clear();
    m_pngWithoutTransparency.clear();
    m_unreadableFiles.clear();
    m_wrongKindFiles.clear();
    m_refusedSources.clear();
    m_writeErrors.clear();
    m_cancelled = false;
    m_baseFolder = normalizedFolder(folder);
    m_resolved.clear();
    m_walkedFiles.clear();
    // Taken once, so the rows changed by one run carry the same time.
    const QDateTime runTime = QDateTime::currentDateTime();
    // Settings and folders read once for the many files of the run.
    const OV_PictureReader::LimitScope limit;
    const OV_PathHelper::FolderScope folders;

    emit progressTextChanged(tr("check media files ..."));
    const QList<Orvelo_Medien> filtered = filterMedia(media);

    m_notFoundMedia.clear();
    QList<Orvelo_Medien> toWrite;
    const int count = int(filtered.size());
    const int step = progressStep(count);
    emit setMaximum(count);
    emit progressValueChanged(0);
    for (int i = 0; i < count; ++i) {
        if (m_cancelled)
            break;
        // checkOne fills in a copy, which is written only when it returns true. For a missing file
        // it puts the row into m_notFoundMedia itself.
        Orvelo_Medien medium = filtered.at(i);
        if (checkOne(medium, runTime))
            toWrite.append(medium);
        reportProgress(i + 1, count, step);
    }
    if (!m_cancelled) {
        emit progressTextChanged(tr("update media info ..."));
        writeRows(toWrite, QStringLiteral("changed media"));
        writeRows(m_notFoundMedia, QStringLiteral("missing media"));
    }
    // The listing describes the folder at the time of the walk only; a later check must not take a
    // file for present because of it.
    m_walkedFiles.clear();
    emit finished();
}

QList<Orvelo_Medien> OV_MediaCheckController::filterMedia(const QList<Orvelo_Medien> &media)
{
    if (media.isEmpty())
        return media;
    emit setMaximum(0);
    emit progressTextChanged(tr("Filtering media ..."));
    QList<Orvelo_Medien> kept;
    for (const Orvelo_Medien &medium : media) {
        if (isStr(medium))
            continue;
        // Both flags set keep both kinds, one flag keeps its own kind, and no flag keeps both
        // kinds again. The last case differs further down, where the rows are also compared with
        // the folder.
        if (m_downloadUrl && m_downloadNotUrl)
            kept.append(medium);
        else if (m_downloadNotUrl && !isUrlType(medium))
            kept.append(medium);
        else if (m_downloadUrl && !m_downloadNotUrl && isUrlType(medium))
            kept.append(medium);
        else if (!m_downloadUrl && !m_downloadNotUrl)
            kept.append(medium);
    }
    // With a flag set the folder is not walked, and checkOne finds out for itself whether a file
    // exists.
    if (m_downloadUrl || m_downloadNotUrl)
        return kept;
    QList<Orvelo_Medien> notFound;
    const QList<Orvelo_Medien> found = compareWithFolder(kept, notFound);
    // These rows do not go on to checkOne; their file names and article ids are noted here.
    // Several articles can miss the same file, so the ids are gathered under its name.
    for (const Orvelo_Medien &medium : std::as_const(notFound))
        m_notFoundByName[mediaFileName(medium)].append(medium.articleId());
    return found;
}

QList<Orvelo_Medien> OV_MediaCheckController::compareWithFolder(const QList<Orvelo_Medien> &media,
                                                                QList<Orvelo_Medien> &notFound)
{
    QList<Orvelo_Medien> candidates;
    for (const Orvelo_Medien &medium : media) {
        // A web source without a downloaded name has no local copy to look for, so it ends up
        // neither in the result nor in notFound.
        if (!text(medium, FieldDownloadedFileName).isEmpty() || !isUrl(medium.quelle().toString()))
            candidates.append(medium);
    }
    const QString folder = QDir::cleanPath(m_baseFolder);
    // Without the folder there is nothing to walk. The candidates are handed on as if found, and
    // checkOne decides on each file.
    if (!QFileInfo(folder).isDir())
        return candidates;

    emit setMaximum(0);
    emit progressTextChanged(tr("Getting images from folder"));
    // The walk's paths, lower-cased; a name is known when a path ends in it.
    // Room for about one file per medium saves growing the sets on the way.
    QSet<QString> paths;
    paths.reserve(candidates.size());
    m_walkedFiles.reserve(candidates.size());
    m_resolved.reserve(candidates.size());
    int files = 0;
    // A name starting with a dot is a file like any other.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo entry = walk.nextFileInfo();
        if (++files % 1000 == 0)
            emit progressTextChanged(tr("Getting images from folder (%1 files)").arg(files));
        // The entry's type comes with the listing.
        if (!entry.isSymLink())
            m_walkedFiles.insert(walk.filePath());
        // Lower-cased so that the comparison below ignores case. A link is in this set but not in
        // m_walkedFiles, so resolve puts it through the rule for existing files.
        paths.insert(walk.filePath().toLower());
    }

    QList<Orvelo_Medien> found;
    const int count = int(candidates.size());
    const int step = progressStep(count);
    emit setMaximum(count);
    emit progressValueChanged(0);
    emit progressTextChanged(tr("Comparing media from database to directory..."));
    for (int i = 0; i < count; ++i) {
        const Orvelo_Medien &medium = candidates.at(i);
        const QString source = slashes(sourceText(medium));
        const bool web = isUrl(source);
        QString key = text(medium, FieldDownloadedFileName);
        // Without a downloaded name the last part of the source is expected: "x\y\a.jpg" has been
        // turned to slashes above and gives "a.jpg".
        if (key.isEmpty())
            key = web ? urlFileName(source) : source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
        const QString expected = resolve(web ? webFileName(medium) : source, true);
        const QString wanted = QDir::cleanPath(expected).toLower();
        // Found needs two things: the resolved path ends in the expected name, and the walk has
        // met that path. A refused source has an empty path and counts as not found.
        if (!expected.isEmpty() && QStringView(wanted).mid(wanted.lastIndexOf(QLatin1Char('/')) + 1) == key.toLower()
            && paths.contains(wanted))
            found.append(medium);
        else
            notFound.append(medium);
        reportProgress(i + 1, count, step);
    }
    return found;
}

// Gives the file's MD5 as upper-case hex. A caller that passes content also gets the bytes of a
// file up to 4 MiB and need not read it again; for a larger file nothing is put into content. On
// failure the file is noted as unreadable and checksum keeps its value.
bool OV_MediaCheckController::fileChecksumText(QFile &file, QString &checksum, QByteArray *content)
{
    // Files up to this size are read in one piece when the caller keeps the content.
    constexpr qint64 wholeReadLimit = 4 * 1024 * 1024;
    QString error;
    QByteArray digest;
    // The file may be open already, by way of openWalkedFile.
    if (file.isOpen() || file.open(QIODevice::ReadOnly)) {
        if (content && file.size() <= wholeReadLimit) {
            *content = file.readAll();
            // A read that breaks off still returns the bytes it got. They must not be hashed as if
            // they were the whole file, so the digest stays empty and the content is thrown away.
            if (file.error() == QFileDevice::NoError)
                digest = QCryptographicHash::hash(*content, QCryptographicHash::Md5);
            else
                content->clear();
        } else {
            const OV_Result<QByteArray> read = fileChecksum(file, QCryptographicHash::Md5);
            digest = read.value_or(QByteArray());
            error = read.errorMessage();
        }
    }
    // An empty digest can only mean a failure, since even a file of 0 bytes has an MD5 of 16
    // bytes.
    if (digest.isEmpty()) {
        if (error.isEmpty())
            error = file.errorString();
        m_unreadableFiles.append(file.fileName() + (error.isEmpty() ? QString() : QStringLiteral(": ") + error));
        return false;
    }
    checksum = QString::fromLatin1(digest.toHex().toUpper());
    return true;
}

// Goes from the cheap tests to the costly ones: path, file time, checksum, picture header. True
// means the row has new values to write. A missing file returns false as well, because its row is
// collected in m_notFoundMedia.
bool OV_MediaCheckController::checkOne(Orvelo_Medien &medium, const QDateTime &runTime)
{
    const QString path = filePath(medium);
    QString name = mediaFileName(medium);
    if (path.isEmpty()) {
        m_refusedSources.append(sourceText(medium));
        return false;
    }
    if (name.isEmpty())
        name = path;
    QFile file(path);
    QDateTime modified;
    // On success the file is open and its time is set, so the separate look at the disk is left
    // out.
    if (!openWalkedFile(medium, file, modified)) {
        const QFileInfo info(path);
        if (!info.isFile()) {
            medium.setValue(FieldAssetExists, QVariant(false));
            m_notFoundByName[name].append(medium.articleId());
            m_notFoundMedia.append(medium);
            return false;
        }
        modified = info.lastModified();
        // An equal file time counts as an unchanged file, and its content is not read.
        if (medium.value(FieldFileLastChanged).toDateTime() == modified)
            return false;
    }
    QString checksum;
    QByteArray content;
    // The stored checksum stays: an unreadable file says nothing about its content.
    if (!fileChecksumText(file, checksum, &content))
        return false;
    // A file with a new time but the same content keeps its checksum, changed time and resolution;
    // only the size, file time and existence below are renewed.
    if (checksum != text(medium, FieldChecksum)) {
        medium.setValue(FieldChecksum, QVariant(checksum));
        medium.setValue(M::FieldChanged, QVariant(runTime));
        // The picture's header from the content read, else from the file already open.
        QBuffer buffer(&content);
        // content is empty for a file above the read limit and for one of 0 bytes; the header then
        // comes from the file itself. Hashing has left that at its end, so it has to go back to
        // the start first.
        QIODevice *device = content.isEmpty() ? static_cast<QIODevice *>(&file) : &buffer;
        const OV_PictureReader::Header header = (device == &file ? file.seek(0) : buffer.open(QIODevice::ReadOnly))
                                                    ? OV_PictureReader::header(device)
                                                    : OV_PictureReader::Header{{}, {}, file.errorString()};
        const QSize size = header.isValid() ? header.size : QSize();
        // When the header gives no size, the resolution stored before stays in the row.
        if (size.isValid())
            medium.setValue(FieldResolution, QVariant(QString::number(size.width()) + QStringLiteral(" x ")
                                                      + QString::number(size.height())));
        // A file that is not the picture its row states is a finding of its own.
        const QByteArray stated = statedPictureFormat(medium, path);
        // For "a.png" with JPEG content the stated format is "png" and the header says "jpeg",
        // which is noted as "a.png: not a PNG picture (its content is JPEG)". When neither suffix
        // nor type states a known format, nothing is compared.
        if (!stated.isEmpty() && (!header.isValid() || header.format != stated)) {
            const QString kind = QString::fromLatin1(stated).toUpper();
            m_wrongKindFiles.append(header.isValid() ? tr("%1: not a %2 picture (its content is %3)")
                                                           .arg(name, kind, QString::fromLatin1(header.format).toUpper())
                                                     : tr("%1: not a %2 picture").arg(name, kind));
        }
        noteChanged(medium.articleId(), name);
    }
    // Stored as an int, so the size is capped: a file of 3 GB is recorded as 2147483647 instead of
    // wrapping to a negative number.
    medium.setValue(FieldFileSize, QVariant(int(qMin<qint64>(file.size(), std::numeric_limits<int>::max()))));
    medium.setValue(FieldFileLastChanged, QVariant(modified));
    medium.setValue(FieldAssetExists, QVariant(true));
    return true;
}

// A medium without a stored file time is read whatever its time: a file the
// walk saw as regular is opened at once, its time taken from the open file.
bool OV_MediaCheckController::openWalkedFile(const Orvelo_Medien &medium, QFile &file, QDateTime &modified) const
{
    // False is not an error here: checkOne then asks QFileInfo whether the file exists and how old
    // it is.
    if (medium.value(FieldFileLastChanged).toDateTime().isValid()
        || !m_walkedFiles.contains(QDir::cleanPath(file.fileName())) || !file.open(QIODevice::ReadOnly))
        return false;
    modified = file.fileTime(QFileDevice::FileModificationTime).toLocalTime();
    if (modified.isValid())
        return true;
    // Without a usable time the file is closed again, and fileChecksumText reopens it if its
    // content is needed.
    file.close();
    return false;
}

QByteArray OV_MediaCheckController::statedPictureFormat(const Orvelo_Medien &medium, const QString &path)
{
    // The values are spelled as the picture header reports them, so "TIF" and "TIFF" both lead to
    // "tiff". Keys are upper case, which is why both lookups below convert first.
    static const QHash<QString, QByteArray> formats{
        {QStringLiteral("JPG"), "jpeg"}, {QStringLiteral("JPEG"), "jpeg"}, {QStringLiteral("PNG"), "png"},
        {QStringLiteral("GIF"), "gif"},  {QStringLiteral("TIF"), "tiff"},  {QStringLiteral("TIFF"), "tiff"},
        {QStringLiteral("SVG"), "svg"},  {QStringLiteral("WEBP"), "webp"}};
    const QByteArray named = formats.value(QFileInfo(path).suffix().toUpper());
    // The suffix wins: "a.png" in a row of type JPG is expected to be a PNG. The type counts only
    // when the suffix is not in the table.
    return named.isEmpty() ? formats.value(medium.dokumentTyp().trimmed().toUpper()) : named;
}

void OV_MediaCheckController::noteChanged(const QUuid &articleId, const QString &name)
{
    // This list keeps repeated names, while the list per article names a file once.
    m_changedFileNames.append(name);
    QStringList &names = m_changedByArticle[articleId];
    if (!names.contains(name))
        names.append(name);
}

void OV_MediaCheckController::writeRows(const QList<Orvelo_Medien> &rows, const QString &what)
{
    if (rows.isEmpty())
        return;
    if (!m_table) {
        m_writeErrors.append(what + QStringLiteral(": no database connection"));
        return;
    }
    // Direct connections pass the table's counts on in the thread that emits them, without needing
    // an event loop in the thread this object belongs to.
    connect(m_table.get(), &Orvelo_Medien_DB_Object::itemsToProcess, this, &C::setMaximum, Qt::DirectConnection);
    connect(m_table.get(), &Orvelo_Medien_DB_Object::itemsProcessed, this, &C::progressValueChanged,
            Qt::DirectConnection);
    // Only the columns the check sets: edits of other columns made while
    // the check ran stay.
    static const QList<int> checked {FieldChecksum, M::FieldChanged, FieldFileLastChanged, FieldAssetExists,
                                     FieldResolution, FieldFileSize};
    if (!m_table->updateColumns(rows, checked))
        m_writeErrors.append(what + QStringLiteral(": ") + m_table->lastError());
    // checkMedia can come here twice in a run. Left connected, the table would signal every count
    // twice the second time.
    disconnect(m_table.get(), nullptr, this, nullptr);
}

QList<QUuid> OV_MediaCheckController::groupEntriesWithDocuments()
{
    QList<QUuid> ids;
    const OV_SqlDialect &d = OV_SqlDialect::sqlDialect();
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    // The join leaves out documents whose entry does not exist, and DISTINCT returns an entry with
    // several documents only once.
    const QString sql = QStringLiteral("SELECT DISTINCT d.%1 FROM %2 d INNER JOIN %3 e ON e.%4 = d.%1")
                            .arg(d.quote(QStringLiteral("GroupSystemEntryId")),
                                 d.quote(QStringLiteral("GroupSystemEntryDocument")),
                                 d.quote(QStringLiteral("GroupSystemEntry")), d.quote(QStringLiteral("Id")));
    // A failed query is logged and returns no ids, so to the caller it looks like a table without
    // documents and the check ends there.
    if (!query.exec(sql)) {
        qWarning().noquote() << "checkIfGroupDocumentsChanged - DB error:" << query.lastError().text();
        return ids;
    }
    while (query.next()) {
        const QUuid id = OV_SqlDialect::variantToUuid(query.value(0));
        if (!id.isNull())
            ids.append(id);
    }
    return ids;
}

// Compares one document row with its file; true means the row has a new checksum and has to be
// written. Web addresses are passed over, and refused or unreadable files are noted in the same
// lists that checkOne uses.
bool OV_MediaCheckController::checkDocument(OrveloItem &document, int sourceField, int checksumField,
                                            int changedField, const QDateTime &runTime)
{
    const QString source = document.value(sourceField).toString();
    if (isUrl(source))
        return false;
    const QString path = resolve(source);
    if (path.isEmpty()) {
        m_refusedSources.append(source);
        return false;
    }
    const QFileInfo info(path);
    if (info.isFile() && document.value(changedField).toDateTime() == info.lastModified())
        return false;
    // Stays empty for a missing file. A stored checksum then differs, is cleared and makes the
    // document count as changed; when the stored one is empty already, nothing is written.
    QString checksum;
    QFile file(path);
    if (info.isFile() && !fileChecksumText(file, checksum))
        return false;
    if (checksum == document.value(checksumField).toString())
        return false;
    document.setValue(checksumField, QVariant(checksum));
    document.setValue(changedField, QVariant(runTime));
    return true;
}

void OV_MediaCheckController::checkIfGroupDocumentsChanged(const QString &folder)
{
    // Sets the folder itself and so does not rely on an earlier checkMedia. The cache may hold
    // paths of another folder and has to go with it.
    m_baseFolder = normalizedFolder(folder);
    m_resolved.clear();
    const QDateTime runTime = QDateTime::currentDateTime();
    const OV_PathHelper::FolderScope folders;
    emit setMaximum(0);
    emit progressTextChanged(tr("check group system documents ..."));
    if (!m_table) {
        m_writeErrors.append(QStringLiteral("group documents: no database connection"));
        return;
    }
    const QList<QUuid> ids = groupEntriesWithDocuments();
    std::unique_ptr<Orvelo_DB_BaseObject> object(
        OV_DataObjectManager::instance()->createDbObject(QStringLiteral("GroupSystemEntryDocument")));
    // object keeps the ownership and documents only views it under its real type. The cast gives
    // null for a table object of another type, and the check then ends without writing.
    auto *documents = dynamic_cast<Orvelo_DB_Object<OrveloItem> *>(object.get());
    if (!documents || ids.isEmpty())
        return;
    documents->setConnection(m_connection);
    const OV_TableDef def = documents->tableDef();
    const int sourceField = def.fieldId(QStringLiteral("Source"));
    const int checksumField = def.fieldId(QStringLiteral("Checksum"));
    const int changedField = def.fieldId(QStringLiteral("Changed"));
    QList<OrveloItem> changed;
    const int count = int(ids.size());
    const int step = progressStep(count);
    emit setMaximum(count);
    emit progressValueChanged(0);
    for (int i = 0; i < count; ++i) {
        // A cancel drops the changes collected so far, because they are written only after the
        // loop. The flag is not reset here, so a cancel from before this call counts too.
        if (m_cancelled)
            return;
        QList<OrveloItem> rows = documents->select({ids.at(i)}, -1);
        for (OrveloItem &row : rows) {
            if (checkDocument(row, sourceField, checksumField, changedField, runTime))
                changed.append(row);
        }
        reportProgress(i + 1, count, step);
    }
    // The changed rows of all entries go out in one call, under a single new id.
    if (!changed.isEmpty()
        && !documents->updateWithHistory(changed, QUuid::createUuid(), Orvelo_DB_BaseObject::KeyMap(), -1))
        m_writeErrors.append(QStringLiteral("group documents: ") + documents->lastError());
}

// Lists the PNG files that have no alpha channel. Paths are resolved against m_baseFolder as it
// stands, since the method takes no folder of its own.
void OV_MediaCheckController::checkPngTransparency(QList<Orvelo_Medien> media)
{
    m_pngWithoutTransparency.clear();
    const OV_PictureReader::LimitScope limit;
    const OV_PathHelper::FolderScope folders;
    for (const Orvelo_Medien &medium : std::as_const(media)) {
        // Filename first here, unlike mediaFileName.
        QString name = text(medium, M::FieldFileName);
        if (name.isEmpty())
            name = text(medium, FieldDownloadedFileName);
        if (name.isEmpty())
            name = medium.quelle().toString();
        if (!name.endsWith(QLatin1String(".png")))
            continue;
        // With m_mainImageOnly set, a row is examined only if it is of the kind KMZ, is flagged as
        // main image and has 1 in FieldReihenfolge.
        if (m_mainImageOnly
            && !(medium.dokumentArt() == QLatin1String("KMZ") && medium.value(FieldKmzMainImage).toBool()
                 && medium.value(FieldReihenfolge).toInt() == 1))
            continue;
        const QString source = sourceText(medium);
        const QString path = resolve(isUrl(source) ? webFileName(medium) : source);
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        // A file that cannot be decoded counts as one without alpha channel.
        if (!OV_PictureReader::read(path).value_or(QImage()).hasAlphaChannel())
            m_pngWithoutTransparency.append(path);
    }
}

// True says that a KMZ row was met, not that kmzImage was set: only a row flagged as main image is
// copied, and the last such row wins. A product-format row, or a main image with a web address,
// ends the search with false, and maxSequence then covers only the rows up to that point.
bool OV_MediaCheckController::findKmzImage(QList<Orvelo_Medien> media, Orvelo_Medien &kmzImage,
                                           int &maxSequence)
{
    m_kmzImageFound = false;
    m_orveloImageFound = false;
    maxSequence = 0;
    bool seen = false;
    for (const Orvelo_Medien &medium : std::as_const(media)) {
        maxSequence = qMax(maxSequence, medium.sequence());
        const QString kind = medium.dokumentArt();
        if (kind.contains(QLatin1String("ORV"))) {
            m_orveloImageFound = true;
            emit logOutput(tr("Already has a Orvelo image. Will be skipped."));
            return false;
        }
        if (kind.contains(QLatin1String("KMZ"))) {
            m_kmzImageFound = true;
            seen = true;
            if (medium.value(FieldKmzMainImage).toBool()) {
                const QString source = medium.quelle().toString();
                if (source.contains(QLatin1String("https://")) || source.contains(QLatin1String("http://"))) {
                    emit logOutput(tr("URL's cannot be converted."));
                    return false;
                }
                kmzImage = medium;
            }
        }
    }
    if (seen)
        return true;
    emit logOutput(tr("No KMZ image found!"));
    return false;
}

// Does the search for many articles at once, with one row per article in each map; a later row
// replaces an earlier one. An article can be in both maps, so the caller has to compare them.
// maxSequence is the highest over all articles together, not per article.
bool OV_MediaCheckController::collectKmzImages(QList<Orvelo_Medien> media,
                                               QHash<QUuid, Orvelo_Medien> &kmzByArticle,
                                               QHash<QUuid, Orvelo_Medien> &orveloByArticle, int &maxSequence)
{
    maxSequence = 0;
    for (const Orvelo_Medien &medium : std::as_const(media)) {
        const QString kind = medium.dokumentArt();
        // Skipped before the maximum is taken, so these rows do not raise maxSequence; in
        // findKmzImage they do.
        if (kind.toUpper() == QLatin1String("STR"))
            continue;
        maxSequence = qMax(maxSequence, medium.sequence());
        if (kind.contains(QLatin1String("ORV"))) {
            orveloByArticle.insert(medium.articleId(), medium);
        } else if (kind.contains(QLatin1String("KMZ")) && medium.value(FieldKmzMainImage).toBool()) {
            const QString source = medium.quelle().toString();
            // Only this row is passed over and the other articles go on, whereas findKmzImage
            // stops at a web address.
            if (source.contains(QLatin1String("https://")) || source.contains(QLatin1String("http://"))) {
                emit logOutput(tr("URL's cannot be converted."));
                continue;
            }
            kmzByArticle.insert(medium.articleId(), medium);
        }
    }
    if (!kmzByArticle.isEmpty())
        return true;
    emit logOutput(tr("No KMZ image found with a sequence of 1!"));
    return false;
}

bool OV_MediaCheckController::imageFileExistsIn(const QString &source, const QDir &folder) const
{
    // path starts as the given folder, and splitSourcePath moves it to the subfolder the source
    // names, so the file's own folder is listed. A refused source comes back as an empty name,
    // which matches no entry.
    QString path = folder.path();
    const QString name = splitSourcePath(source, path);
    const QStringList filters {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.png"),
                               QStringLiteral("*.PNG"), QStringLiteral("*.jpeg"), QStringLiteral("*.JPEG")};
    const QStringList entries = QDir(path).entryList(filters, QDir::Files | QDir::Hidden, QDir::Unsorted);
    // Searching the listing instead of asking for the file makes the case count even on a file
    // system that ignores it: "A.jpg" on disk does not answer for "a.jpg".
    return entries.contains(name, Qt::CaseSensitive);
}
