// The classification builder form of the main window.

#include "app/mainwindow/MainWindow.h"

#include "gui/classsystem/ClassificationBuilderDialog.h"

void MainWindow::on_actionClassification_Builder_triggered()
{
    ClassificationBuilderDialog dialog(this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
