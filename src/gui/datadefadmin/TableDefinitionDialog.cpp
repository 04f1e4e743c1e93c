/*
 * Builds the generated form around the table definition editor and lends callers that embedded
 * widget, which lives only as long as the dialog.
 */
#include "gui/datadefadmin/TableDefinitionDialog.h"

#include "gui/datadefadmin/FormEditTableDefItems.h"
#include "ui_TableDefinitionDialog.h"

TableDefinitionDialog::TableDefinitionDialog(QWidget *parent) : QDialog(parent), ui(new Ui::TableDefinitionDialog)
{
    ui->setupUi(this);
}

TableDefinitionDialog::~TableDefinitionDialog()
{
    delete ui;
}

FormEditTableDefItems *TableDefinitionDialog::editor() const
{
    return ui->widget;
}
