// The product-format image actions of the main window: the picture package
// import and the images made from the KMZ main images of the pool.

#include "app/mainwindow/MainWindow.h"

#include "gui/media/OV_Import_Orvelo_Pictures.h"
#include "gui/media/OV_Progress_KMZ_To_ORV.h"

void MainWindow::on_actionOrvelo_Picture_triggered()
{
    OV_Import_Orvelo_Pictures dialog(this);
    dialog.setWindowFlags(Qt::Window);
    if (dialog.isUsable())
        dialog.exec();
}

void MainWindow::on_actionKMZ_to_Orvelo_Image_triggered()
{
    OV_Progress_KMZ_To_ORV dialog(this);
    dialog.setModal(true);
    dialog.exec();
}
