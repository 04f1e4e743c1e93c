#pragma once
// Settings / Manage languages: the languages dialog, modal, for users with
// the administration right; it may ask for a restart.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowLanguagesArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowLanguagesArea(MainWindow *window);

    void manageLanguages();
};
