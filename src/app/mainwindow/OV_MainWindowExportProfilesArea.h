#pragma once
// The export profiles of the current client: Multiple Publish runs them on
// the controller's export profile controller; XML Profiles edits them.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowExportProfilesArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowExportProfilesArea(MainWindow *window);

    void runExportProfiles();
    void editExportProfiles();
};
