/*
 * Opens the ECLASS migration dialogs from the menu or for the checked rows of the article list.
 * Each way in first copies the language settings into the value wizard's static data, then runs a
 * modal dialog and ends in the same refresh. The main dialog's start page is fetched from a static
 * page registry once the dialog exists, and is told before exec whether it works on selected
 * articles.
 */
#include "app/mainwindow/OV_MainWindowEClassMigrationArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "classsystem/OV_ClassSystemManager.h"
#include "gui/eclassmigration/OV_AttributeValueWizard.h"
#include "gui/eclassmigration/OV_Migration_Main_Dialog.h"
#include "gui/eclassmigration/OV_eClassMigration_ContinueDialog.h"
#include "gui/eclassmigration/OV_eClassMigration_Start.h"
#include "ui_MainWindow.h"

#include <QMessageBox>

#include <memory>

namespace {

// The value wizard lists the ECLASS languages of the settings; its
// language button offers the application's language list and stores the
// choice in the settings.
void takeEClassLanguages()
{
    // The wizard's settings are static and returned by reference, so they are filled anew before
    // each dialog; otherwise it would show the languages of an earlier run.
    MainController *controller = MainController::instance();
    OV_AttributeValueWizard::selectedLanguages() = controller->eclassLanguages();
    OV_AttributeValueWizard::LanguageSettings &languages = OV_AttributeValueWizard::languageSettings();
    languages.model = &controller->languageFilterModel();
    languages.asColumns = controller->eclassLanguagesAsColumns();
    // Called by the wizard when languages are chosen. It captures nothing and fetches the
    // controller itself, so it can outlive this function; storing a choice also switches the
    // display as columns on.
    languages.store = [](const QStringList &chosen) {
        MainController *c = MainController::instance();
        c->setEclassLanguages(chosen);
        c->setEclassLanguagesAsColumns(true);
        c->saveSettings();
    };
}

// The page registered under key 1, or null when there is none or it has another type; callers test
// for that and then skip the setup.
OV_eClassMigration_Start *registeredStartPage()
{
    return qobject_cast<OV_eClassMigration_Start *>(OV_Migration_Main_Dialog::pageRegistry().value(1));
}

} // namespace

OV_MainWindowEClassMigrationArea::OV_MainWindowEClassMigrationArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actioneClass_Migration, &OV_MainWindowEClassMigrationArea::migrate);
    handle(window->form()->actionContinue_eCl_ss_Migration, &OV_MainWindowEClassMigrationArea::continueMigration);
}

// Starts without preselected articles, hence init(false). The refresh follows whether the dialog
// was accepted or cancelled.
void OV_MainWindowEClassMigrationArea::migrate()
{
    takeEClassLanguages();
    auto dialog = std::make_unique<OV_Migration_Main_Dialog>(window());
    if (OV_eClassMigration_Start *start = registeredStartPage())
        start->init(false);
    dialog->exec();
    migrationEnded();
}

void OV_MainWindowEClassMigrationArea::continueMigration()
{
    takeEClassLanguages();
    OV_eClassMigration_ContinueDialog dialog(window());
    dialog.exec();
    migrationEnded();
}

void OV_MainWindowEClassMigrationArea::migrateMarked()
{
    // The check marks count here, not the highlighted rows; with none set, no dialog is opened.
    const QList<QUuid> ids = MainController::instance()->articleListProxyModel().checkedArticleIds();
    if (ids.isEmpty()) {
        QMessageBox::information(window(), MainWindow::tr("No product(s) selected"),
                                 MainWindow::tr("No product(s) were selected!"));
        return;
    }
    takeEClassLanguages();
    auto dialog = std::make_unique<OV_Migration_Main_Dialog>(window());
    if (OV_eClassMigration_Start *start = registeredStartPage()) {
        // The page is switched to selected articles first and then given their ids, both before
        // exec shows the dialog.
        start->init(true);
        start->setSelectedArticles(ids);
    }
    dialog->exec();
    migrationEnded();
}

// A migration rewrites classifications and may add releases: the window
// reads them again, the editor, the list and the cached articles.
void OV_MainWindowEClassMigrationArea::migrationEnded()
{
    OV_ClassSystemManager::instance()->forgetClassSystems();
    window()->reloadArticleList();
}
