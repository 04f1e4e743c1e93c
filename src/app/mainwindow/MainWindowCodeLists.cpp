// The code-list editor started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "db/ORV_Db_Controller.h"
#include "gui/codelists/EditCodeListDialog.h"
#include "gui/users/OV_RightsGuard.h"

void MainWindow::on_actionManage_codes_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    EditCodeListDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    // The open editor's combo boxes follow each saved set of mappings.
    connect(&dialog, &EditCodeListDialog::codeListMappingsSaved, this,
            [] { MainController::instance()->ui().refreshCodeListCombos(); });
    dialog.exec();
    // Combos and the item checks see the saved lists and mappings.
    OV_ClassSystemManager::instance()->setConnection(ORV_Db_Controller::instance()->connection());
}
