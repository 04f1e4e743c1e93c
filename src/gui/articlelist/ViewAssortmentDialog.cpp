/*
 * Shows the assortments through a proxy, so that a click on a header reorders the view and not the
 * model passed in.
 */
#include "gui/articlelist/ViewAssortmentDialog.h"

#include "ui_ViewAssortmentDialog.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

ViewAssortmentDialog::ViewAssortmentDialog(QAbstractItemModel *assortments, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ViewAssortmentDialog)
    , m_proxy(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    m_proxy->setSourceModel(assortments);
    ui->tvAssortments->setModel(m_proxy);
    ui->tvAssortments->setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current indicator, so the wanted start order
    // is set afterwards.
    ui->tvAssortments->sortByColumn(0, Qt::AscendingOrder);
    ui->tvAssortments->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

ViewAssortmentDialog::~ViewAssortmentDialog()
{
    delete ui;
}

void ViewAssortmentDialog::on_OkBtn_clicked()
{
    close();
}
