// The export profiles editor started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "gui/exportprofiles/EditExportProfilesDialog.h"

void MainWindow::on_actionEdit_Export_Profiles_triggered()
{
    EditExportProfilesDialog dialog(this, &MainController::instance()->assortmentModel);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
