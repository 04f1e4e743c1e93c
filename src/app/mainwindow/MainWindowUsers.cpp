// The user and client administration started from the main window's menu,
// and the access rights that guard it.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "gui/users/OV_ClientsDialog.h"
#include "gui/users/OV_ScopeDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "gui/users/OV_SignInDialog.h"
#include "gui/users/OV_UserDialog.h"
#include "gui/users/OV_UserGroupDialog.h"
#include "ui_MainWindow.h"

#include <QLabel>
#include <QStatusBar>

namespace {

template <class Dialog> void runAdministrationDialog(QWidget *parent)
{
    if (!OV_RightsGuard::allowed(parent, OV_AccessRights::Scope::Administration))
        return;
    OV_AccessRights *rights = OV_AccessRights::instance();
    rights->refresh();
    const bool wasInForce = rights->inForceAtRefresh();
    {
        Dialog dialog(parent);
        dialog.setWindowFlags(Qt::Window);
        dialog.exec();
    }
    if (wasInForce)
        return;
    // The first "Administration" holder was linked in the dialog.
    rights->refresh();
    if (rights->inForceAtRefresh() && rights->signedInUser().isNull())
        OV_SignInDialog::signInNowInForce(parent);
}

} // namespace

void MainWindow::guardAccessRights()
{
    OV_AccessRights *rights = OV_AccessRights::instance();
    using Scope = OV_AccessRights::Scope;
    for (QAction *action : {ui->actionUser_X_Client, ui->actionUser, ui->actionUsergroup, ui->actionScopes,
                            ui->actionManage_languages, ui->actionClient})
        OV_RightsGuard::guardAction(action, Scope::Administration);
    // The profile editors open for everyone; their write controls are guarded.
    for (QAction *action : {ui->actionReplace, ui->actionMassdata_change, ui->actionCleanPrices,
                            ui->actionClean_up_classification_properties, ui->actionClean_up_lists_all_products})
        OV_RightsGuard::guardAction(action, Scope::BulkChanges);
    for (QAction *action : {ui->actionDataTypes, ui->actionTable_Definitions, ui->actionManage_codes,
                            ui->action_eClass_XML_Import, ui->actionImport_ECLASS_rules})
        OV_RightsGuard::guardAction(action, Scope::DataModel);
    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("lbAccessRights"));
    statusBar()->addPermanentWidget(note);
    const auto showNote = [rights, note] {
        note->setText(rights->inForceAtRefresh() ? QString() : tr("Access rights are not set up"));
    };
    connect(rights, &OV_AccessRights::changed, note, showNote);
    connect(MainController::instance(), &MainController::dbConnetedSignal, note, [rights](bool ok) {
        if (ok)
            rights->refresh();
    });
    if (MainController::instance()->isConnected())
        rights->refresh();
    showNote();
}

void MainWindow::on_actionUser_X_Client_triggered()
{
    runAdministrationDialog<OV_ClientsDialog>(this);
}

void MainWindow::on_actionUser_triggered()
{
    runAdministrationDialog<OV_UserDialog>(this);
}

void MainWindow::on_actionUsergroup_triggered()
{
    runAdministrationDialog<OV_UserGroupDialog>(this);
}

void MainWindow::on_actionScopes_triggered()
{
    runAdministrationDialog<OV_ScopeDialog>(this);
}
