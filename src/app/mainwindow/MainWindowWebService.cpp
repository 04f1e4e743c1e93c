// The web service in the main window: the synchronisation dialog and the
// question whether to take a newer code-list configuration.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "classsystem/OV_Codelist_Update.h"
#include "app/OV_SyncManagerService.h"
#include "gui/dialogs/SynchronisationDialog.h"
#include "publishing/OV_Codelist_Download_Execute.h"

#include <QMessageBox>

void MainWindow::on_actionSynchronisation_triggered()
{
    OV_SyncManagerService service(MainController::instance());
    SynchronisationDialog dialog(&service, this);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

bool MainWindow::onGetConfigSuccess(QString type, QString version, QString url)
{
    OV_Codelist_Update update;
    update.Type = type;
    update.Version = version;
    update.Url = url;
    if (!update.checkForUpdate())
        return false;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Codelists"),
        tr("New update for codelists with version %1 was found. Do you want to update the DB?").arg(version),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // The file is imported when it is newer than the stored lists (the
    // configuration's version only decided whether to ask).
    const OV_Result<QString> stored = OV_Codelist_Update::storedVersion();
    if (!stored) {
        QMessageBox::warning(this, tr("Codelists"), stored.error().message());
        return false;
    }
    update.Version = *stored;
    // The download waits in a local event loop: the window keeps painting.
    const OV_Result<> imported = OV_Codelist_Download_Execute::downloadAndImport(update);
    if (!imported) {
        QMessageBox::warning(this, tr("Codelists"), imported.error().message());
        return false;
    }
    const OV_Result<QString> now = OV_Codelist_Update::storedVersion();
    if (!now || *now == *stored) {
        QMessageBox::information(this, tr("Codelists"),
                                 now ? tr("The downloaded codelists are not newer than the stored ones.")
                                     : now.error().message());
        return false;
    }
    QMessageBox::information(this, tr("Codelists"), tr("The codelists were updated to version %1.").arg(*now));
    return true;
}
