#include "articlelist/OV_ArticleListTreeModel.h"

#include "articlelist/LoadRequest.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/tables/OV_ArticleList_Db_Object.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <limits>

namespace {

// CPU time of the calling thread in ms: what it worked, waits not counted.
double listTreeThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Shared by every instance: the article definition's number and the role
// names per definition number.
int s_listTreeArticleDataDefNo = -1;

QHash<int, QHash<int, QByteArray>> &listTreeRoleNames()
{
    static QHash<int, QHash<int, QByteArray>> names;
    return names;
}

int listTreeNewRowDataDefNo()
{
    OV_ArticleListItem row;
    return row.dataDefNo();
}

int listTreeDepth(const OV_TreeItem *row)
{
    int depth = 0;
    for (const OV_TreeItem *up = row->parentItem(); up; up = up->parentItem())
        ++depth;
    return depth;
}

// Visits the rows below root depth first in row order until visit returns
// false.
template<typename Visit>
void visitListRows(OV_ArticleListItem *root, Visit visit)
{
    QList<OV_TreeItem *> stack{root};
    while (!stack.isEmpty()) {
        OV_TreeItem *node = stack.takeLast();
        for (int row = node->childCount() - 1; row >= 0; --row)
            stack.append(node->childAt(row));
        if (node != root && !visit(static_cast<OV_ArticleListItem *>(node)))
            return;
    }
}

// The state columns an edit elsewhere changes, copied into the list rows
// with the shown columns.
const int kListTreeStateFields[] = {OV_ArticleListItem::FieldDeleted, OV_ArticleListItem::FieldArticleState,
                                    10312 /* LastChanged */, 10310 /* Published */,
                                    10313 /* LastPublished */};

} // namespace

OV_ArticleListTreeModel::OV_ArticleListTreeModel(QObject *parent)
    : OV_TreeItemModel(parent)
{
    m_columnTable.clear();
    s_listTreeArticleDataDefNo = listTreeNewRowDataDefNo();
    m_headerKey = s_listTreeArticleDataDefNo;
    m_columnCount = 3;
    const int ean = OV_DataObjectManager::instance()->dataDef(QStringLiteral("article"))
                        .fieldIdsByName().value(QStringLiteral("EAN"), 0);
    const OV_TableDef list = OV_TableDefRegistry::value(QStringLiteral("ArticleList"));
    const int assortmentName = list.fieldIdsByName().value(QStringLiteral("Assortments.AssortmentName"), 0);
    const int manufacturer = list.fieldIdsByName().value(QStringLiteral("Assortments.HerstellerKuerzel"), 0);
    m_columnTable.insert(s_listTreeArticleDataDefNo, {ean, assortmentName, manufacturer});
    QHash<int, QByteArray> roles = QAbstractItemModel::roleNames();
    roles.insert(ean, "ean");
    roles.insert(assortmentName, "assortmentName");
    roles.insert(manufacturer, "herstellerKuerzel");
    listTreeRoleNames().insert(s_listTreeArticleDataDefNo, roles);
    m_portionTimer.setObjectName(QStringLiteral("portionTimer"));
    m_portionTimer.setSingleShot(true);
    m_portionTimer.setInterval(0);
    connect(&m_portionTimer, &QTimer::timeout, this, &OV_ArticleListTreeModel::insertQueuedPortion);
}

OV_ArticleListTreeModel::~OV_ArticleListTreeModel()
{
    // A running request is deleted by its own finished signal: mark it
    // cancelled and let go of it.
    if (m_pLoadRequest) {
        m_pLoadRequest->cancel();
        disconnect(m_pLoadRequest, nullptr, this, nullptr);
        connect(m_pLoadRequest, &LoadRequest::finished, m_pLoadRequest, &QObject::deleteLater);
    }
}

int OV_ArticleListTreeModel::articleDataDefNo()
{
    return s_listTreeArticleDataDefNo;
}

OV_ArticleListItem *OV_ArticleListTreeModel::listRoot() const
{
    return static_cast<OV_ArticleListItem *>(rootItem());
}

OV_ArticleListItem *OV_ArticleListTreeModel::rowAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<OV_ArticleListItem *>(itemFor(index)) : nullptr;
}

OV_ArticleListItem *OV_ArticleListTreeModel::childRow(OV_ArticleListItem *row, const QUuid &id)
{
    return row ? row->childById(id) : nullptr;
}

void OV_ArticleListTreeModel::setFieldList(const QStringList &fieldNames)
{
    QHash<int, QByteArray> roles = QAbstractItemModel::roleNames();
    const QHash<QString, int> ids = OV_TableDefRegistry::value(QStringLiteral("Article")).fieldIdsByName();
    QList<int> columns;
    QHash<int, QString> headers;
    for (const QString &name : fieldNames) {
        const auto it = ids.constFind(name);
        if (it == ids.constEnd())
            continue;
        roles.insert(it.value(), name.toLatin1());
        columns.append(it.value());
        headers.insert(it.value(), name);
    }
    const int number = listTreeNewRowDataDefNo();
    s_listTreeArticleDataDefNo = number;
    m_headerKey = number;
    if (columns == m_columnTable.value(number) && roles == listTreeRoleNames().value(number)
        && headers == m_headerTexts)
        return;
    m_headerTexts = headers;
    beginResetModel();
    m_columnTable.clear();
    m_columnTable.insert(number, columns);
    m_columnCount = int(columns.size());
    listTreeRoleNames().insert(number, roles);
    endResetModel();
    clearTreeCache();
}

QHash<int, QByteArray> OV_ArticleListTreeModel::roleNames() const
{
    return listTreeRoleNames().value(s_listTreeArticleDataDefNo);
}

int OV_ArticleListTreeModel::rowCount(const QModelIndex &parent) const
{
    if (m_revealedTop >= 0 && !parent.isValid())
        return int(m_revealedTop);
    return OV_TreeItemModel::rowCount(parent);
}

QModelIndex OV_ArticleListTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= m_columnCount || parent.column() > 0)
        return QModelIndex();
    if (!parent.isValid()) {
        // Top-level rows, asked for most (sorting compares them by index):
        // the count read as rowCount reads it, without its calls.
        const OV_TreeItem *root = m_root.data();
        if (!root || row >= (m_revealedTop >= 0 ? m_revealedTop : root->ownChildCount()))
            return QModelIndex();
        OV_TreeItem *node = root->ownChild(row);
        return node ? createIndex(row, column, node) : QModelIndex();
    }
    const OV_TreeItem *up = itemFor(parent);
    if (!up || row >= up->ownChildCount())
        return QModelIndex();
    OV_TreeItem *node = up->ownChild(row);
    return node ? createIndex(row, column, node) : QModelIndex();
}

Qt::ItemFlags OV_ArticleListTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = OV_TreeItemModel::flags(index);
    if (const OV_TreeItem *row = index.isValid() ? itemFor(index) : nullptr; row && row->childCount() == 0)
        result |= Qt::ItemNeverHasChildren;
    return result;
}

QString OV_ArticleListTreeModel::sortField() const
{
    const QList<int> columns = m_columnTable.value(s_listTreeArticleDataDefNo);
    if (m_sortColumn < 0 || m_sortColumn >= columns.size() || s_listTreeArticleDataDefNo < 0)
        return QString();
    return OV_DataObjectManager::instance()->dataDefById(s_listTreeArticleDataDefNo)
        .fieldNamesById()
        .value(columns.at(m_sortColumn));
}

void OV_ArticleListTreeModel::resetWithRoot(const OV_TreeItemPtr &root, qsizetype revealed)
{
    OV_TreeItemPtr previous = m_root;
    beginResetModel();
    m_root = root;
    m_revealedTop = revealed;
    endResetModel();
    if (previous != root)
        disposeTree(std::move(previous));
}

void OV_ArticleListTreeModel::disposeTree(OV_TreeItemPtr tree)
{
    // No initializer list: its copy would stay here.
    QList<OV_TreeItemPtr> trees;
    trees.append(std::move(tree));
    disposeTrees(std::move(trees));
}

void OV_ArticleListTreeModel::disposeTrees(QList<OV_TreeItemPtr> trees)
{
    trees.removeIf([](const OV_TreeItemPtr &tree) { return !tree; });
    if (trees.isEmpty())
        return;
    // Freeing a tree of 100,000 rows takes a quarter of a second. The list
    // is moved into the job: its last reference goes there.
    QThreadPool::globalInstance()->start([held = std::move(trees)]() mutable { held.clear(); });
}

void OV_ArticleListTreeModel::restartPortions()
{
    m_portionTimer.stop();
    m_cpuAfterPortionMs = -1;
    m_lastViewsMs = 0;
    // The first rows go into an empty list, which the views lay out whole:
    // not as many as the last load's portions took at its end.
    m_portionRows = firstPortionRows;
    m_portionTimer.setInterval(0);
}

bool OV_ArticleListTreeModel::isRevealed(const OV_TreeItem *row) const
{
    if (m_revealedTop < 0 || !row)
        return true;
    const OV_TreeItem *top = row;
    while (top->parentItem() && top->parentItem() != m_root.data())
        top = top->parentItem();
    return top->parentItem() != m_root.data() || top->row() < m_revealedTop;
}

void OV_ArticleListTreeModel::revealRows(qsizetype count)
{
    OV_ArticleListItem *root = listRoot();
    if (m_revealedTop < 0 || !root)
        return;
    const qsizetype total = root->childCount();
    const qsizetype take = qMin(count, total - m_revealedTop);
    if (take > 0) {
        beginInsertRows(QModelIndex(), int(m_revealedTop), int(m_revealedTop + take - 1));
        m_revealedTop += take;
        endInsertRows();
    }
    if (m_revealedTop >= total)
        m_revealedTop = -1;
}

void OV_ArticleListTreeModel::revealRemainingRows()
{
    if (m_revealedTop < 0)
        return;
    revealRows(std::numeric_limits<qsizetype>::max());
    m_portionTimer.stop();
    QTimer::singleShot(0, this, &OV_ArticleListTreeModel::loadArticleFinished);
}

void OV_ArticleListTreeModel::finishReveal()
{
    m_portionTimer.stop();
    Q_EMIT loadArticleFinished();
}

void OV_ArticleListTreeModel::loadAssortment(const QUuid &assortmentId)
{
    if (assortmentId.isNull())
        return;
    if (m_pLoadRequest) {
        m_pendingAssortmentId = assortmentId;
        m_pLoadRequest->cancel();
        return;
    }
    // A cached tree being revealed is simply replaced.
    if (m_cachedTrees.contains(assortmentId)) {
        showCachedTree(assortmentId);
        return;
    }
    startLoad(assortmentId, {}, true);
}

void OV_ArticleListTreeModel::loadByBaseArticleIds(const QList<QUuid> &baseArticleIds)
{
    if (m_pLoadRequest) {
        m_pLoadRequest->cancel();
        return;
    }
    startLoad(QUuid(), baseArticleIds, false);
}

bool OV_ArticleListTreeModel::startLoad(const QUuid &assortmentId, const QList<QUuid> &baseArticleIds,
                                        bool wholeAssortment)
{
    m_pendingAssortmentId = QUuid();
    m_cacheWhenFinished = wholeAssortment;
    dropQueuedRows();
    restartPortions();
    m_requestFinished = false;
    m_expectedRows = -1;
    resetWithRoot(OV_TreeItemPtr(new OV_ArticleListItem));
    if (wholeAssortment)
        m_currentAssortmentId = assortmentId;
    const QString field = sortField();
    m_loadSortField = field;
    m_loadSortOrder = m_sortOrder;
    auto *cache = dynamic_cast<OV_ArticleListItemCache *>(OV_ArticleListItem::m_pArticleCache);
    if (!cache) {
        qDebug() << " Warning ! OV_ArticleListItem::m_pArticleCache is NULL";
        return false;
    }
    // Connected before the request is queued: a fast worker loses no page.
    const auto setup = [this](LoadRequest *request) { connectRequest(request); };
    LoadRequest *request = wholeAssortment
        ? cache->loadAssortment(assortmentId, pageLimit, field, int(m_sortOrder), setup)
        : cache->loadByBaseArticleIds(baseArticleIds, pageLimit, field, int(m_sortOrder), setup);
    if (!request)
        return false;
    m_pLoadRequest = request;
    Q_EMIT loadArticleStarted();
    return true;
}

// One connection to finished: the request may be gone (deleted after its
// finished was handled) before the loader thread's emit reaches a second one.
// loadArticleFinished follows from itemsLoadedFinished instead.
void OV_ArticleListTreeModel::connectRequest(LoadRequest *request)
{
    connect(request, &LoadRequest::itemsLoaded, this, &OV_ArticleListTreeModel::itemsLoaded,
            Qt::QueuedConnection);
    connect(request, &LoadRequest::finished, this, &OV_ArticleListTreeModel::itemsLoadedFinished,
            Qt::QueuedConnection);
    connect(request, &LoadRequest::error, this, &OV_TreeItemModel::error, Qt::QueuedConnection);
    connect(request, &LoadRequest::rowCountKnown, this, &OV_ArticleListTreeModel::rowCountKnown,
            Qt::QueuedConnection);
}

void OV_ArticleListTreeModel::rowCountKnown(int rows)
{
    if (sender() && sender() != m_pLoadRequest)
        return;
    m_expectedRows = rows;
    Q_EMIT loadProgress(listRoot() ? listRoot()->childCount() : 0, m_expectedRows);
}

void OV_ArticleListTreeModel::itemsLoaded(const QList<OV_ArticleListItem> &items)
{
    // Pages of a request that is no longer the running one stay out.
    if (items.isEmpty() || (sender() && sender() != m_pLoadRequest) || !listRoot())
        return;
    // Rows handed over without a running load go in at once.
    if (!m_pLoadRequest) {
        revealRemainingRows();
        appendRows(items);
        return;
    }
    m_queuedPages.append(items);
    m_queuedRows += items.size();
    if (!m_portionTimer.isActive())
        m_portionTimer.start();
}

void OV_ArticleListTreeModel::insertQueuedPortion()
{
    if (m_pLoadRequest && m_pLoadRequest->isCancelled())
        dropQueuedRows();
    const bool revealing = m_revealedTop >= 0;
    if (!revealing && m_queuedPages.isEmpty()) {
        if (m_requestFinished)
            finishLoad();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // What the views did after the last portion (their layout and paint,
    // and whatever else the event loop ran) is known now: the GUI thread's
    // work since, the pause's waiting not counted.
    const double viewsMs = m_cpuAfterPortionMs >= 0 ? qMax(0.0, listTreeThreadCpuMs() - m_cpuAfterPortionMs) : 0.0;
    if (revealing)
        revealRows(m_portionRows);
    else
        appendRows(takeQueuedPortion());
    // The next portion is sized to the time this one took. While the
    // views' work per turn (which grows with the rows shown) outweighs the
    // portion, portions may take as long as that work, up to three budgets:
    // fewer turns for the same rows. Work after two portions in a row
    // counts, not a single long turn (a view's layout now and then).
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const double turnViewsMs = qMin(viewsMs, m_lastViewsMs);
    m_lastViewsMs = viewsMs;
    const double budget = qBound(double(portionBudgetMs), turnViewsMs, 3.0 * portionBudgetMs);
    if (ms * 2 < budget)
        m_portionRows = qMin(m_portionRows * 2, pageLimit);
    else if (ms > budget)
        m_portionRows = qMax(50, int(m_portionRows * budget / ms));
    Q_EMIT loadProgress(rowCount(), m_expectedRows);
    if (revealing && m_revealedTop < 0) {
        finishReveal();
        return;
    }
    if (!revealing && m_queuedPages.isEmpty() && m_requestFinished) {
        finishLoad();
        return;
    }
    // The pause is as long as the views' work after the last portion, so
    // that a view that relays out and repaints per portion leaves the event
    // loop free about half of the time; views with little to do (rows
    // appended below the shown ones) let the portions follow each other.
    m_portionTimer.setInterval(qBound(0, int(viewsMs), portionPauseLimitMs));
    m_cpuAfterPortionMs = listTreeThreadCpuMs();
    m_portionTimer.start();
}

QList<OV_ArticleListItem> OV_ArticleListTreeModel::takeQueuedPortion()
{
    QList<OV_ArticleListItem> portion;
    portion.reserve(qMin<qsizetype>(m_portionRows, m_queuedRows));
    while (portion.size() < m_portionRows && !m_queuedPages.isEmpty()) {
        const QList<OV_ArticleListItem> &page = m_queuedPages.constFirst();
        const qsizetype take = qMin<qsizetype>(m_portionRows - portion.size(), page.size() - m_queuedOffset);
        portion.append(page.mid(m_queuedOffset, take));
        m_queuedOffset += take;
        if (m_queuedOffset == page.size()) {
            m_queuedPages.removeFirst();
            m_queuedOffset = 0;
        }
    }
    m_queuedRows -= portion.size();
    return portion;
}

void OV_ArticleListTreeModel::appendRows(const QList<OV_ArticleListItem> &items)
{
    OV_ArticleListItem *root = listRoot();
    if (!root || items.isEmpty())
        return;
    // A row whose article is already shown goes in front of that row and
    // moves the rows after it: each such row is inserted on its own, the
    // others are appended together.
    QList<qsizetype> appended;
    appended.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const OV_ArticleListItem *shown = root->childById(items.at(i).id());
        if (!shown || shown->parentItem() != root) {
            appended.append(i);
            continue;
        }
        beginInsertRows(QModelIndex(), shown->row(), shown->row());
        root->addChildRowCopy(items.at(i));
        endInsertRows();
    }
    if (appended.isEmpty())
        return;
    const int first = root->childCount();
    beginInsertRows(QModelIndex(), first, first + int(appended.size()) - 1);
    for (const qsizetype i : std::as_const(appended))
        root->addChildRowCopy(items.at(i));
    endInsertRows();
}

void OV_ArticleListTreeModel::dropQueuedRows()
{
    m_queuedPages.clear();
    m_queuedOffset = 0;
    m_queuedRows = 0;
}

void OV_ArticleListTreeModel::itemsLoadedFinished()
{
    LoadRequest *request = m_pLoadRequest;
    if (!request || (sender() && sender() != request))
        return;
    m_requestFinished = true;
    if (request->isCancelled())
        dropQueuedRows();
    // Rows still queued go in first; the last portion ends the load.
    if (m_queuedPages.isEmpty())
        finishLoad();
}

void OV_ArticleListTreeModel::finishLoad()
{
    LoadRequest *request = m_pLoadRequest;
    if (!request)
        return;
    m_portionTimer.stop();
    m_requestFinished = false;
    const bool cancelled = request->isCancelled();
    request->deleteLater();
    m_pLoadRequest = nullptr;
    if (!cancelled && m_cacheWhenFinished)
        cacheCurrentTree();
    const QUuid pending = m_pendingAssortmentId;
    m_pendingAssortmentId = QUuid();
    if (!pending.isNull())
        loadAssortment(pending);
    Q_EMIT loadArticleFinished();
}

void OV_ArticleListTreeModel::showCachedTree(const QUuid &assortmentId)
{
    m_pendingAssortmentId = QUuid();
    const OV_TreeItemPtr tree = m_cachedTrees.value(assortmentId);
    m_currentAssortmentId = assortmentId;
    m_recentAssortmentIds.removeAll(assortmentId);
    m_recentAssortmentIds.append(assortmentId);
    restartPortions();
    // A small tree is shown at once. A large one is revealed in portions,
    // as a load inserts its rows: the proxies and views would take a reset
    // of 100,000 rows in one go.
    if (tree->childCount() <= cachedTreeShownAtOnce) {
        resetWithRoot(tree);
        QTimer::singleShot(0, this, &OV_ArticleListTreeModel::loadArticleFinished);
        return;
    }
    resetWithRoot(tree, 0);
    m_expectedRows = tree->childCount();
    m_portionTimer.start();
}

void OV_ArticleListTreeModel::cacheCurrentTree()
{
    if (m_currentAssortmentId.isNull() || !m_root)
        return;
    m_recentAssortmentIds.removeAll(m_currentAssortmentId);
    m_recentAssortmentIds.append(m_currentAssortmentId);
    m_cachedTrees.insert(m_currentAssortmentId, m_root);
    QList<OV_TreeItemPtr> evicted;
    while (m_recentAssortmentIds.size() > cachedTreeLimit)
        evicted.append(m_cachedTrees.take(m_recentAssortmentIds.takeFirst()));
    disposeTrees(std::move(evicted));
}

void OV_ArticleListTreeModel::sort(int column, Qt::SortOrder order)
{
    if (column != m_sortColumn || order != m_sortOrder)
        clearTreeCache();
    m_sortColumn = column;
    m_sortOrder = order;
    // Rows arriving in another order than the proxies sort by would each
    // go into the middle of the list: an assortment load reads again in
    // the new order.
    const QString field = sortField();
    if (m_pLoadRequest && m_cacheWhenFinished && m_pendingAssortmentId.isNull() && !field.isEmpty()
        && (field != m_loadSortField || order != m_loadSortOrder)) {
        m_pendingAssortmentId = m_currentAssortmentId;
        m_pLoadRequest->cancel();
    }
}

QModelIndex OV_ArticleListTreeModel::indexOfArticle(const QUuid &id, int column) const
{
    OV_ArticleListItem *root = listRoot();
    OV_ArticleListItem *row = root ? root->childById(id) : nullptr;
    if (!row || row->row() < 0 || !isRevealed(row))
        return QModelIndex();
    return index(row->row(), column);
}

QModelIndex OV_ArticleListTreeModel::indexOfPath(const QList<QUuid> &path) const
{
    OV_ArticleListItem *row = listRoot();
    if (!row || path.isEmpty())
        return QModelIndex();
    for (const QUuid &id : path) {
        row = row->childById(id);
        if (!row)
            return QModelIndex();
    }
    return isRevealed(row) ? indexForItem(row) : QModelIndex();
}

QList<OV_ArticleListItem *> OV_ArticleListTreeModel::rowsOfPaths(const QList<QList<QUuid>> &paths) const
{
    QList<OV_ArticleListItem *> rows;
    for (const QList<QUuid> &path : paths) {
        if (OV_ArticleListItem *row = rowAt(indexOfPath(path)))
            rows.append(row);
    }
    return rows;
}

QList<OV_ArticleListItem *> OV_ArticleListTreeModel::findRows(const QList<QUuid> &ids) const
{
    QList<OV_ArticleListItem *> found;
    OV_ArticleListItem *root = listRoot();
    if (!root || ids.isEmpty())
        return found;
    QSet<QUuid> wanted(ids.cbegin(), ids.cend());
    QHash<QUuid, OV_ArticleListItem *> byId;
    QSet<QUuid> seen;
    // Stops once every id was seen.
    visitListRows(root, [&](OV_ArticleListItem *listRow) {
        const QUuid id = listRow->id();
        if (wanted.contains(id)) {
            byId.insert(id, listRow);
            seen.insert(id);
        }
        return seen.size() < wanted.size();
    });
    found = byId.values();
    std::stable_sort(found.begin(), found.end(), [](const OV_TreeItem *a, const OV_TreeItem *b) {
        return listTreeDepth(a) > listTreeDepth(b);
    });
    return found;
}

int OV_ArticleListTreeModel::removeArticleRows(const QList<QUuid> &articleIds)
{
    revealRemainingRows();
    int removed = 0;
    for (OV_ArticleListItem *row : findRows(articleIds)) {
        OV_TreeItem *parent = row->parentItem();
        const int position = row->row();
        if (!parent || position < 0)
            continue;
        QModelIndex parentIndex;
        if (parent != m_root.data()) {
            if (parent->row() < 0)
                continue;
            parentIndex = indexForItem(parent);
        }
        beginRemoveRows(parentIndex, position, position);
        parent->takeChild(position);
        endRemoveRows();
        ++removed;
    }
    if (removed > 0)
        dropOtherTrees();
    return removed;
}

int OV_ArticleListTreeModel::updateArticleRows(const QList<Orvelo_Artikel> &articles)
{
    OV_ArticleListItem *root = listRoot();
    if (!root || articles.isEmpty())
        return 0;
    revealRemainingRows();
    QHash<QUuid, const Orvelo_Artikel *> byId;
    for (const Orvelo_Artikel &article : articles)
        byId.insert(article.id(), &article);
    QList<int> fields(std::cbegin(kListTreeStateFields), std::cend(kListTreeStateFields));
    fields += valuesForKey(s_listTreeArticleDataDefNo);
    int updated = 0;
    const int lastColumn = qMax(0, columnCount() - 1);
    // Every row of an article (the pool-first list shows some twice), and
    // the rows that show values inherited from one.
    visitListRows(root, [&](OV_ArticleListItem *listRow) {
        const Orvelo_Artikel *article = byId.value(listRow->id());
        if (article)
            listRow->takeArticleValues(*article, fields);
        else if (!byId.contains(listRow->baseArticleId()))
            return true;
        if (listRow->row() < 0)
            return true;
        const QModelIndex first = indexForItem(listRow);
        Q_EMIT dataChanged(first, first.siblingAtColumn(lastColumn));
        if (article)
            ++updated;
        return true;
    });
    if (updated > 0)
        dropOtherTrees();
    return updated;
}

void OV_ArticleListTreeModel::liftDeletedRows()
{
    OV_ArticleListItem *root = listRoot();
    if (!root)
        return;
    revealRemainingRows();
    const QList<OV_ArticleListItemPtr> deleted = root->deletedDescendants();
    beginResetModel();
    for (const OV_ArticleListItemPtr &row : deleted) {
        if (row->parentItem() != root)
            root->addChildRow(row);
    }
    endResetModel();
}

void OV_ArticleListTreeModel::dropCachedTree(const QUuid &assortmentId)
{
    disposeTree(m_cachedTrees.take(assortmentId));
    m_recentAssortmentIds.removeAll(assortmentId);
}

void OV_ArticleListTreeModel::dropOtherTrees()
{
    const QList<QUuid> ids = m_recentAssortmentIds;
    for (const QUuid &id : ids) {
        if (id != m_currentAssortmentId)
            dropCachedTree(id);
    }
    // Trees outside the use list do not exist; keep both in step.
    QList<OV_TreeItemPtr> dropped;
    for (auto it = m_cachedTrees.begin(); it != m_cachedTrees.end();) {
        if (it.key() != m_currentAssortmentId) {
            dropped.append(it.value());
            it = m_cachedTrees.erase(it);
        } else {
            ++it;
        }
    }
    disposeTrees(std::move(dropped));
}

void OV_ArticleListTreeModel::clearTreeCache()
{
    QList<OV_TreeItemPtr> dropped = m_cachedTrees.values();
    m_cachedTrees.clear();
    m_recentAssortmentIds.clear();
    disposeTrees(std::move(dropped));
}

bool OV_ArticleListTreeModel::saveItem(OV_TreeItem *item)
{
    auto *row = dynamic_cast<OV_ArticleListItem *>(item);
    auto *table = m_dbObject ? dynamic_cast<OV_ArticleList_Db_Object *>(m_dbObject) : nullptr;
    if (!table) {
        table = OV_ArticleList_Db_Object::instance();
        m_dbObject = table;
    }
    if (!row || row->originalValues().isEmpty())
        return false;
    row->changeValue(10312 /* LastChanged */, QDateTime::currentDateTime());
    // A row switched to deleted takes the deleted state; it is recorded as a
    // change so that the write carries it.
    if (row->originalValues().contains(OV_ArticleListItem::FieldDeleted)
        && row->value(int(OV_ArticleListItem::FieldDeleted)).toBool())
        row->changeValue(OV_ArticleListItem::FieldArticleState, 20);
    // The row itself is written: a copy would take over its child rows.
    if (!table->updateByKey(row, table->defaultWhereDefId())) {
        Q_EMIT error(table->lastError(), table->lastErrorDetail(), -1);
        return false;
    }
    row->clearOriginalValuesRecursive();
    dropOtherTrees();
    return true;
}

void OV_ArticleListTreeModel::setListTable(OV_ArticleList_Db_Object *table)
{
    m_dbObject = table;
}
