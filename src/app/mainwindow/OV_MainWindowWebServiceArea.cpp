/*
 * Shows the synchronisation dialog and carries a code-list update from the offered configuration
 * to the import. takeCodeListConfig asks the user, downloads, imports and then compares the stored
 * version before and after; each early return gives false, and the window's slot passes the result
 * on to its caller.
 */
#include "app/mainwindow/OV_MainWindowWebServiceArea.h"

#include "app/MainController.h"
#include "app/OV_SyncManagerService.h"
#include "app/mainwindow/MainWindow.h"
#include "classsystem/OV_Codelist_Update.h"
#include "gui/dialogs/SynchronisationDialog.h"
#include "publishing/OV_Codelist_Download_Execute.h"
#include "ui_MainWindow.h"

#include <QMessageBox>

OV_MainWindowWebServiceArea::OV_MainWindowWebServiceArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionSynchronisation, &OV_MainWindowWebServiceArea::showSynchronisation);
}

void OV_MainWindowWebServiceArea::showSynchronisation()
{
    // Declared before the dialog, which is given its address, so it is destroyed after the dialog.
    OV_SyncManagerService service(MainController::instance());
    SynchronisationDialog dialog(&service, window());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

bool OV_MainWindowWebServiceArea::takeCodeListConfig(const QString &type, const QString &version,
                                                     const QString &url)
{
    OV_Codelist_Update update;
    update.Type = type;
    update.Version = version;
    update.Url = url;
    // At this point the update carries the offered version; nothing is asked or downloaded when
    // the check says no.
    if (!update.checkForUpdate())
        return false;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        window(), MainWindow::tr("Codelists"),
        MainWindow::tr("New update for codelists with version %1 was found. Do you want to update the DB?")
            .arg(version),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    // The file is imported when it is newer than the stored lists (the
    // configuration's version only decided whether to ask).
    const OV_Result<QString> stored = OV_Codelist_Update::storedVersion();
    if (!stored) {
        QMessageBox::warning(window(), MainWindow::tr("Codelists"), stored.error().message());
        return false;
    }
    // If 7 is offered and 5 is stored, the check above ran with 7 and the download runs with 5.
    update.Version = *stored;
    // The download waits in a local event loop: the window keeps painting.
    const OV_Result<> imported = OV_Codelist_Download_Execute::downloadAndImport(update);
    if (!imported) {
        QMessageBox::warning(window(), MainWindow::tr("Codelists"), imported.error().message());
        return false;
    }
    const OV_Result<QString> now = OV_Codelist_Update::storedVersion();
    // Success is judged by the stored version: 5 before and 5 after gives false, 7 after gives
    // true. A failed second read also gives false, although the import reported no error.
    if (!now || *now == *stored) {
        QMessageBox::information(window(), MainWindow::tr("Codelists"),
                                 now ? MainWindow::tr("The downloaded codelists are not newer than the stored ones.")
                                     : now.error().message());
        return false;
    }
    QMessageBox::information(window(), MainWindow::tr("Codelists"),
                             MainWindow::tr("The codelists were updated to version %1.").arg(*now));
    return true;
}

bool MainWindow::onGetConfigSuccess(QString type, QString version, QString url)
{
    return area<OV_MainWindowWebServiceArea>()->takeCodeListConfig(type, version, url);
}
