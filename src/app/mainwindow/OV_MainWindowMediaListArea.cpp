/*
 * Changes media rows in bulk from CSV lists or the media folder, and feeds chosen or dropped
 * pictures into the editor's media list. The list-file methods let OV_MediaFileLists parse the
 * opened file, pass the parsed list back to it for the database work and report in message boxes.
 * The assortment refresh runs on a worker thread with a cloned connection and returns to the
 * window's thread through a future watcher. The picture paths end in openImageImport, which needs
 * the media list's model and shows the import dialog after a short delay; addImages and dropOnList
 * filter through takenMediaFiles first.
 */
#include "app/mainwindow/OV_MainWindowMediaListArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/OV_PictureReader.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "gui/articlelist/SelectAssortment.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/media/ImportImageDialog.h"
#include "media/OV_ImportMediaController.h"
#include "media/OV_MediaFileLists.h"
#include "ui_MainWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

namespace {

// Starts in the configured local import folder, or in the process's working directory when that
// setting is empty. The result is an empty string when the user cancels, which callers have to
// test before opening the file.
QString mainWindowChooseListFile(QWidget *parent)
{
    QString folder = OV_PathSettings::instance()->value(OV_PathSettings::LocalImportPath).toString();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return QFileDialog::getOpenFileName(parent, MainWindow::tr("Import File list"), folder,
                                        MainWindow::tr("File list") + QStringLiteral(" (*.csv)"));
}

} // namespace

OV_MainWindowMediaListArea::OV_MainWindowMediaListArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionDelete_images_with_import, &OV_MainWindowMediaListArea::deleteListedImages);
    handle(window->form()->actionImport_filelist, &OV_MainWindowMediaListArea::markListedImages);
    handle(window->form()->actionImport_images, &OV_MainWindowMediaListArea::refreshAssortmentImages);
}

// Nothing is changed until the last step: the assortment, the file, its parsed content, the
// matching rows and the user's consent are each checked first, and each failed check leaves the
// method early. The rows are looked up before the question so that it can give their number.
void OV_MainWindowMediaListArea::deleteListedImages()
{
    MainController *controller = MainController::instance();
    SelectAssortment select(window());
    select.setFixedSize(500, 200);
    select.setAssortments(&controller->assortmentProxyModel(), 1, Orvelo_Assortment::FieldIdUuid);
    // The dialog can be accepted without a usable choice, so the null id is tested as well; the
    // lookup below is limited by this id.
    if (select.exec() != QDialog::Accepted || select.assortmentId().isNull())
        return;
    const QUuid assortmentId = select.assortmentId();
    const QString fileName = mainWindowChooseListFile(window());
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::information(window(), MainWindow::tr("Error: "), file.errorString());
        return;
    }
    // The list is parsed completely into memory here, so the file can be closed before any
    // database work or further dialog.
    const OV_MediaFileLists::DeleteList list = OV_MediaFileLists::readDeleteList(file);
    file.close();
    if (list.first.isEmpty()) {
        QMessageBox::warning(window(), MainWindow::tr("No valid file"),
                             MainWindow::tr("There are no columns in this file!"));
        return;
    }
    Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    // This step only finds the keys of the assortment's rows that fit the list. A failed query is
    // reported apart from an empty match, which is an ordinary outcome with its own message.
    const OV_Result<QList<OV_MediaFileLists::MediaKey>> listed =
        OV_MediaFileLists::listedRows(connection, assortmentId, list);
    if (!listed) {
        QMessageBox::critical(window(), MainWindow::tr("Failed sql"), listed.errorMessage());
        return;
    }
    // A reference into listed, which therefore has to stay alive until deleteRows has run.
    const QList<OV_MediaFileLists::MediaKey> &rows = listed.value();
    if (rows.isEmpty()) {
        QMessageBox::information(window(), MainWindow::tr("Deleted images"),
                                 MainWindow::tr("No media of the list were found."));
        return;
    }
    // The number is that of the rows found in the database, not of the entries in the file: if a
    // list of 40 entries matches 12 rows, the question names 12. Any answer other than Yes,
    // closing the box included, deletes nothing.
    if (QMessageBox::question(window(), MainWindow::tr("Delete images"),
                              MainWindow::tr("Delete %n media rows?", nullptr, int(rows.size())))
        != QMessageBox::Yes)
        return;
    // Gets the very keys that were counted for the question, so the list is not matched a second
    // time after the user has agreed.
    const OV_Result<> deleted = OV_MediaFileLists::deleteRows(connection, rows);
    if (!deleted) {
        QMessageBox::critical(window(), MainWindow::tr("Failed sql"), deleted.errorMessage());
        return;
    }
    QMessageBox::information(window(), MainWindow::tr("Deleted images"), MainWindow::tr("Deleted images"));
    // Reached only after a successful deletion; the article list is loaded again because its media
    // rows have changed.
    window()->reloadArticleList();
}

// The names are read first, then marked in one call that reports how many rows were marked and how
// many names were not found. Unlike the deletion there is no question in between, and no
// assortment is asked for: the client id limits the rows.
void OV_MainWindowMediaListArea::markListedImages()
{
    QStringList names;
    const QString fileName = mainWindowChooseListFile(window());
    if (!fileName.isEmpty()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            QMessageBox::information(window(), MainWindow::tr("Error: "), file.errorString());
            return;
        }
        names = OV_MediaFileLists::readFileList(file);
    }
    if (names.isEmpty()) {
        QMessageBox::information(window(), MainWindow::tr("Error: "), MainWindow::tr("The file list is empty."));
        return;
    }
    ORV_Db_Controller *db = ORV_Db_Controller::instance();
    const OV_Result<OV_MediaFileLists::MarkResult> markedRows =
        OV_MediaFileLists::markListedSources(db->connection(), db->clientId(), names, QDateTime::currentDateTime());
    if (!markedRows) {
        QMessageBox::critical(window(), MainWindow::tr("Error: "), markedRows.errorMessage());
        return;
    }
    const OV_MediaFileLists::MarkResult &result = markedRows.value();
    // Tested before the success text, so a list of which nothing was marked gets this message even
    // when notFound is above zero.
    if (result.marked == 0) {
        QMessageBox::information(window(), MainWindow::tr("Info: "), MainWindow::tr("No images to be updated."));
        return;
    }
    // With 5 marked and 0 not found the first text is shown; with 5 marked and 2 not found the
    // second one reads 5 updated and 2 not found.
    QMessageBox::information(window(), MainWindow::tr("Info: "),
                             result.notFound == 0
                                 ? MainWindow::tr("%1 files was updated successfully. \nAll files was found.")
                                       .arg(result.marked)
                                 : MainWindow::tr("%1 files was updated successfully. \n%2 not found files.")
                                       .arg(result.marked)
                                       .arg(result.notFound));
}

namespace {

// The media rows of the assortment refreshed from the media folder by a
// controller of its own on a connection of its own; the errors, empty on
// success.
QStringList mainWindowRefreshMedia(Orvelo_DB_Connection connection, const QUuid &clientId,
                                   const QString &mediaPath, const QUuid &assortmentId)
{
    // Has to run inside the worker: a QSqlDatabase connection may be used only in the thread that
    // created it. The parameter is taken by value, so the handle cloned and reset here is the
    // task's own.
    const QString cloneName = connection.cloneConnection();
    if (cloneName.isEmpty())
        return {connection.lastError()};
    // The inner block ends the media controller, and with it the connection handle it was given,
    // before the clone is removed below. The errors are kept outside the block because they must
    // outlive the controller.
    QStringList errors;
    {
        OV_ImportMediaController media;
        media.setDbConnection(connection);
        media.setMediaPath(clientId, mediaPath);
        media.setCurrentClient(clientId);
        if (!media.refreshAssortmentMedia(assortmentId))
            errors = media.errors();
    }
    connection.close();
    // Drops the last handle held here. QSqlDatabase::removeDatabase expects that no handle or
    // query of the connection is left; otherwise Qt warns and the remaining ones stop working.
    connection = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
    return errors;
}

} // namespace

// Starts the refresh and returns at once; the outcome arrives later in the watcher's lambda. That
// is why the dialog and the watcher are allocated on the heap and not as locals.
void OV_MainWindowMediaListArea::refreshAssortmentImages()
{
    MainController *controller = MainController::instance();
    SelectAssortment select;
    select.setWindowTitle(MainWindow::tr("Import Media Files"));
    select.setModal(true);
    select.setAssortments(&controller->assortmentProxyModel(), 1, Orvelo_Assortment::FieldIdUuid);
    if (select.exec() != QDialog::Accepted || select.assortmentId().isNull())
        return;
    const QUuid assortmentId = select.assortmentId();
    // The range 0 to 0 shows a busy bar without a percentage, and the null button text leaves out
    // the Cancel button, since the running task has no way to be stopped.
    auto* progress = new QProgressDialog(MainWindow::tr("Reading the media files of the assortment..."), QString(), 0,
                                         0, window());
    progress->setWindowTitle(MainWindow::tr("Import Media Files"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setMinimumDuration(0);
    auto *watcher = new QFutureWatcher<QStringList>(window());
    // The dialog deletes itself on close, so the user may have ended it before the task is done.
    // The guarded pointer is null in that case, where a raw one would dangle.
    const QPointer<QProgressDialog> shown(progress);
    // Connected before setFuture, so that the finished signal of a very quick task is not missed.
    // The context object this makes the lambda run in the window's thread, where message boxes are
    // allowed.
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, shown] {
        watcher->deleteLater();
        if (shown)
            shown->close();
        // Copied out before the message box opens its own event loop, as the watcher is already
        // marked for deletion.
        const QStringList errors = watcher->result();
        if (!errors.isEmpty())
            QMessageBox::warning(window(), MainWindow::tr("Import Media Files"), errors.join(QLatin1Char('\n')));
    });
    // The connection, client id and media path are read here in the window's thread and copied
    // into the task, so the worker does not reach into the singletons for them.
    watcher->setFuture(QtConcurrent::run(mainWindowRefreshMedia, ORV_Db_Controller::instance()->connection(),
                                         controller->clientId(), controller->importMediaController().currentMediaPath(),
                                         assortmentId));
    progress->show();
}

// ---- pictures added to the editor's media list ----

namespace {

// Serves both as the key for finding the data definition and as the id that dropOnList compares
// with, so the two have to stay the same.
const QString mainWindowMediaListName = QStringLiteral("Medien");

// The picture extensions whose siblings are added, in this order.
const QStringList &mainWindowPictureExtensions()
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("svg"), QStringLiteral("eps"), QStringLiteral("gif"),
                                        QStringLiteral("tif")};
    return extensions;
}

// Null when the data definition is not known; openImageImport then opens no dialog.
QAbstractItemModel *mainWindowMediaListModel()
{
    const int number = OV_DataObjectManager::instance()->dataDefNo(mainWindowMediaListName);
    return number < 0 ? nullptr : MainController::instance()->ui().itemObject().modelForDataDefNo(number);
}

} // namespace

// For a.jpg with a.png and a.tif beside it, the extension jpg is swapped for each other one in
// turn, and the two existing files are appended. Names without a dot or with an extension outside
// the list add nothing.
void OV_MainWindowMediaListArea::addSiblingImageFiles(QStringList &files)
{
    const QStringList &extensions = mainWindowPictureExtensions();
    // Gathered apart and appended after the loop, because appending to files while iterating over
    // it would invalidate the iterators. It also keeps the siblings from being searched for
    // siblings themselves.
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
            // Two chosen files can lead to the same sibling: a.jpg and a.jpeg both find a.png,
            // which is collected once.
            if (QFileInfo::exists(candidate) && !collected.contains(candidate))
                collected.append(candidate);
        }
    }
    files.append(collected);
}

void OV_MainWindowMediaListArea::addImages()
{
    QString folder = OV_PathSettings::instance()->value(OV_PathSettings::LocalImportPath).toString();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    const QString filter =
        MainWindow::tr("Images")
        + QStringLiteral(" (*.jpg *.jpeg *.png *.svg *.eps *.avi *.gif *.mpg *.mpeg *.pdf *.tif *.mov *.mp4)");
    QStringList files = QFileDialog::getOpenFileNames(window(), MainWindow::tr("Import images"), folder, filter);
    if (files.isEmpty())
        return;
    // Siblings are added before the check, so they have to pass takenMediaFiles like the chosen
    // files.
    addSiblingImageFiles(files);
    QList<QUrl> urls;
    for (const QString &file : std::as_const(files))
        urls.append(QUrl(file, QUrl::TolerantMode));
    openImageImport(takenMediaFiles(urls));
}

void OV_MainWindowMediaListArea::dropOnPicture(const QMimeData *pMimeData)
{
    if (pMimeData && pMimeData->hasUrls())
        openImageImport(pMimeData->urls());
}

// Called with the id of the list dropped on; drops on other lists and data without URLs are
// ignored without a message.
void OV_MainWindowMediaListArea::dropOnList(const QString &dataDefId, const QMimeData *pMimeData)
{
    if (dataDefId != mainWindowMediaListName || !pMimeData || !pMimeData->hasUrls())
        return;
    openImageImport(takenMediaFiles(pMimeData->urls()));
}

// Keeps the order of the accepted URLs and returns them even if others were refused, so one bad
// file does not stop the rest. The warning appears before the import dialog opens.
QList<QUrl> OV_MainWindowMediaListArea::takenMediaFiles(const QList<QUrl> &urls)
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
        // The suffix was lowered, so an existing clip.MP4 counts as mp4 and is taken without a
        // look at its content. A text file named notes.jpg is not in that list and has to pass the
        // header test, which it fails. URLs that are neither local nor without a scheme have an
        // empty path and are refused.
        const bool media = !path.isEmpty() && QFileInfo(path).isFile() && otherMedia.contains(suffix);
        if (media || (!path.isEmpty() && OV_PictureReader::header(path).isValid()))
            taken.append(url);
        else
            refused.append(!path.isEmpty() ? QFileInfo(path).fileName() : url.toDisplayString());
    }
    if (!refused.isEmpty())
        QMessageBox::warning(window(), MainWindow::tr("Add Images"),
                             MainWindow::tr("Not a picture:\n%1").arg(refused.join(QLatin1Char('\n'))));
    return taken;
}

void OV_MainWindowMediaListArea::openImageImport(const QList<QUrl> &urls)
{
    QAbstractItemModel *target = mainWindowMediaListModel();
    if (!target || urls.isEmpty())
        return;
    // Guarded because the window owns the dialog and may destroy it before the timer fires or
    // while exec is running.
    QPointer<ImportImageDialog> dialog = new ImportImageDialog(window());
    connect(dialog, &ImportImageDialog::refreshMedienVerwendung, window(), &MainWindow::refreshMedienVerwendung);
    dialog->setTargetModel(target);
    dialog->importItems(urls);
    // Run after the drop or the button's click has returned.
    QTimer::singleShot(50, window(), [dialog] {
        if (!dialog)
            return;
        dialog->exec();
        // Read from the guarded pointer again after exec; if the dialog has been destroyed
        // meanwhile this deletes null, which does nothing.
        delete dialog.data();
    });
}
