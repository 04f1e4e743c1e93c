/*
 * Shows a model supplied from outside in a generated form and turns its two buttons into the
 * dialog's result code.
 */
#include "gui/articlelist/DeleteArticlesDlg.h"

#include "ui_DeleteArticlesDlg.h"

DeleteArticlesDlg::DeleteArticlesDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DeleteArticlesDlg)
{
    ui->setupUi(this);
}

DeleteArticlesDlg::~DeleteArticlesDlg()
{
    delete ui;
}

void DeleteArticlesDlg::setModel(QAbstractItemModel *model)
{
    ui->tvArticles->setModel(model);
}

void DeleteArticlesDlg::setAssortmentColumn(int column, QAbstractItemDelegate *delegate)
{
    // With column -1 or a null delegate the column keeps the view's own delegate.
    if (column != -1 && delegate)
        ui->tvArticles->setItemDelegateForColumn(column, delegate);
}

void DeleteArticlesDlg::on_btDeleteArticles_clicked()
{
    accept();
}

void DeleteArticlesDlg::on_btCancel_clicked()
{
    reject();
}
