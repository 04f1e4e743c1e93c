/*
 * Runs the base class's clean-up on a fixed set of products handed in by the caller. setArticleIds
 * has to be called before the user presses execute, since an empty list makes the base return
 * without a question.
 */
#include "gui/datastate/CleanupSelectedProductsListsDialog.h"

#include "ui_CleanupSelectedProductsListsDialog.h"

CleanupSelectedProductsListsDialog::CleanupSelectedProductsListsDialog(QWidget *parent)
    : CleanUpListsDialogBase(parent)
    , ui(new Ui::CleanupSelectedProductsListsDialog)
{
    ui->setupUi(this);
    // Four kinds leave out Texts, so the language label and box can keep their null defaults.
    setControls({ui->cbLists, ui->docArtWidget, ui->lvSourceDocArts, ui->lvResDocArts}, 4);
}

CleanupSelectedProductsListsDialog::~CleanupSelectedProductsListsDialog()
{
    delete ui;
}

void CleanupSelectedProductsListsDialog::on_cbLists_currentIndexChanged(int row)
{
    chooseKind(row);
}

void CleanupSelectedProductsListsDialog::on_addBtn_clicked()
{
    moveOne(true);
}

void CleanupSelectedProductsListsDialog::on_delBtn_clicked()
{
    moveOne(false);
}

void CleanupSelectedProductsListsDialog::on_selectAllBtn_clicked()
{
    moveAll(true);
}

void CleanupSelectedProductsListsDialog::on_deselectAllBtn_clicked()
{
    moveAll(false);
}

void CleanupSelectedProductsListsDialog::on_executeBtn_clicked()
{
    execute(m_articleIds);
}

void CleanupSelectedProductsListsDialog::on_cancelBtn_clicked()
{
    reject();
}
