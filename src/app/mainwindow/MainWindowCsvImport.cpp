// The CSV import by profile started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "gui/import/CsvImportSelectProfileDialog.h"

void MainWindow::on_actionCsv_Txt_triggered()
{
    MainController *controller = MainController::instance();
    CsvImportSelectProfileDialog chooser(&controller->importCsvController(), this);
    chooser.setWindowFlags(Qt::Window);
    // Each closed import dialog reloads the lists.
    connect(&chooser, &CsvImportSelectProfileDialog::csvImportFinished, controller,
            &MainController::csvImportFinished);
    chooser.exec();
}
