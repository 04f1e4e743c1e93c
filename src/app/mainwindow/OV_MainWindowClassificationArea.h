#pragma once
// The classification builder form of the main window, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowClassificationArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowClassificationArea(MainWindow *window);

    void buildClassification();
};
