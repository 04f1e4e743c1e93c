#pragma once

#include "gui/widgets/OV_CachedTextDelegate.h"

#include <QStyledItemDelegate>

// Cell texts composed from several fields of the row's item; a role of
// Qt::UserRole or above addresses the field with that id.

// Assortment: "<manufacturer short code> - <assortment id> - <name>", the
// first two parts with their separator only when not empty.
class OV_Assortment_KzIdName_delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OV_Assortment_KzIdName_delegate(QObject *parent = nullptr);

    enum Field { HerstellerKuerzel = 369, SortimentsId = 374, AssortmentName = 361 };

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Supplier: "<first name> - <contact>", the separator always present.
class OV_Supplier_Delegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit OV_Supplier_Delegate(QObject *parent = nullptr);

    enum Field { Firstname = 359, Contact = 365 };

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// The article list's cells with a light grid line around each; the cells'
// laid-out texts are kept for repaints (a text whose glyphs come from a
// colour emoji font costs decoding its pictures at every layout).
class OV_ArticleGridDelegate : public OV_CachedTextDelegate
{
    Q_OBJECT
public:
    explicit OV_ArticleGridDelegate(QObject *parent = nullptr);

    static QColor gridColor();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
