#pragma once
// Admin / Classification / Import ECLASS rules (for users with the
// data-model right, once a release is stored) and Functions / Create group
// system from eCLASS for the current assortment.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowEClassRulesArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowEClassRulesArea(MainWindow *window);

    void importRules();
    void createGroupSystem();
};
