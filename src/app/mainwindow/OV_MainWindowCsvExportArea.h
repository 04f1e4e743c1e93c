#pragma once
// Functions / Export, CSV export: the export dialog over the controller's
// exporter and assortments, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowCsvExportArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowCsvExportArea(MainWindow *window);

    void exportCsv();
};
