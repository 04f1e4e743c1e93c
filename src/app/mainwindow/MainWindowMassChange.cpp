// The mass data change started from the main window's menu.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "articlelist/OV_MassDataChange.h"
#include "gui/articletools/MassDataChangeDialog.h"
#include "gui/editor/ORVUi.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/users/OV_RightsGuard.h"

#include <QMessageBox>

void MainWindow::on_actionMassdata_change_triggered()
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    OV_ArticleListTreeProxyModel *proxy = listProxy();
    if (proxy->checkedCount() == 0) {
        QMessageBox::information(this, OV_MassDataChange::noSelectionTitle(), OV_MassDataChange::noSelectionMessage());
        return;
    }
    MassDataChangeDialog dialog(this);
    dialog.setSourceArticle(MainController::instance()->ui().itemObject().article());
    dialog.setProducts(proxy->checkedRowCopies());
    dialog.exec();
    // Closing without a change keeps the list as it is.
    if (dialog.wroteData())
        reloadArticleList();
}
