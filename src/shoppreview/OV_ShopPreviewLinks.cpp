/*
 * Decides whether a link clicked in the preview may be opened, and opens it if so. follow() asks
 * judge() for a verdict and passes only an Open verdict to the desktop; refusals carry a
 * translated reason, and internal links are left to the caller.
 */
#include "shoppreview/OV_ShopPreviewLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>

namespace OV_ShopPreviewLinks {

namespace {

// Free functions have no tr() of their own, so the translation context is named here.
QString tr(const char *text)
{
    return QCoreApplication::translate("ShopPreviewDialog", text);
}

// The type is found by Qt's MIME database, not by comparing file extensions here.
bool openableType(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    const QString name = type.name();
    if (name.startsWith(QLatin1String("image/")) || name.startsWith(QLatin1String("video/")))
        return true;
    static const QStringList documents{
        QStringLiteral("application/pdf"), QStringLiteral("text/plain"), QStringLiteral("text/csv"),
        QStringLiteral("application/msword"), QStringLiteral("application/rtf"),
        QStringLiteral("application/vnd.ms-excel"), QStringLiteral("application/vnd.ms-powerpoint")};
    if (documents.contains(name))
        return true;
    return name.startsWith(QLatin1String("application/vnd.openxmlformats-officedocument."))
        || name.startsWith(QLatin1String("application/vnd.oasis.opendocument."));
}

} // namespace

// Both paths are made canonical, which resolves links and ".." before they are compared. A path
// that does not exist gives an empty result.
QString fileInFolder(const QString &path, const QString &mediaFolder)
{
    if (path.isEmpty() || mediaFolder.isEmpty())
        return QString();
    const QString folder = QFileInfo(mediaFolder).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty())
        return QString();
    // The closing slash keeps a sibling out: "/media" must not match "/media2/a.pdf".
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return file.startsWith(prefix) ? file : QString();
}

// Web and mail links pass by scheme alone. File links must pass every test in turn, and the first
// one that fails gives the reason.
Verdict judge(const QUrl &url, const QString &mediaFolder)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("preview"))
        return {Action::Internal, QString()};
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return {Action::Open, QString()};
    if (scheme != QLatin1String("file"))
        return {Action::Refused, tr("links of this kind are not opened")};
    const QString file = fileInFolder(url.toLocalFile(), mediaFolder);
    if (file.isEmpty())
        return {Action::Refused, tr("the file is not in the media folder")};
    const QFileInfo info(file);
    if (!info.isFile())
        return {Action::Refused, tr("it is not a regular file")};
    if (info.isExecutable())
        return {Action::Refused, tr("the file is executable")};
    if (!openableType(file))
        return {Action::Refused, tr("the file is no document, picture or video")};
    return {Action::Open, QString()};
}

} // namespace OV_ShopPreviewLinks

namespace OV_ShopPreviewLinks {

Verdict follow(const QUrl &url, const QString &mediaFolder)
{
    const Verdict verdict = judge(url, mediaFolder);
    if (verdict.action == Action::Open)
        QDesktopServices::openUrl(url);
    return verdict;
}

} // namespace OV_ShopPreviewLinks
