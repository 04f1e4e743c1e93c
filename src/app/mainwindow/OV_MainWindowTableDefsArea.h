#pragma once
// Admin / Table Definitions: the table definition editor, modal, for users
// with the data-model right.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowTableDefsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowTableDefsArea(MainWindow *window);

    void editTableDefinitions();
};
