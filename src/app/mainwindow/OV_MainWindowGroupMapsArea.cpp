/*
 * Connects the two group-map actions to short-lived modal dialogs. Both dialogs work on the
 * controller's assortment model; the import also needs the codec model.
 */
#include "app/mainwindow/OV_MainWindowGroupMapsArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/groupsystem/GroupMapExportDialog.h"
#include "gui/groupsystem/GroupMapImportDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowGroupMapsArea::OV_MainWindowGroupMapsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionImport_product_group_allocation, &OV_MainWindowGroupMapsArea::importGroupMaps);
    handle(window->form()->actionExport_GroupMaps, &OV_MainWindowGroupMapsArea::exportGroupMaps);
}

void OV_MainWindowGroupMapsArea::importGroupMaps()
{
    MainController *controller = MainController::instance();
    // The models are passed by address and stay with the controller; the dialog itself ends with
    // this call, so nothing may keep a pointer to it.
    GroupMapImportDialog dialog(&controller->assortmentModel(), &controller->codecModel(), window());
    dialog.exec();
}

void OV_MainWindowGroupMapsArea::exportGroupMaps()
{
    GroupMapExportDialog dialog(&MainController::instance()->assortmentModel(), QString(), QString(), window());
    dialog.exec();
}
