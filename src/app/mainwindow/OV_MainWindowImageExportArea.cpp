/*
 * Runs the image export dialog and passes the chosen folder back to the controller. The next
 * opening reads that folder again as its starting value, so the choice carries over although each
 * dialog is discarded after use.
 */
#include "app/mainwindow/OV_MainWindowImageExportArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "gui/media/ExportImagesToLocalDirectoryDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowImageExportArea::OV_MainWindowImageExportArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionExport_Images_to_local_directory, &OV_MainWindowImageExportArea::exportImages);
}

void OV_MainWindowImageExportArea::exportImages()
{
    MainController *controller = MainController::instance();
    ExportImagesToLocalDirectoryDialog dialog(controller->importMediaController().currentMediaPath(),
                                              &controller->assortmentModel(),
                                              ORV_Db_Controller::instance()->connection(),
                                              controller->lastMediaExportDir(), window());
    // Connected before exec, which blocks until the dialog closes; connected afterwards, a folder
    // chosen in the dialog would never reach the controller.
    connect(&dialog, &ExportImagesToLocalDirectoryDialog::exportFolderChosen, controller,
            &MainController::setLastMediaExportDir);
    dialog.exec();
}

void MainWindow::on_actionExport_Images_to_local_directory_triggered()
{
    area<OV_MainWindowImageExportArea>()->exportImages();
}
