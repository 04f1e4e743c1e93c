#pragma once
// The user and client administration of the Settings menu: each entry
// opens its dialog for holders of "Administration"; and the access rights
// that guard the window's actions.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowUsersArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowUsersArea(MainWindow *window);

    void editUserClients();
    void editUsers();
    void editUserGroups();
    void editScopes();
    // The actions the access rights guard, and the status line's note
    // while they are not set up.
    void guardActions();
};
