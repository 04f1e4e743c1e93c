#pragma once
// The product-format images: the picture package import, the images made
// from the KMZ main images of the pool, and the one of the current article
// that the editor's button asks for.

#include "app/mainwindow/OV_MainWindowArea.h"

class OV_MainWindowProductImagesArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowProductImagesArea(MainWindow *window);

    void importPicturePackage();
    void imagesFromKmz();
    // The current article's image from its KMZ main image.
    void generateCurrentImage();
};
