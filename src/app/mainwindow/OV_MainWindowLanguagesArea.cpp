/*
 * Opens the languages dialog after a rights check and forwards its restart request to the
 * controller.
 */
#include "app/mainwindow/OV_MainWindowLanguagesArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/users/ManageLanguageDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

OV_MainWindowLanguagesArea::OV_MainWindowLanguagesArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionManage_languages, &OV_MainWindowLanguagesArea::manageLanguages);
}

void OV_MainWindowLanguagesArea::manageLanguages()
{
    // Checked before the dialog is built, so a user without the right never gets one.
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::Administration))
        return;
    ManageLanguageDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    // The link must exist before exec, as the request can come while the dialog is still open.
    connect(&dialog, &ManageLanguageDialog::restartRequested, MainController::instance(),
            &MainController::restartApplication);
    dialog.exec();
}
