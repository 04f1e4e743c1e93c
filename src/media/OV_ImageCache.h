#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QSize>
#include <QString>
#include <QUrl>

class QAbstractItemModel;
class QModelIndex;

// Reads one picture on the thread pool, scaled at decode time to fit the
// bound, for the cell (row, column) of a model that asked for it.
class LoadImageRunable : public QObject, public QRunnable
{
    Q_OBJECT
public:
    LoadImageRunable(const QString &key, const QSize &bound, int row, int column, QAbstractItemModel *model);
    void run() override;

    QImage image;
    const int row;
    const int column;
    const QPointer<QAbstractItemModel> model;
    const QUrl url;
    const QString key;
    const QSize bound;

Q_SIGNALS:
    void finished(LoadImageRunable *request);
};

// The recently used thumbnails of the process, by source text. Pictures are
// read on the global thread pool and kept scaled to fit the thumbnail size;
// the cache is bounded by the bytes of its images, the least recently used
// dropped first. A finished load repaints its cell in the source model.
class OV_ImageCache : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype DefaultBytes = 64 * 1024 * 1024;
    static constexpr int DefaultThumbnailSide = 256;

    OV_ImageCache();

    // The cached image of the key, or null after starting its load for the
    // cell of the index (behind any sort/filter proxies).
    const QImage *image(const QString &key, const QModelIndex &index);
    const QImage *loadImage(const QString &key, int row, int column, QAbstractItemModel *model);

    void setMaxBytes(qsizetype bytes);
    qsizetype maxBytes() const { return m_maxBytes; }
    qsizetype bytes() const;
    // Pictures are kept scaled to fit this size (never enlarged).
    void setThumbnailSize(const QSize &size) { m_thumbnailSize = size; }
    QSize thumbnailSize() const { return m_thumbnailSize; }

public Q_SLOTS:
    void loadFinished(LoadImageRunable *request);

private:
    // Costs in KiB: QCache counts in int.
    QCache<QString, QImage> m_images;
    qsizetype m_maxBytes = DefaultBytes;
    QSize m_thumbnailSize {DefaultThumbnailSide, DefaultThumbnailSide};
};
