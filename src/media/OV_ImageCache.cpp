/*
 * Serves thumbnails from a cache and fills it in the background. A miss starts a request on the
 * thread pool and returns null; its finished signal brings it to loadFinished, which stores the
 * image and emits dataChanged, so that the view asks again and then hits the cache.
 */
#include "media/OV_ImageCache.h"

#include <QAbstractItemModel>
#include <QImageReader>
#include <QSortFilterProxyModel>
#include <QThreadPool>

namespace {

// Rounded up to KiB and at least 1, so a null image counts too. 256 x 256 pixels of 4 bytes cost
// 256.
int costOf(const QImage &image)
{
    return int(std::max<qsizetype>(1, (image.sizeInBytes() + 1023) / 1024));
}

} // namespace

LoadImageRunable::LoadImageRunable(const QString &key, const QSize &bound, int row, int column,
                                   QAbstractItemModel *model)
    : row(row), column(column), model(model), url(key, QUrl::TolerantMode), key(key), bound(bound)
{
    // The pool must not delete the request after run, since loadFinished still reads its image and
    // deletes it.
    setAutoDelete(false);
}

void LoadImageRunable::run()
{
    QImageReader reader(url.isLocalFile() ? url.toLocalFile() : url.toString());
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // Only shrinks: 4000 x 3000 becomes 256 x 192 for a bound of 256 x 256.
    if (size.isValid() && bound.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
        reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio));
    image = reader.read();
    Q_EMIT finished(this);
}

OV_ImageCache::OV_ImageCache()
{
    m_images.setMaxCost(int(m_maxBytes / 1024));
}

void OV_ImageCache::setMaxBytes(qsizetype bytes)
{
    m_maxBytes = bytes;
    m_images.setMaxCost(int(std::max<qsizetype>(1, bytes / 1024)));
}

qsizetype OV_ImageCache::bytes() const
{
    return qsizetype(m_images.totalCost()) * 1024;
}

const QImage *OV_ImageCache::image(const QString &key, const QModelIndex &index)
{
    if (const QImage *cached = m_images.object(key))
        return cached;
    QModelIndex source = index;
    while (auto *proxy = qobject_cast<const QSortFilterProxyModel *>(source.model()))
        source = proxy->mapToSource(source);
    return loadImage(key, source.row(), source.column(), const_cast<QAbstractItemModel *>(source.model()));
}

const QImage *OV_ImageCache::loadImage(const QString &key, int row, int column, QAbstractItemModel *model)
{
    if (const QImage *cached = m_images.object(key))
        return cached;
    auto *request = new LoadImageRunable(key, m_thumbnailSize, row, column, model);
    connect(request, &LoadImageRunable::finished, this, &OV_ImageCache::loadFinished);
    QThreadPool::globalInstance()->start(request, 0);
    return nullptr;
}

void OV_ImageCache::loadFinished(LoadImageRunable *request)
{
    // A failed read is stored as a null image, so it is not tried again while cached.
    m_images.insert(request->key, new QImage(request->image), costOf(request->image));
    // The model may be gone by now; the guarded pointer is then null.
    if (QAbstractItemModel *model = request->model.data()) {
        const QModelIndex cell = model->index(request->row, request->column);
        Q_EMIT model->dataChanged(cell, cell);
    }
    delete request;
}
