#pragma once
// XML Import Profiles (not placed in a menu): the schema beside the import
// targets, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowXmlMappingArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowXmlMappingArea(MainWindow *window);

    void showXmlMapping();
};
