/*
 * Opens the import profile chooser on the controller's CSV import, modally, and passes its
 * finished signal on to the controller. The connection is made before exec(), so it covers each
 * import that is run while the chooser stays open.
 */
#include "app/mainwindow/OV_MainWindowCsvImportArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/import/CsvImportSelectProfileDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowCsvImportArea::OV_MainWindowCsvImportArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionCsv_Txt, &OV_MainWindowCsvImportArea::importCsv);
}

void OV_MainWindowCsvImportArea::importCsv()
{
    MainController *controller = MainController::instance();
    CsvImportSelectProfileDialog chooser(&controller->importCsvController(), window());
    chooser.setWindowFlags(Qt::Window);
    // Each closed import dialog reloads the lists.
    connect(&chooser, &CsvImportSelectProfileDialog::csvImportFinished, controller,
            &MainController::csvImportFinished);
    chooser.exec();
}
