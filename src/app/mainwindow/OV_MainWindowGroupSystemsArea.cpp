/*
 * Serves three group-system actions, each with its own modal dialog on the stack. Export and
 * editor share the controller's group system model, whereas the import is given a null id and the
 * codec model. The export also gets the database connection.
 */
#include "app/mainwindow/OV_MainWindowGroupSystemsArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "gui/groupsystem/GroupSystemCSVImport.h"
#include "gui/groupsystem/GroupSystemDialog.h"
#include "gui/groupsystem/GroupSystemExportDialog.h"
#include "gui/groupsystem/GroupSystemForm.h"
#include "gui/groupsystem/GroupSystemFormTools.h"
#include "ui_MainWindow.h"

#include <QUuid>

OV_MainWindowGroupSystemsArea::OV_MainWindowGroupSystemsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionImport_GroupSystem, &OV_MainWindowGroupSystemsArea::importGroupSystem);
    handle(window->form()->actionExport_Groupsystem, &OV_MainWindowGroupSystemsArea::exportGroupSystem);
    handle(window->form()->actionedit_Groupsystems, &OV_MainWindowGroupSystemsArea::editGroupSystems);
}

void OV_MainWindowGroupSystemsArea::importGroupSystem()
{
    // A default-constructed QUuid is the null id, so no existing group system is named here.
    GroupSystemCSVImport dialog(QUuid(), &MainController::instance()->codecModel(), window());
    dialog.exec();
}

void OV_MainWindowGroupSystemsArea::exportGroupSystem()
{
    GroupSystemExportDialog dialog(&MainController::instance()->groupSystemModel(),
                                   ORV_Db_Controller::instance()->connection(), QString(), window());
    dialog.exec();
}

void OV_MainWindowGroupSystemsArea::editGroupSystems()
{
    GroupSystemDialog dialog(&MainController::instance()->groupSystemModel(), window());
    // The editor's constructor takes no codecs, unlike that of the CSV import, so they are set on
    // the tools of its form. This has to come before exec, which returns only after the dialog has
    // closed.
    dialog.form()->tools()->setCodecNames(&MainController::instance()->codecModel());
    dialog.exec();
}

void MainWindow::on_actionImport_GroupSystem_triggered()
{
    area<OV_MainWindowGroupSystemsArea>()->importGroupSystem();
}

void MainWindow::on_actionExport_Groupsystem_triggered()
{
    area<OV_MainWindowGroupSystemsArea>()->exportGroupSystem();
}

void MainWindow::on_actionedit_Groupsystems_triggered()
{
    area<OV_MainWindowGroupSystemsArea>()->editGroupSystems();
}
