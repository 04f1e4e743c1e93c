#pragma once

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

class OV_LoadRequest;

// Knows where the media files of the current client live and how a media
// source (QUELLE) maps to a file there, and loads pictures for display.
// Web sources load nothing until a web client is given (none exists yet).
class OV_ImportMediaController : public QObject
{
    Q_OBJECT
public:
    explicit OV_ImportMediaController(QObject *parent = nullptr);
    ~OV_ImportMediaController() override;

    // Inserts or replaces the media folder of a client.
    void setMediaPath(const QUuid &clientId, const QString &folder);
    void setCurrentClient(const QUuid &clientId);

    // The current client's media folder; empty when none is set.
    QString currentMediaPath() const;
    // Where a source lives in the media folder: the folder, "/", then the
    // URL's file name (web source) or the source with "\" as "/". Empty
    // without a folder, and for a source that would leave the folder.
    QString localMediaPath(const QString &source) const;

    // A new request (owned by the caller) holding the picture scaled to fit
    // the size; none for a web source, another scheme or an empty path. A
    // missing file or one that is no picture gives a request with a null
    // pixmap. Pictures are cached by size, path and content checksum.
    OV_LoadRequest *loadImage(const QString &source, const QSize &size);
    OV_LoadRequest *loadImage(const QUrl &url, const QSize &size);
    // The local file loadImage reads for a source: empty for a web source,
    // another scheme or a source without a file.
    QString localImagePath(const QUrl &url) const;

    QStringList errors() const { return m_errors; }

    static bool isWebSource(const QString &source);

Q_SIGNALS:
    void articleDataChanged();
    void assortmentMediaChanged(QUuid assortmentId);

private:
    OV_LoadRequest *loadLocalImage(const QString &path, const QSize &size);

    QHash<QUuid, QString> m_mediaPaths;
    QStringList m_errors;
    QUuid m_currentClientId;
};
