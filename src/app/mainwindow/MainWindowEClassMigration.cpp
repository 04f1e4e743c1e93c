// The ECLASS migration dialog opened from the main window: the menu action
// (products of an assortment), the article list's context-menu entry (the
// marked products) and the dialog that continues a job ticket.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "gui/eclassmigration/OV_AttributeValueWizard.h"
#include "gui/eclassmigration/OV_Migration_Main_Dialog.h"
#include "gui/eclassmigration/OV_eClassMigration_ContinueDialog.h"
#include "gui/eclassmigration/OV_eClassMigration_Start.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "classsystem/OV_ClassSystemManager.h"

#include <QMessageBox>

#include <memory>

namespace {

// The value wizard lists the ECLASS languages of the settings; its
// language button offers the application's language list and stores the
// choice in the settings.
void takeEClassLanguages()
{
    MainController *controller = MainController::instance();
    OV_AttributeValueWizard::selectedLanguages() = controller->eclassLanguages();
    OV_AttributeValueWizard::LanguageSettings &languages = OV_AttributeValueWizard::languageSettings();
    languages.model = &controller->languageFilterModel();
    languages.asColumns = controller->eclassLanguagesAsColumns();
    languages.store = [](const QStringList &chosen) {
        MainController *c = MainController::instance();
        c->setEclassLanguages(chosen);
        c->setEclassLanguagesAsColumns(true);
        c->saveSettings();
    };
}

OV_eClassMigration_Start *registeredStartPage()
{
    return qobject_cast<OV_eClassMigration_Start *>(OV_Migration_Main_Dialog::pageRegistry().value(1));
}

// A migration rewrites classifications and may add releases: the window
// reads them again, the editor, the list and the cached articles.
void migrationEnded(MainWindow &window)
{
    OV_ClassSystemManager::instance()->forgetClassSystems();
    window.reloadArticleList();
}

} // namespace

void MainWindow::on_actioneClass_Migration_triggered()
{
    takeEClassLanguages();
    auto dialog = std::make_unique<OV_Migration_Main_Dialog>(this);
    if (OV_eClassMigration_Start *start = registeredStartPage())
        start->init(false);
    dialog->exec();
    migrationEnded(*this);
}

void MainWindow::on_actionContinue_eCl_ss_Migration_triggered()
{
    takeEClassLanguages();
    OV_eClassMigration_ContinueDialog dialog(this);
    dialog.exec();
    migrationEnded(*this);
}

void MainWindow::startMigrationForMarked()
{
    const QList<QUuid> ids = listProxy()->checkedArticleIds();
    if (ids.isEmpty()) {
        QMessageBox::information(this, tr("No product(s) selected"), tr("No product(s) were selected!"));
        return;
    }
    takeEClassLanguages();
    auto dialog = std::make_unique<OV_Migration_Main_Dialog>(this);
    if (OV_eClassMigration_Start *start = registeredStartPage()) {
        start->init(true);
        start->setSelectedArticles(ids);
    }
    dialog->exec();
    migrationEnded(*this);
}
