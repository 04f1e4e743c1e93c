// The current client's settings dialog started from the main window's menu.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "gui/users/ClientSettingDialog.h"
#include "gui/users/OV_RightsGuard.h"

// Opens the client settings modally for users allowed the Administration scope; the signals are
// connected before exec(), which blocks until the dialog closes, so refreshes and restart requests
// are delivered while it is open.
void MainWindow::on_actionClient_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::Administration))
        return;
    ClientSettingDialog dialog(this);
    connect(&dialog, &ClientSettingDialog::calcDataStatusChanged, this, &MainWindow::refrechViews);
    connect(&dialog, &ClientSettingDialog::restartRequested, MainController::instance(),
            &MainController::restartApplication);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
