#pragma once

#include "articlelist/LoadRequest.h"
#include "core/datadef/OV_WhereElement.h"
#include "core/items/ExpertSearchDef.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

class OV_ArticleList_Db_Object;
class OV_SqlDialect;
class Orvelo_Artikel_Db_Object;

// The queries of the article list, run on the loader thread (or on any one
// thread that owns the worker): an assortment page by page (keyset paging on
// the sort column and Id) with the alternatives, packages and base articles
// of each row attached as child rows and spare parts marked. The first page
// reads its children by its own ids and EANs, so nothing reads the whole
// pool before it; later pages use the pool's base-article table and package
// map, read once. A row the running load has read already (on a page or as
// a child) is taken from there, not read again; rows by base article ids;
// the articles linked
// to an assortment. Every statement runs on the worker's own clone of the
// connection it was given, made on the worker's thread.
class OV_ArticleLoaderWorker : public QObject
{
    Q_OBJECT
public:
    // A package article of the pool, filed under its outer-packaging EAN.
    struct PackageEntry
    {
        QUuid id;
        int count = 0;
        QString unit;
    };
    using PackageMap = QHash<QString, QList<PackageEntry>>;

    // How an assortment load reads its rows.
    struct PagePlan
    {
        // Rows of the first query; -1: one query without paging.
        int firstLimit = -1;
        // The ORDER BY columns (the sort field, then Id; Id alone without one).
        QStringList orderFields;
        bool descending = false;
    };

    // Statements run and rows read, for diagnostics.
    struct Counters
    {
        int pageQueries = 0;
        int alternativeReads = 0;
        int packageReads = 0;
        int packageRowsRead = 0;
        int sparePartReads = 0;
        int baseTableReads = 0;
        int packageListReads = 0;
        int baseReads = 0;
    };

    static constexpr int firstPageSize = 100;

    explicit OV_ArticleLoaderWorker(QObject *parent = nullptr);
    ~OV_ArticleLoaderWorker() override;

    // Process-wide: a pool article shown above each assortment article based
    // on it. Written on the main thread, read here.
    static void setShowPoolFirst(bool on);
    static bool showPoolFirst();

    // How a request is read on a server of this dialect.
    static PagePlan pagePlan(const OV_SqlDialect &dialect, int pageLimit, const QString &sortField,
                             int sortOrder);
    // The conditions of the rows after the last one read (its sort value,
    // its Id) in the plan's order: "s > v OR (s = v AND Id > id)" and the
    // forms for a NULL value and for descending order; "Id > id" by Id alone.
    static QList<OV_WhereElement> pageAfter(const PagePlan &plan, const QVariant &lastValue, const QUuid &lastId);
    // The next page size after one of size previous, within limit.
    static int nextPageSize(int previous, int limit);
    // Rows of one by-ids statement: the dialect's bound-value limit minus the
    // columns minus one.
    int idChunkSize() const;

    const Counters &counters() const { return m_counters; }
    QUuid poolAssortmentId() const { return m_poolAssortmentId; }
    QString connectionName() const { return m_cloneName; }
    const QSet<QUuid> &spareParts() const { return m_spareParts; }

public Q_SLOTS:
    void s_loadArticleListItemAssortment_III(QUuid internalAssortmentId, LoadRequest *pLoadRequest);
    void s_loadArticleListItemAssortment_II(QUuid internalAssortmentId, LoadRequest *pLoadRequest);
    void loadArticlesByBaseArticleIds(QList<QUuid> articleIds, LoadRequest *pLoadRequest);
    void loadBaseArticles(QList<OV_ArticleListItem> &items);
    void loadAlternativArticles(QList<OV_ArticleListItem> &items);
    void loadPackageArticles(QList<OV_ArticleListItem> &items, QUuid m_currentInternalAssortmentId);
    void setFieldList(QStringList fields);
    void setSearchDef(ExpertSearchDef searchDef);
    // Every article's base article (those that have one), kept until a
    // refresh; the pool's packages by outer-packaging EAN.
    void loadBaseToChildHirarchie();
    PackageMap loadPackageList(QUuid m_currentInternalAssortmentId, QList<QUuid> &packageIds);
    QSet<QUuid> loadSpareParts();

    // Takes a copy of the handle and clones it on this thread; the table
    // objects and lookup tables of the previous connection are dropped.
    void setConnection(Orvelo_DB_Connection connection);
    void setPoolAssortmentId(QUuid id);

private:
    // A row's keys for the page steps, taken once when the row is read.
    struct RowKey
    {
        QUuid id;
        QUuid baseId;
        QString ean;
        bool package = false; // it has an outer-packaging EAN
    };
    using RowKeys = QList<RowKey>;
    static RowKey keyOf(const OV_ArticleListItem &row);
    static RowKeys keysOf(const QList<OV_ArticleListItem> &rows);

    OV_ArticleList_Db_Object *listTable();
    Orvelo_Artikel_Db_Object *articleTable();
    void dropConnection();
    void dropLookups();
    // The rows of the ids (those of the running load's rows as read, the
    // others from the database), marked with flag; statements counts the
    // statements run, rowsRead the rows they read.
    QHash<QUuid, OV_ArticleListItem> loadRowsByIds(const QList<QUuid> &ids, int flag, int &statements,
                                                   int *rowsRead = nullptr);
    // Keeps each row as read (before marks and children) for the running
    // load: once the base-article table is read, only the rows a child step
    // can ask for.
    void rememberRows(const QList<OV_ArticleListItem> &rows, const RowKeys &keys);
    // Rows whose column holds one of the values (where definition whereNo,
    // its other keys bound from fixed), in runs of idChunkSize(); each row
    // read goes to take. Counts the statements in statements.
    void readRowsWithValues(const QString &column, const QVariantList &values, int whereNo,
                            const QHash<QString, QVariantList> &fixed, int &statements,
                            const std::function<void(OV_ArticleListItem &)> &take);
    // The page's rows, and in keys each row's keys, taken as it is read.
    bool readPage(QList<OV_ArticleListItem> &page, RowKeys &keys, int whereDefId, const QUuid &assortmentId,
                  const PagePlan &plan, int limit, int offset, const QList<OV_WhereElement> &after);
    // The page steps on rows with their keys (keys.at(i) of items.at(i)).
    void attachAlternatives(QList<OV_ArticleListItem> &items, const RowKeys &keys);
    void attachPackageRows(QList<OV_ArticleListItem> &items, const RowKeys &keys);
    void attachBaseRows(QList<OV_ArticleListItem> &items, const RowKeys &keys);
    void attachAlternativesFromTable(QList<OV_ArticleListItem> &items, const RowKeys &keys);
    void attachPackagesFromMap(QList<OV_ArticleListItem> &items, const RowKeys &keys);
    // Adds the named article columns to the list's select list when missing.
    void ensureListColumns(const QStringList &names);
    // The number of the assortment's own rows (what an assortment load
    // delivers at the top level); -1 when unknown (a search is set, or the
    // count failed).
    int countAssortmentRows(const QUuid &assortmentId);
    void attachPackages(QList<OV_ArticleListItem> &items);

    Orvelo_DB_Connection m_connection;
    QString m_cloneName;
    QUuid m_poolAssortmentId;
    QStringList m_fieldList;
    ExpertSearchDef m_searchDef;
    bool m_hasSearchDef = false;
    std::unique_ptr<OV_ArticleList_Db_Object> m_pListTable;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_pArticleTable;

    // Base article id -> ids of the articles based on it.
    QHash<QUuid, QList<QUuid>> m_baseToChildren;
    bool m_baseTableLoaded = false;
    QSet<QUuid> m_spareParts;
    bool m_sparePartsLoaded = false;
    // Built per assortment load, after its first page.
    PackageMap m_packageMap;
    bool m_packageMapLoaded = false;
    // Past the load's first page: children come from the pool's tables.
    bool m_usePoolTables = false;
    // The rows the running assortment load has read, by id, as read.
    QHash<QUuid, OV_ArticleListItem> m_loadRows;
    Counters m_counters;
};
