/*
 * Handles XML import, the import log and the start-up check of the partner mapping. Chosen files
 * go from the file dialog to importXmlFiles, which starts a job on the controller's XML import
 * controller and follows it in a modal progress dialog. The log window is separate and modeless,
 * and reloads when the controller reports a finished CSV import.
 */
#include "app/mainwindow/OV_MainWindowImportArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/import/ImportLogDialog.h"
#include "gui/import/OV_ImportProgressDialog.h"
#include "import/OV_ImportXMLController.h"
#include "import/partner/CorvanaXMLImport.h"
#include "ui_MainWindow.h"
#include "xml/Xsd_Info.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>

OV_MainWindowImportArea::OV_MainWindowImportArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionImport_Log, &OV_MainWindowImportArea::showImportLog);
    handle(window->form()->actionxml, &OV_MainWindowImportArea::chooseXmlFiles);
}

void OV_MainWindowImportArea::showImportLog()
{
    // The pointer is a QPointer and the dialog deletes itself on close, so after a close this test
    // fails and a new window is made. The cast is needed because the member is typed as plain
    // QDialog.
    if (auto *open = qobject_cast<ImportLogDialog *>(m_importLog.data())) {
        open->loadRuns();
    } else {
        auto *dialog = new ImportLogDialog(window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowFlag(Qt::Window);
        // The run of a CSV import shows once its dialog has closed.
        connect(MainController::instance(), &MainController::csvImportFinished, dialog, &ImportLogDialog::loadRuns);
        m_importLog = dialog;
    }
    m_importLog->show();
    m_importLog->raise();
    m_importLog->activateWindow();
}

void OV_MainWindowImportArea::chooseXmlFiles()
{
    MainController *controller = MainController::instance();
    const QStringList files = QFileDialog::getOpenFileNames(nullptr, MainWindow::tr("Import XML"),
                                                            controller->lastXmlDir(),
                                                            MainWindow::tr("XML Files (*.xml)"));
    // A cancelled file dialog gives an empty list, which importXmlFiles ignores.
    importXmlFiles(files);
}

void OV_MainWindowImportArea::importXmlFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    MainController *controller = MainController::instance();
    // Only the first chosen file is imported.
    const QString file = files.first();
    // For /data/in/a.xml this stores /data/in. It is saved before the import starts, so the folder
    // is remembered even if the import fails.
    controller->setLastXmlDir(QFileInfo(file).absolutePath());
    controller->saveSettings();

    OV_ImportXMLController *imports = controller->xmlImportController();
    const QUuid jobId = imports ? imports->importFile(file, Xsd_Info::current()) : QUuid();
    // A null id covers two cases: there is no import controller, or importFile started no job.
    // Returning here also keeps a null controller out of the connect and the progress dialog
    // below.
    if (jobId.isNull()) {
        QMessageBox::critical(window(), MainWindow::tr("Error"), MainWindow::tr("XML import not initialized"));
        return;
    }
    // One refresh per finished job of this window, however often the
    // action runs.
    connect(imports, &OV_ImportXMLController::jobFinished, window(), &MainWindow::refreshAll, Qt::UniqueConnection);
    OV_ImportProgressDialog dialog(imports, window());
    dialog.setJob(jobId);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}

void MainWindow::on_actionImport_Log_triggered()
{
    area<OV_MainWindowImportArea>()->showImportLog();
}

void MainWindow::on_actionxml_triggered()
{
    area<OV_MainWindowImportArea>()->chooseXmlFiles();
}

void MainWindow::importXmlFiles(const QStringList &files)
{
    area<OV_MainWindowImportArea>()->importXmlFiles(files);
}

void OV_MainWindowImportArea::applyPartnerMapping()
{
    const CorvanaMappingStart start = CorvanaXMLImport::discoverMapping();
    // Visibility is set both ways, so the action is hidden when no mapping is found. Problems are
    // reported separately and do not affect it.
    window()->form()->action_Corvana->setVisible(start.found());
    if (start.problems.isEmpty())
        return;
    // One problem list is shown twice: joined by semicolons on the single status line, and one per
    // line in the tooltip. The window owns the label.
    auto *label = new QLabel(start.problems.join(QStringLiteral("; ")), window());
    label->setObjectName(QStringLiteral("partnerMappingProblems"));
    label->setToolTip(start.problems.join(QLatin1Char('\n')));
    window()->statusBar()->addWidget(label);
}
