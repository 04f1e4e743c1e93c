// The flags editor started from the main window's menu.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "gui/articletools/OV_FlagsDialog.h"

void MainWindow::on_actionFlags_triggered()
{
    MainController *controller = MainController::instance();
    OV_FlagsDialog dialog(controller->flagEntriesModel(), &controller->flagEntries(), this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
