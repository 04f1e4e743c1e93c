/*
 * Shows a single maintenance menu, created on first use and guarded by a rights check on each
 * call. The menu has no parent, so its lifetime is tied to the main window by a signal instead.
 * Its own signals lead to the window's GUI editor and the controller's restart.
 */
#include "app/mainwindow/OV_MainWindowMaintenanceMenuArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "gui/articletools/MaintenanceMenu.h"
#include "gui/users/OV_RightsGuard.h"

OV_MainWindowMaintenanceMenuArea::OV_MainWindowMaintenanceMenuArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
}

void OV_MainWindowMaintenanceMenuArea::showMenu()
{
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::Maintenance))
        return;
    if (!m_menu) {
        // No parent: a window of its own, kept for the process.
        m_menu = new MaintenanceMenu();
        // Closing only hides the menu, so the same object with its connections is shown next time.
        m_menu->setAttribute(Qt::WA_DeleteOnClose, false);
        m_menu->setArticleList(&MainController::instance()->articleListProxyModel());
        // Without a parent, nothing else here would delete the menu when the window goes.
        connect(window(), &QObject::destroyed, m_menu.data(), &QObject::deleteLater);
        connect(m_menu, &MaintenanceMenu::guiEditorRequested, window(), &MainWindow::openGuiEditor);
        connect(m_menu, &MaintenanceMenu::restartRequested, MainController::instance(),
                &MainController::restartApplication);
    }
    m_menu->show();
    m_menu->raise();
    m_menu->activateWindow();
}

MaintenanceMenu *OV_MainWindowMaintenanceMenuArea::menu() const
{
    // Null until showMenu has made the menu, so callers have to check.
    return m_menu.data();
}

void MainWindow::showUiDialog()
{
    area<OV_MainWindowMaintenanceMenuArea>()->showMenu();
}

MaintenanceMenu *MainWindow::maintenanceMenu() const
{
    return area<OV_MainWindowMaintenanceMenuArea>()->menu();
}
