// The table definition editor started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "gui/datadefadmin/TableDefinitionDialog.h"
#include "gui/users/OV_RightsGuard.h"

void MainWindow::on_actionTable_Definitions_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    TableDefinitionDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
