/*
 * Edits a state cell through a two-entry box and keeps the date beside it in step. The base class
 * preselects the entry matching the cell's text, and setModelData writes the state first and the
 * stamp second.
 */
#include "gui/delegates/OV_ButtonChangeStateDelegate.h"

#include <QComboBox>
#include <QDateTime>

OV_ButtonChangeStateDelegate::OV_ButtonChangeStateDelegate(QObject *parent)
    : OV_ComboEditorDelegate(parent)
{
}

QWidget *OV_ButtonChangeStateDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                    const QModelIndex &) const
{
    auto *box = new QComboBox(parent);
    // The first entry added becomes current, so a cell text matching neither entry opens as
    // "Confirmed".
    box->addItem(tr("Confirmed"));
    box->addItem(tr("Pending"));
    return box;
}

void OV_ButtonChangeStateDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                const QModelIndex &index) const
{
    const QString text = static_cast<QComboBox *>(editor)->currentText();
    model->setData(index, text, Qt::EditRole);
    const QModelIndex stamp = model->index(index.row(), index.column() + 1, index.parent());
    // The translated entry counts as well as the English word.
    const bool confirmed = text == tr("Confirmed") || text.toUpper() == QLatin1String("CONFIRMED");
    // Going back to pending overwrites an earlier stamp with a null date-time.
    model->setData(stamp, confirmed ? QDateTime::currentDateTime() : QDateTime(), Qt::EditRole);
}
