/*
 * Opens two separate modal dialogs, one that runs export profiles and one that edits them. Running
 * needs the database connection and client id as well as the profile controller, while editing is
 * given the assortment model. Both dialogs are built anew per call and are gone when the method
 * returns.
 */
#include "app/mainwindow/OV_MainWindowExportProfilesArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "gui/exportprofiles/EditExportProfilesDialog.h"
#include "gui/exportprofiles/OV_ExecExportProfilesDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowExportProfilesArea::OV_MainWindowExportProfilesArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionXML_Export_Profiles, &OV_MainWindowExportProfilesArea::runExportProfiles);
    handle(window->form()->actionEdit_Export_Profiles, &OV_MainWindowExportProfilesArea::editExportProfiles);
}

void OV_MainWindowExportProfilesArea::runExportProfiles()
{
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    // Connection and client id are read at this moment, so a later opening picks up whatever
    // client is current then.
    OV_ExecExportProfilesDialog dialog(&MainController::instance()->exportProfileController(), db->connection(),
                                       db->clientId(), window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void OV_MainWindowExportProfilesArea::editExportProfiles()
{
    EditExportProfilesDialog dialog(window(), &MainController::instance()->assortmentModel());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionEdit_Export_Profiles_triggered()
{
    area<OV_MainWindowExportProfilesArea>()->editExportProfiles();
}
