// The languages dialog started from the main window's menu.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "gui/users/ManageLanguageDialog.h"
#include "gui/users/OV_RightsGuard.h"

// Requires the administration right, then runs the languages dialog modally. A restart request
// from the dialog goes straight to the main controller, which is connected before exec starts.
void MainWindow::on_actionManage_languages_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::Administration))
        return;
    ManageLanguageDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    connect(&dialog, &ManageLanguageDialog::restartRequested, MainController::instance(),
            &MainController::restartApplication);
    dialog.exec();
}
