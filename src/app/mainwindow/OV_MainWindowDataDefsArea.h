#pragma once
// Debug / DataTypes and UI Elements: the data types editor (needs the
// data-model right) and the UI elements viewer, modal.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowDataDefsArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowDataDefsArea(MainWindow *window);

    void editDataTypes();
    void showUiElements();
};
