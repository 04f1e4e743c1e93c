/*
 * Builds the window from its generated form, deletes that form on destruction and lends out the
 * viewer placed in it.
 */
#include "gui/datadefadmin/DataDefItemsDialog.h"

#include "gui/datadefadmin/FormEditDataDefItems.h"
#include "ui_DataDefItemsDialog.h"

DataDefItemsDialog::DataDefItemsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DataDefItemsDialog)
{
    ui->setupUi(this);
}

DataDefItemsDialog::~DataDefItemsDialog()
{
    delete ui;
}

FormEditDataDefItems *DataDefItemsDialog::form() const
{
    return ui->widget;
}
