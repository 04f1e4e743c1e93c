#pragma once
// The group-system CSV import and export dialogs and the group-system
// editor, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowGroupSystemsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowGroupSystemsArea(MainWindow *window);

    void importGroupSystem();
    void exportGroupSystem();
    void editGroupSystems();
};
