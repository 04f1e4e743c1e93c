/*
 * Applies one change to the articles marked in the article list. Control passes a rights check and
 * a check for marked rows before the dialog opens; the dialog then gets the editor's current
 * article as source and the marked rows as targets. Afterwards it reports whether anything was
 * written.
 */
#include "app/mainwindow/OV_MainWindowMassChangeArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "articlelist/OV_MassDataChange.h"
#include "gui/articletools/MassDataChangeDialog.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/users/OV_RightsGuard.h"
#include "ui_MainWindow.h"

#include <QMessageBox>

OV_MainWindowMassChangeArea::OV_MainWindowMassChangeArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionMassdata_change, &OV_MainWindowMassChangeArea::changeMarked);
}

void OV_MainWindowMassChangeArea::changeMarked()
{
    if (!OV_RightsGuard::allowed(window(), OV_AccessRights::Scope::BulkChanges))
        return;
    MainController *controller = MainController::instance();
    OV_ArticleListTreeProxyModel *proxy = &controller->articleListProxyModel();
    // Stops here with a message, so the dialog never opens without a marked row.
    if (proxy->checkedCount() == 0) {
        QMessageBox::information(window(), OV_MassDataChange::noSelectionTitle(),
                                 OV_MassDataChange::noSelectionMessage());
        return;
    }
    MassDataChangeDialog dialog(window());
    // Source and rows are both set before exec, which returns only when the user is done.
    dialog.setSourceArticle(controller->ui().itemObject().article());
    dialog.setProducts(proxy->checkedRowCopies());
    dialog.exec();
    // Closing without a change keeps the list as it is.
    if (dialog.wroteData())
        window()->reloadArticleList();
}

void MainWindow::on_actionMassdata_change_triggered()
{
    area<OV_MainWindowMassChangeArea>()->changeMarked();
}
