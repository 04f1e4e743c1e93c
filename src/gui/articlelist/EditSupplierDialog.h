#pragma once

#include "models/OV_SupplierModel.h"

#include <QDialog>
#include <QMenu>

class QAction;
class QSortFilterProxyModel;

namespace Ui {
class EditSupplierDialog;
}

// The suppliers in a searchable table, edited in place: every edited cell
// is written to the table "Supplier" at once; rows are added and deleted
// with the buttons or the table's context menu.
class EditSupplierDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EditSupplierDialog(QWidget *parent = nullptr);
    ~EditSupplierDialog() override;

    // The model and proxy the table shows.
    OV_SupplierModel *supplierModel() { return &m_model; }
    QSortFilterProxyModel *proxy() const { return m_proxy; }
    QMenu *contextMenu() { return &m_contextMenu; }

public Q_SLOTS:
    void on_btAddSupplier_clicked();
    void on_btDeleteSupplier_clicked();
    void on_OkBtn_clicked();
    void on_searchtb_textChanged(const QString &arg1);
    void on_tvSupplier_customContextMenuRequested(const QPoint &pos);
    void error(const QString &message, int id);

private:
    OV_SupplierModel m_model;
    QSortFilterProxyModel *m_proxy = nullptr;
    QMenu m_contextMenu;
    QAction *m_actAddSupplier = nullptr;
    QAction *m_actDeleteSupplier = nullptr;
    Ui::EditSupplierDialog *ui;
};
