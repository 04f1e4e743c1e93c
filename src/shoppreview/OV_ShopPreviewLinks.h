#pragma once
// What the shop preview does with a clicked link, and which local files its
// page may load.

#include <QString>
#include <QUrl>

namespace OV_ShopPreviewLinks {

enum class Action {
    Internal, // a "preview:" link, handled by the dialog
    Open,     // handed to the desktop
    Refused   // not opened; reason says why
};

struct Verdict
{
    Action action = Action::Refused;
    QString reason;
};

// http, https and mailto open; a file URL only for a regular, non-executable
// file inside the media folder whose content type is a document, picture or
// video; everything else is refused.
Verdict judge(const QUrl &url, const QString &mediaFolder);
// judge, then a link to open goes to QDesktopServices::openUrl.
Verdict follow(const QUrl &url, const QString &mediaFolder);
// The canonical path of an existing file inside the media folder, or empty.
QString fileInFolder(const QString &path, const QString &mediaFolder);

} // namespace OV_ShopPreviewLinks
