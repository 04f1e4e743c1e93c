// The main window's validation actions: managing the validations, running
// one over an assortment and following its findings in the article grid.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "db/ORV_Db_Controller.h"
#include "gui/validation/ExecuteValidationDialog.h"
#include "gui/validation/FormEditValidationProfileGroupEntries.h"
#include "gui/validation/ValidationDialog.h"
#include "gui/validation/ValidationErrorDialog.h"
#include "ui_MainWindow.h"

void MainWindow::on_actionManage_validations_triggered()
{
    if (!m_validationDialog) {
        MainController *controller = MainController::instance();
        auto *dialog = new ValidationDialog(this);
        dialog->setWindowFlags(dialog->windowFlags() | Qt::Window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setSources(ORV_Db_Controller::instance()->connection(), &controller->assortmentModel(),
                           &controller->articleListModel(), &controller->articleListProxyModel(),
                           &controller->articleCache());
        connect(controller, &MainController::dbConnetedSignal, dialog, &ValidationDialog::dbConnected);
        dialog->editor()->setProfileImporter(
            [controller](const QString &path) { return controller->loadValidationProfile(path); });
        // The product filters list every group, a new one too.
        connect(dialog->editor(), &FormEditValidationProfileGroupEntries::validationGroupCreated, controller,
                &MainController::updateFilter);
        m_validationDialog = dialog;
    }
    m_validationDialog->show();
    m_validationDialog->raise();
    m_validationDialog->activateWindow();
}

void MainWindow::on_actionExecute_Validation_triggered()
{
    ExecuteValidationDialog dialog(ORV_Db_Controller::instance()->connection(),
                                   &MainController::instance()->assortmentModel(), this);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!m_validationErrors) {
        auto *window = new ValidationErrorDialog;
        window->setAttribute(Qt::WA_DeleteOnClose);
        connect(window, &ValidationErrorDialog::showArticleInGrid, this, &MainWindow::showArticleInGrid);
        connect(window, &ValidationErrorDialog::currentArticleIdChanged, this,
                &MainWindow::currentErrorArticleIdChanged);
        m_validationErrors = window;
    }
    m_validationErrors->setErrors(dialog.errors());
    m_validationErrors->show();
    m_validationErrors->raise();
}

void MainWindow::showArticleInGrid(const QSet<QUuid> &articleIds)
{
    listProxy()->setShownArticleIds(articleIds, !articleIds.isEmpty());
    updateArticleRowCount();
}

void MainWindow::currentErrorArticleIdChanged(const QUuid &articleId)
{
    const QModelIndex row = listModel()->indexOfArticle(articleId);
    if (!row.isValid())
        return;
    const QModelIndex shown = viewIndex(row);
    if (!shown.isValid())
        return;
    ui->tvArticles->setCurrentIndex(shown);
    ui->tvArticles->scrollTo(shown);
}
