// The target systems editor and the care-status legend of the main window.

#include "app/mainwindow/MainWindow.h"

#include "gui/articletools/PflegestatusDialog.h"
#include "gui/validation/DialogTargteSystems.h"

void MainWindow::on_actionTarget_Systems_triggered()
{
    DialogTargteSystems dialog(this);
    dialog.exec();
}

void MainWindow::on_actionPflegestatus_triggered()
{
    if (!m_pPflegestatusDialog)
        m_pPflegestatusDialog = new PflegestatusDialog(this);
    m_pPflegestatusDialog->show();
}
