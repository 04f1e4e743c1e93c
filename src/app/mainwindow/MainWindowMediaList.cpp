// Pictures added to the editor's media list: the "Add Images" button, files
// dropped on the list or on the picture control; each opens the image
// import dialog on the list's model.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "core/OV_PictureReader.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/shell/OV_PathSettings.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/editor/ORVUi.h"
#include "gui/media/ImportImageDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

// Three ways lead to openImageImport, which runs the import dialog on the model of this list. The
// button and a drop on the list first send their files through takenMediaFiles; dropImage passes
// its URLs on directly. Only the button also adds sibling files, and it does so before the check,
// so siblings are checked as well.
const QString mainWindowMediaListName = QStringLiteral("Medien");

// The picture extensions whose siblings are added, in this order.
const QStringList &mainWindowPictureExtensions()
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("svg"), QStringLiteral("eps"), QStringLiteral("gif"),
                                        QStringLiteral("tif")};
    return extensions;
}

// Looks the list up by name to get its number, then asks the editor's item object for the model. A
// negative number means the name is unknown and gives null, on which openImageImport does nothing.
QAbstractItemModel *mainWindowMediaListModel()
{
    const int number = OV_DataObjectManager::instance()->dataDefNo(mainWindowMediaListName);
    return number < 0 ? nullptr : MainController::instance()->ui().itemObject().modelForDataDefNo(number);
}

} // namespace

// Extends the choice by files of the same name with another picture extension. With "x.jpg" chosen
// and "x.png" and "x.tif" on disk, both are added behind it, in the order of the extension list.
void MainWindow::addSiblingImageFiles(QStringList &files)
{
    const QStringList &extensions = mainWindowPictureExtensions();
    QStringList collected;
    for (const QString &file : std::as_const(files)) {
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : file.mid(dot + 1);
        // A name without a dot, or ending in one, has an empty extension and brings no siblings.
        if (extension.isEmpty() || !extensions.contains(extension))
            continue;
        for (const QString &other : extensions) {
            if (other == extension)
                continue;
            const QString candidate =
                QString(file).replace(QLatin1Char('.') + extension, QLatin1Char('.') + other);
            if (QFileInfo::exists(candidate) && !collected.contains(candidate))
                collected.append(candidate);
        }
    }
    // Added after the loop, because growing the list while it is walked would invalidate the
    // iteration.
    files.append(collected);
}

void MainWindow::importImages()
{
    QString folder = OV_PathSettings::instance()->value(OV_PathSettings::LocalImportPath).toString();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const QString filter =
        tr("Images") + QStringLiteral(" (*.jpg *.jpeg *.png *.svg *.eps *.avi *.gif *.mpg *.mpeg *.pdf *.tif *.mov *.mp4)");
    QStringList files = QFileDialog::getOpenFileNames(this, tr("Import images"), folder, filter);
    if (files.isEmpty())
        return;
    addSiblingImageFiles(files);
    QList<QUrl> urls;
    for (const QString &file : std::as_const(files))
        urls.append(QUrl(file, QUrl::TolerantMode));
    openImageImport(takenMediaFiles(urls));
}

void MainWindow::dropImage(const QMimeData *pMimeData)
{
    if (pMimeData && pMimeData->hasUrls())
        openImageImport(pMimeData->urls());
}

void MainWindow::UIMimeDataDroped(const QString &dataDefId, const QMimeData *pMimeData, QAbstractItemModel *)
{
    // The signal's id decides: drops on other lists are ignored here.
    if (dataDefId != mainWindowMediaListName || !pMimeData || !pMimeData->hasUrls())
        return;
    openImageImport(takenMediaFiles(pMimeData->urls()));
}

// Splits the URLs into those taken, returned unchanged and in their order, and those refused,
// which are named in one warning. A refused file does not stop the others; if none is left, the
// empty result ends the import in openImageImport.
QList<QUrl> MainWindow::takenMediaFiles(const QList<QUrl> &urls)
{
    // Media of the button's filter that are no pictures are taken as they
    // are; a file named as a picture must read as one.
    static const QStringList otherMedia{QStringLiteral("eps"), QStringLiteral("avi"), QStringLiteral("mpg"),
                                        QStringLiteral("mpeg"), QStringLiteral("pdf"), QStringLiteral("mov"),
                                        QStringLiteral("mp4")};
    QList<QUrl> taken;
    QStringList refused;
    for (const QUrl &url : urls) {
        // The button hands over paths as URLs without a scheme.
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.scheme().isEmpty() ? url.path() : QString();
        const QString suffix = QFileInfo(path).suffix().toLower();
        // Decided by name and existence alone: "clip.MP4" is lowered to "mp4" and taken if it is a
        // file. A text file named "photo.jpg" fails here and then at the picture header. A web
        // address has an empty path, fails both tests and is listed by its URL.
        const bool media = !path.isEmpty() && QFileInfo(path).isFile() && otherMedia.contains(suffix);
        if (media || (!path.isEmpty() && OV_PictureReader::header(path).isValid()))
            taken.append(url);
        else
            refused.append(!path.isEmpty() ? QFileInfo(path).fileName() : url.toDisplayString());
    }
    if (!refused.isEmpty())
        QMessageBox::warning(this, tr("Add Images"), tr("Not a picture:\n%1").arg(refused.join(QLatin1Char('\n'))));
    return taken;
}

void MainWindow::refreshMedienVerwendung()
{
    reloadArticleList();
}

void MainWindow::openImageImport(const QList<QUrl> &urls)
{
    QAbstractItemModel *target = mainWindowMediaListModel();
    if (!target || urls.isEmpty())
        return;
    // The window owns the dialog, so it may be gone before the timer fires or while exec runs. The
    // guarded pointer turns null then, which makes both the check and the final delete harmless.
    QPointer<ImportImageDialog> dialog = new ImportImageDialog(this);
    connect(dialog, &ImportImageDialog::refreshMedienVerwendung, this, &MainWindow::refreshMedienVerwendung);
    dialog->setTargetModel(target);
    // The items are handed over at once, while the mime data of a drop is still being handled;
    // only exec waits for the timer.
    dialog->importItems(urls);
    // Run after the drop or the button's click has returned.
    QTimer::singleShot(50, this, [dialog] {
        if (!dialog)
            return;
        dialog->exec();
        delete dialog.data();
    });
}
