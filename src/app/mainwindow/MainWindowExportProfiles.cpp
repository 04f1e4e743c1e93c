// Multiple Publish: runs the current client's export profiles on the main
// controller's export profile controller.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"

void MainWindow::on_actionXML_Export_Profiles_triggered()
{
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    OV_ExecExportProfilesDialog dialog(&MainController::instance()->exportProfileController, db->connection(),
                                       db->clientId(), this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
