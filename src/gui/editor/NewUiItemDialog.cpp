#include "gui/editor/NewUiItemDialog.h"

#include "editor/OV_UiEntry.h"

#include "ui_NewUiItemDialog.h"

#include <QStandardItemModel>

NewUiItemDialog::NewUiItemDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::NewUiItemDialog)
{
    ui->setupUi(this);
    ui->cbUiTypes->setModel(OV_UiEntry::controlTypeModel());
}

NewUiItemDialog::~NewUiItemDialog()
{
    delete ui;
}

void NewUiItemDialog::on_btCreate_clicked()
{
    // The type shown in the box, however it was chosen (popup, keys, wheel).
    m_controlType = ui->cbUiTypes->currentData(Qt::UserRole + 1).toInt();
    accept();
}

void NewUiItemDialog::on_btCancel_clicked()
{
    reject();
}
