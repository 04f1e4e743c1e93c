#pragma once

#include <QStyledItemDelegate>

// Base of the delegates that edit a cell through a QComboBox: the editor
// shows the cell's edit text and fills the cell's rectangle.
class OV_ComboEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
