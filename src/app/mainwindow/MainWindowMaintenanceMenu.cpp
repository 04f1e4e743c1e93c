// The maintenance menu the main window opens on Ctrl+L.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "gui/articletools/MaintenanceMenu.h"
#include "gui/users/OV_RightsGuard.h"

// Opens the maintenance menu for users with the maintenance right. It is built and wired once,
// then shown again at each call; maintenanceMenu hands out the same object, or null before the
// first opening.
void MainWindow::showUiDialog()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::Maintenance))
        return;
    if (!m_pMaintenanceMenu) {
        // No parent: a window of its own, kept for the process.
        m_pMaintenanceMenu = new MaintenanceMenu();
        // Closing must only hide the menu, since the next call shows the same object with its
        // connections.
        m_pMaintenanceMenu->setAttribute(Qt::WA_DeleteOnClose, false);
        m_pMaintenanceMenu->setArticleList(listProxy());
        // Without a parent nothing else here deletes the menu, so its end is tied to that of the
        // main window.
        connect(this, &QObject::destroyed, m_pMaintenanceMenu.data(), &QObject::deleteLater);
        connect(m_pMaintenanceMenu, &MaintenanceMenu::guiEditorRequested, this, &MainWindow::openGuiEditor);
        connect(m_pMaintenanceMenu, &MaintenanceMenu::restartRequested, MainController::instance(),
                &MainController::restartApplication);
    }
    m_pMaintenanceMenu->show();
    m_pMaintenanceMenu->raise();
    m_pMaintenanceMenu->activateWindow();
}

MaintenanceMenu *MainWindow::maintenanceMenu() const
{
    return m_pMaintenanceMenu.data();
}
