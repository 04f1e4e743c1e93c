#pragma once
// The media check of the Functions menu: the options, the check behind a
// progress window, then the findings.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowMediaCheckArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowMediaCheckArea(MainWindow *window);

    // Both media-check entries run it.
    void checkMedia();
};
