#pragma once
// The media rows of the Functions menu's list files and media folder: an
// assortment's rows named in a list file deleted, the client's rows whose
// source a list names marked changed, and an assortment's rows read anew
// from the media folder on a worker thread.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowMediaListArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowMediaListArea(MainWindow *window);

    void deleteListedImages();
    void markListedImages();
    void refreshAssortmentImages();
};
