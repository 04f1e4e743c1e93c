#pragma once
// Group-map CSV import and export, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowGroupMapsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowGroupMapsArea(MainWindow *window);

    void importGroupMaps();
    void exportGroupMaps();
};
