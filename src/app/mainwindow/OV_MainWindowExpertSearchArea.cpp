/*
 * Keeps one search dialog behind two entry points, the search action and a double click in the
 * list of saved searches. Both go through ensureDialog, which builds the dialog from the
 * controller's models and callbacks and links its search and reset signals to the main window.
 */
#include "app/mainwindow/OV_MainWindowExpertSearchArea.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "gui/articletools/ExpertSearch.h"
#include "ui_MainWindow.h"

#include <QSortFilterProxyModel>

OV_MainWindowExpertSearchArea::OV_MainWindowExpertSearchArea(MainWindow *window)
    : OV_MainWindowArea(window)
{
    handle(window->form()->actionSearch, &OV_MainWindowExpertSearchArea::showSearch);
    connect(window->form()->lvProductFilter, &QAbstractItemView::doubleClicked, this,
            &OV_MainWindowExpertSearchArea::showSavedSearch);
}

bool OV_MainWindowExpertSearchArea::ensureDialog(const QModelIndex &savedSearch)
{
    if (m_dialog)
        return false;
    MainController *controller = MainController::instance();
    OV_ArticleListTreeProxyModel *list = &controller->articleListProxyModel();
    ExpertSearchContext context;
    context.searches = &controller->expertSearchModel();
    context.notInAssortments = &controller->expertSearchAssortmentProxyModel();
    context.alternativeAssortments = &controller->publishAssortmentProxyModel();
    // These callbacks run later from the dialog, so the captured controller and list model must
    // outlive it; the counts are read afresh at each call.
    context.saveSearches = [controller] { return controller->saveSettings(); };
    context.resultCount = [list] { return int(list->expertSearchResult().size()); };
    context.totalCount = [controller] { return controller->articleCount(); };
    m_dialog = new ExpertSearch(context, window(), savedSearch, window()->currentAssortmentId());
    connect(m_dialog, &ExpertSearch::search, window(), &MainWindow::setExpertSearchDef);
    connect(m_dialog, &ExpertSearch::searchReset, window(), &MainWindow::filterResetAll);
    return true;
}

void OV_MainWindowExpertSearchArea::showSearch()
{
    ensureDialog(QModelIndex());
    // A dialog made earlier may still hold another assortment, so the current one is set on each
    // opening.
    m_dialog->setCurrentAssortment(window()->currentAssortmentId());
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void OV_MainWindowExpertSearchArea::showSavedSearch(const QModelIndex &index)
{
    // The window's list is sorted by name: the dialog takes the stored row.
    const auto *sorted = qobject_cast<const QSortFilterProxyModel *>(index.model());
    // With Zinc, Alpha as the stored order, sorted row 0 (Alpha) maps to source row 1; an index
    // from another kind of model is used unchanged.
    const QModelIndex saved = sorted ? sorted->mapToSource(index) : index;
    // A dialog made just now received the search in its constructor; only an existing one has to
    // be switched.
    if (!ensureDialog(saved))
        m_dialog->setCurrentSearchDefinition(saved);
    m_dialog->show();
    m_dialog->raise();
}

void MainWindow::on_actionSearch_triggered()
{
    area<OV_MainWindowExpertSearchArea>()->showSearch();
}

void MainWindow::on_lvProductFilter_doubleClicked(const QModelIndex &index)
{
    area<OV_MainWindowExpertSearchArea>()->showSavedSearch(index);
}
