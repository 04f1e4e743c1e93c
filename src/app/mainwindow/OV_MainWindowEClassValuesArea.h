#pragma once
// The ECLASS value files of the Functions menu: the current assortment's
// values as CSV, and the xlsx template of one class.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowEClassValuesArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowEClassValuesArea(MainWindow *window);

    void exportValues();
    // A class chosen by system and group, its attributes as rows.
    void exportTemplate();
};
