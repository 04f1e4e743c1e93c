// The local CSV export of the main window: the export dialog over the
// controller's exporter and assortments.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"

#include "db/ORV_Db_Controller.h"
#include "gui/csvexport/CsvExportDialog.h"

void MainWindow::on_actioncsv_txt_triggered()
{
    MainController *controller = MainController::instance();
    CsvExportDialog dialog(&controller->importExportController(), &controller->assortmentModel(),
                           ORV_Db_Controller::instance()->connection(), this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
