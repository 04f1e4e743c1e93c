#pragma once
// The maintenance menu the window opens on Ctrl+L, for users with the
// maintenance right: made on first use without a parent and kept for the
// process.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QPointer>

class MaintenanceMenu;

class OV_MainWindowMaintenanceMenuArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowMaintenanceMenuArea(MainWindow *window);

    void showMenu();
    MaintenanceMenu *menu() const;

private:
    QPointer<MaintenanceMenu> m_menu;
};
