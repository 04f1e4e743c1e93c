#pragma once

#include "core/items/OV_Result.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <functional>

// The raw digest (not hex text) of a file's whole content; empty when the
// file cannot be opened or read.
QByteArray fileChecksum(const QString &path, QCryptographicHash::Algorithm algorithm);
class QFileDevice;
class QIODevice;
// The same for a file opened for reading, read from its current position
// to its end; the file's error when it cannot be read.
OV_Result<QByteArray> fileChecksum(QFileDevice &file, QCryptographicHash::Algorithm algorithm);

// Writes data as the whole content of the file at path. A regular file (or
// a new one) is replaced only when the data is completely written: the data
// goes to a temporary file beside it that then takes its name, so a failed
// write leaves the former file as it was. A device or pipe is written
// directly (it cannot be replaced). A failure carries the file's error
// text.
OV_Result<> saveFileContent(const QString &path, const QByteArray &data);
// The same with the content written in pieces by write(device): false from
// it (a failed write) fails the save.
OV_Result<> saveFileContent(const QString &path, const std::function<bool(QIODevice &device)> &write);


// Flushes the file. A short write (a disk that filled up) leaves Qt 6.4
// without the system's reason ("Unknown error"): the rest is tried once
// more, so that errorString() names it. True when everything is written.
bool flushFile(QFileDevice &file);
// flushFile, then the content handed to the disk (fsync), so that a power
// loss after a step that relies on it (a commit naming the file) finds it
// whole. True when both succeed.
bool syncFile(QFileDevice &file);
// "Can not write <path>: <reason>" for a file whose write failed.
QString writeFailureText(const QFileDevice &file, const QString &path);

// Files written under a pending name beside their target until complete.
// The hidden name holds the target's name, the writing process's id and a
// mark of its host: ".<name>.<pid>-<host>.XXXXXX.part" (a QTemporaryFile
// template; keep the file with setAutoRemove(false) when it must outlive
// the object).
QString pendingFileTemplate(const QString &target);
// True when path names a pending file whose process has ended on this
// host (a kill or power loss left it).
bool isStrayPendingFile(const QString &path);
// The target path a pending file's name holds, in its folder; empty for
// another name.
QString pendingFileTarget(const QString &path);
// The stray pending files of the folder.
QStringList strayPendingFiles(const QString &folder);
// Removes them; their number.
int removeStrayPendingFiles(const QString &folder);
// False while a process of that id lives on this host.
bool processGone(qint64 processId);

// Creates the folder and its missing parents readable by the owner only
// (0700); folders that exist keep their rights. False when it is missing.
bool makeOwnerOnlyPath(const QString &folder);
// Takes every right of the group and of others from the file or folder,
// when it exists; false when that failed.
bool restrictToOwner(const QString &path);

// A program with its arguments, started without a shell.
struct ExplorerCommand
{
    QString program;
    QStringList arguments;
    bool isEmpty() const { return program.isEmpty(); }
};

// The command that shows a file or folder in the platform's file manager:
// on Windows "explorer /select,<path>", on macOS "open -R <path>", elsewhere
// "xdg-open" with the folder (a file's containing folder, a folder itself).
// The path is passed absolute, so it never reads as an option. Empty for a
// path that does not exist.
ExplorerCommand explorerCommand(const QString &path);

// Starts explorerCommand(path) detached; false when the path does not exist
// or the program could not be started.
bool showInExplorer(const QString &path);
