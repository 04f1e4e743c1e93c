#pragma once
// The media rows of the Functions menu's list files and media folder: an
// assortment's rows named in a list file deleted, the client's rows whose
// source a list names marked changed, and an assortment's rows read anew
// from the media folder on a worker thread. And pictures added to the
// editor's media list: the "Add Images" button, files dropped on the list
// or on the picture control; each opens the image import dialog on the
// list's model.

#include "app/mainwindow/OV_MainWindowArea.h"

#include <QList>
#include <QStringList>

class QMimeData;
class QUrl;

class OV_MainWindowMediaListArea : public OV_MainWindowArea
{
    Q_OBJECT
public:
    explicit OV_MainWindowMediaListArea(MainWindow *window);

    void deleteListedImages();
    void markListedImages();
    void refreshAssortmentImages();

    // Button action 10: picture files chosen in a file dialog, with their
    // siblings of other picture extensions.
    void addImages();
    // Files dropped on the editor's picture control.
    void dropOnPicture(const QMimeData *pMimeData);
    // Data dropped on an editor list: picture files on the media list.
    void dropOnList(const QString &dataDefId, const QMimeData *pMimeData);
    // Appends, for each chosen picture, the existing files of the same name
    // with another picture extension.
    static void addSiblingImageFiles(QStringList &files);

private:
    void openImageImport(const QList<QUrl> &urls);
    // The button's and the drop's one check: local files that read as
    // pictures, and other media of the button's filter; the rest named in
    // one "Not a picture" box.
    QList<QUrl> takenMediaFiles(const QList<QUrl> &urls);
};
