#include "app/mainwindow/OV_MainWindowCodeListsArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "db/ORV_Db_Controller.h"
#include "gui/codelists/EditCodeListDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

OV_MainWindowCodeListsArea::OV_MainWindowCodeListsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionManage_codes, &OV_MainWindowCodeListsArea::manageCodeLists);
}

void OV_MainWindowCodeListsArea::manageCodeLists()
{
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::DataModel))
        return;
    EditCodeListDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    // The open editor's combo boxes follow each saved set of mappings.
    connect(&dialog, &EditCodeListDialog::codeListMappingsSaved, window(),
            [] { MainController::instance()->ui().refreshCodeListCombos(); });
    dialog.exec();
    // Combos and the item checks see the saved lists and mappings.
    OV_ClassSystemManager::instance()->setConnection(ORV_Db_Controller::instance()->connection());
}
