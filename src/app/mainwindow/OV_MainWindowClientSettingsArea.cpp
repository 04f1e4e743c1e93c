/*
 * Opens the client settings dialog for users with the administration right and passes on two of
 * its signals while it is open: a changed calculation setting refreshes the window's views, and a
 * restart request goes to the controller. A user without the right gets no dialog.
 */
#include "app/mainwindow/OV_MainWindowClientSettingsArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/users/ClientSettingDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

OV_MainWindowClientSettingsArea::OV_MainWindowClientSettingsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionClient, &OV_MainWindowClientSettingsArea::editClientSettings);
}

void OV_MainWindowClientSettingsArea::editClientSettings()
{
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::Administration))
        return;
    ClientSettingDialog dialog(window());
    connect(&dialog, &ClientSettingDialog::calcDataStatusChanged, window(), &MainWindow::refrechViews);
    connect(&dialog, &ClientSettingDialog::restartRequested, MainController::instance(),
            &MainController::restartApplication);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
