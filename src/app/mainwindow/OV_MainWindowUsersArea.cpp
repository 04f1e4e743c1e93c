/*
 * Opens the administration dialogs and ties the window's actions to the access rights. The four
 * menu entries share one template that checks the right, runs the dialog and, if the rights came
 * into force meanwhile, asks for a sign-in. guardActions sets the scope of each guarded action and
 * keeps a status bar note in step with the shared OV_AccessRights instance, which is refreshed on
 * each successful database connection.
 */
#include "app/mainwindow/OV_MainWindowUsersArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/users/OV_ClientsDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "gui/users/OV_ScopeDialog.h"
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
    // Refreshed and noted before the dialog opens, because the state from before is needed for the
    // comparison afterwards.
    rights->refresh();
    const bool wasInForce = rights->inForceAtRefresh();
    {
        // The inner block destroys the dialog before the rights are read again and a sign-in is
        // shown.
        Dialog dialog(parent);
        dialog.setWindowFlags(Qt::Window);
        dialog.exec();
    }
    if (wasInForce)
        return;
    // The first "Administration" holder was linked in the dialog.
    rights->refresh();
    // Reached only when the rights were not in force before the dialog; if they are now and nobody
    // is signed in, a sign-in follows at once.
    if (rights->inForceAtRefresh() && rights->signedInUser().isNull())
        OV_SignInDialog::signInNowInForce(parent);
}

} // namespace

OV_MainWindowUsersArea::OV_MainWindowUsersArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionUser_X_Client, &OV_MainWindowUsersArea::editUserClients);
    handle(window->form()->actionUser, &OV_MainWindowUsersArea::editUsers);
    handle(window->form()->actionUsergroup, &OV_MainWindowUsersArea::editUserGroups);
    handle(window->form()->actionScopes, &OV_MainWindowUsersArea::editScopes);
}

void OV_MainWindowUsersArea::editUserClients()
{
    runAdministrationDialog<OV_ClientsDialog>(window());
}

void OV_MainWindowUsersArea::editUsers()
{
    runAdministrationDialog<OV_UserDialog>(window());
}

void OV_MainWindowUsersArea::editUserGroups()
{
    runAdministrationDialog<OV_UserGroupDialog>(window());
}

void OV_MainWindowUsersArea::editScopes()
{
    runAdministrationDialog<OV_ScopeDialog>(window());
}

void OV_MainWindowUsersArea::guardActions()
{
    Ui::MainWindow *ui = window()->form();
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
    auto *note = new QLabel(window());
    note->setObjectName(QStringLiteral("lbAccessRights"));
    window()->statusBar()->addPermanentWidget(note);
    // The note is also the context of both connections below, so they end when the label is
    // deleted and the captured pointer is not used after that.
    const auto showNote = [rights, note] {
        note->setText(rights->inForceAtRefresh() ? QString() : MainWindow::tr("Access rights are not set up"));
    };
    connect(rights, &OV_AccessRights::changed, note, showNote);
    connect(MainController::instance(), &MainController::dbConnetedSignal, note, [rights](bool ok) {
        if (ok)
            rights->refresh();
    });
    // A database connection opened before the connect above sent its signal unheard, so the rights
    // are read here too.
    if (MainController::instance()->isConnected())
        rights->refresh();
    // Sets the first text even when no refresh ran or changed was not emitted.
    showNote();
}
