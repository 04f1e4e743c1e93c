/*
 * Opens two modal dialogs from the menu: the import of ECLASS rules and the creation of a group
 * system for the current assortment. The rule import passes a rights check and a lookup of stored
 * releases before its dialog appears, and each failed step ends the action.
 */
#include "app/mainwindow/OV_MainWindowEClassRulesArea.h"

#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "eclass/OV_EClassReleases.h"
#include "gui/eclass/EClassGroupSystemDialog.h"
#include "gui/eclass/OV_ECLASSRuleImportDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

#include <QMessageBox>

OV_MainWindowEClassRulesArea::OV_MainWindowEClassRulesArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionImport_ECLASS_rules, &OV_MainWindowEClassRulesArea::importRules);
    handle(window->form()->actionCreate_group_system_from_eCLASS, &OV_MainWindowEClassRulesArea::createGroupSystem);
}

void OV_MainWindowEClassRulesArea::importRules()
{
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::DataModel))
        return;
    // Rules lead away from a stored release: without one there is nothing
    // to attach them to.
    const OV_Result<QList<OV_ClassSystem>> releases = OV_EClassReleases::list(ORV_Db_Controller::instance()->connection());
    // A failed query is told apart from an empty list: the result may be dereferenced only after
    // this test, and an SQL error must not look like a missing release.
    if (!releases) {
        QMessageBox::critical(window(), MainWindow::tr("Sql error"),
                              MainWindow::tr("Could not exec sql:\n%1").arg(releases.errorMessage()));
        return;
    }
    if (releases->isEmpty()) {
        QMessageBox::information(window(), MainWindow::tr("No rule import"),
                                 MainWindow::tr("Before you can import the rules\nplease import ECLASS to the new DB."));
        return;
    }
    OV_ECLASSRuleImportDialog dialog(window());
    dialog.exec();
}

void OV_MainWindowEClassRulesArea::createGroupSystem()
{
    // The assortment id is read when the action is triggered, so the dialog works on the one
    // current at that moment.
    EClassGroupSystemDialog dialog(window()->currentAssortmentId(), window());
    dialog.exec();
}
