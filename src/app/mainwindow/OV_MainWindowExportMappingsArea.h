#pragma once
// Configuration / Export / CSV Profiles: the export mappings window, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowExportMappingsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowExportMappingsArea(MainWindow *window);

    void editExportMappings();
};
