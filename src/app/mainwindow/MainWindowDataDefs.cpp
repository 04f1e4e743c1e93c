// The data-definition administration of the Debug menu: the data types
// editor and the UI elements viewer.

#include "app/mainwindow/MainWindow.h"

#include "gui/datadefadmin/DataDefItemsDialog.h"
#include "gui/datadefadmin/DataTypesDialog.h"
#include "gui/users/OV_RightsGuard.h"

void MainWindow::on_actionDataTypes_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    DataTypesDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionUI_Elements_triggered()
{
    DataDefItemsDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
