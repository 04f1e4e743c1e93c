// The import profiles window started from the main window's menu.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "gui/import/ImportCsvDialog.h"
#include "gui/profileeditors/ImportProfileDialog.h"

// Keeps one modeless profiles window: a further call brings the open one to the front instead of
// making a second. The window gets its models, client and connection in a context, along with
// callbacks that start an import and refresh the assortments.
void MainWindow::on_actionCSV_Import_Profiles_triggered()
{
    if (!m_pImportProfileDialog) {
        MainController *controller = MainController::instance();
        ProfileEditorContext context;
        context.mappingController = &controller->mappingController();
        context.importMappings = controller->mappingController().importMappingModel();
        context.assortments = &controller->assortmentProxyModel();
        context.codecs = &controller->codecModel();
        context.clientId = controller->clientId();
        context.connection = ORV_Db_Controller::instance()->connection();
        // "Start import": the profile as a CSV import job over the profiles window.
        context.startImport = [this, controller](const QUuid &profileId) {
            // The member is read when an import starts, not when the callback is built, so it
            // already points to the profiles window made below. The job dialog is on the stack,
            // and exec holds the callback until it closes.
            ImportCsvDialog job(&controller->importCsvController(), m_pImportProfileDialog);
            job.setWindowFlags(Qt::Window);
            // Passed on as the controller's own signal, which an open import log listens to.
            connect(&job, &ImportCsvDialog::csvImportFinished, controller, &MainController::csvImportFinished);
            job.loadProfile(profileId);
            job.exec();
        };
        context.reloadAssortments = [controller] { controller->updateAssortmentModel(); };
        auto *dialog = new ImportProfileDialog(context, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowFlags(Qt::Window);
        dialog->resize(1024, 768);
        m_pImportProfileDialog = dialog;
    }
    m_pImportProfileDialog->show();
    m_pImportProfileDialog->raise();
    m_pImportProfileDialog->activateWindow();
}
