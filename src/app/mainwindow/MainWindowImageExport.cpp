// The image export of the main window: an assortment's media files into a
// local folder, the folder picked there remembered by the controller.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"

#include "db/ORV_Db_Controller.h"
#include "gui/media/ExportImagesToLocalDirectoryDialog.h"

void MainWindow::on_actionExport_Images_to_local_directory_triggered()
{
    MainController *controller = MainController::instance();
    ExportImagesToLocalDirectoryDialog dialog(controller->importMediaController().currentMediaPath(),
                                              &controller->assortmentModel(),
                                              ORV_Db_Controller::instance()->connection(),
                                              controller->lastMediaExportDir(), this);
    connect(&dialog, &ExportImagesToLocalDirectoryDialog::exportFolderChosen, controller,
            &MainController::setLastMediaExportDir);
    dialog.exec();
}
