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
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

const QString mainWindowMediaListName = QStringLiteral("Medien");

// The picture extensions whose siblings are added, in this order.
const QStringList &mainWindowPictureExtensions()
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("svg"), QStringLiteral("eps"), QStringLiteral("gif"),
                                        QStringLiteral("tif")};
    return extensions;
}

QAbstractItemModel *mainWindowMediaListModel()
{
    const int number = OV_DataObjectManager::instance()->dataDefNo(mainWindowMediaListName);
    return number < 0 ? nullptr : MainController::instance()->orvUi.itemObject().modelForDataDefNo(number);
}

} // namespace

void MainWindow::addSiblingImageFiles(QStringList &files)
{
    const QStringList &extensions = mainWindowPictureExtensions();
    QStringList collected;
    for (const QString &file : std::as_const(files)) {
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot < 0 ? QString() : file.mid(dot + 1);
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
    openImageImport(urls);
}

void MainWindow::dropImage(const QMimeData *pMimeData)
{
    if (pMimeData && pMimeData->hasUrls())
        openImageImport(pMimeData->urls());
}

void MainWindow::UIMimeDataDroped(const QString &dataDefId, const QMimeData *pMimeData, QAbstractItemModel *)
{
    if (dataDefId != mainWindowMediaListName || !pMimeData || !pMimeData->hasUrls())
        return;
    // Only local picture files are taken; the others are named.
    QList<QUrl> pictures;
    QStringList refused;
    for (const QUrl &url : pMimeData->urls()) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (!path.isEmpty() && OV_PictureReader::header(path).isValid())
            pictures.append(url);
        else
            refused.append(url.isLocalFile() ? QFileInfo(path).fileName() : url.toDisplayString());
    }
    if (!refused.isEmpty())
        QMessageBox::warning(this, tr("Add Images"), tr("Not a picture:\n%1").arg(refused.join(QLatin1Char('\n'))));
    openImageImport(pictures);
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
    QPointer<ImportImageDialog> dialog = new ImportImageDialog(this);
    connect(dialog, &ImportImageDialog::refreshMedienVerwendung, this, &MainWindow::refreshMedienVerwendung);
    dialog->setTargetModel(target);
    dialog->importItems(urls);
    // Run after the drop or the button's click has returned.
    QTimer::singleShot(50, this, [dialog] {
        if (!dialog)
            return;
        dialog->exec();
        delete dialog.data();
    });
}
