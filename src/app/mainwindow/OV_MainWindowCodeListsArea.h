#pragma once
// Admin / Codelists / Manage codes: the code-list and mapping-group editor,
// modal, for users with the data-model right.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowCodeListsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowCodeListsArea(MainWindow *window);

    void manageCodeLists();
};
