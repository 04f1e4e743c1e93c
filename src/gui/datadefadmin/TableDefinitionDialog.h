/*
 * Declares a dialog that owns its generated form object and gives access to the editor inside it
 * without passing on ownership.
 */
#pragma once

#include <QDialog>

namespace Ui {
class TableDefinitionDialog;
}

class FormEditTableDefItems;

// Hosts the table definition editor.
class TableDefinitionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TableDefinitionDialog(QWidget *parent = nullptr);
    ~TableDefinitionDialog() override;

    FormEditTableDefItems *editor() const;

private:
    Ui::TableDefinitionDialog *ui;
};
