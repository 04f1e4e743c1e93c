#pragma once

#include <QStyledItemDelegate>

// Paint the name of the replace list (role 357) or import constraint
// (role 358) a cell refers to in place of its id; a cell whose id names
// nothing is painted as the model gives it. They open no editor: the
// host's chooser sets the id (a text editor over the id would write its
// old text back after the chooser).
class OV_ImportColumnMappingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
    // The text paint shows.
    static QString shownText(const QModelIndex &index);
};

class OV_ImportColumnConstraintDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
    static QString shownText(const QModelIndex &index);
};
