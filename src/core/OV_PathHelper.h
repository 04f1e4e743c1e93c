#pragma once
// File names built from data (profile names, assortment names, numbers from
// a file): each name part is cleaned so that it cannot leave its folder or
// name a device, and a joined path is checked to stay inside its folder.

#include "core/items/OV_Result.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace OV_PathHelper {

// UTF-8 bytes a cleaned name part keeps at most: four parts, a time stamp
// and a kind stay below the 255 bytes a file name may have.
constexpr int maxPartBytes = 48;

// The part with "/", "\", ":", control and format characters replaced by
// "_", leading dots and blanks removed, and cut to maxBytes UTF-8 bytes
// (whole characters only). An empty result becomes "_".
QString cleanPart(const QString &part, int maxBytes = maxPartBytes);
// The parts cleaned and joined with the separator.
QString joinParts(const QStringList &parts, const QString &separator = QStringLiteral("_"));

// True when path, made absolute and cleaned of "." and "..", lies inside
// folder (also made absolute); symbolic links of existing parts resolved.
bool isInside(const QString &folder, const QString &path);

// While it lives, isInside on this thread resolves each folder once (the
// folder it is asked about and the folders of the paths) and lists its
// symbolic links once (a long job looks at many files of few folders); a
// file that is a symbolic link is still resolved every time. Scopes nest.
class FolderScope
{
public:
    struct Folder
    {
        QString resolved;
        QSet<QString> links;
    };
    FolderScope();
    ~FolderScope();
    FolderScope(const FolderScope &) = delete;
    FolderScope &operator=(const FolderScope &) = delete;

    struct State;

private:
    State *m_previous;
    State *m_state;
};
// folder + "/" + fileName when that stays inside folder; empty otherwise.
QString childPath(const QString &folder, const QString &fileName);

// Claims a new file at path: when the name is taken, "-2", "-3", ... go
// before the extension (the complete suffix after the first dot of the file
// name is kept). The file is created empty, so a second caller gets another
// name. The name claimed, or why no name could be claimed.
OV_Result<QString> claimNewFile(const QString &path);
// Gives the complete file at from the name path, or the first free name
// claimNewFile would give, without replacing a file: the name appears only
// with the whole content (a hard link, then from removed), so a crash
// never leaves an empty claimed name. A file system without hard links gets
// the name claimed and from renamed over it. The name given, or why it
// failed (from is kept). With keepFrom, a linked from stays as a second
// name of the file until the caller removes it.
OV_Result<QString> placeNewFile(const QString &from, const QString &path, bool keepFrom = false);
// The data written to a pending file beside path (see FileHelpers), then
// placed with placeNewFile. The path given, or why it failed (the pending
// file is removed).
OV_Result<QString> writeNewFile(const QString &path, const QByteArray &data);

// A file name from data: not empty, no folder part, no "." or ".." (no
// leading dot), no ":", control or format characters, at most 255 bytes.
bool isPlainFileName(const QString &name);
// A file extension from data: 1 to 5 ASCII letters or digits.
bool isPlainExtension(const QString &extension);
// A media source from data: an http or https URL with a host whose file
// name (when it has one) is plain, or a relative name of plain parts
// separated by "/" (also when percent-decoded).
bool isSafeMediaSource(const QString &source);
// True for a media source of the web: a text beginning with "http".
bool isWebSource(const QString &source);
// The file of the media folder a media source names: "\" and "%5C" read as
// "/", a web source by its URL's file name, a relative source below the
// folder, a source already holding the folder as it is. A name that is not
// there exactly but matches one file of its folder apart from case gives
// that file (logged); a file about to be written (NewFile) skips that
// search. The problem without a folder or name and for a source that would
// leave the folder.
enum class MediaFileUse { ExistingFile, NewFile };
OV_Result<QString> mediaFile(const QString &mediaFolder, const QString &source,
                             MediaFileUse use = MediaFileUse::ExistingFile);

} // namespace OV_PathHelper
