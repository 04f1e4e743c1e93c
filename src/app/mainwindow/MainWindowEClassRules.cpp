// The ECLASS rule import and the group system from eCLASS classes, started
// from the main window's menus.

#include "app/mainwindow/MainWindow.h"

#include "db/ORV_Db_Controller.h"
#include "eclass/OV_EClassReleases.h"
#include "gui/eclass/EClassGroupSystemDialog.h"
#include "gui/eclass/OV_ECLASSRuleImportDialog.h"
#include "gui/users/OV_RightsGuard.h"

#include <QMessageBox>

void MainWindow::on_actionImport_ECLASS_rules_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::DataModel))
        return;
    // Rules lead away from a stored release: without one there is nothing
    // to attach them to.
    QList<OV_ClassSystem> releases;
    QString error;
    if (!OV_EClassReleases::list(ORV_Db_Controller::instance()->connection(), &releases, &error)) {
        QMessageBox::critical(this, tr("Sql error"), tr("Could not exec sql:\n%1").arg(error));
        return;
    }
    if (releases.isEmpty()) {
        QMessageBox::information(this, tr("No rule import"),
                                 tr("Before you can import the rules\nplease import ECLASS to the new DB."));
        return;
    }
    OV_ECLASSRuleImportDialog dialog(this);
    dialog.exec();
}

void MainWindow::on_actionCreate_group_system_from_eCLASS_triggered()
{
    EClassGroupSystemDialog dialog(m_currentAssortmentId, this);
    dialog.exec();
}
