/*
 * Composes cell texts from several item roles and draws the article grid. The two text delegates
 * replace only the text of the style option, so fonts, colours and selection still come from the
 * standard painting.
 */
#include "gui/delegates/OV_TextDelegates.h"

#include <QPainter>

OV_Assortment_KzIdName_delegate::OV_Assortment_KzIdName_delegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void OV_Assortment_KzIdName_delegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Must run first, since it fills option->text from the display role and would overwrite the
    // composed text.
    QStyledItemDelegate::initStyleOption(option, index);
    QString text;
    // "AB", "12" and "Tools" give "AB - 12 - Tools"; without the short code it is "12 - Tools".
    for (int role : { HerstellerKuerzel, SortimentsId }) {
        const QString part = index.data(role).toString();
        if (!part.isEmpty())
            text += part + QLatin1String(" - ");
    }
    option->text = text + index.data(AssortmentName).toString();
}

OV_Supplier_Delegate::OV_Supplier_Delegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void OV_Supplier_Delegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = index.data(Firstname).toString() + QLatin1String(" - ") + index.data(Contact).toString();
}

OV_ArticleGridDelegate::OV_ArticleGridDelegate(QObject *parent)
    : OV_CachedTextDelegate(parent)
{
}

QColor OV_ArticleGridDelegate::gridColor()
{
    return QColor(229, 229, 229);
}

void OV_ArticleGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // Saving and restoring keeps the grid pen from colouring the text that the base class draws
    // afterwards.
    painter->save();
    painter->setPen(QPen(gridColor(), 1));
    painter->drawRect(option.rect);
    painter->restore();
    OV_CachedTextDelegate::paint(painter, option, index);
}
