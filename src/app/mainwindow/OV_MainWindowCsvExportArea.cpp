#include "app/mainwindow/OV_MainWindowCsvExportArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "gui/csvexport/CsvExportDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowCsvExportArea::OV_MainWindowCsvExportArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actioncsv_txt, &OV_MainWindowCsvExportArea::exportCsv);
}

void OV_MainWindowCsvExportArea::exportCsv()
{
    MainController *controller = MainController::instance();
    CsvExportDialog dialog(&controller->importExportController(), &controller->assortmentModel(),
                           ORV_Db_Controller::instance()->connection(), window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actioncsv_txt_triggered()
{
    area<OV_MainWindowCsvExportArea>()->exportCsv();
}
