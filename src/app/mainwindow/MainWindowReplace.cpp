// Search and replace started from the main window's menu.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "gui/articletools/OV_Replace_Dialog.h"
#include "gui/users/OV_RightsGuard.h"

void MainWindow::on_actionReplace_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    OV_Replace_Dialog dialog(this);
    // The lists and the article caches show the replaced texts.
    connect(&dialog, &OV_Replace_Dialog::replaced, this, [this](const QString &table) {
        if (table == QLatin1String("Assortments"))
            MainController::instance()->reloadSelectAssortmentModel();
        reloadArticleList();
    });
    dialog.exec();
}
