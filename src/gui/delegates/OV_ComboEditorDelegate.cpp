/*
 * Connects a cell with a combo box editor for derived delegates, which supply createEditor and
 * setModelData. The editor they create must be a QComboBox, because setEditorData casts it without
 * a check.
 */
#include "gui/delegates/OV_ComboEditorDelegate.h"

#include <QComboBox>

void OV_ComboEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<QComboBox *>(editor);
    // An entry with exactly that text becomes current; otherwise nothing changes.
    const int row = box->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        box->setCurrentIndex(row);
}

void OV_ComboEditorDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}
