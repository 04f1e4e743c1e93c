#pragma once
// Functions / Replace: search and replace, modal, for users with the bulk
// change right; the lists show the replaced texts afterwards.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowReplaceArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowReplaceArea(MainWindow *window);

    void replace();
};
