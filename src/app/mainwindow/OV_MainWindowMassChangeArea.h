#pragma once
// Functions / Mass data change: the marked articles changed together, for
// users with the bulk change right; the list reloads when data was written.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowMassChangeArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowMassChangeArea(MainWindow *window);

    void changeMarked();
};
