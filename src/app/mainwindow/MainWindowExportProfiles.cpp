// The export profiles from the main window's menu: Multiple Publish runs the
// current client's profiles on the main controller's export profile
// controller; XML Profiles edits them.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "gui/exportprofiles/EditExportProfilesDialog.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"

void MainWindow::on_actionXML_Export_Profiles_triggered()
{
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    OV_ExecExportProfilesDialog dialog(&MainController::instance()->exportProfileController(), db->connection(),
                                       db->clientId(), this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionEdit_Export_Profiles_triggered()
{
    EditExportProfilesDialog dialog(this, &MainController::instance()->assortmentModel());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
