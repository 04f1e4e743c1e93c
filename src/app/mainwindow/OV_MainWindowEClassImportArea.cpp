/*
 * Connects the ECLASS menu actions to two imports: a CSV value import into the article pool and
 * the dictionary import dialog. The value import asks for a file and hands it to a worker thread
 * through QtConcurrent, while a modal progress dialog keeps an event loop running in the GUI
 * thread. Progress travels from worker to dialog by queued signals, and the outcome comes back as
 * a pair of success flag and result record through the future. The worker must have ended before
 * the function goes on, since it holds a pointer to a dialog on the caller's stack.
 */
#include "app/mainwindow/OV_MainWindowEClassImportArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "classsystem/OV_ClassSystemManager.h"
#include "classsystem/OV_ClassificationAttribute_2.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "gui/eclass/OV_eClass_Import_XML.h"
#include "gui/users/OV_RightsGuard.h"
#include "import/eclass/OV_eClassImport.h"
#include "ui_MainWindow.h"

#include <QFileDialog>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace {
namespace eclassmenu {

using Outcome = std::pair<bool, OV_eClassImportResult>;

// Builds the detail text of the message box. The five counts are listed even when zero; the lines
// about skipped attributes and unknown GTINs appear only when there is something to report.
QString detailText(const OV_eClassImportResult &result)
{
    QStringList lines{MainWindow::tr("Imported rows: %1").arg(result.importedRows),
                      MainWindow::tr("Updated products: %1").arg(result.updatedProducts),
                      MainWindow::tr("Written values: %1").arg(result.writtenValues),
                      MainWindow::tr("Replaced values: %1").arg(result.replacedValues),
                      MainWindow::tr("New attributes: %1").arg(result.newAttributes)};
    if (result.attributesWithoutValue > 0)
        lines << MainWindow::tr("Attributes without a value (not imported): %1").arg(result.attributesWithoutValue);
    if (!result.gtinsWithoutProduct.isEmpty()) {
        // The count comes first, then one line per GTIN: two unknown GTINs give a line ending in 2
        // followed by two lines.
        lines
            << MainWindow::tr("GTINs without a product in the article pool: %1").arg(result.gtinsWithoutProduct.size());
        lines << result.gtinsWithoutProduct;
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace eclassmenu
} // namespace

OV_MainWindowEClassImportArea::OV_MainWindowEClassImportArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionImport_eClass, &OV_MainWindowEClassImportArea::importEClass);
    handle(window->form()->action_eClass_XML_Import, &OV_MainWindowEClassImportArea::importDictionary);
}

void OV_MainWindowEClassImportArea::importEClass()
{
    // Asked before the file dialog opens, so the user does not choose a file in vain;
    // importEClassFile checks again because it can also be called directly.
    if (MainController::instance()->poolAssortmentId().isNull()) {
        QMessageBox::critical(window(), MainWindow::tr("Import eClass"),
                              MainWindow::tr("The article pool is not known!"));
        return;
    }
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::LocalImportPath).toString();
    const QString fileName
        = QFileDialog::getOpenFileName(window(), MainWindow::tr("Import eClass"), folder, MainWindow::tr("*.csv"));
    if (fileName.isEmpty())
        return;
    importEClassFile(fileName);
}

bool OV_MainWindowEClassImportArea::importEClassFile(const QString &fileName)
{
    const QUuid poolId = MainController::instance()->poolAssortmentId();
    if (poolId.isNull()) {
        QMessageBox::critical(window(), MainWindow::tr("Import eClass"),
                              MainWindow::tr("The article pool is not known!"));
        return false;
    }

    // The null button text leaves out the cancel button, and the range 0 to 0 shows a busy
    // indicator until the import reports a maximum.
    QProgressDialog progress(MainWindow::tr("reading file ..."), QString(), 0, 0, window());
    progress.setWindowTitle(MainWindow::tr("Import eClass"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With auto close and auto reset on, reaching the maximum would reset and hide the dialog
    // while the worker may still be running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    // The import runs on a worker thread with a connection of its own; the
    // window keeps painting while the dialog shows its progress.
    const Orvelo_DB_Connection base = ORV_Db_Controller::instance()->connection();
    // The first language code is the default language; an empty list gives an empty string.
    const QString language = OV_ClassificationAttribute_2::languageCodes().value(0);
    QFutureWatcher<eclassmenu::Outcome> watcher;
    bool finished = false;
    // Connected before setFuture, so that even a very short run cannot finish unnoticed. The
    // dialog is the context object, so the flag is set in the GUI thread and needs no lock.
    connect(&watcher, &QFutureWatcher<eclassmenu::Outcome>::finished, &progress, [&finished, &progress] {
        finished = true;
        progress.done(0);
    });
    QProgressDialog *shown = &progress;
    // Everything is captured by value except the dialog pointer, which stays valid because the
    // function waits for the end of the run below.
    watcher.setFuture(QtConcurrent::run([base, poolId, language, fileName, shown]() {
        eclassmenu::Outcome outcome{false, OV_eClassImportResult()};
        // A Qt SQL connection may only be used in the thread that created it, so the clone is made
        // here inside the worker.
        Orvelo_DB_Connection own = base;
        const QString cloneName = own.cloneConnection();
        if (cloneName.isEmpty()) {
            outcome.second.errorText = MainWindow::tr("No database connection: %1").arg(own.lastError());
            return outcome;
        }
        {
            // The inner block destroys the import before its connection is closed and removed.
            OV_eClassImport import;
            import.setAssortmentId(poolId);
            import.setDbConnection(own);
            import.setDefaultLanguage(language);
            // Widgets may only be touched in the GUI thread; the queued connection runs the
            // dialog's slots there although the signals are emitted in the worker.
            connect(&import, &OV_eClassImport::progressTextChanged, shown, &QProgressDialog::setLabelText,
                    Qt::QueuedConnection);
            connect(&import, &OV_eClassImport::progressMaximum, shown, &QProgressDialog::setMaximum,
                    Qt::QueuedConnection);
            connect(&import, &OV_eClassImport::progressValueChanged, shown, &QProgressDialog::setValue,
                    Qt::QueuedConnection);
            outcome.first = import.importFile(fileName, outcome.second);
        }
        own.close();
        // Assigning an empty connection drops this handle first, as removeDatabase expects no open
        // use of the named connection.
        own = Orvelo_DB_Connection();
        QSqlDatabase::removeDatabase(cloneName);
        return outcome;
    }));
    // Escape or the window's close button can end exec early; the dialog is then shown again until
    // the finished handler has set the flag.
    while (!finished)
        progress.exec();
    progress.close();

    const eclassmenu::Outcome outcome = watcher.result();
    QMessageBox box(window());
    box.setWindowTitle(MainWindow::tr("Import eClass"));
    if (outcome.first) {
        // An import that succeeded but met GTINs without a product is shown as a warning, not as a
        // failure.
        box.setIcon(outcome.second.gtinsWithoutProduct.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
        box.setText(MainWindow::tr("eClass import finished"));
        box.setDetailedText(eclassmenu::detailText(outcome.second));
        box.exec();
        window()->reloadArticleList();
        return true;
    }
    box.setIcon(QMessageBox::Critical);
    box.setText(MainWindow::tr("eClass import failed !!!"));
    box.setDetailedText(outcome.second.errorText);
    box.exec();
    return false;
}

void OV_MainWindowEClassImportArea::importDictionary()
{
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::DataModel))
        return;
    OV_eClass_Import_XML dialog(nullptr);
    dialog.exec();
    // Done however the dialog was closed, and before the article is shown again, so that the
    // display works with newly read class systems.
    OV_ClassSystemManager::instance()->forgetClassSystems();
    window()->showCurrentArticleAgain();
}
