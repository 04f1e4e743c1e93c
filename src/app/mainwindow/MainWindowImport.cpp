// The imports started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "gui/import/ImportLogDialog.h"
#include "gui/import/OV_ImportProgressDialog.h"
#include "import/OV_ImportXMLController.h"
#include "xml/Xsd_Info.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

// Shows the log of import runs in a single modeless window and starts XML imports. An XML import
// goes from the file choice through importXmlFiles to a job of the import controller, whose id a
// modal progress dialog then follows.
void MainWindow::on_actionImport_Log_triggered()
{
    // The cast gives null when no dialog is open, which leads to a new one; an open one just loads
    // its runs again.
    if (auto *open = qobject_cast<ImportLogDialog *>(m_pImportLogDialog.data())) {
        open->loadRuns();
    } else {
        auto *dialog = new ImportLogDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowFlag(Qt::Window);
        // The run of a CSV import shows once its dialog has closed.
        connect(MainController::instance(), &MainController::csvImportFinished, dialog, &ImportLogDialog::loadRuns);
        m_pImportLogDialog = dialog;
    }
    m_pImportLogDialog->show();
    m_pImportLogDialog->raise();
    m_pImportLogDialog->activateWindow();
}

void MainWindow::on_actionxml_triggered()
{
    MainController *controller = MainController::instance();
    const QStringList files = QFileDialog::getOpenFileNames(nullptr, tr("Import XML"), controller->lastXmlDir(),
                                                            tr("XML Files (*.xml)"));
    importXmlFiles(files);
}

void MainWindow::importXmlFiles(const QStringList &files)
{
    // A cancelled file choice arrives as an empty list and leaves the stored folder untouched.
    if (files.isEmpty())
        return;
    MainController *controller = MainController::instance();
    // Only the first chosen file is imported.
    const QString file = files.first();
    // For "/data/in/a.xml" this keeps "/data/in", the folder where the next file choice opens. It
    // is saved before the import, so a failing import keeps it too.
    controller->setLastXmlDir(QFileInfo(file).absolutePath());
    controller->saveSettings();

    OV_ImportXMLController *imports = controller->xmlImportController();
    const QUuid jobId = imports ? imports->importFile(file, Xsd_Info::current()) : QUuid();
    // Null stands for two cases, no import controller or no job started; both end here, before
    // imports is used below.
    if (jobId.isNull()) {
        QMessageBox::critical(this, tr("Error"), tr("XML import not initialized"));
        return;
    }
    // One refresh per finished job of this window, however often the
    // action runs.
    connect(imports, &OV_ImportXMLController::jobFinished, this, &MainWindow::refreshAll, Qt::UniqueConnection);
    OV_ImportProgressDialog dialog(imports, this);
    dialog.setJob(jobId);
    dialog.setWindowFlags(Qt::Window);
    dialog.exec();
}
