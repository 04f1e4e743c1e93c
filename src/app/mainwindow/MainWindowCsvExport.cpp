// The local CSV export of the main window: a mapping chosen from the mapping
// list, the current assortment written by it on the thread pool while a
// progress dialog runs.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"

#include "core/shell/OV_PathSettings.h"
#include "csvexport/OV_ImportExportController.h"
#include "csvexport/OV_Thread_ImportExportController.h"
#include "gui/csvexport/SelectMappingDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThreadPool>

#include <memory>

void MainWindow::on_actioncsv_txt_triggered()
{
    QString mappingPath;
    {
        SelectMappingDialog chooser(this);
        chooser.exec();
        mappingPath = chooser.mappingPath();
    }
    if (mappingPath.isEmpty())
        return;
    QList<ORVMapEntry> entries;
    QString error;
    if (!SelectMappingDialog::readMappingEntries(mappingPath, entries, &error)) {
        QMessageBox::critical(this, tr("Error"), error);
        return;
    }
    if (currentAssortmentId().isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("No assortment selected"));
        return;
    }
    const QString folder = OV_PathSettings::instance()->value(OV_PathSettings::ExportCSV).toString();
    const QString target = QFileDialog::getSaveFileName(this, tr("CSV Export"), folder, tr("CSV Files (*.csv)"));
    if (target.isEmpty())
        return;
    exportCsvFile(target, entries);
}

void MainWindow::exportCsvFile(const QString &target, const QList<ORVMapEntry> &entries)
{
    const QUuid assortmentId = currentAssortmentId();
    if (assortmentId.isNull())
        return;
    // The controller's one exporter, on the connection of the last connect;
    // it clones that connection on the pool thread.
    OV_ImportExportController *exporter = &MainController::instance()->importExportController;
    // Deleted here once finished has arrived (not by the pool).
    auto runner = std::make_unique<OV_Thread_ImportExportController>(exporter);
    runner->setAutoDelete(false);
    runner->setJob(target, entries, assortmentId, QString(), OV_ImportExportController::ArticlesAll,
                   OV_ImportExportController::PackagingAll);

    // A started export cannot be stopped: no Cancel button.
    QProgressDialog progress(tr("Exporting CSV..."), QString(), 0, 0, this);
    progress.setObjectName(QStringLiteral("csvExportProgress"));
    progress.setWindowTitle(tr("CSV Export"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setCancelButton(nullptr);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    connect(runner.get(), &OV_Thread_ImportExportController::setMaximum, &progress, &QProgressDialog::setMaximum);
    connect(runner.get(), &OV_Thread_ImportExportController::setValue, &progress, &QProgressDialog::setValue);
    connect(runner.get(), &OV_Thread_ImportExportController::setDialogText, &progress,
            &QProgressDialog::setLabelText);
    // The outcome is shown once the progress dialog has closed.
    QList<std::pair<bool, std::pair<QString, QString>>> messages;
    connect(runner.get(), &OV_Thread_ImportExportController::messageInformation, &progress,
            [&messages](const QString &title, const QString &text) { messages.append({false, {title, text}}); });
    connect(runner.get(), &OV_Thread_ImportExportController::messageCritical, &progress,
            [&messages](const QString &title, const QString &text) { messages.append({true, {title, text}}); });
    connect(runner.get(), &OV_Thread_ImportExportController::finished, &progress, [&progress] { progress.done(0); });
    QThreadPool::globalInstance()->start(runner.get());
    progress.exec();

    for (const auto &[critical, message] : std::as_const(messages)) {
        if (critical)
            QMessageBox::critical(this, message.first, message.second);
        else
            QMessageBox::information(this, message.first, message.second);
    }
}
