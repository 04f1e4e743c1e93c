/*
 * Frames the editor in a dialog and passes calls on to it: editor() reaches through the
 * FormValidationWidget in the form, and setSources() and dbConnected() hand their arguments over
 * unchanged.
 */
#include "gui/validation/ValidationDialog.h"

#include "gui/validation/FormEditValidationProfileGroupEntries.h"
#include "gui/validation/FormValidationWidget.h"
#include "ui_ValidationDialog.h"

ValidationDialog::ValidationDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ValidationDialog>())
{
    ui->setupUi(this);
    setModal(false);
}

// Defaulted here, where the Ui class is complete, because the unique_ptr has to delete it.
ValidationDialog::~ValidationDialog() = default;

FormEditValidationProfileGroupEntries *ValidationDialog::editor() const
{
    return ui->widget->editor();
}

void ValidationDialog::setSources(const Orvelo_DB_Connection &connection, QAbstractItemModel *assortments,
                                  OV_ArticleListTreeModel *articleList, OV_ArticleListTreeProxyModel *articleProxy,
                                  OV_ArticleCache *cache)
{
    editor()->setSources(connection, assortments, articleList, articleProxy, cache);
}

void ValidationDialog::dbConnected(bool connected)
{
    editor()->dbConnected(connected);
}
