#pragma once
// Functions / Import / Standard Import: an active import profile run as a
// CSV import job.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowCsvImportArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowCsvImportArea(MainWindow *window);

    void importCsv();
};
