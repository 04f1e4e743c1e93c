#include "gui/importtools/XMLImportProfileDialog.h"

#include "gui/importtools/FormXMLImportMapping.h"

#include "ui_XMLImportProfileDialog.h"

XMLImportProfileDialog::XMLImportProfileDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::XMLImportProfileDialog>())
{
    ui->setupUi(this);
}

XMLImportProfileDialog::~XMLImportProfileDialog() = default;

FormXMLImportMapping *XMLImportProfileDialog::mappingForm() const
{
    return ui->XMLImportMapping;
}

void XMLImportProfileDialog::on_btCancelImportMapping_clicked()
{
    close();
}
