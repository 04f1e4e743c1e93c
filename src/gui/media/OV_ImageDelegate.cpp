/*
 * Draws a cell from the image cache, or the standard way while there is no image, and then adds
 * the frame on top.
 */
#include "gui/media/OV_ImageDelegate.h"

#include "media/OV_ImageCache.h"

#include <QPainter>

OV_ImageDelegate::OV_ImageDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void OV_ImageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QImage *image = m_cache ? m_cache->image(index.data(SourceRole).toString(), index) : nullptr;
    if (image) {
        // A 400x200 image in a 100x100 cell is scaled to 100x50, and centring leaves 25 pixels
        // free above and below.
        QRect target(QPoint(), image->size().scaled(option.rect.size(), Qt::KeepAspectRatio));
        target.moveCenter(option.rect.center());
        painter->drawImage(target, *image);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    // The view paints other cells with the same painter, so the pen and brush must be put back.
    painter->save();
    painter->setPen(option.state & QStyle::State_Selected ? Qt::gray : Qt::white);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
}

QSize OV_ImageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return option.decorationSize;
}
