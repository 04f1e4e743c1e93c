// The main window's insert/delete dialog of the editor's reference lists:
// from the list action "Insert/Delete Entry" and from a double click on a
// reference-list table.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/Orvelo_Artikel.h"
#include "gui/articletools/insertDeleteEntriesDialog.h"
#include "gui/editor/OV_ItemObject.h"
#include "gui/users/OV_RightsGuard.h"

#include <QMessageBox>
#include <QStringList>

// Both entry points end in insertDeleteEntries, which needs the bulk change right and a current
// product, runs a modal dialog on that product and then rebuilds the article list. A double click
// gets there for a fixed set of list ids.
void MainWindow::insertDeleteEntries(const QString &dataDefId)
{
    if (!OV_RightsGuard::allowed(this, OV_AccessRights::Scope::BulkChanges))
        return;
    if (!m_pCurrentArticle) {
        QMessageBox::critical(this, tr("No product selected"), tr("No Product is selected. Please select a product."));
        return;
    }
    MainController *controller = MainController::instance();
    {
        insertDeleteEntriesDialog dialog(dataDefId, m_currentAssortmentId, m_assortmentIdColumn, *m_pCurrentArticle,
                                         &controller->articleListModel(), &controller->assortmentCache());
        dialog.exec();
    }
    // The result of exec is not looked at, so the ticks are dropped and the list is reloaded after
    // a cancelled dialog too.
    listProxy()->clearChecked();
    reloadArticleList();
}

void MainWindow::tableViewDoubleClicked(const QString &dataDefId)
{
    static const QStringList referenceLists{QStringLiteral("KOMPONENTEN"), QStringLiteral("CROSS_SELLING"),
                                            QStringLiteral("CROSSSELLING"), QStringLiteral("ZUBEHOER"),
                                            QStringLiteral("ZUBEHOEREAN"), QStringLiteral("HAUPTARTIKEL")};
    // Compared in upper case, so "Zubehoer" matches "ZUBEHOER"; the id is passed on in its own
    // spelling.
    if (referenceLists.contains(dataDefId.toUpper()))
        insertDeleteEntries(dataDefId);
}
