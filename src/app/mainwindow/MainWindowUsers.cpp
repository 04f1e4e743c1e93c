// The user and client administration started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "gui/users/OV_ClientsDialog.h"
#include "gui/users/OV_ScopeDialog.h"
#include "gui/users/OV_UserDialog.h"
#include "gui/users/OV_UserGroupDialog.h"

void MainWindow::on_actionUser_X_Client_triggered()
{
    OV_ClientsDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionUser_triggered()
{
    OV_UserDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionUsergroup_triggered()
{
    OV_UserGroupDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionScopes_triggered()
{
    OV_ScopeDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
