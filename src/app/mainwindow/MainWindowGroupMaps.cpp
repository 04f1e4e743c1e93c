// The group-map CSV import and export dialogs of the main window.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "gui/groupsystem/GroupMapExportDialog.h"
#include "gui/groupsystem/GroupMapImportDialog.h"

// Each action runs a modal dialog that lives on the stack until exec returns. Both work on the
// controller's assortment model; the import also takes the codec model, while the export passes
// two empty strings.
void MainWindow::on_actionImport_product_group_allocation_triggered()
{
    MainController *controller = MainController::instance();
    GroupMapImportDialog dialog(&controller->assortmentModel(), &controller->codecModel(), this);
    dialog.exec();
}

void MainWindow::on_actionExport_GroupMaps_triggered()
{
    GroupMapExportDialog dialog(&MainController::instance()->assortmentModel(), QString(), QString(), this);
    dialog.exec();
}
