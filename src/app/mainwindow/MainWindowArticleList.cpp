// The article list of the main window: assortment switch, views, the
// current article, the selection, load progress, the reload that keeps the
// view state, the counter, and the list following deletions and a
// validation run's findings.

#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/OV_MainWindowImportProfilesArea.h"
#include "app/MainController.h"
#include "articlelist/OV_ArticleCache.h"
#include "articlelist/OV_ArticleDeletion.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "articlelist/OV_CheckedRowNode.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "gui/articlelist/OV_AssortmentDelegate.h"
#include "gui/datadefadmin/FormConfigAnsicht.h"
#include "gui/widgets/OV_GrowingTreeView.h"
#include "gui/widgets/OV_SmoothProgressBar.h"

#include "ui_MainWindow.h"

#include <QCheckBox>
#include <QTreeView>
#include <QStyle>
#include <QHeaderView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSplitter>
#include <QDebug>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace {

// The splitter's sizes with the filter pane (its first widget) open wide
// enough for what it shows (the assortment names) within its bounds, or
// closed; the list takes the rest.
QList<int> filterPaneSizes(const QSplitter *splitter, bool open)
{
    // Expects the pane as widget 0 and the list as the one other widget. With a minimum of 100, a
    // hint of 250 and a maximum of 200 the width becomes 200; a total of 1000 then gives {200,
    // 800}.
    const QWidget *pane = splitter->widget(0);
    const int width = open ? qBound(pane->minimumWidth(), pane->sizeHint().width(), pane->maximumWidth()) : 0;
    const QList<int> sizes = splitter->sizes();
    // The lower bound of 0 matters when the splitter is narrower than the pane, for instance
    // before its first layout, when the sizes may add up to 0.
    return {width, std::max(0, std::accumulate(sizes.cbegin(), sizes.cend(), 0) - width)};
}

// A wait cursor for the life of the scope.
class MainWindowWaitCursor
{
public:
    // Qt keeps override cursors on a stack, so nested scopes work as long as each set is paired
    // with one restore. The destructor provides that on every return path.
    MainWindowWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~MainWindowWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time for a single set, hence no copying.
    MainWindowWaitCursor(const MainWindowWaitCursor &) = delete;
    MainWindowWaitCursor &operator=(const MainWindowWaitCursor &) = delete;
};

// The fields every loaded row carries before the view's columns.
const QStringList &mainWindowFixedLoadFields()
{
    // Built once, on the first call, and then handed out by reference. setSelectedFields puts
    // these names before the view's columns, so a name such as AssortmentId may occur twice in the
    // combined list.
    static const QStringList fields{QStringLiteral("Id"),           QStringLiteral("AssortmentId"),
                                    QStringLiteral("BaseArticleId"), QStringLiteral("ArticleState"),
                                    QStringLiteral("PFLEGESTATUS"),  QStringLiteral("UMVERPACKUNGEAN"),
                                    QStringLiteral("Deleted"),       QStringLiteral("STATUS")};
    return fields;
}

// Up to and including this number of paths, rows are expanded one at a time; from 1001 on
// restoreExpandedRows expands the whole tree.
constexpr int mainWindowMaxRestoredExpansions = 1000;
// Shortest time between two updates of the load text, unless showLoadProgress is forced.
constexpr int mainWindowProgressIntervalMs = 200;

// The id path of a row, top level first.
QList<QUuid> mainWindowIdPath(QModelIndex index)
{
    // Climbs from the row to the top and prepends, so row C below B below A gives [A, B, C]. An
    // invalid index gives an empty path. Ids are used because model indexes do not survive a
    // reload.
    QList<QUuid> path;
    for (; index.isValid(); index = index.parent())
        path.prepend(index.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid());
    return path;
}

} // namespace

// ---- wiring ----

OV_ArticleListTreeModel *MainWindow::listModel() const
{
    return &MainController::instance()->articleListModel();
}

OV_ArticleListTreeProxyModel *MainWindow::listProxy() const
{
    return &MainController::instance()->articleListProxyModel();
}

// The result is invalid when the proxy's filters hide the row, so a valid list index is no promise
// of a visible row.
QModelIndex MainWindow::viewIndex(const QModelIndex &listIndex) const
{
    return listProxy()->mapFromSource(listIndex);
}

// ---- selection ----

QModelIndexList MainWindow::selectedListRows() const
{
    QModelIndexList rows;
    for (const QModelIndex &index : ui->tvArticles->selectionModel()->selectedRows(0))
        rows << listProxy()->mapToSource(index);
    return rows;
}

// Each id appears once even if several selected rows carry it, and rows without an id are left
// out.
QList<QUuid> MainWindow::selectedArticleIds() const
{
    QList<QUuid> ids;
    for (const QModelIndex &row : selectedListRows()) {
        const QUuid id = row.data(OV_ArticleListItem::FieldId).toUuid();
        if (!id.isNull() && !ids.contains(id))
            ids << id;
    }
    return ids;
}

// ---- a validation run's findings ----

void MainWindow::showArticleInGrid(const QSet<QUuid> &articleIds)
{
    // The second argument switches the restriction on. An empty set therefore lifts it and shows
    // the list as usual instead of hiding every row.
    listProxy()->setShownArticleIds(articleIds, !articleIds.isEmpty());
    updateArticleRowCount();
}

void MainWindow::currentErrorArticleIdChanged(const QUuid &articleId)
{
    // Two things can end this quietly: the article is not in the loaded list, or it is there but
    // filtered out. The current row stays as it is in both cases.
    const QModelIndex row = listModel()->indexOfArticle(articleId);
    if (!row.isValid())
        return;
    const QModelIndex shown = viewIndex(row);
    if (!shown.isValid())
        return;
    // Setting the current index also brings the article into the editor, because
    // currentArticleChanged is connected to the selection model.
    ui->tvArticles->setCurrentIndex(shown);
    ui->tvArticles->scrollTo(shown);
}

void MainWindow::followDeletion(const QList<QUuid> &ids, bool permanently)
{
    OV_ArticleDeletion deletion;
    const bool lift = ui->deletedArticle_rb->isChecked() || ui->rbRestorableArticle->isChecked();
    // The result is held for the length of the if, so its message is at hand on failure. The
    // editor and the counter are updated either way.
    if (const OV_Result<> applied = deletion.applyToList(ids, permanently, *listModel(),
                                                         &MainController::instance()->articleCache(), lift);
        !applied)
        modelError(applied.errorMessage(), QString(), -1);
    // The editor must not go on showing an article that was just flagged or removed.
    if (ids.contains(m_currentArticleId))
        setEditorArticle(nullptr);
    showArticleCount();
}

void MainWindow::attachArticleList()
{
    MainController *controller = MainController::instance();
    OV_ArticleListTreeProxyModel *proxy = listProxy();
    // Must come before the connection to the selection model: setModel() gives the view a new
    // selection model, and a connection made to the earlier one would stay silent.
    ui->tvArticles->setModel(proxy);
    ui->tvArticles->viewport()->installEventFilter(this);
    connect(ui->tvArticles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::currentArticleChanged);
    ui->tvArticles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->tvArticles, &QWidget::customContextMenuRequested, this,
            &MainWindow::ShowAddDeleteProductContextMenu);
    connect(&controller->articleCache(), &OV_ArticleCache::articelLoaded, this, &MainWindow::articleLoaded);
    connect(&controller->articleCache(), &OV_ArticleCache::articlesRemoved, this,
            &MainWindow::articlesRemovedFromCache);
    connect(&controller->articleCache(), &OV_ArticleCache::error, this, &MainWindow::articleCacheError);
    // Counting follows every change of the shown rows once it settled.
    connect(proxy, &QAbstractItemModel::rowsInserted, this, &MainWindow::updateArticleRowCount,
            Qt::QueuedConnection);
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, &MainWindow::updateArticleRowCount,
            Qt::QueuedConnection);
    connect(proxy, &QAbstractItemModel::modelReset, this, &MainWindow::updateArticleRowCount,
            Qt::QueuedConnection);
    connect(proxy, &OV_ArticleListTreeProxyModel::filterInvalidated, this, &MainWindow::updateArticleRowCount,
            Qt::QueuedConnection);
    // A long list is searched in the background; it is counted when applied.
    proxy->setBackgroundSearchRows(OV_ArticleListTreeProxyModel::longListRows);
    connect(proxy, &OV_ArticleListTreeProxyModel::searchApplied, this, [this] {
        if (!listModel()->isLoading())
            showArticleCount();
    });

    // The saved searches are shown sorted by name through this proxy. Its row numbers differ from
    // the model's, which is why currentFilerChanged maps back before reading a search.
    m_expertSearchProxy.setSourceModel(&controller->expertSearchModel());
    m_expertSearchProxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    m_expertSearchProxy.sort(0, Qt::AscendingOrder);
    ui->lvProductFilter->setModel(&m_expertSearchProxy);
    connect(ui->lvProductFilter->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::currentFilerChanged);

    // The proxy takes its first filter state from the boxes. Later the click slots keep the two in
    // step.
    proxy->setHideEndOfLife(ui->cb_EOL_Products->isChecked());
    applyFilterBoxes();
    ui->cbViews->setModel(&controller->viewDefinitionModel());
    // A connection made before the views were attached switched the
    // assortment in the default view: the stored view is applied now.
    const int view = viewIndexOf(m_currentViewId);
    // A stored view that is missing or unnamed falls back to the default columns. If the view
    // exists but no assortment has been switched to yet, nothing is done here, since the first
    // switch applies it.
    if (view < 0) {
        applyDefaultView();
    } else if (m_assortmentSwitched) {
        ui->cbViews->setCurrentIndex(view);
        // Called by hand because setCurrentIndex() does not emit activated().
        on_cbViews_activated(view);
    }

    // Without saved searches the filter panel starts closed.
    const bool searches = controller->expertSearchModel().rowCount() > 0;
    ui->splitter_3->setSizes(filterPaneSizes(ui->splitter_3, searches));
    // setChecked() does not emit clicked(), so the slot that opens the pane does not run. That is
    // why the sizes are set separately above.
    ui->cB_Show_Filters->setChecked(searches);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Queued after this paint: the editor's first portion follows it.
    if (m_editorWaitsForList && event->type() == QEvent::Paint && watched == ui->tvArticles->viewport()
        && ui->tvArticles->model()->rowCount() > 0 && !ui->tvArticles->defersFirstPaint())
        startEditorBuildAfterList();
    // The filter just watches. The paint event is passed on in every case, or the list would stay
    // blank.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::connectArticleListLoad()
{
    // Calling this method again adds no second connection, thanks to Qt::UniqueConnection. That
    // works with member functions but not with lambdas, so a new connection here should name a
    // slot.
    OV_ArticleListTreeModel *model = listModel();
    connect(model, &OV_ArticleListTreeModel::error, this, &MainWindow::modelError, Qt::UniqueConnection);
    connect(model, &OV_ArticleListTreeModel::loadArticleFinished, this, &MainWindow::loadArticleFinished,
            Qt::UniqueConnection);
    connect(model, &OV_ArticleListTreeModel::loadArticleStarted, this, &MainWindow::articleLoadStarted,
            Qt::UniqueConnection);
    connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::articleLoadRowsInserted,
            Qt::UniqueConnection);
    connect(model, &OV_ArticleListTreeModel::loadProgress, this, &MainWindow::articleLoadProgress,
            Qt::UniqueConnection);
}

void MainWindow::applyFilterBoxes()
{
    // Copies the state of six boxes into the proxy. It loads nothing and does not touch the
    // end-of-life box, which attachArticleList handles on its own.
    OV_ArticleListTreeProxyModel *proxy = listProxy();
    proxy->setShowBaseArticles(ui->basicArticle_rb->isChecked());
    proxy->setShowPackagingArticles(ui->PackagingArticle_rb->isChecked());
    proxy->setShowSpareParts(ui->sparPart_rb->isChecked());
    proxy->setShowActive(ui->rbActiveArticle->isChecked());
    proxy->setShowDeleted(ui->deletedArticle_rb->isChecked());
    proxy->setShowRestorable(ui->rbRestorableArticle->isChecked());
}

int MainWindow::viewIndexOf(const QString &name) const
{
    // Without this check an empty name could match an entry with an empty text. The result -1
    // means "no such view" to the callers.
    if (name.isEmpty())
        return -1;
    return ui->cbViews->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// ---- assortments ----

QUuid MainWindow::assortmentIdAt(int index) const
{
    // An index outside the model, such as -1 for an empty box, gives a null id.
    return ui->cbAssortments->model()->index(index, 0).data(Orvelo_Assortment::FieldIdUuid).toUuid();
}

// Makes sure the first assortment is switched to exactly once. If the box already stands at 0, the
// switch is run directly, but just when none has happened yet or when row 0 now holds another
// assortment than the current one.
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

// Runs the whole switch: it takes over the assortment's data, applies the view's columns, queues
// the load and points the proxy at the assortment. reloadArticleList calls it with the unchanged
// index, so it also has to work when nothing changes.
void MainWindow::assortmentIndexChanged(int index)
{
    MainWindowWaitCursor wait;
    // Tells on_cbViews_activated, called further down, not to load by itself; that method resets
    // the flag. Without it the rows would be requested twice.
    m_assortmentSwitching = true;
    m_currentArticleRow = -1;

    // For an index without an entry, the id below becomes null and the texts become empty.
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
    // Example with the keep flag set at the start: switching to A gives false, reloading A gives
    // false, switching to B gives true, and reloading B gives false again.
    m_lastAssortmentId = m_currentAssortmentId;
    m_keepAssortmentChangedFlag = false;

    // The view's columns reach the loader before the load is queued: a
    // load queued first would read the rows without them.
    int view = viewIndexOf(m_currentViewId);
    if (view >= 0) {
        ui->cbViews->setCurrentIndex(view);
    } else {
        // The default columns are a fallback until an entry of the view box is applied below. If
        // the box has no current entry, the index is -1 and the default columns stay.
        applyDefaultView();
        view = ui->cbViews->currentIndex();
    }
    // Needed after setCurrentIndex() too, as that does not emit activated().
    on_cbViews_activated(view);
    // The one load of the switch. It comes after the view, since setSelectedFields has told the
    // loader its fields by now.
    listModel()->loadAssortment(m_currentAssortmentId);
    listProxy()->setAssortmentId(m_currentAssortmentId);
    // Not loading any more means the rows are already there, so the counter can be set now.
    // Otherwise loadArticleFinished does it.
    if (!listModel()->isLoading())
        showArticleCount();
}

// ---- views ----

QStringList MainWindow::defaultViewFields()
{
    // AssortmentId has to stay at position 1, because applyDefaultView passes that number as the
    // delegate's column.
    return {QStringLiteral("EAN"),      QStringLiteral("AssortmentId"), QStringLiteral("UMVERPACKUNGEAN"),
            QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("TEXT1"), QStringLiteral("TEXT2"),
            QStringLiteral("HERSTELLER"), QStringLiteral("MARKENNAME"), QStringLiteral("Deleted")};
}

void MainWindow::applyDefaultView()
{
    // Counted from 0 in defaultViewFields: EAN is 0, AssortmentId is 1. Moving a field there means
    // changing both numbers here.
    m_assortmentIdColumn = 1;
    setSelectedFields(defaultViewFields(), 1);
}

void MainWindow::on_cbViews_activated(int index)
{
    // The flag is read and reset before any return. If it stayed set after an early return, the
    // next view chosen by the user would apply its columns without loading.
    const bool switching = m_assortmentSwitching;
    m_assortmentSwitching = false;
    // The data-status column and action follow the view and the assortment.
    const auto dataStatus = qScopeGuard([this] { updateDataStatusActions(); });
    // Both values start as "not in this view", so a path that returns early does not keep the
    // findings of the previous view.
    m_viewHasDataStatusColumn = false;
    m_assortmentIdColumn = -1;
    if (index >= 0) {
        m_currentViewId = ui->cbViews->itemText(index);
        // Written only when it changes: each write syncs the settings file
        // to disk on this thread (an assortment switch keeps the view).
        QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        const QString key = QStringLiteral("ViewSettings/View");
        if (settings.value(key).toString() != m_currentViewId)
            settings.setValue(key, m_currentViewId);
    }
    // The entry named "default" and a missing entry share the built-in columns. The marks are
    // cleared just for a real entry.
    if (index < 0 || m_currentViewId == QLatin1String("default")) {
        if (index >= 0)
            listProxy()->clearChecked();
        applyDefaultView();
        return;
    }
    const QStringList columns = MainController::instance()->viewDefinitionModel().rows.value(index).columnNames();
    // A view without columns leaves the list as it is.
    if (columns.isEmpty())
        return;
    // The position is -1 when the view lacks the column. installAssortmentDelegate takes that to
    // mean that no column needs the delegate.
    m_assortmentIdColumn = int(columns.indexOf(QStringLiteral("AssortmentId")));
    m_viewHasDataStatusColumn = columns.contains(QStringLiteral("PFLEGESTATUS"));
    setSelectedFields(columns, m_assortmentIdColumn);
    // During a switch the switch loads; a chosen view loads at once.
    if (!switching)
        listModel()->loadAssortment(m_currentAssortmentId);
    // Marks do not survive a view change. During a reload they do, because reloadArticleList has
    // saved them beforehand and loadArticleFinished puts them back.
    listProxy()->clearChecked();
}

void MainWindow::refrechViews()
{
    on_cbViews_activated(ui->cbViews->currentIndex());
}

void MainWindow::on_btEditView_clicked()
{
    MainController *controller = MainController::instance();
    // The editor reads and writes the pool order through the two callbacks. They capture the
    // controller pointer by value and are used while exec() runs.
    FormConfigAnsicht editor(
        &controller->viewDefinitionModel(), &controller->dataDefItemTreeModel(),
        [controller] { return controller->showPoolFirst(); },
        [controller](bool on) { controller->setShowPoolFirst(on); }, this);
    // Reapplies the current view while the editor is still open, so the list behind it follows the
    // switch at once.
    connect(&editor, &FormConfigAnsicht::showPoolFirstChanged, this, &MainWindow::refrechViews);
    editor.exec();
}

// The one place where a set of columns takes effect. Row cache, list model, search, delegate and
// column widths all depend on the same fields, so changing one of them alone would let them drift
// apart.
void MainWindow::setSelectedFields(const QStringList &fields, int assortmentIdColumn)
{
    MainController *controller = MainController::instance();
    if (OV_ArticleListItemCache *cache = controller->articleListItemCache())
        cache->setFieldList(mainWindowFixedLoadFields() + fields);
    // Kept for confirmDependants, which shows its rows with the same columns.
    m_viewFields = fields;
    listModel()->setFieldList(fields);
    listProxy()->refreshSearchFields();
    installAssortmentDelegate(assortmentIdColumn);
    // Comes last, since the widths are measured from the headers of the new columns.
    fitUnsizedColumns();
}

void MainWindow::fitUnsizedColumns()
{
    QTreeView *view = ui->tvArticles;
    QHeaderView *header = view->header();
    // The header has no model until attachArticleList has run, and a view can be applied before
    // that. There is nothing to measure then.
    const QAbstractItemModel *model = header->model();
    if (!model)
        return;
    const QStyle *style = view->style();
    // The space a style leaves on both sides of a cell's text: with a focus margin of 2 this is 2
    // * (2 + 1) = 6 pixels.
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    // Digits can differ in width in some fonts, so the widest one is used.
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = qMax(digit, view->fontMetrics().horizontalAdvance(QLatin1Char(c)));
    // Room for 13 digits: 7 pixels each and a margin of 6 give 97.
    const int eanWidth = 13 * digit + cellMargin;
    // The first column also holds the branch and the check box.
    const int firstColumnExtra = (view->rootIsDecorated() ? view->indentation() : 0)
                                 + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + cellMargin;
    for (int section = 0; section < header->count(); ++section) {
        // A width that differs from the default is taken as already chosen, by the user or by an
        // earlier pass, and is kept.
        if (header->sectionSize(section) != header->defaultSectionSize())
            continue;
        int width = header->sectionSizeHint(section);
        const QString field = model->headerData(section, Qt::Horizontal).toString();
        // Compared by ending and without regard to case, so UMVERPACKUNGEAN gets the same room as
        // EAN.
        if (field.endsWith(QLatin1String("EAN"), Qt::CaseInsensitive))
            width = qMax(width, eanWidth + (section == 0 ? firstColumnExtra : 0));
        // Columns are widened here but never narrowed, so a short header keeps the default width.
        if (width > header->sectionSize(section))
            header->resizeSection(section, width);
    }
}

OV_AssortmentDelegate *MainWindow::assortmentDelegate()
{
    // Created on first use and then shared. The window is its parent and deletes it; the view does
    // not take ownership of a delegate.
    if (!m_pAssortmentDelegate) {
        m_pAssortmentDelegate = new OV_AssortmentDelegate(this);
        m_pAssortmentDelegate->m_assortmentSource = &MainController::instance()->assortmentCache();
        m_pAssortmentDelegate->m_idRole = OV_ArticleListItem::FieldAssortmentId;
    }
    return m_pAssortmentDelegate;
}

void MainWindow::installAssortmentDelegate(int column)
{
    // The old column is released first. Going from a view with the column at 1 to one with it at 4
    // would otherwise leave column 1 drawn as an assortment as well.
    if (m_assortmentDelegateColumn >= 0)
        ui->tvArticles->setItemDelegateForColumn(m_assortmentDelegateColumn, nullptr);
    m_assortmentDelegateColumn = column;
    if (column >= 0)
        ui->tvArticles->setItemDelegateForColumn(column, assortmentDelegate());
}

// ---- current article ----

void MainWindow::currentArticleChanged(const QModelIndex &current, const QModelIndex &)
{
    MainWindowWaitCursor wait;
    MainController *controller = MainController::instance();
    // Enabled for every new current article and disabled again below if that article is deleted.
    // This also undoes an earlier lock.
    ui->ArtikelTab->setEnabled(true);
    m_currentArticleRow = current.row();
    // Just top-level rows are remembered, since chooseCurrentArticleRow uses the number as a
    // top-level row. For a child row, row() counts within its parent and would point to a
    // different article.
    if (current.isValid() && !current.parent().isValid())
        m_lastArticleRow = current.row();
    m_currentArticleId = current.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid();
    Orvelo_Artikel *article = controller->articleCache().article(m_currentArticleId);
    // Also the case while the article is not available yet. When the cache reports it through
    // articelLoaded, articleLoaded runs this method again.
    if (!article || article->id().isNull()) {
        // No such article (any more): the editor shows none.
        setEditorArticle(nullptr);
        return;
    }
    setEditorArticle(article);
    controller->setCurrentArticleId(m_currentArticleId);
    // The disabled tab is also what buildArticleContextMenu looks at, so this locks adding and
    // deleting in the menu too.
    if (article->value(OV_ArticleListItem::FieldDeleted).toBool())
        ui->ArtikelTab->setEnabled(false);
}

void MainWindow::articleLoaded(QUuid id)
{
    // The user may have moved on since the article was requested. A late arrival for another row
    // is ignored, so it does not replace what the editor shows.
    const QModelIndex current = ui->tvArticles->currentIndex();
    if (current.isValid() && current.siblingAtColumn(0).data(OV_ArticleListItem::FieldId).toUuid() == id)
        currentArticleChanged(current, current);
}

void MainWindow::articlesRemovedFromCache(QList<QUuid> articleIds)
{
    // The editor was given the cache's own pointer, so it has to let go of the article once the
    // cache drops it.
    if (m_pCurrentArticle && articleIds.contains(m_currentArticleId))
        setEditorArticle(nullptr);
}

// Brings a saved article into the list without a reload: first the visible rows, then the cached
// rows, so that a later load from the row cache does not bring back the old values.
void MainWindow::articleStored(const QUuid &articleId)
{
    MainController *controller = MainController::instance();
    // The cache's entry is the saved article (read again when it left).
    const Orvelo_Artikel *article = controller->articleCache().article(articleId);
    if (!article || article->id().isNull())
        return;
    listModel()->updateArticleRows({*article});
    if (OV_ArticleListItemCache *rows = controller->articleListItemCache())
        rows->updateRow(*article, listModel()->valuesForKey(OV_ArticleListTreeModel::articleDataDefNo()));
}

// ---- load progress ----

void MainWindow::articleLoadStarted()
{
    // Set before any rows arrive, because showLoadProgress ignores calls while it is false.
    m_articleLoadRunning = true;
    m_loadTimer.start();
    // A range from 0 to 0 puts a Qt progress bar into its busy state, which needs no total.
    m_pStatusProgressBar->setRange(0, 0);
    m_pStatusProgressBar->show();
    setStatus(tr("Loading products..."));
}

void MainWindow::articleLoadRowsInserted(const QModelIndex &, int, int)
{
    showLoadProgress(false);
}

void MainWindow::articleLoadProgress(int shown, int)
{
    // The count arrives before the first row: shown at once.
    showLoadProgress(shown == 0);
}

void MainWindow::showLoadProgress(bool force)
{
    // Rows can also be inserted outside a load; those must not bring the loading text back.
    if (!m_articleLoadRunning)
        return;
    // Limits the text to one update per interval. With calls 50, 150 and 210 ms after the last
    // update, just the third one writes and restarts the clock.
    if (!force && m_loadTimer.isValid() && m_loadTimer.elapsed() < mainWindowProgressIntervalMs)
        return;
    m_loadTimer.restart();
    const int shown = MainController::instance()->articleCount();
    const int expected = listModel()->expectedRowCount();
    // A negative number means that the total is not known yet, so the text names the loaded rows
    // alone.
    if (expected < 0) {
        setStatus(tr("Loading products... %1 loaded").arg(shown));
        return;
    }
    // The bar stays busy: a value change repaints it at once, which costs
    // more than the text.
    setStatus(tr("Loading products... %1 of %2").arg(shown).arg(expected));
}

void MainWindow::loadArticleFinished()
{
    // A newer request is running: its end restores the view.
    if (listModel()->isLoading())
        return;
    // From here on, late calls of showLoadProgress have no effect and cannot overwrite the emptied
    // status text.
    m_articleLoadRunning = false;
    startEditorBuildAfterList();
    // Every row is in: the view lays out the rows it let wait, in turns
    // of the event loop of their own (not in the last portion's).
    QTimer::singleShot(0, ui->tvArticles, &OV_GrowingTreeView::layoutPendingRowsSoon);
    // Leaves the busy state, so that the hidden bar does not go on animating.
    m_pStatusProgressBar->setRange(0, 1);
    m_pStatusProgressBar->hide();
    setStatus(QString());

    // Done before the lookups below, so that the selection, the open rows and the marks are all
    // searched for in the list as it will be shown.
    if (ui->deletedArticle_rb->isChecked() || ui->rbRestorableArticle->isChecked())
        listModel()->liftDeletedRows();
    // The path is empty after an ordinary load and leads to no row. After a reload it names the
    // row that was current before.
    const QModelIndex selected = listModel()->indexOfPath(m_selectedArticleIds);
    if (selected.isValid())
        ui->tvArticles->setCurrentIndex(viewIndex(selected));
    // Cleared even if the row was not found. chooseCurrentArticleRow holds back while the path is
    // filled, so a leftover path would keep it from ever choosing a row.
    m_selectedArticleIds.clear();
    restoreExpandedRows();
    listProxy()->restoreCheckedRows(m_markedItems);
    showArticleCount();
}

// ---- reload ----

OV_CheckedRowNode MainWindow::expandedRows() const
{
    // Walks the tree with a list of pending rows instead of recursion. It looks below expanded
    // rows only, so an open row beneath a collapsed one is not recorded.
    OV_CheckedRowNode rows;
    const QAbstractItemModel *model = ui->tvArticles->model();
    QList<QModelIndex> pending;
    for (int row = 0; row < model->rowCount(); ++row)
        pending << model->index(row, 0);
    while (!pending.isEmpty()) {
        const QModelIndex index = pending.takeLast();
        if (!ui->tvArticles->isExpanded(index))
            continue;
        rows.addPath(mainWindowIdPath(index));
        for (int row = 0; row < model->rowCount(index); ++row)
            pending << model->index(row, 0, index);
    }
    return rows;
}

void MainWindow::restoreExpandedRows()
{
    const QList<QList<QUuid>> paths = m_expandedRows.selectedPaths();
    // Nothing to expand: the view's updates stay as they are (turning them
    // back on would repaint the whole list).
    if (paths.isEmpty()) {
        m_expandedRows.clear();
        return;
    }
    // Beyond the limit every row is opened, also those that were closed before: 1000 paths are
    // restored exactly, 1001 are not.
    if (paths.size() > mainWindowMaxRestoredExpansions) {
        ui->tvArticles->expandAll();
    } else {
        // Each expand() would otherwise repaint the view. With updates off, the whole loop ends in
        // one repaint.
        ui->tvArticles->setUpdatesEnabled(false);
        // A row whose path broke is skipped, and with it the rows below it.
        for (const QList<QUuid> &path : paths) {
            const QModelIndex row = listModel()->indexOfPath(path);
            if (row.isValid())
                ui->tvArticles->expand(viewIndex(row));
        }
        ui->tvArticles->setUpdatesEnabled(true);
    }
    // The paths belong to one reload. Kept any longer, they would open rows again after the next
    // ordinary load.
    m_expandedRows.clear();
}

// Loads the list anew and keeps what the user sees. Open rows, marks and the current row are first
// saved as ids, then the caches are emptied and the load is started; loadArticleFinished restores
// all three.
void MainWindow::reloadArticleList()
{
    MainController *controller = MainController::instance();
    // Has to be read while the view still shows the old rows.
    m_expandedRows = expandedRows();
    OV_ArticleListItemCache::m_refreshOnNextLoad = true;
    listModel()->clearTreeCache();
    // Marks of the list just switched to are not the ones to keep.
    if (!m_assortmentChanged)
        m_markedItems = listProxy()->checkedRowTree();
    // Follows the saving of the marks above; the other way round there would be none left to save.
    listProxy()->clearChecked();
    m_selectedArticleIds = mainWindowIdPath(ui->tvArticles->currentIndex());
    // The editor holds a pointer from the article cache, which the next line empties.
    setEditorArticle(nullptr);
    controller->articleCache().clear();
    // The same index again: this goes through the complete switch and thereby starts the load.
    assortmentIndexChanged(ui->cbAssortments->currentIndex());
}

void MainWindow::refreshAll(QUuid)
{
    reloadArticleList();
    // Remembered because updating the assortment model can move the box's current entry. It is set
    // again at the end.
    const int index = ui->cbAssortments->currentIndex();
    // A hidden import profile window may have changed assortments.
    if (area<OV_MainWindowImportProfilesArea>()->profilesWindowHidden())
        MainController::instance()->updateAssortmentModel();
    ui->cbAssortments->setCurrentIndex(index);
}

void MainWindow::resetDataStatusFilter()
{
    reloadArticleList();
    refrechViews();
    updateDataStatusActions();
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
    // Counts top-level rows that pass the filters; child rows are not included. Before the model
    // is attached the count is 0.
    return ui->tvArticles->model() ? ui->tvArticles->model()->rowCount() : 0;
}

void MainWindow::showArticleCount()
{
    setArticleCountLabel(shownArticleCount());
}

void MainWindow::setArticleCountLabel(int shown)
{
    const QString filter = m_expertSearchFilterText.isEmpty() ? tr("none") : m_expertSearchFilterText;
    // The three texts go into one arg() call, which replaces them in a single pass. A search whose
    // name contains "%1" is thus shown literally.
    ui->lbArticleCount->setText(tr("Showing %1 of %2 products (filter: %3)")
                                    .arg(QString::number(shown),
                                         QString::number(MainController::instance()->articleCount()), filter));
}

void MainWindow::updateArticleRowCount()
{
    const int count = shownArticleCount();
    setArticleCountLabel(count);
    // Starting a running timer begins its interval again, so a burst of inserted rows does not
    // choose a row for each signal.
    if (count > 0 && !ui->tvArticles->currentIndex().isValid())
        m_currentRowTimer.start();
}

void MainWindow::chooseCurrentArticleRow()
{
    const int count = shownArticleCount();
    // During a load that restores a row, its end chooses the current row;
    // a current row that is still shown stays.
    if (count == 0 || !m_selectedArticleIds.isEmpty() || ui->tvArticles->currentIndex().isValid())
        return;
    // The default is put back to 0 for good when the list has become too short for it.
    if (m_defaultArticleRow >= count)
        m_defaultArticleRow = 0;
    const QAbstractItemModel *model = ui->tvArticles->model();
    // Returns to the last top-level row by its position. With 50 rows shown, a remembered row 70
    // is out of range and the default row is taken instead, as it is during an assortment switch.
    if (!m_assortmentSwitching && m_lastArticleRow >= 0 && m_lastArticleRow < count) {
        ui->tvArticles->setCurrentIndex(model->index(m_lastArticleRow, 0));
        return;
    }
    ui->tvArticles->setCurrentIndex(model->index(m_defaultArticleRow, 0));
    m_lastArticleRow = ui->tvArticles->currentIndex().row();
}

// ---- filters ----

void MainWindow::on_basicArticle_rb_clicked()
{
    MainWindowWaitCursor wait;
    listProxy()->setShowBaseArticles(ui->basicArticle_rb->isChecked());
}

void MainWindow::on_PackagingArticle_rb_clicked()
{
    MainWindowWaitCursor wait;
    listProxy()->setShowPackagingArticles(ui->PackagingArticle_rb->isChecked());
}

void MainWindow::on_sparPart_rb_clicked()
{
    MainWindowWaitCursor wait;
    listProxy()->setShowSpareParts(ui->sparPart_rb->isChecked());
}

void MainWindow::on_rbActiveArticle_clicked()
{
    MainWindowWaitCursor wait;
    listProxy()->setShowActive(ui->rbActiveArticle->isChecked());
}

// Nothing needs lifting when the box was just switched off, so hiding such rows costs no work on
// the model.
void MainWindow::liftDeletedRowsFor(const QCheckBox *box)
{
    if (!box->isChecked())
        return;
    listModel()->liftDeletedRows();
    // The proxy is told the assortment again after the rows have changed, although the id is the
    // same.
    listProxy()->setAssortmentId(m_currentAssortmentId);
}

void MainWindow::on_deletedArticle_rb_clicked()
{
    MainWindowWaitCursor wait;
    // The rows are prepared before the filter lets them through, so they appear in their final
    // place.
    liftDeletedRowsFor(ui->deletedArticle_rb);
    listProxy()->setShowDeleted(ui->deletedArticle_rb->isChecked());
}

void MainWindow::on_rbRestorableArticle_clicked()
{
    MainWindowWaitCursor wait;
    liftDeletedRowsFor(ui->rbRestorableArticle);
    listProxy()->setShowRestorable(ui->rbRestorableArticle->isChecked());
}

void MainWindow::on_cb_EOL_Products_clicked(bool checked)
{
    MainWindowWaitCursor wait;
    listProxy()->setHideEndOfLife(checked);
}

void MainWindow::on_btShowOnlyMerked_stateChanged(int)
{
    // Reads the box itself instead of the state passed in, so a partial state counts as not
    // checked.
    listProxy()->setShowOnlyChecked(ui->btShowOnlyMerked->isChecked());
}

// ---- free-text search ----

void MainWindow::on_edSearch_textChanged(const QString &text)
{
    // Typing merely stores the text; the search runs on Enter or the button. An emptied field is
    // searched at once, which brings the full list back.
    m_searchText = text;
    if (text.isEmpty())
        runSearch();
}

void MainWindow::on_edSearch_returnPressed()
{
    runSearch();
}

void MainWindow::on_pb_Search_Grid_clicked()
{
    runSearch();
}

void MainWindow::runSearch()
{
    MainWindowWaitCursor wait;
    // Turns the text into a match anywhere in a field: "bolt" becomes "*bolt*". An empty text is
    // passed on empty, since "**" would still be a search.
    listProxy()->setSearchText(m_searchText.isEmpty() ? QString()
                                                      : QLatin1Char('*') + m_searchText + QLatin1Char('*'));
    // A long list is searched in the background and may still show its old rows here.
    // searchApplied then sets the counter again.
    if (!listModel()->isLoading())
        showArticleCount();
}

// ---- expert search ----

void MainWindow::hideExpertSearchBar()
{
    m_pLbExpertSearchEnabled->hide();
    m_pBtDisableExpertSearch->hide();
    showArticleCount();
}

void MainWindow::filterResetAll()
{
    hideExpertSearchBar();
    resetExpertSearchFilter();
    // hideExpertSearchBar has already set the counter, but with the old filter name. It is set
    // again now that the name is cleared.
    showArticleCount();
}

void MainWindow::resetExpertSearchFilter()
{
    // If a saved search was current, this alone triggers currentFilerChanged with an invalid index
    // and lifts the filter. The explicit call below covers a search set through
    // setExpertSearchDef, which has no current entry in the list.
    ui->lvProductFilter->selectionModel()->clearCurrentIndex();
    ui->lvProductFilter->clearSelection();
    ExpertSearchDef none;
    applyExpertSearch(none);
    m_expertSearchFilterText.clear();
}

void MainWindow::applyExpertSearch(ExpertSearchDef &search)
{
    // On failure the proxy's own messages are shown, one per line, or a general text when it gives
    // none.
    if (listProxy()->applyExpertSearch(search, m_currentAssortmentId))
        return;
    const QStringList errors = listProxy()->expertSearchErrors();
    modelError(errors.isEmpty() ? tr("The expert search failed.") : errors.join(QLatin1Char('\n')), QString(), -1);
}

void MainWindow::setExpertSearchDef(ExpertSearchDef def)
{
    // A definition without entries changes nothing: a search already in use stays, together with
    // its name in the counter.
    if (def.entries().isEmpty())
        return;
    m_pLbExpertSearchEnabled->show();
    m_pBtDisableExpertSearch->show();
    applyExpertSearch(def);
    // The counter names the search in use, a search without a name too.
    m_expertSearchFilterText = def.name().isEmpty() ? tr("expert search") : def.name();
    showArticleCount();
}

void MainWindow::currentFilerChanged(const QModelIndex &current, const QModelIndex &)
{
    MainController *controller = MainController::instance();
    const QModelIndex source = m_expertSearchProxy.mapToSource(current);
    // Without a current entry an empty definition is applied, which takes the filter away.
    ExpertSearchDef search = source.isValid() ? controller->expertSearchModel().rows.value(source.row())
                                              : ExpertSearchDef();
    applyExpertSearch(search);
    // With no article left to show, the editor is locked. currentArticleChanged enables it again
    // for the next current article.
    if (listProxy()->rowCount() == 0)
        ui->ArtikelTab->setEnabled(false);
    if (current.isValid()) {
        m_pLbExpertSearchEnabled->show();
        m_pBtDisableExpertSearch->show();
    }
    m_expertSearchFilterText = search.name();
    showArticleCount();
}

void MainWindow::on_cB_Show_Filters_clicked(bool checked)
{
    if (checked) {
        ui->splitter_3->setSizes(filterPaneSizes(ui->splitter_3, true));
        return;
    }
    // Gives the pane no width and leaves the list's entry as it was; closing the pane also ends
    // the expert search, so no filter stays active out of sight.
    ui->splitter_3->setSizes({0, ui->splitter_3->sizes().value(1)});
    hideExpertSearchBar();
    resetExpertSearchFilter();
}

void MainWindow::on_splitter_3_splitterMoved(int pos, int)
{
    // Dragging the handle to the left edge has the same effect as unchecking the box. setChecked()
    // emits no clicked(), so the click slot does not run a second time.
    if (pos != 0) {
        ui->cB_Show_Filters->setChecked(true);
        return;
    }
    hideExpertSearchBar();
    resetExpertSearchFilter();
    ui->cB_Show_Filters->setChecked(false);
}
