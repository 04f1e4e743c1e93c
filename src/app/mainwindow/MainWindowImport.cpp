// The imports started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "gui/import/OV_ImportProgressDialog.h"
#include "import/OV_ImportXMLController.h"
#include "xml/Xsd_Info.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

void MainWindow::on_actionxml_triggered()
{
    MainController *controller = MainController::instance();
    const QStringList files = QFileDialog::getOpenFileNames(nullptr, tr("Import XML"), controller->lastXmlDir(),
                                                            tr("XML Files (*.xml)"));
    importXmlFiles(files);
}

void MainWindow::importXmlFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    MainController *controller = MainController::instance();
    // Only the first chosen file is imported.
    const QString file = files.first();
    controller->setLastXmlDir(QFileInfo(file).absolutePath());
    controller->saveSettings();

    OV_ImportXMLController *imports = controller->xmlImportController();
    const QUuid jobId = imports ? imports->importFile(file, Xsd_Info::current()) : QUuid();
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
