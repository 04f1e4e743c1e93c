#pragma once

#include "gui/delegates/OV_ComboEditorDelegate.h"

// Edits a confirmation state ("Confirmed" / "Pending") and stamps the cell to
// its right with the time of confirmation (a null date-time when pending).
class OV_ButtonChangeStateDelegate : public OV_ComboEditorDelegate
{
    Q_OBJECT
public:
    explicit OV_ButtonChangeStateDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
