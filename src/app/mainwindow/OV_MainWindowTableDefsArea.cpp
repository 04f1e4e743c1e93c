/*
 * Opens the table definition editor modally once the data-model right is confirmed, from the menu
 * action or the window's slot.
 */
#include "app/mainwindow/OV_MainWindowTableDefsArea.h"

#include "app/mainwindow/MainWindow.h"
#include "gui/datadefadmin/TableDefinitionDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

OV_MainWindowTableDefsArea::OV_MainWindowTableDefsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionTable_Definitions, &OV_MainWindowTableDefsArea::editTableDefinitions);
}

void OV_MainWindowTableDefsArea::editTableDefinitions()
{
    // Checked on each call, because the slot below reaches this method too and not just the
    // action.
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::DataModel))
        return;
    TableDefinitionDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionTable_Definitions_triggered()
{
    area<OV_MainWindowTableDefsArea>()->editTableDefinitions();
}
