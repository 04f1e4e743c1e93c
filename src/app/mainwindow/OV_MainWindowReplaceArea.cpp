/*
 * Runs the modal replace dialog for a user who passes the bulk-change check, and reloads the
 * article list each time the dialog reports a replaced table.
 */
#include "app/mainwindow/OV_MainWindowReplaceArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "gui/articletools/OV_Replace_Dialog.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

OV_MainWindowReplaceArea::OV_MainWindowReplaceArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionReplace, &OV_MainWindowReplaceArea::replace);
}

void OV_MainWindowReplaceArea::replace()
{
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::BulkChanges))
        return;
    MainWindow *shown = window();
    OV_Replace_Dialog dialog(shown);
    // The lists and the article caches show the replaced texts.
    connect(&dialog, &OV_Replace_Dialog::replaced, shown, [shown](const QString &table) {
        // Only a replace in this table also reloads the assortment selection; the article list is
        // reloaded for any table.
        if (table == QLatin1String("Assortments"))
            MainController::instance()->reloadSelectAssortmentModel();
        shown->reloadArticleList();
    });
    dialog.exec();
}

void MainWindow::on_actionReplace_triggered()
{
    area<OV_MainWindowReplaceArea>()->replace();
}
