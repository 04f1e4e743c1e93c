#pragma once

#include <QDialog>

class QAbstractItemModel;
class QSortFilterProxyModel;

namespace Ui {
class ViewAssortmentDialog;
}

// All assortments in a sortable table (the main controller's assortment
// model); the dialog itself changes nothing.
class ViewAssortmentDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ViewAssortmentDialog(QAbstractItemModel *assortments, QWidget *parent = nullptr);
    ~ViewAssortmentDialog() override;

    QSortFilterProxyModel *proxy() const { return m_proxy; }

public Q_SLOTS:
    void on_OkBtn_clicked();

private:
    Ui::ViewAssortmentDialog *ui;
    QSortFilterProxyModel *m_proxy;
};
