#include "app/mainwindow/OV_MainWindowMediaListArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "gui/articlelist/SelectAssortment.h"
#include "media/OV_ImportMediaController.h"
#include "media/OV_MediaFileLists.h"
#include "ui_MainWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QtConcurrent>

namespace {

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

void OV_MainWindowMediaListArea::deleteListedImages()
{
    MainController *controller = MainController::instance();
    SelectAssortment select(window());
    select.setFixedSize(500, 200);
    select.setAssortments(&controller->assortmentProxyModel(), 1, Orvelo_Assortment::FieldIdUuid);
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
    const OV_MediaFileLists::DeleteList list = OV_MediaFileLists::readDeleteList(file);
    file.close();
    if (list.first.isEmpty()) {
        QMessageBox::warning(window(), MainWindow::tr("No valid file"),
                             MainWindow::tr("There are no columns in this file!"));
        return;
    }
    Orvelo_DB_Connection &connection = ORV_Db_Controller::instance()->connection();
    const OV_Result<QList<OV_MediaFileLists::MediaKey>> listed =
        OV_MediaFileLists::listedRows(connection, assortmentId, list);
    if (!listed) {
        QMessageBox::critical(window(), MainWindow::tr("Failed sql"), listed.errorMessage());
        return;
    }
    const QList<OV_MediaFileLists::MediaKey> &rows = listed.value();
    if (rows.isEmpty()) {
        QMessageBox::information(window(), MainWindow::tr("Deleted images"),
                                 MainWindow::tr("No media of the list were found."));
        return;
    }
    if (QMessageBox::question(window(), MainWindow::tr("Delete images"),
                              MainWindow::tr("Delete %n media rows?", nullptr, int(rows.size())))
        != QMessageBox::Yes)
        return;
    const OV_Result<> deleted = OV_MediaFileLists::deleteRows(connection, rows);
    if (!deleted) {
        QMessageBox::critical(window(), MainWindow::tr("Failed sql"), deleted.errorMessage());
        return;
    }
    QMessageBox::information(window(), MainWindow::tr("Deleted images"), MainWindow::tr("Deleted images"));
    window()->reloadArticleList();
}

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
    if (result.marked == 0) {
        QMessageBox::information(window(), MainWindow::tr("Info: "), MainWindow::tr("No images to be updated."));
        return;
    }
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
    const QString cloneName = connection.cloneConnection();
    if (cloneName.isEmpty())
        return {connection.lastError()};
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
    connection = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
    return errors;
}

} // namespace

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
    auto* progress = new QProgressDialog(MainWindow::tr("Reading the media files of the assortment..."), QString(), 0,
                                         0, window());
    progress->setWindowTitle(MainWindow::tr("Import Media Files"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setMinimumDuration(0);
    auto *watcher = new QFutureWatcher<QStringList>(window());
    const QPointer<QProgressDialog> shown(progress);
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher, shown] {
        watcher->deleteLater();
        if (shown)
            shown->close();
        const QStringList errors = watcher->result();
        if (!errors.isEmpty())
            QMessageBox::warning(window(), MainWindow::tr("Import Media Files"), errors.join(QLatin1Char('\n')));
    });
    watcher->setFuture(QtConcurrent::run(mainWindowRefreshMedia, ORV_Db_Controller::instance()->connection(),
                                         controller->clientId(), controller->importMediaController().currentMediaPath(),
                                         assortmentId));
    progress->show();
}
