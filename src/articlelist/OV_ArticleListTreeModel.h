#pragma once

#include "core/items/OV_ArticleListItem.h"
#include "models/OV_TreeItemModel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>

class LoadRequest;
class OV_ArticleList_Db_Object;
class Orvelo_Artikel;

// The article list of one assortment: a tree of article list rows under an
// empty root, filled page by page by the background loader. The trees of the
// last five fully loaded assortments stay cached, so switching back reads
// nothing. Columns come from a list of article field names; a field id
// is also the item-data role of its field. GUI thread only.
//
// Delivered pages are queued and go into the tree in portions, one per
// turn of the event loop, each sized to take a few milliseconds with the
// attached proxies and views; a load ends (loadArticleFinished) once its
// last row is in. A large cached tree is shown the same way: its
// top-level rows are revealed portion by portion. Trees the model lets go
// of are freed on a pool thread. A change of the sort order while an
// assortment loads starts the load again in the new order, so that the
// rows keep arriving in the order the proxies sort by.
class OV_ArticleListTreeModel : public OV_TreeItemModel
{
    Q_OBJECT
public:
    // Trees kept, the shown one included.
    static constexpr int cachedTreeLimit = 5;
    // Largest page the loader may deliver at once.
    static constexpr int pageLimit = 30000;
    // Cached trees of at most this many top-level rows are shown at once,
    // larger ones revealed in portions.
    static constexpr int cachedTreeShownAtOnce = 1000;

    explicit OV_ArticleListTreeModel(QObject *parent = nullptr);
    ~OV_ArticleListTreeModel() override;

    // Columns by article field name (names the "Article" table does not know
    // are skipped). A changed column list resets the model and the tree cache.
    void setFieldList(const QStringList &fieldNames);
    // Shows the assortment: from the tree cache, or by a background load.
    // During a load the running one is cancelled and the id kept; of several
    // calls during one load only the last id is loaded.
    void loadAssortment(const QUuid &assortmentId);
    // Loads the rows naming one of the ids as their base article (not
    // cached). During a load it only cancels the running one.
    void loadByBaseArticleIds(const QList<QUuid> &baseArticleIds);

    // Records the order for the next load (the shown rows stay); a change
    // drops the cached trees.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QHash<int, QByteArray> roleNames() const override;
    // A row without rows below it never gets any (rows come with their
    // children): views then skip asking proxies for children of each row.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The top level counts the revealed rows of a cached tree being shown.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // As the base class, without its two virtual calls per index (a sort
    // asks for two indexes per comparison).
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;

    // A load runs, or a cached tree is still being revealed.
    bool isLoading() const { return m_pLoadRequest != nullptr || m_revealedTop >= 0; }
    // Top-level rows the running (or last) load will deliver; -1 when not
    // known (yet).
    int expectedRowCount() const { return m_expectedRows; }
    // Delivered rows not yet in the tree.
    qsizetype queuedRowCount() const { return m_queuedRows; }
    // Time one portion of rows may take, in ms.
    static constexpr int portionBudgetMs = 8;
    // Longest pause between two portions, in ms.
    static constexpr int portionPauseLimitMs = 250;
    // Rows of a load's (or a reveal's) first portion; the next ones are
    // sized to the time the ones before took.
    static constexpr int firstPortionRows = 500;
    LoadRequest *loadRequest() const { return m_pLoadRequest; }
    QUuid currentAssortmentId() const { return m_currentAssortmentId; }
    QUuid pendingAssortmentId() const { return m_pendingAssortmentId; }
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // The field name the next load orders by; empty without a sort column.
    QString sortField() const;
    // Ids of the cached trees, least recently used first.
    QList<QUuid> cachedAssortmentIds() const { return m_recentAssortmentIds; }
    bool hasCachedTree(const QUuid &assortmentId) const { return m_cachedTrees.contains(assortmentId); }

    static int articleDataDefNo();
    // The root row; null before the first load.
    OV_ArticleListItem *listRoot() const;
    // The row of an index (null for an invalid one).
    OV_ArticleListItem *rowAt(const QModelIndex &index) const;

    // The top-level row with that id in the column; invalid when absent.
    QModelIndex indexOfArticle(const QUuid &id, int column = 0) const;
    // Follows the ids from the top level down; the index (column 0) of the
    // last row, invalid when a step fails or the path is empty.
    QModelIndex indexOfPath(const QList<QUuid> &path) const;
    // The rows marked selected in a tree of article-id paths. Node needs
    // isSelected() and children(), a hash article id -> child node (held by
    // value, pointer or shared pointer).
    template <class Node>
    QList<OV_ArticleListItem *> rowsOfSelection(const Node &top) const
    {
        QList<OV_ArticleListItem *> rows;
        if (OV_ArticleListItem *root = listRoot())
            collectSelectedRows(top, root, rows);
        return rows;
    }
    // The rows at these id paths (top level first), skipping paths that do
    // not lead to a row.
    QList<OV_ArticleListItem *> rowsOfPaths(const QList<QList<QUuid>> &paths) const;

    // Removes the rows of these articles (children before their parents);
    // the number removed.
    int removeArticleRows(const QList<QUuid> &articleIds);
    // Copies the state columns and the shown columns of the articles into
    // every row of them; the number of rows updated.
    int updateArticleRows(const QList<Orvelo_Artikel> &articles);
    // Moves deleted rows from below their parents to the top level.
    void liftDeletedRows();

    void dropCachedTree(const QUuid &assortmentId);
    // Drops every cached tree but the shown assortment's.
    void dropOtherTrees();
    void clearTreeCache();

    // Writes an edited row back through the article list table.
    bool saveItem(OV_TreeItem *item) override;
    // The table saveItem writes through; null (the default) is the
    // process-wide one. Not owned.
    void setListTable(OV_ArticleList_Db_Object *table);

public Q_SLOTS:
    void itemsLoaded(const QList<OV_ArticleListItem> &items);
    void itemsLoadedFinished();

Q_SIGNALS:
    void loadArticleStarted();
    void loadArticleFinished();
    // During a load: the top-level rows in the tree and those expected in
    // all (-1: not known).
    void loadProgress(int shown, int expected);

private:
    // Starts a load with a new empty root; false when no request was made.
    bool startLoad(const QUuid &assortmentId, const QList<QUuid> &baseArticleIds, bool wholeAssortment);
    void connectRequest(LoadRequest *request);
    void rowCountKnown(int rows);
    // Puts the next portion of queued rows into the tree (or reveals the
    // next rows of a cached tree).
    void insertQueuedPortion();
    // The next portion of the queued rows, taken from the queue.
    QList<OV_ArticleListItem> takeQueuedPortion();
    void appendRows(const QList<OV_ArticleListItem> &items);
    void dropQueuedRows();
    // The end of a load whose rows are all in (or were dropped).
    void finishLoad();
    void showCachedTree(const QUuid &assortmentId);
    void cacheCurrentTree();
    // The model shows root (its first revealed top-level rows, all for
    // -1); the previous root is freed on a pool thread when nothing else
    // holds it.
    void resetWithRoot(const OV_TreeItemPtr &root, qsizetype revealed = -1);
    // Portion timing starts afresh.
    void restartPortions();
    // Reveals up to count more rows of the shown cached tree.
    void revealRows(qsizetype count);
    // Reveals the rest at once; the reveal's end is signalled from the event loop.
    void revealRemainingRows();
    void finishReveal();
    // False for a row under a top-level row not revealed yet.
    bool isRevealed(const OV_TreeItem *row) const;
    // Frees the trees on a pool thread; references held elsewhere stay valid.
    static void disposeTrees(QList<OV_TreeItemPtr> trees);
    static void disposeTree(OV_TreeItemPtr tree);
    // Rows of these ids, deepest first (each id once; a later row wins).
    QList<OV_ArticleListItem *> findRows(const QList<QUuid> &ids) const;
    static OV_ArticleListItem *childRow(OV_ArticleListItem *row, const QUuid &id);

    template <class T>
    static const T *selectionNode(const T &node) { return &node; }
    template <class T>
    static const T *selectionNode(T *node) { return node; }
    template <class T>
    static const T *selectionNode(const QSharedPointer<T> &node) { return node.data(); }

    template <class Node>
    static void collectSelectedRows(const Node &node, OV_ArticleListItem *row, QList<OV_ArticleListItem *> &rows)
    {
        const auto children = node.children();
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            const auto *childNode = selectionNode(it.value());
            OV_ArticleListItem *child = childNode ? childRow(row, it.key()) : nullptr;
            if (!child)
                continue;
            if (childNode->isSelected())
                rows.append(child);
            collectSelectedRows(*childNode, child, rows);
        }
    }

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    LoadRequest *m_pLoadRequest = nullptr;
    QUuid m_pendingAssortmentId;
    QUuid m_currentAssortmentId;
    QHash<QUuid, OV_TreeItemPtr> m_cachedTrees;
    QList<QUuid> m_recentAssortmentIds;
    bool m_cacheWhenFinished = false;
    // The order the running load reads by.
    QString m_loadSortField;
    Qt::SortOrder m_loadSortOrder = Qt::AscendingOrder;
    // Delivered pages waiting for the tree; the first page's rows before
    // m_queuedOffset are in.
    QList<QList<OV_ArticleListItem>> m_queuedPages;
    qsizetype m_queuedOffset = 0;
    qsizetype m_queuedRows = 0;
    int m_portionRows = firstPortionRows;
    QTimer m_portionTimer;
    // The GUI thread's CPU time at the end of the last portion (ms; -1:
    // none yet): the work since is what the views did with that portion.
    double m_cpuAfterPortionMs = -1;
    // What the views did after the portion before the last one, in ms.
    double m_lastViewsMs = 0;
    // The request has finished; the load ends when the queue is empty.
    bool m_requestFinished = false;
    // Top-level rows of the shown cached tree in the model while it is
    // revealed; -1: every row.
    qsizetype m_revealedTop = -1;
    int m_expectedRows = -1;
};
