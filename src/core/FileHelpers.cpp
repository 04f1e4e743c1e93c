/*
 * Computes file checksums, saves files by replacement, manages hidden pending files, shows paths
 * in the file manager and narrows access rights. The overloads for a path or a byte array prepare
 * their input and hand over to the more general ones, and flushFile() serves both saving and
 * syncing. For pending files, the name built by pendingFileTemplate() is read back by one shared
 * pattern; host mark and process id then decide whether a file is stray, and removal relies on
 * that decision. Apart from that constant pattern nothing is kept between calls.
 */
#include "core/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#include <windows.h>
#endif

QByteArray fileChecksum(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return fileChecksum(file, algorithm).value_or(QByteArray());
}

namespace {

OV_Error failure(const QFileDevice &file)
{
    return OV_ResultError(file.errorString());
}

} // namespace

OV_Result<QByteArray> fileChecksum(QFileDevice &file, QCryptographicHash::Algorithm algorithm)
{
    QCryptographicHash hash(algorithm);
    // Read in blocks: media files may be large.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return failure(file);
    return hash.result();
}

OV_Result<> saveFileContent(const QString &path, const QByteArray &data)
{
    // A short count or -1 from write() fails the save, so partial data does not replace the former
    // file.
    return saveFileContent(path, [&data](QIODevice &device) { return device.write(data) == data.size(); });
}

OV_Result<> saveFileContent(const QString &path, const std::function<bool(QIODevice &device)> &write)
{
    const QFileInfo info(path);
    // Picks out existing targets such as a device or pipe. A folder is left to QSaveFile, whose
    // open() fails for it with a reason.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || !write(device) || !device.flush())
            return failure(device);
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file);
    // Qt 6.4's commit does not see a failed flush (a file size limit, a full
    // disk): flush first and check.
    if (!write(file) || !flushFile(file)) {
        // The error is copied before cancelWriting(), so the caller gets the reason of the write
        // and not that of a later step.
        const OV_Error error = failure(file);
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return failure(file);
    return {};
}

bool flushFile(QFileDevice &file)
{
    if (file.flush() && file.error() == QFileDevice::NoError)
        return true;
    // The first short write sets an error without a reason; the second try
    // of what is left gets the system's.
    if (file.isOpen()) {
        // The old error has to be cleared first, since the test below reads file.error() and would
        // fail even after a good second flush.
        file.unsetError();
        if (file.flush() && file.error() == QFileDevice::NoError)
            return true;
    }
    return false;
}

bool syncFile(QFileDevice &file)
{
    // The order matters: fsync and FlushFileBuffers handle only what the system already has, not
    // what is still in Qt's buffer.
    if (!flushFile(file))
        return false;
#if defined(Q_OS_UNIX)
    return ::fsync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    return FlushFileBuffers(HANDLE(_get_osfhandle(file.handle()))) != 0;
#else
    return true;
#endif
}

QString writeFailureText(const QFileDevice &file, const QString &path)
{
    return QCoreApplication::translate("FileHelpers", "Can not write %1: %2").arg(path, file.errorString());
}

namespace {

// The first 8 hex digits of the SHA-1 of the host name. Length and lower case have to fit the
// pattern in pendingName(), or files of this host would no longer be recognised.
QString hostMark()
{
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(host, QCryptographicHash::Sha1).toHex().left(8));
}

qint64 ownProcessId()
{
    return QCoreApplication::applicationPid();
}

// Captures target name, process id and host mark. ".a.b.csv.4711-0a1b2c3d.Xy12Zq.part" gives
// "a.b.csv", "4711" and "0a1b2c3d": the first group is greedy, so dots in the target's name stay
// in it. Any change here has to go together with pendingFileTemplate().
const QRegularExpression &pendingName()
{
    static const QRegularExpression re(QStringLiteral("^\\.(.+)\\.(\\d+)-([0-9a-f]{8})\\.[^.]+\\.part$"));
    return re;
}

} // namespace

QString pendingFileTemplate(const QString &target)
{
    // For process 4711 and the target "/data/a.csv" the result is
    // "/data/.a.csv.4711-<mark>.XXXXXX.part". Being in the target's folder, the file can take the
    // final name by a rename within one file system.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
           + QString::number(ownProcessId()) + QLatin1Char('-') + hostMark() + QStringLiteral(".XXXXXX.part");
}

bool processGone(qint64 processId)
{
    // On Unix, kill() with 0 or a negative id addresses process groups, so such ids must not reach
    // it.
    if (processId <= 0)
        return false;
#if defined(Q_OS_UNIX)
    // Signal 0 only tests for the process. Just ESRCH means that it is gone; EPERM means that it
    // lives but belongs to another user.
    return ::kill(pid_t(processId), 0) != 0 && errno == ESRCH;
#elif defined(Q_OS_WIN)
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(processId));
    // ERROR_INVALID_PARAMETER is the answer for an id without a process. Other errors, such as
    // denied access, count as a living process.
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    // A process object can outlast its process while handles to it are open, so opening it proves
    // nothing yet; the wait of 0 ms asks whether it has ended.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
#else
    return false;
#endif
}

bool isStrayPendingFile(const QString &path)
{
    const QRegularExpressionMatch match = pendingName().match(QFileInfo(path).fileName());
    // A process id has meaning only on its own host. In a folder shared between hosts, this test
    // keeps the files of the others from being judged by local ids.
    if (!match.hasMatch() || match.captured(3) != hostMark())
        return false;
    // Digits too large for the type give 0, which processGone() does not call gone, so the file is
    // kept. It is also kept while a new process happens to have the same id.
    const qint64 id = match.captured(2).toLongLong();
    return id != ownProcessId() && processGone(id);
}

QString pendingFileTarget(const QString &path)
{
    const QFileInfo info(path);
    const QRegularExpressionMatch match = pendingName().match(info.fileName());
    return match.hasMatch() ? info.dir().filePath(match.captured(1)) : QString();
}

QStringList strayPendingFiles(const QString &folder)
{
    QStringList stray;
    const QDir dir(folder);
    // The leading dot hides these files on Unix, hence QDir::Hidden. The wildcard is only a first
    // choice; isStrayPendingFile() decides.
    for (const QString &name : dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        if (isStrayPendingFile(path))
            stray.append(path);
    }
    return stray;
}

int removeStrayPendingFiles(const QString &folder)
{
    int removed = 0;
    for (const QString &path : strayPendingFiles(folder))
        removed += QFile::remove(path) ? 1 : 0;
    return removed;
}

ExplorerCommand explorerCommand(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    const QString absolute = info.absoluteFilePath();
#if defined(Q_OS_WIN)
    return {QStringLiteral("explorer"),
            {QStringLiteral("/select,"), QDir::toNativeSeparators(absolute)}};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("open"), {QStringLiteral("-R"), absolute}};
#else
    return {QStringLiteral("xdg-open"), {info.isDir() ? absolute : info.absolutePath()}};
#endif
}

bool showInExplorer(const QString &path)
{
    const ExplorerCommand command = explorerCommand(path);
    // True says that the program was started, not that it could show the path.
    return !command.isEmpty() && QProcess::startDetached(command.program, command.arguments);
}

bool makeOwnerOnlyPath(const QString &folder)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    QString existing = path;
    // Climbs to the nearest existing folder and collects the names on the way: for "/a/b/c" with
    // only "/a" present, existing becomes "/a" and missing is "b", "c". A root is its own parent,
    // which ends the loop when even the root is missing.
    while (!QFileInfo(existing).exists()) {
        missing.prepend(QFileInfo(existing).fileName());
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        existing = parent;
    }
    QDir dir(existing);
    for (const QString &name : std::as_const(missing)) {
        // Another process may have made it meanwhile.
        if (!dir.exists(name) && !dir.mkdir(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                                       | QFileDevice::WriteUser | QFileDevice::ExeUser)
            && !dir.exists(name))
            return false;
        dir.cd(name);
    }
    // Also false when the path exists but is a file.
    return QFileInfo(path).isDir();
}

bool restrictToOwner(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions now = QFile::permissions(path);
    // Only the bits of group and others are cleared: 0644 becomes 0600 and 0755 becomes 0700. When
    // none of them is set, setPermissions() is not called.
    return !(now & others) || QFile::setPermissions(path, now & ~others);
}
