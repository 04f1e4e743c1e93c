#include "app/mainwindow/OV_MainWindowUsersArea.h"

#include "app/mainwindow/MainWindow.h"
#include "gui/users/OV_ClientsDialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "gui/users/OV_ScopeDialog.h"
#include "gui/users/OV_SignInDialog.h"
#include "gui/users/OV_UserDialog.h"
#include "gui/users/OV_UserGroupDialog.h"
#include "ui_MainWindow.h"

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
