/*
 * Hosts the export profiles editor in a dialog, passes it the assortment model on construction,
 * hands it out through editor() and ends with accept() when the button is clicked.
 */
#include "gui/exportprofiles/EditExportProfilesDialog.h"

#include "gui/exportprofiles/OV_EditExportProfiles.h"
#include "ui_EditExportProfilesDialog.h"

EditExportProfilesDialog::EditExportProfilesDialog(QWidget *parent, QAbstractItemModel *assortments)
    : QDialog(parent)
    , ui(new Ui::EditExportProfilesDialog)
{
    ui->setupUi(this);
    ui->widget->setAssortmentModel(assortments);
}

EditExportProfilesDialog::~EditExportProfilesDialog()
{
    delete ui;
}

OV_EditExportProfiles *EditExportProfilesDialog::editor() const
{
    return ui->widget;
}

void EditExportProfilesDialog::on_pushButton_clicked()
{
    accept();
}
