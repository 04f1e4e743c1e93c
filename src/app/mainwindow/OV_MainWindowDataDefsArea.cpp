/*
 * Opens two modal dialogs, one for editing data types and one showing UI elements, from menu
 * actions or through the MainWindow methods at the end, which forward to the area.
 */
#include "app/mainwindow/OV_MainWindowDataDefsArea.h"

#include "app/mainwindow/MainWindow.h"
#include "gui/datadefadmin/DataDefItemsDialog.h"
#include "gui/datadefadmin/DataTypesDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

OV_MainWindowDataDefsArea::OV_MainWindowDataDefsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionDataTypes, &OV_MainWindowDataDefsArea::editDataTypes);
    handle(window->form()->actionUI_Elements, &OV_MainWindowDataDefsArea::showUiElements);
}

void OV_MainWindowDataDefsArea::editDataTypes()
{
    // The right is checked in this method and not in its callers, so the menu action and the
    // MainWindow slot are covered alike.
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::DataModel))
        return;
    DataTypesDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void OV_MainWindowDataDefsArea::showUiElements()
{
    DataDefItemsDialog dialog(window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionDataTypes_triggered()
{
    area<OV_MainWindowDataDefsArea>()->editDataTypes();
}

void MainWindow::on_actionUI_Elements_triggered()
{
    area<OV_MainWindowDataDefsArea>()->showUiElements();
}
