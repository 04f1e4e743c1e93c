#pragma once
// Settings / Client: the current client's settings, modal, for users with
// the administration right; a changed data-status setting applies the view
// again.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowClientSettingsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowClientSettingsArea(MainWindow *window);

    void editClientSettings();
};
