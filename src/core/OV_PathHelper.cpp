/*
 * Cleans file names, checks that paths stay inside a folder, finds media files and creates new
 * files without replacing existing ones. Inside-checks compare resolved paths, with symbolic links
 * followed; mediaFile and childPath build on that check. While a FolderScope is open, its thread
 * reuses resolved folders and their link names, so later changes to them go unnoticed until it
 * closes. New content goes through writeNewFile into a pending file, which placeNewFile hard-links
 * to the first free name; where linking is not possible, claimAndRename reserves a name and
 * renames onto it.
 */
#include "core/OV_PathHelper.h"

#include "core/FileHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QTemporaryFile>
#include <QUrl>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {
namespace pathhelper {

// The format category holds characters that do not show, such as zero-width and direction marks.
// cleanPart replaces whatever is listed here, and isPlainFileName refuses it, so a change affects
// both.
bool isUnsafe(QChar c)
{
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
        return true;
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format
           || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

// The state of the thread's innermost FolderScope; null outside any.
thread_local OV_PathHelper::FolderScope::State *scopedState = nullptr;

// The names of the folder's entries that are symbolic links, from one
// listing (the entry types come with it).
QSet<QString> linksIn(const QString &folder)
{
    QSet<QString> links;
#ifdef Q_OS_UNIX
    // The entry types of the directory listing itself, without a file
    // information object per entry.
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
                continue;
            // readdir usually supplies the type, which saves a stat per entry. Some file systems
            // answer DT_UNKNOWN; then the entry itself is examined, without following it.
            bool link = entry->d_type == DT_LNK;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat facts;
                link = ::fstatat(::dirfd(dir), name, &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(facts.st_mode);
            }
            if (link)
                links.insert(QFile::decodeName(name));
        }
        ::closedir(dir);
        return links;
    }
#endif
    // Also used on Unix when opendir fails. QDir::System is needed there to list dangling links.
    QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        if (entries.fileInfo().isSymLink())
            links.insert(entries.fileName());
    }
    return links;
}

// path absolute and cleaned of "." and "..".
QString absoluteClean(const QString &path)
{
    // A relative path is taken from the current working directory.
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir(path).absolutePath());
}

// The absolute, cleaned form with the longest existing prefix resolved. A
// dangling link is followed to where it points; a link that never ends in a
// real path (a loop) gives an empty string.
QString resolvedNow(const QString &path, int linksFollowed = 0)
{
    QString absolute = absoluteClean(path);
    QString existing = absolute;
    QString rest;
    // exists() follows links and is false for a dangling one; the extra isSymLink() test stops the
    // climb there, so that the link is not mistaken for a missing name.
    while (!existing.isEmpty() && !QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) {
            existing = QStringLiteral("/");
            rest = absolute.mid(1);
            break;
        }
        // The missing names gather in front of each other. With only "/media" present,
        // "/media/a/b.png" gives rest "b.png", then "a/b.png", and existing ends as "/media".
        rest = existing.mid(slash + 1) + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        existing.truncate(slash);
    }
    const QFileInfo info(existing);
    QString base;
    if (info.isSymLink() && !info.exists()) {
        // Links that point at each other would recurse forever; after 40 the path counts as
        // unresolvable.
        constexpr int maxLinks = 40;
        if (linksFollowed >= maxLinks)
            return QString();
        base = resolvedNow(info.symLinkTarget(), linksFollowed + 1);
        if (base.isEmpty())
            return QString();
    } else {
        // Resolves all links of the existing part. It is empty if the entry cannot be resolved,
        // for instance because it has just vanished; then the unresolved text stands in.
        base = info.canonicalFilePath();
        if (base.isEmpty())
            base = existing;
    }
    return QDir::cleanPath(rest.isEmpty() ? base : base + QLatin1Char('/') + rest);
}

} // namespace pathhelper
} // namespace

// Created and deleted by FolderScope and reached only through the thread's scopedState pointer, so
// it needs no lock.
struct OV_PathHelper::FolderScope::State
{
    // A path's folder: its resolved form and its symbolic links.
    QHash<QString, Folder> folders;
    // A folder isInside was asked about, resolved.
    QHash<QString, QString> roots;
};

namespace {
namespace pathhelper {

// resolvedNow, with the folder of the path taken from the scope's folders
// when one is open; a path that is a symbolic link is resolved each time.
QString resolved(const QString &path)
{
    if (!scopedState)
        return resolvedNow(path);
    const QString absolute = absoluteClean(path);
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    // An entry directly under "/" has no folder text to look up, so it is resolved in full.
    if (slash <= 0)
        return resolvedNow(absolute);
    const QString folder = absolute.left(slash);
    const QString name = absolute.mid(slash + 1);
    QHash<QString, OV_PathHelper::FolderScope::Folder> &folders = scopedState->folders;
    auto known = folders.constFind(folder);
    // The first path of a folder pays for resolving it and listing its links; later paths in that
    // folder need only lookups. The entry is not refreshed while the scope is open.
    if (known == folders.constEnd())
        known = folders.insert(folder, {resolvedNow(folder), linksIn(folder)});
    if (known->links.contains(name))
        return resolvedNow(absolute);
    // A name that is no link adds nothing to resolve, so appending it to the resolved folder is
    // enough, whether or not the file exists.
    return QDir::cleanPath(known->resolved + QLatin1Char('/') + name);
}

// resolved for the folder of isInside, once per scope.
QString resolvedRoot(const QString &folder)
{
    // The scope remembers the root under the text it was given, so two spellings of one folder
    // take two entries.
    if (!scopedState)
        return resolved(folder);
    auto known = scopedState->roots.constFind(folder);
    if (known == scopedState->roots.constEnd())
        known = scopedState->roots.insert(folder, resolved(folder));
    return known.value();
}

QString numbered(const QString &path, int n)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The search starts at 1, so the dot of a hidden file does not begin its suffix: ".hidden"
    // becomes ".hidden-2". The first later dot splits the name: "a.tar.gz" with 2 becomes
    // "a-2.tar.gz".
    const int dot = name.indexOf(QLatin1Char('.'), 1);
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    return info.dir().filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
}

Q_LOGGING_CATEGORY(lcMediaPath, "itemvault.media.path")

QString slashed(QString text)
{
    // A percent-encoded backslash counts as a separator too: "a%5cb\c" becomes "a/b/c". That way
    // the folder checks see each part of the path.
    text.replace(QStringLiteral("%5C"), QStringLiteral("/"), Qt::CaseInsensitive);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

// The names of a folder's files by their case-folded form (empty when two
// differ only in case), kept per folder while its modification time stays:
// a media check looks up many missing files in one folder.
class FolderNames
{
public:
    QString match(const QDir &dir, const QString &name)
    {
        const QString folder = dir.absolutePath();
        // Taken before the folder is listed: if the folder changes meanwhile, the stored stamp is
        // the older one and the next call lists it again.
        const QDateTime stamp = QFileInfo(folder).lastModified();
        // Held through the listing as well, so threads asking about the same folder do not read it
        // twice.
        QMutexLocker lock(&m_mutex);
        auto it = m_folders.find(folder);
        if (it == m_folders.end() || it->stamp != stamp) {
            // A plain bound on memory: the whole store is dropped and fills again on demand. The
            // iterator from find() is not used after this, as insert() gives a new one.
            if (m_folders.size() >= MaxFolders)
                m_folders.clear();
            it = m_folders.insert(folder, read(dir, stamp));
        }
        // An unknown name and one blanked in read() both give an empty string, so the caller sees
        // no match in either case.
        return it->names.value(name.toCaseFolded());
    }

private:
    struct Listing
    {
        QDateTime stamp;
        QHash<QString, QString> names;
    };
    static constexpr qsizetype MaxFolders = 256;

    static Listing read(const QDir &dir, const QDateTime &stamp)
    {
        Listing listing {stamp, {}};
        QSet<QString> twice;
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : entries) {
            const QString key = entry.toCaseFolded();
            if (listing.names.contains(key))
                twice.insert(key);
            listing.names.insert(key, entry);
        }
        // Blanked only after the loop; done earlier, a third spelling would put a name back.
        // "A.png" and "a.png" share the key "a.png", which then maps to nothing.
        for (const QString &key : std::as_const(twice))
            listing.names.insert(key, QString());
        return listing;
    }

    QMutex m_mutex;
    QHash<QString, Listing> m_folders;
};

// The one entry of the path's folder whose name equals the path's name
// apart from case; empty when there is none or more than one.
QString caseInsensitiveMatch(const QString &path)
{
    // One store for all threads, which is why FolderNames has its own mutex.
    static FolderNames folders;
    const QFileInfo info(path);
    const QDir dir = info.dir();
    if (!dir.exists())
        return QString();
    const QString found = folders.match(dir, info.fileName());
    // A file removed within the folder's time stamp resolution is not taken.
    if (found.isEmpty() || !QFileInfo::exists(dir.filePath(found)))
        return QString();
    return dir.filePath(found);
}

OV_Error noFreeName(const QString &path)
{
    return OV_ResultError(QStringLiteral("no free file name for %1").arg(path));
}

} // namespace pathhelper
} // namespace

namespace OV_PathHelper {

QString cleanPart(const QString &part, int maxBytes)
{
    QString out;
    out.reserve(part.size());
    for (QChar c : part)
        out.append(pathhelper::isUnsafe(c) ? QLatin1Char('_') : c);
    // Leading dots and blanks go, which also disposes of "." and "..": "../a" turns into ".._a"
    // above and into "_a" here.
    int start = 0;
    while (start < out.size() && (out.at(start) == QLatin1Char('.') || out.at(start).isSpace()))
        ++start;
    out = out.mid(start);
    // Zero or less sets no limit. The limit counts UTF-8 bytes, not characters, as file systems
    // commonly limit names that way: "aé" takes 3 bytes and is cut to "a" for a limit of 2.
    if (maxBytes > 0) {
        int bytes = 0;
        qsizetype cut = 0;
        while (cut < out.size()) {
            // A surrogate pair is measured and kept as one unit, so the cut cannot leave half a
            // character.
            const qsizetype width = out.at(cut).isHighSurrogate() && cut + 1 < out.size() ? 2 : 1;
            const int size = int(out.mid(cut, width).toUtf8().size());
            if (bytes + size > maxBytes)
                break;
            bytes += size;
            cut += width;
        }
        out.truncate(cut);
    }
    // Nothing may be left, for example of "..."; the result is still a usable name.
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString joinParts(const QStringList &parts, const QString &separator)
{
    QStringList cleaned;
    cleaned.reserve(parts.size());
    // Each part is cleaned on its own and the separator not at all, so a "/" as separator survives
    // while one inside a part becomes "_". An empty part turns into "_" and keeps its place.
    for (const QString &part : parts)
        cleaned.append(cleanPart(part));
    return cleaned.join(separator);
}

// Scopes nest: the new one starts empty, without what the outer one knows, and keeps the outer
// state to put back.
FolderScope::FolderScope()
    : m_previous(pathhelper::scopedState)
    , m_state(new State)
{
    pathhelper::scopedState = m_state;
}

FolderScope::~FolderScope()
{
    // Scopes must end on their own thread and in reverse order, as local variables do; otherwise
    // scopedState would point to a deleted state.
    pathhelper::scopedState = m_previous;
    delete m_state;
}

bool isInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString root = pathhelper::resolvedRoot(folder);
    const QString target = pathhelper::resolved(path);
    // The folder itself does not count as inside.
    if (target == root)
        return false;
    // The slash keeps "/media2/x" from passing as part of "/media". The root "/" already ends with
    // one.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return target.startsWith(prefix);
}

QString childPath(const QString &folder, const QString &fileName)
{
    // filePath() returns an absolute fileName as it is, and "../x" climbs out of the folder;
    // isInside catches both, and the result is then empty.
    const QString path = QDir(folder).filePath(fileName);
    return isInside(folder, path) ? path : QString();
}

OV_Result<QString> claimNewFile(const QString &path)
{
    constexpr int attempts = 1000;
    for (int n = 1; n <= attempts; ++n) {
        const QString candidate = n == 1 ? path : pathhelper::numbered(path, n);
        QFile file(candidate);
        // NewOnly fails when the name exists, so testing and creating are one step. The empty file
        // left behind holds the name and belongs to the caller, who fills, replaces or removes it.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        // The open failed though nothing has that name, for instance because the folder is
        // missing; further numbers would fail the same way.
        if (!file.exists())
            return OV_ResultError(file.errorString());
    }
    return pathhelper::noFreeName(path);
}

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Errors of a file system that cannot link (not of a taken name).
bool linksUnsupported(const std::error_code &ec)
{
    // These errors send placeNewFile to the rename instead. If that cannot work either, as between
    // two devices, the rename reports its own error.
    return ec == std::errc::operation_not_permitted || ec == std::errc::operation_not_supported
           || ec == std::errc::function_not_supported || ec == std::errc::cross_device_link
           || ec == std::errc::too_many_links || ec == std::errc::permission_denied;
}

OV_Error systemError(const std::error_code &ec)
{
    return OV_ResultError(QString::fromStdString(ec.message()));
}

OV_Result<QString> claimAndRename(const QString &from, const QString &path)
{
    const OV_Result<QString> claimed = claimNewFile(path);
    if (!claimed)
        return claimed;
    std::error_code ec;
    // A rename replaces an existing target, so the name is claimed first and only the empty file
    // just created gets replaced.
    std::filesystem::rename(fsPath(from), fsPath(*claimed), ec);
    if (ec) {
        // Takes back the claim, so a failed attempt leaves no empty file under the wanted name.
        QFile::remove(*claimed);
        return systemError(ec);
    }
    return claimed;
}

} // namespace

OV_Result<QString> placeNewFile(const QString &from, const QString &path, bool keepFrom)
{
    constexpr int attempts = 1000;
    for (int n = 1; n <= attempts; ++n) {
        const QString candidate = n == 1 ? path : pathhelper::numbered(path, n);
        std::error_code ec;
        // Creating a link fails on a taken name instead of replacing it, and the file appears
        // under its new name with its full content. After "a.png" the names tried are "a-2.png",
        // "a-3.png" and so on up to 1000.
        std::filesystem::create_hard_link(fsPath(from), fsPath(candidate), ec);
        if (!ec) {
            // A pending name left by a crash here is a stray file.
            if (!keepFrom)
                QFile::remove(from);
            return candidate;
        }
        if (ec == std::errc::file_exists)
            continue;
        // The search for a name starts again from path there, since the fallback claims its own.
        if (linksUnsupported(ec))
            return claimAndRename(from, path);
        return systemError(ec);
    }
    return pathhelper::noFreeName(path);
}

OV_Result<QString> writeNewFile(const QString &path, const QByteArray &data)
{
    QTemporaryFile pending(pendingFileTemplate(path));
    // A short write counts as a failure. On any early return the destructor of pending removes the
    // temporary file.
    if (!pending.open() || pending.write(data) != data.size() || !flushFile(pending))
        return OV_ResultError(pending.errorString());
    // Closed first, so that the content is complete before the file gets its final name;
    // fileName() stays valid afterwards.
    pending.close();
    return placeNewFile(pending.fileName(), path);
}

bool isPlainFileName(const QString &name)
{
    // A name is plain when cleaning would not change it: "..", ".x", "a/b" and names over 255
    // bytes fail.
    return !name.isEmpty() && cleanPart(name, 255) == name;
}

bool isPlainExtension(const QString &extension)
{
    // One to five characters without the dot: "jpeg" passes, ".png" does not.
    if (extension.isEmpty() || extension.size() > 5)
        return false;
    for (const QChar c : extension) {
        // isLetterOrNumber() alone would also accept letters of other scripts.
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

bool isSafeMediaSource(const QString &source)
{
    if (source.isEmpty())
        return false;
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        const QString name = url.fileName(QUrl::FullyDecoded);
        // An address that ends in "/" has no file name and still passes; a name that is present is
        // checked in decoded form.
        return url.isValid() && !url.host().isEmpty() && (name.isEmpty() || isPlainFileName(name));
    }
    // An empty part is not plain, so a leading slash or "a//b" is refused, and the colon rules out
    // "file:" sources. The decoded form is checked as well: "%2e%2e" is ".." and "%5C" a
    // backslash.
    for (const QString &part : source.split(QLatin1Char('/'))) {
        if (!isPlainFileName(part) || !isPlainFileName(QUrl::fromPercentEncoding(part.toUtf8())))
            return false;
    }
    return true;
}

bool isWebSource(const QString &source)
{
    return source.startsWith(QLatin1String("http"));
}

// Gets a name from the source, joins it to the media folder, checks the cleaned path and only then
// touches the disk for a spelling that differs in case. The path returned keeps the caller's
// spelling of the folder; the cleaned one serves the check alone.
OV_Result<QString> mediaFile(const QString &mediaFolder, const QString &source, MediaFileUse use)
{
    if (mediaFolder.isEmpty())
        return OV_ResultError(QStringLiteral("no media folder"));
    QString name;
    if (isWebSource(source)) {
        name = QUrl(source).fileName(QUrl::FullyDecoded);
    } else {
        name = pathhelper::slashed(source);
        if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            name = QUrl(name).toLocalFile();
    }
    if (name.isEmpty() || QFileInfo(name).fileName().isEmpty())
        return OV_ResultError(QStringLiteral("no file name in the media source \"%1\"").arg(source));
    const QString folder = QDir::cleanPath(mediaFolder);
    const QString slashedFolder = QDir::cleanPath(pathhelper::slashed(mediaFolder));
    // A source may already hold the full path. With the folder "/m", "/m/a.png" is kept, while
    // "a.png" gets "/m/" in front.
    const bool holdsFolder = name.startsWith(folder + QLatin1Char('/')) || name.startsWith(slashedFolder + QLatin1Char('/'));
    const bool separated = mediaFolder.endsWith(QLatin1Char('/')) || mediaFolder.endsWith(QLatin1Char('\\'));
    const QString path = holdsFolder ? name : (separated ? mediaFolder : mediaFolder + QLatin1Char('/')) + name;
    // Cleaning takes out "..", so "../x" in "/m" becomes "/x" and is refused below; isInside also
    // catches links that lead out.
    const QString cleaned = QDir::cleanPath(holdsFolder ? path : slashedFolder + QLatin1Char('/') + name);
    if (cleaned == slashedFolder || !isInside(slashedFolder, cleaned)) {
        qCInfo(pathhelper::lcMediaPath).noquote() << "Refused: the media source" << source << "leaves" << mediaFolder;
        return OV_ResultError(
            QStringLiteral("the media source \"%1\" leaves the media folder %2").arg(source, mediaFolder));
    }
    // The exact name wins. Only when it is missing is "Photo.PNG" allowed to find "photo.png", and
    // then the path with the name on disk is returned.
    if (use == MediaFileUse::ExistingFile && !QFileInfo::exists(path)) {
        const QString match = pathhelper::caseInsensitiveMatch(path);
        if (!match.isEmpty()) {
            qCInfo(pathhelper::lcMediaPath).noquote() << "Media file" << path << "found as" << match;
            return match;
        }
    }
    // Also returned when no file was found, so success does not mean that the file exists.
    return path;
}

} // namespace OV_PathHelper
