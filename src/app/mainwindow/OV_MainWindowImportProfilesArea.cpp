/*
 * Keeps at most one import profile window and brings it to the front on request. The window
 * receives a context of models, ids and callbacks, through which it starts CSV imports and asks
 * for fresh assortments without knowing this class. Closing it deletes it, so the next request
 * builds a new window with a new context.
 */
#include "app/mainwindow/OV_MainWindowImportProfilesArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "gui/import/ImportCsvDialog.h"
#include "gui/profileeditors/ImportProfileDialog.h"
#include "ui_MainWindow.h"

OV_MainWindowImportProfilesArea::OV_MainWindowImportProfilesArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionCSV_Import_Profiles, &OV_MainWindowImportProfilesArea::showImportProfiles);
}

void OV_MainWindowImportProfilesArea::showImportProfiles()
{
    if (!m_profiles) {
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
            // Read when the callback runs, by which time m_profiles has been set below; the import
            // dialog thus gets the profile window as its parent.
            ImportCsvDialog job(&controller->importCsvController(), m_profiles);
            job.setWindowFlags(Qt::Window);
            // Passes the signal on through the controller, where an open import log listens for it
            // and reloads its runs.
            connect(&job, &ImportCsvDialog::csvImportFinished, controller, &MainController::csvImportFinished);
            // The profile must be loaded first, since exec blocks until the job dialog closes.
            job.loadProfile(profileId);
            job.exec();
        };
        context.reloadAssortments = [controller] { controller->updateAssortmentModel(); };
        auto *dialog = new ImportProfileDialog(context, window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowFlags(Qt::Window);
        dialog->resize(1024, 768);
        m_profiles = dialog;
    }
    m_profiles->show();
    m_profiles->raise();
    m_profiles->activateWindow();
}

bool OV_MainWindowImportProfilesArea::profilesWindowHidden() const
{
    // False if no window exists. A closed window is hidden at once but deleted a little later, so
    // true covers that gap; a minimised window still counts as visible in Qt.
    return m_profiles && !m_profiles->isVisible();
}

void MainWindow::on_actionCSV_Import_Profiles_triggered()
{
    area<OV_MainWindowImportProfilesArea>()->showImportProfiles();
}
