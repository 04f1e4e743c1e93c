#pragma once
// Functions / Export, images to a local folder: an assortment's media files
// into a folder, the folder picked there remembered by the controller.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowImageExportArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowImageExportArea(MainWindow *window);

    void exportImages();
};
