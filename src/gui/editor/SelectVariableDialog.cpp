/*
 * Shows the shared data-definition proxy in a tree and turns a double click into an accepted
 * dialog. Both picked texts are set before accept, so they are ready when exec returns, and they
 * stay empty after Cancel.
 */
#include "gui/editor/SelectVariableDialog.h"

#include "datadefadmin/OV_DataDefinitionItemModel.h"

#include "ui_SelectVariableDialog.h"

SelectVariableDialog::SelectVariableDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::SelectVariableDialog)
{
    ui->setupUi(this);
    ui->tvDataTypes->setModel(OV_DataDefinitionItemSortFilterProxyModel::instance());
    ui->tvDataTypes->setColumnWidth(0, 300);
    ui->tvDataTypes->setColumnWidth(1, 300);
    connect(ui->tvDataTypes, &QTreeView::doubleClicked, this, &SelectVariableDialog::entryDoubleClicked);
}

SelectVariableDialog::~SelectVariableDialog()
{
    delete ui;
}

void SelectVariableDialog::entryDoubleClicked(const QModelIndex &index)
{
    // The index is used as clicked, so a double click in the second column picks that column's
    // text.
    const QString text = index.data().toString();
    m_pickedVariable = QLatin1Char('$') + text + QLatin1Char('$');
    m_pickedName = text;
    accept();
}

void SelectVariableDialog::on_edFilter_textChanged(const QString &text)
{
    OV_DataDefinitionItemSortFilterProxyModel::instance()->setFilterPattern(text);
}

void SelectVariableDialog::on_btCancel_clicked()
{
    reject();
}
