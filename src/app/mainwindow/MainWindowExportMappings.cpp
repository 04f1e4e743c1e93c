// The export mappings window started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "gui/csvexport/MappingDialog.h"

void MainWindow::on_actionCSV_Export_Profiles_triggered()
{
    MainController *controller = MainController::instance();
    MappingDialog dialog(&controller->mappingController(), &controller->importExportController(),
                         &controller->assortmentProxyModel(), this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
