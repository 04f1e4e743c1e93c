#include "media/OV_ImportMediaController.h"

#include "core/FileHelpers.h"
#include "media/OV_LoadRequest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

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

QString OV_ImportMediaController::currentMediaPath() const
{
    return m_mediaPaths.value(m_currentClientId);
}

bool OV_ImportMediaController::isWebSource(const QString &source)
{
    return source.startsWith(QLatin1String("http"));
}

QString OV_ImportMediaController::localMediaPath(const QString &source) const
{
    QString path = currentMediaPath();
    if (path.isEmpty())
        return QString();
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    const QString relative = isWebSource(source) ? QUrl(source).fileName(QUrl::FullyDecoded)
                                                 : QString(source).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Sources come with the data: ".." must not lead out of the media folder.
    const QString folder = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString joined = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')) + relative);
    if (joined != folder && !joined.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')))
        return QString();
    return path + relative;
}

OV_LoadRequest *OV_ImportMediaController::loadImage(const QString &source, const QSize &size)
{
    return loadImage(QUrl(source, QUrl::TolerantMode), size);
}

QString OV_ImportMediaController::localImagePath(const QUrl &url) const
{
    if (url.isLocalFile())
        return url.path().isEmpty() ? localMediaPath(url.fileName(QUrl::FullyDecoded)) : url.toLocalFile();
    // Pictures from the web need the web client; other schemes name no file.
    if (url.scheme().isEmpty())
        return localMediaPath(url.path(QUrl::FullyDecoded));
    return QString();
}

OV_LoadRequest *OV_ImportMediaController::loadImage(const QUrl &url, const QSize &size)
{
    const QString path = localImagePath(url);
    if (path.isEmpty())
        return nullptr;
    return loadLocalImage(path, size);
}

OV_LoadRequest *OV_ImportMediaController::loadLocalImage(const QString &path, const QSize &size)
{
    // Only regular files are read: a device or pipe named by a source would
    // block the checksum.
    const QFileInfo info(path);
    if (!info.isFile())
        return new OV_LoadRequest(false);
    const QString checksum =
        QString::fromLatin1(fileChecksum(path, QCryptographicHash::Md5).toHex().toUpper());
    const QString key = QString::number(size.width()) + QString::number(size.height()) + path + checksum;
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QSize full = reader.size();
        if (full.isValid() && size.isValid() && !size.isEmpty())
            reader.setScaledSize(full.scaled(size, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        pixmap = QPixmap::fromImage(image);
        if (!pixmap.isNull())
            QPixmapCache::insert(key, pixmap);
    }
    return new OV_LoadRequest(false, pixmap);
}
