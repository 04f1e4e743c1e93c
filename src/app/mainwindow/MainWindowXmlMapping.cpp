// The XML import mapping view started from the main window.

#include "app/mainwindow/MainWindow.h"

#include "gui/importtools/XMLImportProfileDialog.h"

void MainWindow::on_actionXML_Import_Profiles_triggered()
{
    XMLImportProfileDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
