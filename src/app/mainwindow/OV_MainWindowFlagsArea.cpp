/*
 * Opens the flags editor for as long as one modal call lasts. It hands over both the entries model
 * and the flag entries object, taken from the same controller, so the two arguments must stay a
 * matching pair.
 */
#include "app/mainwindow/OV_MainWindowFlagsArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/articletools/OV_FlagsDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowFlagsArea::OV_MainWindowFlagsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionFlags, &OV_MainWindowFlagsArea::editFlags);
}

void OV_MainWindowFlagsArea::editFlags()
{
    MainController *controller = MainController::instance();
    OV_FlagsDialog dialog(controller->flagEntriesModel(), &controller->flagEntries(), window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionFlags_triggered()
{
    area<OV_MainWindowFlagsArea>()->editFlags();
}
