#pragma once
// Configuration / Flags: the flags editor over the controller's flag
// entries, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowFlagsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowFlagsArea(MainWindow *window);

    void editFlags();
};
