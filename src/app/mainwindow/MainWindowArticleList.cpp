// The article list of the main window: assortment switch, views, the
// current article, load progress, the reload that keeps the view state, and
// the counter.

#include "app/mainwindow/MainWindow.h"

#include "app/MainController.h"
#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include "ui_MainWindow.h"

#include <QComboBox>
#include <QDebug>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {

// A wait cursor for the life of the scope.
class MainWindowWaitCursor
{
public:
    MainWindowWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~MainWindowWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    MainWindowWaitCursor(const MainWindowWaitCursor &) = delete;
    MainWindowWaitCursor &operator=(const MainWindowWaitCursor &) = delete;
};

// The fields every loaded row carries before the view's columns.
const QStringList &mainWindowFixedLoadFields()
{
    static const QStringList fields{QStringLiteral("Id"),           QStringLiteral("AssortmentId"),
                                    QStringLiteral("BaseArticleId"), QStringLiteral("ArticleState"),
                                    QStringLiteral("PFLEGESTATUS"),  QStringLiteral("UMVERPACKUNGEAN"),
                                    QStringLiteral("Deleted"),       QStringLiteral("STATUS")};
    return fields;
}

constexpr int mainWindowMaxRestoredExpansions = 1000;
constexpr int mainWindowProgressIntervalMs = 200;

// The id path of a row, top level first.
QList<QUuid> mainWindowIdPath(QModelIndex index)
{
    QList<QUuid> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid());
    return path;
}

} // namespace

// ---- wiring ----

OV_ArticleListTreeModel *MainWindow::listModel() const
{
    return &MainController::instance()->articleListModel;
}

QModelIndex MainWindow::viewIndex(const QModelIndex &listIndex) const
{
    return listIndex;
}

void MainWindow::attachArticleList()
{
    MainController *controller = MainController::instance();
    OV_ArticleListTreeModel *model = listModel();
    connect(model, &OV_ArticleListTreeModel::error, this, &MainWindow::modelError);
    ui->tvArticles->setModel(model);
    connect(ui->tvArticles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::currentArticleChanged);
    connect(model, &OV_ArticleListTreeModel::loadArticleFinished, this, &MainWindow::loadArticleFinished);
    connect(model, &OV_ArticleListTreeModel::loadArticleStarted, this, &MainWindow::articleLoadStarted);
    connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::articleLoadRowsInserted);
    connect(&controller->articleCache, &OV_ArticleCache::articelLoaded, this, &MainWindow::articleLoaded);
    connect(&controller->articleCache, &OV_ArticleCache::articlesRemoved, this,
            &MainWindow::articlesRemovedFromCache);
    connect(&controller->articleCache, &OV_ArticleCache::error, this, &MainWindow::articleCacheError);
    // Counting follows every change of the shown rows once it settled.
    connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateArticleRowCount,
            Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateArticleRowCount,
            Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::updateArticleRowCount,
            Qt::QueuedConnection);

    ui->cbViews->setModel(&controller->viewDefinitionModel);
    if (viewIndexOf(m_currentViewId) < 0)
        applyDefaultView();
}

int MainWindow::viewIndexOf(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    return ui->cbViews->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// ---- assortments ----

QUuid MainWindow::assortmentIdAt(int index) const
{
    return ui->cbAssortments->model()->index(index, 0).data(Orvelo_Assortment::FieldIdUuid).toUuid();
}

void MainWindow::assortmentLoaded()
{
    // The combo box may have chosen the first entry itself when its rows
    // arrived; that switch is not run twice.
    if (ui->cbAssortments->currentIndex() != 0)
        ui->cbAssortments->setCurrentIndex(0);
    else if (!m_assortmentSwitched || assortmentIdAt(0) != m_currentAssortmentId)
        assortmentIndexChanged(0);
}

void MainWindow::setAssortmentIndex(int index)
{
    // A combo box does not signal an unchanged index.
    if (index == ui->cbAssortments->currentIndex())
        assortmentIndexChanged(index);
    else
        ui->cbAssortments->setCurrentIndex(index);
}

void MainWindow::assortmentIndexChanged(int index)
{
    MainWindowWaitCursor wait;
    m_assortmentSwitching = true;
    m_currentArticleRow = -1;

    const QModelIndex entry = ui->cbAssortments->model()->index(index, 0);
    m_assortmentSwitched = true;
    m_currentAssortmentId = entry.data(Orvelo_Assortment::FieldIdUuid).toUuid();
    m_currentAssortmentGln = entry.data(Orvelo_Assortment::FieldGln).toString();
    m_currentDataExchangeReference = entry.data(Orvelo_Assortment::FieldDataExchangeReference).toString();
    m_currentManufacturerShortName = entry.data(Orvelo_Assortment::FieldHerstellerKuerzel).toString();
    m_currentAssortmentGhKatalog = entry.data(Orvelo_Assortment::FieldGhKatalog).toBool();
    qDebug() << "Assortment Id: " << m_currentAssortmentId;

    // The first switch after the start is no change, and the next one
    // compares with it.
    m_assortmentChanged = !m_keepAssortmentChangedFlag && m_currentAssortmentId != m_lastAssortmentId;
    m_lastAssortmentId = m_currentAssortmentId;
    m_keepAssortmentChangedFlag = false;

    // The view's columns reach the loader before the load is queued: a
    // load queued first would read the rows without them.
    int view = viewIndexOf(m_currentViewId);
    if (view >= 0) {
        ui->cbViews->setCurrentIndex(view);
    } else {
        applyDefaultView();
        view = ui->cbViews->currentIndex();
    }
    on_cbViews_activated(view);
    listModel()->loadAssortment(m_currentAssortmentId);
    if (!listModel()->isLoading())
        showArticleCount();
}

// ---- views ----

QStringList MainWindow::defaultViewFields()
{
    return {QStringLiteral("EAN"),      QStringLiteral("AssortmentId"), QStringLiteral("UMVERPACKUNGEAN"),
            QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("TEXT1"), QStringLiteral("TEXT2"),
            QStringLiteral("HERSTELLER"), QStringLiteral("MARKENNAME"), QStringLiteral("Deleted")};
}

void MainWindow::applyDefaultView()
{
    m_assortmentIdColumn = 1;
    setSelectedFields(defaultViewFields(), 1);
}

void MainWindow::on_cbViews_activated(int index)
{
    m_assortmentSwitching = false;
    m_viewHasDataStatusColumn = false;
    m_assortmentIdColumn = -1;
    if (index >= 0) {
        m_currentViewId = ui->cbViews->itemText(index);
        QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"))
            .setValue(QStringLiteral("ViewSettings/View"), m_currentViewId);
    }
    if (index < 0 || m_currentViewId == QLatin1String("default"))
        applyDefaultView();
}

void MainWindow::setSelectedFields(const QStringList &fields, int assortmentIdColumn)
{
    MainController *controller = MainController::instance();
    m_assortmentDelegateColumn = assortmentIdColumn;
    if (OV_ArticleListItemCache *cache = controller->articleListItemCache())
        cache->setFieldList(mainWindowFixedLoadFields() + fields);
    listModel()->setFieldList(fields);
}

// ---- current article ----

void MainWindow::currentArticleChanged(const QModelIndex &current, const QModelIndex &)
{
    MainWindowWaitCursor wait;
    MainController *controller = MainController::instance();
    ui->ArtikelTab->setEnabled(true);
    m_currentArticleRow = current.row();
    if (current.isValid() && !current.parent().isValid())
        m_lastArticleRow = current.row();
    m_currentArticleId = current.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid();
    Orvelo_Artikel *article = controller->articleCache.article(m_currentArticleId);
    if (!article || article->id().isNull())
        return;
    m_pCurrentArticle = article;
    controller->currentArticleId = m_currentArticleId;
    if (article->value(OV_ArticleListItem::FieldDeleted).toBool())
        ui->ArtikelTab->setEnabled(false);
}

void MainWindow::articleLoaded(QUuid id)
{
    const QModelIndex current = ui->tvArticles->currentIndex();
    if (current.isValid() && current.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid() == id)
        currentArticleChanged(current, current);
}

void MainWindow::articlesRemovedFromCache(QList<QUuid> articleIds)
{
    if (m_pCurrentArticle && articleIds.contains(m_currentArticleId))
        m_pCurrentArticle = nullptr;
}

// ---- load progress ----

void MainWindow::articleLoadStarted()
{
    m_articleLoadRunning = true;
    m_loadTimer.start();
    m_pStatusProgressBar->setRange(0, 0);
    m_pStatusProgressBar->show();
    setStatus(tr("Loading products..."));
}

void MainWindow::articleLoadRowsInserted(const QModelIndex &, int, int)
{
    if (!m_articleLoadRunning)
        return;
    if (m_loadTimer.isValid() && m_loadTimer.elapsed() < mainWindowProgressIntervalMs)
        return;
    m_loadTimer.restart();
    setStatus(tr("Loading products... %1 loaded").arg(MainController::instance()->articleCount()));
}

void MainWindow::loadArticleFinished()
{
    // A newer request is running: its end restores the view.
    if (listModel()->isLoading())
        return;
    m_articleLoadRunning = false;
    m_pStatusProgressBar->setRange(0, 1);
    m_pStatusProgressBar->hide();
    setStatus(QString());

    const QModelIndex selected = listModel()->indexOfPath(m_selectedArticleIds);
    if (selected.isValid())
        ui->tvArticles->setCurrentIndex(viewIndex(selected));
    m_selectedArticleIds.clear();
    restoreExpandedRows();
    showArticleCount();
}

// ---- reload ----

QList<QList<QUuid>> MainWindow::expandedRowPaths() const
{
    QList<QList<QUuid>> paths;
    const QAbstractItemModel *model = ui->tvArticles->model();
    QList<QModelIndex> pending;
    for (int row = 0; row < model->rowCount(); ++row)
        pending << model->index(row, 0);
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (!ui->tvArticles->isExpanded(index))
            continue;
        paths << mainWindowIdPath(index);
        for (int row = 0; row < model->rowCount(index); ++row)
            pending << model->index(row, 0, index);
    }
    return paths;
}

void MainWindow::restoreExpandedRows()
{
    if (m_expandedPaths.size() > mainWindowMaxRestoredExpansions) {
        ui->tvArticles->expandAll();
    } else {
        ui->tvArticles->setUpdatesEnabled(false);
        // A row whose path broke is skipped, and with it the rows below it.
        for (const QList<QUuid> &path : std::as_const(m_expandedPaths)) {
            const QModelIndex row = listModel()->indexOfPath(path);
            if (row.isValid())
                ui->tvArticles->expand(viewIndex(row));
        }
        ui->tvArticles->setUpdatesEnabled(true);
    }
    m_expandedPaths.clear();
}

void MainWindow::reloadArticleList()
{
    MainController *controller = MainController::instance();
    m_expandedPaths = expandedRowPaths();
    OV_ArticleListItemCache::m_refreshOnNextLoad = true;
    listModel()->clearTreeCache();
    m_selectedArticleIds = mainWindowIdPath(ui->tvArticles->currentIndex());
    m_pCurrentArticle = nullptr;
    controller->articleCache.clear();
    assortmentIndexChanged(ui->cbAssortments->currentIndex());
}

void MainWindow::refreshAll(QUuid)
{
    const int index = ui->cbAssortments->currentIndex();
    reloadArticleList();
    ui->cbAssortments->setCurrentIndex(index);
}

void MainWindow::on_btRefresh_clicked()
{
    reloadArticleList();
}

void MainWindow::refreshProducts()
{
    reloadArticleList();
}

// ---- counter ----

int MainWindow::shownArticleCount() const
{
    return ui->tvArticles->model() ? ui->tvArticles->model()->rowCount() : 0;
}

void MainWindow::showArticleCount()
{
    setArticleCountLabel(shownArticleCount());
}

void MainWindow::setArticleCountLabel(int shown)
{
    const QString filter = m_expertSearchFilterText.isEmpty() ? tr("none") : m_expertSearchFilterText;
    ui->lbArticleCount->setText(tr("Showing %1 of %2 products (filter: %3)")
                                    .arg(QString::number(shown),
                                         QString::number(MainController::instance()->articleCount()), filter));
}

void MainWindow::updateArticleRowCount()
{
    const int count = shownArticleCount();
    setArticleCountLabel(count);
    // During a load that restores a row, its end chooses the current row;
    // a current row that is still shown stays.
    if (count == 0 || !m_selectedArticleIds.isEmpty() || ui->tvArticles->currentIndex().isValid())
        return;
    if (m_defaultArticleRow >= count)
        m_defaultArticleRow = 0;
    const QAbstractItemModel *model = ui->tvArticles->model();
    if (!m_assortmentSwitching && m_lastArticleRow >= 0 && m_lastArticleRow < count) {
        ui->tvArticles->setCurrentIndex(model->index(m_lastArticleRow, 0));
        return;
    }
    ui->tvArticles->setCurrentIndex(model->index(m_defaultArticleRow, 0));
    m_lastArticleRow = ui->tvArticles->currentIndex().row();
}

// ---- expert search ----

void MainWindow::filterResetAll()
{
    m_pLbExpertSearchEnabled->hide();
    m_pBtDisableExpertSearch->hide();
    m_expertSearchFilterText.clear();
    showArticleCount();
}
