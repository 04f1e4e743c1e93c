#pragma once

#include <QItemDelegate>
#include <QStyleOptionProgressBar>

// Draws a job row's progress (role 363 of maximum role 364) as a bar with
// its percentage in place of the cell's text.
class ImportProgressViewDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;

    // progress * 100 / maximum in 0..100; 0 when either is 0.
    static int percentOf(int progress, int maximum);
    // The bar drawn for the cell.
    QStyleOptionProgressBar barFor(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    mutable QStyleOptionProgressBar m_bar;
};
