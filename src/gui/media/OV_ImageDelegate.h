#pragma once

#include <QStyledItemDelegate>

class OV_ImageCache;

// Paints a cell with the picture its row's source names (role 360), scaled
// into the cell and centred, from the image cache; without a picture yet the
// cell is painted the standard way. Every cell gets a frame: gray when
// selected, else white.
class OV_ImageDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int SourceRole = 360;

    explicit OV_ImageDelegate(QObject *parent = nullptr);
    void setImageCache(OV_ImageCache *cache) { m_cache = cache; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    OV_ImageCache *m_cache = nullptr;
};
