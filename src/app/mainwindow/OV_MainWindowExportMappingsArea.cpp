/*
 * Opens the export mappings editor on the controller's own mapping, import/export and assortment
 * objects. The dialog lives on the stack for one call, so each opening starts with a new one.
 */
#include "app/mainwindow/OV_MainWindowExportMappingsArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/csvexport/MappingDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowExportMappingsArea::OV_MainWindowExportMappingsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionCSV_Export_Profiles, &OV_MainWindowExportMappingsArea::editExportMappings);
}

void OV_MainWindowExportMappingsArea::editExportMappings()
{
    MainController *controller = MainController::instance();
    MappingDialog dialog(&controller->mappingController(), &controller->importExportController(),
                         &controller->assortmentProxyModel(), window());
    // Set before exec, because changing the flags of a visible widget hides it; exec still makes
    // the window modal.
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionCSV_Export_Profiles_triggered()
{
    area<OV_MainWindowExportMappingsArea>()->editExportMappings();
}
