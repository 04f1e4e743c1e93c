/*
 * Opens the target systems editor as a modal dialog built per call, and the care-status legend as
 * a modeless window that is reused.
 */
#include "app/mainwindow/OV_MainWindowMaintenanceToolsArea.h"

#include "app/mainwindow/MainWindow.h"
#include "gui/articletools/PflegestatusDialog.h"
#include "gui/validation/DialogTargteSystems.h"
#include "ui_MainWindow.h"

OV_MainWindowMaintenanceToolsArea::OV_MainWindowMaintenanceToolsArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionTarget_Systems, &OV_MainWindowMaintenanceToolsArea::editTargetSystems);
    handle(window->form()->actionPflegestatus, &OV_MainWindowMaintenanceToolsArea::showCareStatusLegend);
}

void OV_MainWindowMaintenanceToolsArea::editTargetSystems()
{
    DialogTargteSystems dialog(window());
    dialog.exec();
}

void OV_MainWindowMaintenanceToolsArea::showCareStatusLegend()
{
    // The window is the legend's parent and deletes it. Should the legend go earlier, the QPointer
    // turns null and the next call makes another.
    if (!m_legend)
        m_legend = new PflegestatusDialog(window());
    m_legend->show();
}

void MainWindow::on_actionPflegestatus_triggered()
{
    area<OV_MainWindowMaintenanceToolsArea>()->showCareStatusLegend();
}
