/*
 * Shows the validation manager and runs validations, each with a window that stays open beside the
 * main window. Both windows delete themselves on close and are held in QPointers, which then turn
 * null, so the next call builds a new window while an open one is reused. Signals of the findings
 * window lead back to the main window, which follows the chosen article.
 */
#include "app/mainwindow/OV_MainWindowValidationArea.h"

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

OV_MainWindowValidationArea::OV_MainWindowValidationArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionManage_validations, &OV_MainWindowValidationArea::manageValidations);
    handle(window->form()->actionExecute_Validation, &OV_MainWindowValidationArea::executeValidation);
}

void OV_MainWindowValidationArea::manageValidations()
{
    if (!m_validationDialog) {
        MainController *controller = MainController::instance();
        auto *dialog = new ValidationDialog(window());
        dialog->setWindowFlags(dialog->windowFlags() | Qt::Window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The sources are set before the first show and include the current database connection;
        // later connection changes arrive through dbConnetedSignal.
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

void OV_MainWindowValidationArea::executeValidation()
{
    ExecuteValidationDialog dialog(ORV_Db_Controller::instance()->connection(),
                                   &MainController::instance()->assortmentModel(), window());
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Window);
    // A cancelled run leaves an open findings window and its entries as they are.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!m_validationErrors) {
        // Created without a parent, so it is not kept above the main window and is not deleted
        // with it; closing it is what frees it.
        auto *findings = new ValidationErrorDialog;
        findings->setAttribute(Qt::WA_DeleteOnClose);
        connect(findings, &ValidationErrorDialog::showArticleInGrid, window(), &MainWindow::showArticleInGrid);
        connect(findings, &ValidationErrorDialog::currentArticleIdChanged, window(),
                &MainWindow::currentErrorArticleIdChanged);
        m_validationErrors = findings;
    }
    // Outside the branch, so that a reused window gets the errors of the new run too.
    m_validationErrors->setErrors(dialog.errors());
    m_validationErrors->show();
    m_validationErrors->raise();
}
