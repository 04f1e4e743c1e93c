/*
 * Paints cells that refer to a replace list or a constraint with its name, looked up by id through
 * the OV_ImportMappingController instance. Both delegates take the same path: the style option is
 * filled from the model, its text is replaced by the result of shownText, and the widget's style
 * draws the item. A null id or a failed lookup falls back to text made from the cell's display
 * data.
 */
#include "gui/profileeditors/OV_ImportColumnDelegates.h"

#include "import/OV_ImportColumnDef.h"
#include "import/OV_ImportMappingController.h"

#include <QApplication>
#include <QStyle>
#include <QUuid>

namespace {

QString cdDisplayedText(const QModelIndex &index)
{
    // A null id as display value gives an empty cell instead of a UUID made of zeros.
    const QVariant shown = index.data(Qt::DisplayRole);
    if (shown.canConvert<QUuid>() && shown.toUuid().isNull())
        return QString();
    return shown.toString();
}

QString cdReplaceListName(const QModelIndex &index)
{
    OV_ImportReplaceList list;
    // The field number serves as the item data role, so the model must answer that role for the
    // index being painted.
    const QUuid id = index.data(OV_ImportColumnDef::FieldMappingId).toUuid();
    if (!id.isNull() && OV_ImportMappingController::instance()->replaceList(id, &list))
        return list.name();
    return cdDisplayedText(index);
}

QString cdConstraintName(const QModelIndex &index)
{
    OV_ImportConstraint constraint;
    const QUuid id = index.data(OV_ImportColumnDef::FieldConstraintId).toUuid();
    if (!id.isNull() && OV_ImportMappingController::instance()->constraint(id, &constraint))
        return constraint.name();
    return cdDisplayedText(index);
}

void cdPaintWithText(const QStyledItemDelegate *delegate, QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index, const QString &text)
{
    Q_UNUSED(delegate)
    QStyleOptionViewItem copy(option);
    // initStyleOption is protected; the copy takes the text the lookup gave.
    copy.text = text;
    // initStyleOption leaves this flag off when the cell has no display data, yet the lookup may
    // still have found a name to draw.
    copy.features |= QStyleOptionViewItem::HasDisplay;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &copy, painter, option.widget);
}

} // namespace

QString OV_ImportColumnMappingDelegate::shownText(const QModelIndex &index)
{
    return cdReplaceListName(index);
}

void OV_ImportColumnMappingDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    QStyleOptionViewItem copy(option);
    // Takes font, colours, icon and alignment from the model; only the text is replaced
    // afterwards, so this has to run first.
    initStyleOption(&copy, index);
    cdPaintWithText(this, painter, copy, index, shownText(index));
}

QString OV_ImportColumnConstraintDelegate::shownText(const QModelIndex &index)
{
    return cdConstraintName(index);
}

void OV_ImportColumnConstraintDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    QStyleOptionViewItem copy(option);
    initStyleOption(&copy, index);
    cdPaintWithText(this, painter, copy, index, shownText(index));
}
