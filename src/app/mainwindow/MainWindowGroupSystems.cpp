// The group-system dialogs of the main window.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "db/ORV_Db_Controller.h"
#include "gui/groupsystem/GroupSystemCSVImport.h"
#include "gui/groupsystem/GroupSystemDialog.h"
#include "gui/groupsystem/GroupSystemExportDialog.h"
#include "gui/groupsystem/GroupSystemForm.h"
#include "gui/groupsystem/GroupSystemFormTools.h"

#include <QUuid>

// Three modal dialogs for group systems, each on the stack for the length of exec. The export and
// the editor share the controller's group system model, whereas the import starts from a null id
// and the codec model.
void MainWindow::on_actionImport_GroupSystem_triggered()
{
    GroupSystemCSVImport dialog(QUuid(), &MainController::instance()->codecModel(), this);
    dialog.exec();
}

void MainWindow::on_actionExport_Groupsystem_triggered()
{
    GroupSystemExportDialog dialog(&MainController::instance()->groupSystemModel(),
                                   ORV_Db_Controller::instance()->connection(), QString(), this);
    dialog.exec();
}

void MainWindow::on_actionedit_Groupsystems_triggered()
{
    GroupSystemDialog dialog(&MainController::instance()->groupSystemModel(), this);
    // The codec model is no constructor argument here, so it is handed to the form's tools before
    // exec shows the dialog.
    dialog.form()->tools()->setCodecNames(&MainController::instance()->codecModel());
    dialog.exec();
}
