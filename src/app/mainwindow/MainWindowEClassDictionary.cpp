// The classification XML dictionary import started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "gui/eclass/OV_eClass_Import_XML.h"

void MainWindow::on_action_eClass_XML_Import_triggered()
{
    OV_eClass_Import_XML dialog(nullptr);
    dialog.exec();
}
