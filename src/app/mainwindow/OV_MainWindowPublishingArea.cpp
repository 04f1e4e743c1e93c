/*
 * Opens the publishing dialog and writes a single assortment as XML in two ways. exportXml asks
 * for an assortment and a file name, then exportAssortmentXml runs the export on a worker thread
 * with its own cloned connection, while the calling method waits in the progress dialog's event
 * loop. Progress, errors and warnings come back as queued calls, so the shared lists are touched
 * only in the window's thread. saveXML instead calls the import/export controller directly, into a
 * folder, and reloads the article list afterwards.
 */
#include "app/mainwindow/OV_MainWindowPublishingArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeModel.h"

#include "core/OV_PathHelper.h"
#include "core/shell/OV_PathSettings.h"
#include "db/ORV_Db_Controller.h"
#include "export/OV_ExportProfileWorker.h"
#include "gui/articlelist/SelectAssortment.h"
#include "gui/publishing/PublishingDialog.h"
#include "xml/Xsd_Info.h"

#include "ui_MainWindow.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

OV_MainWindowPublishingArea::OV_MainWindowPublishingArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionPublish, &OV_MainWindowPublishingArea::publish);
    handle(window->form()->actionxmlExp, &OV_MainWindowPublishingArea::exportXml);
}

void OV_MainWindowPublishingArea::publish()
{
    PublishingDialog dialog(window(), &MainController::instance()->publishAssortmentProxyModel());
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

std::optional<Orvelo_Assortment> OV_MainWindowPublishingArea::chooseAssortment(const QString &title)
{
    MainController *controller = MainController::instance();
    SelectAssortment select(window());
    select.setFixedSize(500, 200);
    select.setWindowTitle(title);
    select.setAssortments(&controller->assortmentProxyModel(), 1, Orvelo_Assortment::FieldIdUuid);
    if (select.exec() != QDialog::Accepted || select.assortmentId().isNull())
        return std::nullopt;
    // The dialog yields only an id, so the full assortment is looked up in the source model and
    // returned as a copy. If no row has the id, the result is the same as for a cancelled dialog.
    for (const Orvelo_Assortment &assortment : std::as_const(controller->assortmentModel().rows)) {
        if (assortment.id() == select.assortmentId())
            return assortment;
    }
    return std::nullopt;
}

void OV_MainWindowPublishingArea::exportXml()
{
    const std::optional<Orvelo_Assortment> chosen
        = chooseAssortment(MainWindow::tr("Orvelo® Itemvault - Export Assortment"));
    if (!chosen)
        return;
    const Orvelo_Assortment &assortment = *chosen;

    const QString code = assortment.herstellerKuerzel();
    // The time stamp has 14 digits, such as 20240305140709 for 5 March 2024, 14:07:09, so
    // proposals made in different seconds differ. Without a manufacturer code the name stays empty
    // and the save dialog is offered just the folder.
    const QString name = code.isEmpty()
        ? QString()
        : OV_PathHelper::joinParts({code, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))})
            + QStringLiteral(".xml");
    const QString proposal
        = OV_PathSettings::instance()->value(OV_PathSettings::ExportXML).toString() + QLatin1Char('/') + name;
    const QString fileName = QFileDialog::getSaveFileName(window(), MainWindow::tr("Export XML"), proposal);
    if (fileName.isEmpty())
        return;
    exportAssortmentXml(fileName, assortment.id());
}

// Returns only after the worker has ended, which is what allows the worker to use pointers to the
// locals below. The result is true if the file was written, with or without warnings.
bool OV_MainWindowPublishingArea::exportAssortmentXml(const QString &fileName, const QUuid &assortmentId)
{
    QProgressDialog progress(MainWindow::tr("Exporting XML..."), MainWindow::tr("Cancel"), 0, 0, window());
    progress.setWindowTitle(MainWindow::tr("Orvelo® Itemvault - Export Assortment"));
    progress.setWindowModality(Qt::WindowModal);
    // By default a progress dialog resets and hides itself when its value reaches the maximum. The
    // export may still be working then, so only the finished handler is to close it.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    QStringList errors;
    QStringList warnings;
    // The connection and the schema are fetched in the window's thread and copied into the task,
    // which clones its own connection from the copy.
    const Orvelo_DB_Connection base = ORV_Db_Controller::instance()->connection();
    const Xsd_Info schema = Xsd_Info::current();
    // Cancel asks the export to stop; it then leaves no file. The window
    // stays until the export has ended. (The window connects them by name.)
    const auto cancel = std::make_shared<std::atomic<bool>>(false);
    disconnect(&progress, SIGNAL(canceled()), &progress, SLOT(cancel()));
    // Only sets the flag that the worker polls. The button is disabled because one request is
    // enough, and the new label shows that the export is still winding down.
    connect(&progress, &QProgressDialog::canceled, &progress, [cancel, &progress] {
        cancel->store(true);
        if (auto *button = progress.findChild<QPushButton *>())
            button->setEnabled(false);
        progress.setLabelText(MainWindow::tr("Cancelling..."));
    });
    QFutureWatcher<bool> watcher;
    bool finished = false;
    // The flag is set before done ends exec, so the loop below sees it and does not open the
    // dialog again.
    connect(&watcher, &QFutureWatcher<bool>::finished, &progress, [&finished, &progress] {
        finished = true;
        progress.done(0);
    });
    QProgressDialog *shown = &progress;
    QStringList *collected = &errors;
    QStringList *warned = &warnings;
    watcher.setFuture(QtConcurrent::run([base, schema, fileName, assortmentId, shown, collected, warned, cancel]() {
        Orvelo_DB_Connection own = base;
        const QString cloneName = own.cloneConnection();
        if (cloneName.isEmpty()) {
            const QString text = own.lastError();
            // Queued to the dialog's thread, because errors belongs to the waiting method and has
            // no lock.
            QMetaObject::invokeMethod(shown, [collected, text] { collected->append(text); }, Qt::QueuedConnection);
            return false;
        }
        // The inner block destroys the worker, which was given the cloned connection, before that
        // connection is removed; ok is declared outside so the result survives.
        bool ok = false;
        {
            OV_ExportProfileWorker worker;
            worker.setXsdInfo(schema);
            worker.setDbConnection(own);
            worker.setCancelCheck([cancel] { return cancel->load(); });
            // The worker emits in its own thread, and widgets may be changed only in the window's
            // thread, hence the queued connections here and below.
            connect(&worker, &OV_ExportProfileWorker::itemsToProcess, shown, &QProgressDialog::setMaximum,
                    Qt::QueuedConnection);
            connect(&worker, &OV_ExportProfileWorker::itemsProcessed, shown, &QProgressDialog::setValue,
                    Qt::QueuedConnection);
            connect(&worker, &OV_ExportProfileWorker::sendLabelText, shown, &QProgressDialog::setLabelText,
                    Qt::QueuedConnection);
            connect(&worker, &OV_ExportProfileWorker::jobError, shown,
                    [collected](const QUuid &, const OV_Error &error) { collected->append(error.message()); },
                    Qt::QueuedConnection);
            // Only log texts that are not empty count as warnings; other progress information is
            // dropped.
            connect(&worker, &OV_ExportProfileWorker::progressInfo, shown,
                    [warned](const QUuid &, const OV_WorkerInfo &info) {
                        if (info.type() == OV_WorkerInfo::LogText && !info.text().isEmpty())
                            warned->append(info.text());
                    },
                    Qt::QueuedConnection);
            ok = worker.exportAssortment(fileName, assortmentId);
        }
        // The handle is released first, as removeDatabase expects no copy of the connection to be
        // left in use.
        own = Orvelo_DB_Connection();
        QSqlDatabase::removeDatabase(cloneName);
        return ok;
    }));
    // Closing the progress window ends exec before the export has ended. The loop shows it again
    // until the finished handler has run, so the locals shared with the worker are not given up
    // early.
    while (!finished)
        progress.exec();
    // Both conditions are needed: if Cancel came too late and the export still succeeded, the file
    // exists and the success branch below reports it.
    if (cancel->load() && !watcher.result()) {
        QMessageBox::information(window(), MainWindow::tr("Information"),
                                 MainWindow::tr("The XML export was cancelled; no file was written."));
        return false;
    }
    if (watcher.result()) {
        if (warnings.isEmpty())
            QMessageBox::information(window(), MainWindow::tr("Information"),
                                     MainWindow::tr("XML file successfully exported.\n \"%1\"").arg(fileName));
        else
            QMessageBox::warning(window(), MainWindow::tr("Information"),
                                 MainWindow::tr("XML file exported with warnings.\n \"%1\"\n%2")
                                     .arg(fileName, warnings.join(QLatin1Char('\n'))));
        return true;
    }
    QMessageBox::critical(window(), MainWindow::tr("Error"),
                          MainWindow::tr("The XML export of \"%1\" failed:\n%2")
                              .arg(fileName, errors.join(QLatin1Char('\n'))));
    return false;
}

// Cancelling the folder dialog ends the method at once, while cancelling the choice of assortment
// skips only the export and still reloads the list.
void OV_MainWindowPublishingArea::saveXML()
{
    const QString manufacturer = window()->currentManufacturerShortName();
    const QString reference = window()->currentDataExchangeReference();
    QString suggestion;
    if (!manufacturer.isEmpty() && !reference.isEmpty())
        suggestion = OV_PathHelper::joinParts({manufacturer, reference}) + QStringLiteral(".xml");
    const QString folder = QFileDialog::getExistingDirectory(window(), MainWindow::tr("Export xml"), suggestion,
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    const std::optional<Orvelo_Assortment> chosen = chooseAssortment(MainWindow::tr("Select Assortment to Export"));
    if (chosen) {
        // The null button text leaves out Cancel, and the range stays a busy bar until the
        // controller reports a maximum.
        QProgressDialog progress(MainWindow::tr("Read from database ..."), QString(), 0, 0, window());
        progress.setWindowTitle(MainWindow::tr("Export xml"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        OV_ImportExportController *exporter = &MainController::instance()->importExportController();
        // The connections end with the progress dialog.
        connect(exporter, &OV_ImportExportController::setDialogText, &progress, &QProgressDialog::setLabelText);
        connect(exporter, &OV_ImportExportController::setMaximum, &progress, &QProgressDialog::setMaximum);
        connect(exporter, &OV_ImportExportController::setValue, &progress, &QProgressDialog::setValue);
        progress.show();
        // The outcome is known as soon as the call returns; lastMessage supplies the text for
        // success and failure alike.
        const bool ok = exporter->exportXml(folder, chosen->id());
        progress.close();
        if (ok)
            QMessageBox::information(window(), MainWindow::tr("export"), exporter->lastMessage());
        else
            QMessageBox::critical(window(), MainWindow::tr("Error"), exporter->lastMessage());
    }
    // The export raised the assortment's exchange reference: the list reads
    // the assortment again.
    MainController::instance()->articleListModel().clearTreeCache();
    // Called directly because the combo box's index has not changed and would give no signal. The
    // tree cache is cleared before, so that the list is not filled from the old entries.
    window()->assortmentIndexChanged(window()->form()->cbAssortments->currentIndex());
}
