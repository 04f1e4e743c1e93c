#pragma once

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/Orvelo_DB_Object.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class OV_ArticleStatements;
class OV_DynamicDbObject;

// The table "Article": one row per article of an assortment. Besides the
// template's reads and writes it loads and saves whole articles with their
// detail lists (through a detail object that caches one table object per
// detail table), reads articles by id and EAN lists and by packaging, and
// changes the state columns of many articles at once.
//
// Every statement runs on the object's own connection: a worker constructs
// its own object and gives it the worker's connection.
class Orvelo_Artikel_Db_Object : public Orvelo_DB_Object<Orvelo_Artikel>
{
    Q_OBJECT
public:
    using ArticleList = QList<Orvelo_Artikel>;

    // Column field ids the operations address.
    enum Field {
        FieldId = 10306,
        FieldAssortmentId = 10307,
        FieldBaseArticleId = 10308,
        FieldArticleState = 10309,
        FieldPublished = 10310,
        FieldDeleted = 10311,
        FieldLastChanged = 10312,
        FieldLastPublished = 10313,
        FieldCreateDate = 10315,
        FieldEan = 10316,
        FieldStatus = 10384,
        FieldOuterPackagingEan = 10396,
        FieldDeleteDate = 10466
    };

    // Where definitions.
    enum Where {
        WhereAssortment = 1,
        WhereId = 2,
        WhereAssortmentEan = 3,
        WhereUpdateAssortmentEan = 4,
        WhereAssortmentOuterEan = 5,
        WhereById = 6,
        WherePackagingColumns = 7,
        WhereChangedSince = 8,
        WhereBaseArticle = 9,
        WhereManufacturerNumber = 10,
        WhereIdAndBase = 11,
        WherePublishState = 13,
        WhereAssortmentDeletedWithBase = 14,
        WhereStateColumns = 15,
        WhereAssortmentBase = 16,
        WhereAssortmentActive = 17,
        WhereAssortmentDeleted = 18,
        WhereDeleted = 19,
        WhereEan = 20,
        WhereEanAndBase = 21,
        WhereOuterEan = 22,
        WhereBaseDeleted = 23,
        WhereOuterEanDeleted = 24
    };

    // Keys one read by key lists binds at most.
    static constexpr int keyChunk = OV_SqlDialect::maxKeysPerStatement;
    // States the bulk updates write.
    static constexpr int publishedState = 40;
    static constexpr int publishActionDone = 20;
    static constexpr int publishActionPending = 30;
    static constexpr int revivedPoolState = 15;
    static constexpr int deletedState = 20;

    explicit Orvelo_Artikel_Db_Object(QObject *parent = nullptr);
    ~Orvelo_Artikel_Db_Object() override;

    // The process-wide object of the main thread.
    static Orvelo_Artikel_Db_Object *instance();
    // Lets the data model take this table's definition when it (re)builds
    // its registry, so that the "article" definition links to these columns.
    static void registerTableDefSource();

    // Field ids of the joined columns "a2.URSPRUNGSSORTIMENT" and
    // "ArticlePublishState.PublishDate"; 0 before the table is defined.
    static int baseOriginAssortmentFieldId();
    static int publishDateFieldId();
    // Column name -> label (every column, PS01..PS04), and the columns the
    // expert search leaves out; the same for every object of the process.
    static QHash<QString, QString> columnLabels();
    static QSet<QString> searchExcludedColumns();

    // ---- overridden operations ----
    void defineTable() override;
    void setCancelled(bool cancelled) override;
    // Also hands the connection to every cached detail table object.
    void setConnection(const Orvelo_DB_Connection &connection) override;
    void resetPreparedQueries() override;
    // setHoldNativeStatements of this object and of the detail table objects
    // (see OV_DynamicDbObject::setHoldNativeStatementsWithDetails).
    void setHoldNativeStatementsWithDetails(bool on);
    // The item (an article, or a detail entry through its table object) and
    // its changed detail lists, in one transaction; false with the failing
    // statement's error.
    bool saveItem(OrveloItem *item, int dataDefNo) override;
    // The template's write by key; an article without changed fields is no
    // failure.
    bool updateByKey(Orvelo_Artikel *item, int whereDefId) override;

    // ---- detail table objects ----
    OV_DynamicDbObject *tableObjectForDataDef(const QString &dataDefId);
    OV_DynamicDbObject *tableObjectForDataDefNo(int dataDefNo);

    // ---- reading ----
    // The assortment's articles (all; not deleted), appended to out.
    bool selectArticles(ArticleList &out, const QUuid &assortmentId, bool loadDetails);
    bool selectActiveArticles(ArticleList &out, const QUuid &assortmentId, bool loadDetails);
    // selectArticles, then the base articles the list refers to.
    bool selectArticlesWithBaseArticles(ArticleList &out, const QUuid &assortmentId, bool loadDetails);
    // Plain reads without details; false when the select failed.
    bool selectAssortmentArticles(ArticleList &out, const QUuid &assortmentId);
    bool selectActiveAssortmentArticles(ArticleList &out, const QUuid &assortmentId);
    bool selectDeletedAssortmentArticles(ArticleList &out, const QUuid &assortmentId);
    // Reads by key lists in statements of at most keyChunk keys; the first
    // failing statement ends the read (earlier rows stay in out).
    bool selectByIds(const QList<QUuid> &ids, ArticleList &out, bool loadDetails);
    bool selectByEans(const QStringList &eans, ArticleList &out, const QUuid &assortmentId,
                      bool loadDetails);
    bool selectByArticleEans(const ArticleList &articles, ArticleList &out,
                             const QUuid &assortmentId, bool loadDetails);
    // The assortment's articles with these manufacturer article numbers.
    bool selectByManufacturerNumbers(const QStringList &numbers, ArticleList &out,
                                     const QUuid &assortmentId);

    // Ids of the assortment's articles (ownRows) or of the base articles
    // they refer to, by outer packaging and deletion mark; each id once, in
    // order of first appearance. A failure gives the driver's text.
    using IdList = OV_Result<QList<QUuid>>;
    IdList selectIdsWithoutOuterPackaging(const QUuid &assortmentId, bool ownRows);
    IdList selectDeletedIdsWithoutOuterPackaging(const QUuid &assortmentId, bool ownRows);
    IdList selectActiveIdsWithoutOuterPackaging(const QUuid &assortmentId, bool ownRows);
    IdList selectIdsWithOuterPackaging(const QUuid &assortmentId, bool ownRows);
    IdList selectDeletedIdsWithOuterPackaging(const QUuid &assortmentId, bool ownRows);
    IdList selectActiveIdsWithOuterPackaging(const QUuid &assortmentId, bool ownRows);

    // The detail lists of the "article" definition, level by level, with
    // progress signals per detail definition. A cancel returns true with the
    // articles unchanged.
    bool loadDynamicArticleData(ArticleList &articles);
    // The same for the named detail definitions of "article" (with the
    // definitions below them, and the detail definitions that read the same
    // table), in the order of the article definition; names that are no
    // detail definition of it are passed over.
    bool loadDynamicArticleData(ArticleList &articles, const QStringList &detailDefs);
    // The same for articles that are all the rows of the assortment (in any
    // order): a detail table read by its link to the article alone is read
    // through one join on the assortment instead of key lists.
    bool loadDynamicAssortmentData(ArticleList &articles, const QUuid &assortmentId, const QStringList &detailDefs);
    // The article field whose values link the rows of the list listId when
    // loadDynamicAssortmentData(the assortment's articles, assortmentId,
    // detailDefs) fills that list from one join read that
    // visitAssortmentList can read row by row; 0 when it does not.
    int assortmentListLinkField(const QUuid &assortmentId, const QStringList &detailDefs, const QString &listId);
    // What loadDynamicAssortmentData gives the articles as the list listId,
    // read row by row: each row with only the values of fieldIds (field ids
    // of listId) and those the rows are linked and told apart by, handed to
    // visit with the index of its article in the order read; rows of no
    // article are passed over; none is kept. linkIds: each article's value
    // of the link field, distinct uuids. False with lastError() when the
    // read failed, or when the list is not read that way (nothing read).
    using ListRowVisitor = std::function<void(qsizetype, const OrveloItem &)>;
    bool visitAssortmentList(const QList<QUuid> &linkIds, const QUuid &assortmentId, const QStringList &detailDefs,
                             const QString &listId, const QList<int> &fieldIds, const ListRowVisitor &visit);

    // ---- writing ----
    // New articles (state 1) inserted and modified ones (state 2) updated,
    // both with history rows, then the changed detail entries of every
    // article, all under one change id and in one transaction.
    bool saveArticles(ArticleList &items, int *newCount = nullptr, int *modifiedCount = nullptr);
    // saveArticles where a modified article's row takes only the columns of
    // fieldIds (its history row is whole): for callers that know every
    // column they changed.
    bool saveArticleColumns(ArticleList &items, const QList<int> &fieldIds);
    // Inserts the articles, updating those already stored; no history.
    bool insertArticles(const ArticleList &articles);
    // An article received from the synchronisation: inserted, or updated by
    // its Id when that row exists. A null Id gets a new time-based one.
    bool saveSyncedArticle(Orvelo_Artikel &article);

    // ---- bulk state updates ----
    // Group-map entries of the articles not yet deleted get Deleted 1 and
    // one DeleteDate.
    bool markGroupMapEntriesDeleted(const QList<QUuid> &articleIds);
    // Articles with a publish-state row of action 30 get state 40; articles
    // with any action above 0 are marked published with the latest publish
    // date. A null assortment id: every assortment.
    bool updateArticlePublishState(const QUuid &assortmentId);
    // The articles get the state, are undeleted and take the change time
    // (now when null); then as above for them, and their publish action 20.
    bool updateArticlePublishState(const QList<QUuid> &articleIds, int articleState,
                                   const QDateTime &changeTime);
    bool updateArticlePublishAction(const QList<QUuid> &articleIds);
    // Articles packed in one of the given articles (their UMVERPACKUNGEAN is
    // its EAN, within the same client) take over its state and deletion
    // mark where they differ, with the change time (now when null).
    bool updateOuterPackagingState(const QList<QUuid> &articleIds, const QDateTime &changeTime);
    // Deleted base articles of the given live articles are undeleted with
    // state 15.
    bool updatePoolArticleDeleteState(const QList<QUuid> &articleIds);

    // ---- deletion marks ----
    // Marks the item deleted in memory (Deleted 1, state 20, LastChanged now
    // as text) and modified.
    static void markArticleDeleted(OrveloItem &item);
    // Marks deleted, in the database, every article that depends on the
    // given one (as its base article or its outer packaging), recursively,
    // with their group-map entries. Each article is visited once per call.
    void markDependentArticlesDeleted(const QUuid &articleId, const QString &ean);
    // One UPDATE setting the values of the where definition's columns on the
    // rows whose key columns match the lists (split by the bound-value
    // limit, in one transaction).
    bool updateMulti(const QHash<QString, QVariantList> &matchValues, int whereDefId,
                     const KeyMap &values);
    QString updateMultiSql(const QStringList &multiKeys, int whereDefId, int count) const;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_Artikel_Db_Object; }

private:
    enum class IdListKind { All, Deleted, Active };

    // Lets the prepared statements go before a read, unless this object
    // holds them (an import's block keeps them from slice to slice).
    void resetUnheldQueries();

    IdList selectIdList(const QUuid &assortmentId, bool ownRows, bool withOuterPackaging, IdListKind kind);
    bool selectAssortment(ArticleList &out, int whereDefId, const QVariantList &values);
    bool selectByKeyChunks(const QString &keyColumn, const QVariantList &keys,
                           const QHash<QString, QVariantList> &fixed, int whereDefId,
                           ArticleList &out, bool loadDetails);
    bool loadDetails(ArticleList &articles, bool load, qsizetype from = 0);
    // Loads the details of articles[from..end), one detail definition after
    // the other: itemsToProcess with their number, then per definition
    // progressInfo with its name and itemsProcessed with its index.
    bool loadDetailsFrom(ArticleList &articles, qsizetype from);
    bool loadDetailsFrom(ArticleList &articles, qsizetype from, const QStringList &detailIds);
    // Items carrying the link values of articles[from..end) for the detail
    // definitions (and their group-entry definitions).
    // The detail definitions loadDynamicArticleData(articles, detailDefs) loads.
    static QStringList detailIdsFor(const QStringList &detailDefs);
    // The assortment's articles as the masters of a detail load.
    MasterRows assortmentMasters(const QUuid &assortmentId) const;
    // The reader of listId's rows over the assortment (see
    // OV_DynamicDbObject::listReaderOf).
    std::optional<OV_DataDef> listReader(const QUuid &assortmentId, const QStringList &detailDefs,
                                         const QString &listId);
    static QList<OrveloItem> linkStandIns(const ArticleList &articles, qsizetype from,
                                          const QStringList &detailIds);
    // The lists and groups loaded into the stand-in, given to the article.
    static void takeLoadedDetails(Orvelo_Artikel &article, const OrveloItem &standIn);
    bool saveArticleRows(ArticleList &items, int *newCount, int *modifiedCount, const QList<int> &setFieldIds = {});
    bool saveMaster(OrveloItem *item, int dataDefNo);
    void markDependents(const QUuid &articleId, const QString &ean, QSet<QUuid> &visited);
    bool markDependentRows(int whereDefId, const QVariant &value, QSet<QUuid> &visited);
    bool failWith(const Orvelo_DB_BaseObject &other);
    OV_ArticleStatements bulk();
    // The assortment form of updateArticlePublishState: per article from
    // its own publish states (empty where the server has no such form), or
    // from all of them grouped.
    QString publishStateRowSql(const OV_ArticleStatements &sql, const QString &condition) const;
    QString publishStateGroupSql(const OV_ArticleStatements &sql, const QString &condition) const;

    std::unique_ptr<OV_DynamicDbObject> m_details;
};
