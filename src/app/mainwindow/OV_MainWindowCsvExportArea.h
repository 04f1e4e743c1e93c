#pragma once
// Functions / Export, CSV export: the export dialog over the controller's
// exporter and assortments, modal; and "Export selected rows as csv" of the
// article list's context menu.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowCsvExportArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowCsvExportArea(MainWindow *window);

    void exportCsv();
    // The selected rows with every field of the list model, one
    // ";"-separated line each, in selection order.
    void exportSelectedRows();
};
