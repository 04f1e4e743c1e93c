#pragma once
// The user and client administration of the Settings menu: each entry
// opens its dialog for holders of "Administration".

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
};
