// The expert search dialog, kept by the window once made.

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "gui/articletools/ExpertSearch.h"

// Makes the search dialog at its first use and reuses it afterwards. The return value is true when
// this call made it, so a caller knows whether its saved search already went in through the
// constructor. Both openers go through here before they touch m_pExpertSearch.
bool MainWindow::ensureExpertSearch(const QModelIndex &savedSearch)
{
    if (m_pExpertSearch)
        return false;
    MainController *controller = MainController::instance();
    OV_ArticleListTreeProxyModel *list = listProxy();
    ExpertSearchContext context;
    context.searches = &controller->expertSearchModel();
    context.notInAssortments = &controller->expertSearchAssortmentProxyModel();
    context.alternativeAssortments = &controller->publishAssortmentProxyModel();
    context.saveSearches = [controller] { return controller->saveSettings(); };
    // Both counts are callbacks, read when the dialog asks, so they follow the list instead of
    // freezing at the values of its creation.
    context.resultCount = [list] { return int(list->expertSearchResult().size()); };
    context.totalCount = [controller] { return controller->articleCount(); };
    m_pExpertSearch = new ExpertSearch(context, this, savedSearch, m_currentAssortmentId);
    connect(m_pExpertSearch, &ExpertSearch::search, this, &MainWindow::setExpertSearchDef);
    connect(m_pExpertSearch, &ExpertSearch::searchReset, this, &MainWindow::filterResetAll);
    return true;
}

void MainWindow::on_actionSearch_triggered()
{
    ensureExpertSearch(QModelIndex());
    // A dialog made earlier still holds the assortment of that time, so the current one is set at
    // each opening.
    m_pExpertSearch->setCurrentAssortment(m_currentAssortmentId);
    m_pExpertSearch->show();
    m_pExpertSearch->raise();
    m_pExpertSearch->activateWindow();
}

void MainWindow::on_lvProductFilter_doubleClicked(const QModelIndex &index)
{
    // The window's list is sorted by name: the dialog takes the stored row.
    const QModelIndex saved = m_expertSearchProxy.mapToSource(index);
    // Just made, the dialog has the saved search from its constructor; an existing one must be
    // told.
    if (!ensureExpertSearch(saved))
        m_pExpertSearch->setCurrentSearchDefinition(saved);
    m_pExpertSearch->show();
    m_pExpertSearch->raise();
}
