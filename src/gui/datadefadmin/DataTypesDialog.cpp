/*
 * Fills the window from its generated form, frees that form on destruction and hands callers the
 * editor inside it.
 */
#include "gui/datadefadmin/DataTypesDialog.h"

#include "gui/datadefadmin/FormEditDataDefintion.h"
#include "ui_DataTypesDialog.h"

DataTypesDialog::DataTypesDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DataTypesDialog)
{
    ui->setupUi(this);
}

DataTypesDialog::~DataTypesDialog()
{
    delete ui;
}

FormEditDataDefintion *DataTypesDialog::form() const
{
    return ui->widget;
}
