#pragma once

#include "datadefadmin/OV_DataDefTreeItemModel.h"

#include <QModelIndex>
#include <QWidget>

namespace Ui {
class FormEditDataDefItems;
}

// The UI elements viewer: a labelled tree over its own, always empty model.
// It reads, changes and stores nothing.
class FormEditDataDefItems : public QWidget
{
    Q_OBJECT
public:
    explicit FormEditDataDefItems(QWidget *parent = nullptr);
    ~FormEditDataDefItems() override;

    OV_DataDefTreeItemModel *model() { return &m_model; }

public Q_SLOTS:
    // Activating a row does nothing.
    void on_tvDataDefItems_activated(const QModelIndex &index);

private:
    OV_DataDefTreeItemModel m_model;
    Ui::FormEditDataDefItems *ui;
};
