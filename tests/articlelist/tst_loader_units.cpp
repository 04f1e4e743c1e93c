/*
 * Checks the parts of article loading that can be tested without a database. The first class
 * covers how a load is split into pages for each SQL dialect and which statement results, the
 * second that the table, the list, the article and the row constants agree on column numbers, and
 * the third the row cache with its worker thread. Much of this rests on process-wide state: the
 * current dialect, the registered table definitions, the refresh flag and the cache pointer used
 * by rows. Table definitions have to be registered, by building the table objects after the model
 * is loaded, before they are looked up.
 */
#include "TestMain.h"

#include "ArticleGenerator.h"
#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleLoader.h"
#include "articlelist/OV_ArticleLoaderWorker.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/OV_DefinitionLookup.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/tables/OV_ArticleList_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using Row = OV_ArticleListItem;

// Zero-pads n to twelve decimal digits, so every number gives a distinct, well-formed uuid that is
// easy to recognise in failure output.
QUuid unitId(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// An empty ean leaves the field unset instead of storing an empty text.
Row unitRow(int n, const QString &ean = QString())
{
    Row row;
    row.setValue(int(Row::FieldId), unitId(n));
    if (!ean.isEmpty())
        row.setValue(int(Row::FieldEan), ean);
    return row;
}

} // namespace

// Placed at global scope because the macro specialises a Qt template. It lets the dialect kind be
// used as a test data column.
Q_DECLARE_METATYPE(OV_SqlDialect::Kind)

// How a load is planned per dialect, and the statement the SQL Server
// dialect gets for it.
class TestLoaderPlan : public QObject
{
    Q_OBJECT

private slots:
    // A first limit of -1 stands for one query without paging, which SQL Server and a page limit
    // of 0 get. Otherwise the first page has 100 rows, or fewer if the limit is lower. Id follows
    // the sort field as a tie-breaker: with equal EANs and no second key, the order between pages
    // would be undefined and rows could be repeated or skipped.
    void pagePlan_data()
    {
        QTest::addColumn<OV_SqlDialect::Kind>("kind");
        QTest::addColumn<int>("pageLimit");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<int>("firstLimit");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("descending");
        const QStringList eanThenId{"EAN", "Id"};
        QTest::newRow("MySQL, EAN") << OV_SqlDialect::MySql << 30000 << "EAN" << 0 << 100 << eanThenId << false;
        QTest::newRow("SQLite, EAN down") << OV_SqlDialect::Sqlite << 30000 << "EAN" << 1 << 100 << eanThenId << true;
        QTest::newRow("SQL Server: one query") << OV_SqlDialect::SqlServer << 30000 << "EAN" << 0 << -1 << eanThenId
                                               << false;
        QTest::newRow("no sort field: by Id") << OV_SqlDialect::MySql << 30000 << "" << 0 << 100
                                              << QStringList{"Id"} << false;
        // Id is already unique, so it is not appended a second time.
        QTest::newRow("sort by Id") << OV_SqlDialect::MySql << 30000 << "Id" << 1 << 100 << QStringList{"Id"} << true;
        // A sort field that is not a column of Article is dropped and the order falls back to Id,
        // so the plan's order list contains column names only.
        QTest::newRow("no column of Article") << OV_SqlDialect::MySql << 30000 << "EAN`; DROP TABLE x" << 0 << 100
                                              << QStringList{"Id"} << false;
        // The smaller of 100 and the limit is taken, here 40.
        QTest::newRow("limit below the first page") << OV_SqlDialect::MySql << 40 << "EAN" << 0 << 40 << eanThenId
                                                    << false;
        QTest::newRow("limit 0: one query") << OV_SqlDialect::Sqlite << 0 << "EAN" << 0 << -1 << eanThenId << false;
    }
    void pagePlan()
    {
        QFETCH(OV_SqlDialect::Kind, kind);
        QFETCH(int, pageLimit);
        QFETCH(QString, sortField);
        QFETCH(int, sortOrder);
        QFETCH(int, firstLimit);
        QFETCH(QStringList, order);
        QFETCH(bool, descending);
        // The returned text is compared with an empty string, so whatever loadModel() reports
        // appears in the failure message.
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        Orvelo_Artikel_Db_Object articles; // registers the Article definition
        const OV_ArticleLoaderWorker::PagePlan plan
            = OV_ArticleLoaderWorker::pagePlan(OV_SqlDialect::dialect(kind), pageLimit, sortField, sortOrder);
        QCOMPARE(plan.firstLimit, firstLimit);
        QCOMPARE(plan.orderFields, order);
        QCOMPARE(plan.descending, descending);
    }

    // The next size is twice the current one, capped at the limit. From 100 with limit 250 that
    // gives 200, then 250 in place of 400, and it stays there.
    void pageSizesDouble_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("30000") << 30000 << QList<int>{200, 400, 800, 1600, 3200, 6400, 12800, 25600, 30000, 30000};
        QTest::newRow("250") << 250 << QList<int>{200, 250, 250};
        QTest::newRow("huge") << 2000000000 << QList<int>{200, 400};
    }
    void pageSizesDouble()
    {
        QFETCH(int, limit);
        QFETCH(QList<int>, sizes);
        // Starts at 100, the size of a normal first page, and feeds each result into the next
        // call.
        int size = 100;
        for (int expected : sizes) {
            size = OV_ArticleLoaderWorker::nextPageSize(size, limit);
            QCOMPARE(size, expected);
        }
        // Twice 1500000000 is 3000000000, which is more than a 32-bit int can hold. The cap has to
        // work without the product wrapping to a negative page size.
        QVERIFY(OV_ArticleLoaderWorker::nextPageSize(1500000000, 2000000000) > 0);
    }

    // Builds the statement for a planned load and a paged one for comparison, both as text only.
    void sqlServerReadsTheAssortmentInOneOrderedStatement()
    {
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        Orvelo_Artikel_Db_Object articles;
        // The dialect applies to the whole process, so the current one is remembered for the tests
        // that follow.
        const OV_SqlDialect::Kind before = OV_SqlDialect::sqlDialect().kind();
        OV_SqlDialect::setSqlDialect(OV_SqlDialect::SqlServer);
        OV_ArticleList_Db_Object list; // not open: the process-wide dialect writes its text
        list.setFieldList({"Id", "EAN", "BaseArticleId"});
        const OV_ArticleLoaderWorker::PagePlan plan
            = OV_ArticleLoaderWorker::pagePlan(list.dialect(), 30000, QStringLiteral("EAN"), 0);
        // With -1 for both limit and offset, the statement must come out without a paging clause.
        const QString sql = list.selectSql(OV_ArticleList_Db_Object::WhereAssortment, plan.firstLimit, -1,
                                           plan.orderFields, plan.descending);
        const QString paged = list.selectSql(OV_ArticleList_Db_Object::WhereAssortment, 100, 0, plan.orderFields,
                                             plan.descending);
        // Restored before the first check on the texts. A failing QVERIFY returns from the
        // function at once and would otherwise leave the SQL Server dialect in place for later
        // tests.
        OV_SqlDialect::setSqlDialect(before);
        QCOMPARE(plan.firstLimit, -1);
        QVERIFY2(sql.contains(QLatin1String("\"Article\"")), qPrintable(sql));
        // Both spellings, with and without blanks around the equals sign, are accepted, so the
        // test does not depend on the formatting of the generated text.
        QVERIFY2(sql.contains(QLatin1String("\"AssortmentId\"=?")) || sql.contains(QLatin1String("\"AssortmentId\" = ?")),
                 qPrintable(sql));
        QVERIFY2(sql.contains(QLatin1String("ORDER BY \"EAN\" ASC,\"Id\" ASC"))
                     || sql.contains(QLatin1String("ORDER BY \"EAN\" ASC, \"Id\" ASC")),
                 qPrintable(sql));
        // Looks for the keywords of either paging style, since the whole assortment has to be read
        // by this one statement.
        QVERIFY2(!sql.contains(QLatin1String("OFFSET")) && !sql.contains(QLatin1String("FETCH"))
                     && !sql.contains(QLatin1String("LIMIT")),
                 qPrintable(sql));
        // The same statement paged would carry the server's paging clause.
        QVERIFY2(paged.contains(QLatin1String("OFFSET 0 ROWS FETCH NEXT 100 ROWS ONLY")), qPrintable(paged));
    }
};

// Article columns have one numbering: the Article table definition's.
class TestArticleNumbering : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other tests of this class. The table objects end with this function,
    // and the tests then read the definitions by name from the registry.
    void initTestCase()
    {
        QCOMPARE(ArticleGenerator::loadModel(), QString());
        Orvelo_Artikel_Db_Object articles;
        OV_ArticleList_Db_Object list;
    }

    // The row addresses its fields by compiled-in constants, while loaded columns are numbered by
    // the table definition. If the two drift apart, a row would read a value under the wrong
    // field.
    void rowConstantsAreArticleColumns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fieldId");
        QTest::newRow("Id") << "Id" << int(Row::FieldId);
        QTest::newRow("AssortmentId") << "AssortmentId" << int(Row::FieldAssortmentId);
        QTest::newRow("BaseArticleId") << "BaseArticleId" << int(Row::FieldBaseArticleId);
        QTest::newRow("ArticleState") << "ArticleState" << int(Row::FieldArticleState);
        QTest::newRow("Deleted") << "Deleted" << int(Row::FieldDeleted);
        QTest::newRow("EAN") << "EAN" << int(Row::FieldEan);
        // The row constant has an English name while the column keeps its own, so the pairing
        // cannot be derived from the names.
        QTest::newRow("UMVERPACKUNGEAN") << "UMVERPACKUNGEAN" << int(Row::FieldOuterPackagingEan);
    }
    void rowConstantsAreArticleColumns()
    {
        QFETCH(QString, name);
        QFETCH(int, fieldId);
        QCOMPARE(OV_TableDefRegistry::value(QStringLiteral("Article")).fieldId(name), fieldId);
    }

    void listDefinitionSharesTheArticleIds()
    {
        const OV_TableDef article = OV_TableDefRegistry::value(QStringLiteral("Article"));
        const OV_TableDef list = OV_TableDefRegistry::value(QStringLiteral("ArticleList"));
        // Without this check an empty definition would pass, as the loop would have nothing to
        // compare.
        QVERIFY(!list.fields().isEmpty());
        for (const OV_SqlField &column : list.fields())
            QCOMPARE(list.fieldId(column.name()), article.fieldId(column.name()));
        // And the columns a field list selects.
        OV_ArticleList_Db_Object table;
        // The ids must come back in the order of the requested fields, because the comparison is
        // on the ordered list and not on a set.
        table.setFieldList({"EAN", "ARTIKELNAME", "UMVERPACKUNGEAN", "STATUS"});
        const QList<int> ids = table.selectFieldIds(OV_ArticleList_Db_Object::WhereAssortment);
        QCOMPARE(ids, (QList<int>{article.fieldId("EAN"), article.fieldId("ARTIKELNAME"),
                                  article.fieldId("UMVERPACKUNGEAN"), article.fieldId("STATUS")}));
    }

    void articleDefinitionAndArticlesShareTheArticleIds()
    {
        const OV_TableDef article = OV_TableDefRegistry::value(QStringLiteral("Article"));
        const OV_DataDef definition = OV_DefinitionLookup::byName(QStringLiteral("article"));
        const QHash<QString, int> defined = definition.fieldIdsByName();
        // Differences are collected and reported together, each as column name, definition id and
        // table id, so one run shows all of them. Columns that the article definition does not
        // know are skipped.
        QStringList differing;
        for (const OV_SqlField &column : article.fields()) {
            const int tableId = article.fieldId(column.name());
            if (defined.contains(column.name()) && defined.value(column.name()) != tableId)
                differing << QStringLiteral("%1: %2 / %3").arg(column.name()).arg(defined.value(column.name())).arg(tableId);
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(", ")));
        QCOMPARE(Orvelo_Artikel::idFieldId(), article.fieldId("Id"));
        QCOMPARE(Orvelo_Artikel::eanFieldId(), article.fieldId("EAN"));
        QCOMPARE(Orvelo_Artikel::baseArticleIdFieldId(), article.fieldId("BaseArticleId"));
        QCOMPARE(Orvelo_Artikel::assortmentIdFieldId(), article.fieldId("AssortmentId"));
        // An article and a list row read the same column under the same id.
        Orvelo_Artikel item;
        // The definition is set first because the value is then written by field name. Reading it
        // back by the table's number proves that both ways lead to the same field.
        item.setDataDef(QStringLiteral("article"));
        item.setValue(QStringLiteral("EAN"), QStringLiteral("4006381333931"));
        QCOMPARE(item.value(article.fieldId("EAN")).toString(), QStringLiteral("4006381333931"));
    }
};

// The list-row cache without a database: its limits, its lookups and the
// requests it makes.
class TestListRowCache : public QObject
{
    Q_OBJECT

private slots:
    // The flag is static and stays on until a load uses it up. Resetting it keeps a test that
    // stops early from passing it on to the next one.
    void cleanup() { OV_ArticleListItemCache::m_refreshOnNextLoad = false; }

    // A new cache has no loader yet; one is made only on demand. Looking up an unknown id gives
    // nullptr and does not create a loader either.
    void startsEmptyWithItsLimit()
    {
        OV_ArticleListItemCache cache;
        QCOMPARE(cache.maxCost(), 2000000);
        QCOMPARE(cache.rowCount(), 0);
        QVERIFY(!cache.hasLoader());
        QCOMPARE(cache.rowById(unitId(1)), nullptr);
    }

    // With room for three rows, loading 1, 2, 3 and then reading 1 leaves 2 as the row unused for
    // longest, so adding 4 removes 2. A lookup thus changes what is dropped next, and a pointer
    // from rowById() should not be kept across later loads.
    void leastRecentlyUsedRowsGoFirst()
    {
        OV_ArticleListItemCache cache;
        cache.setMaxCost(3);
        cache.asyncArticleListItemAssortmentLoaded({unitRow(1), unitRow(2), unitRow(3)});
        QVERIFY(cache.rowById(unitId(1))); // 1 becomes the most recent
        cache.asyncArticleListItemLoaded(unitRow(4));
        QCOMPARE(cache.rowCount(), 3);
        QVERIFY(cache.rowById(unitId(1)));
        QCOMPARE(cache.rowById(unitId(2)), nullptr);
        QVERIFY(cache.rowById(unitId(3)));
        QVERIFY(cache.rowById(unitId(4)));
    }

    // The second row with id 5 takes the place of the first, so the count stays at 1, but
    // listeners are told both times. The first signal argument is the id of the row.
    void aSingleRowReplacesAndSignalsEachTime()
    {
        OV_ArticleListItemCache cache;
        QSignalSpy loaded(&cache, &OV_ArticleListItemCache::articelListItemLoaded);
        cache.asyncArticleListItemLoaded(unitRow(5, QStringLiteral("A")));
        cache.asyncArticleListItemLoaded(unitRow(5, QStringLiteral("B")));
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(loaded.at(1).at(0).toUuid(), unitId(5));
        QCOMPARE(cache.rowCount(), 1);
        QCOMPARE(cache.rowById(unitId(5))->value(int(Row::FieldEan)).toString(), QStringLiteral("B"));
    }

    // Duplicates inside one delivered list follow the same rule as separate deliveries: the later
    // row wins.
    void aListWithAnIdTwiceKeepsOneRowWithTheLaterContent()
    {
        OV_ArticleListItemCache cache;
        Row first = unitRow(6, QStringLiteral("erste"));
        cache.asyncArticleListItemAssortmentLoaded({first, unitRow(6, QStringLiteral("zweite 👍"))});
        QCOMPARE(cache.rowCount(), 1);
        QCOMPARE(cache.rowById(unitId(6))->value(int(Row::FieldEan)).toString(), QStringLiteral("zweite 👍"));
    }

    // The package has only a base id and no value for the field. effectiveValue() goes through the
    // static pointer to the cache, finds row 7 there and returns its text, with inherited set to
    // true.
    void packageRowsInheritFromTheCachedBaseRow()
    {
        OV_ArticleListItemCache cache;
        OV_ArticleListItem::m_pArticleCache = &cache;
        Row base = unitRow(7);
        base.setValue(10500, QStringLiteral("vom Basisartikel"));
        cache.asyncArticleListItemLoaded(base);
        Row package = unitRow(8);
        package.setValue(int(Row::FieldBaseArticleId), unitId(7));
        bool inherited = false;
        QCOMPARE(package.effectiveValue(10500, &inherited).toString(), QStringLiteral("vom Basisartikel"));
        QVERIFY(inherited);
        OV_ArticleListItem::m_pArticleCache = nullptr;
    }

    // The first request only starts the loader and returns nullptr, so a caller has to expect a
    // null result and ask again. A request made while a loader exists gets a real object, as the
    // next test shows.
    void theFirstRequestMakesTheLoaderOnly()
    {
        OV_ArticleListItemCache cache;
        QCOMPARE(cache.loadAssortment(unitId(1), 30000, QStringLiteral("EAN"), 0), nullptr);
        QVERIFY(cache.hasLoader());
        QVERIFY(cache.loader()->isRunning());
    }

    // The refresh flag is used up by the first request made after it was set; the second request
    // must be an ordinary one.
    void onlyTheNextRequestCarriesTheRefresh()
    {
        OV_ArticleListItemCache cache;
        // The worker waits until the spies listen: a request served before
        // would finish unseen.
        const auto gate = std::make_shared<QSemaphore>();
        // The semaphore starts at 0, so this first queued call blocks the worker. Asking for
        // loader() also creates the loader, without which the requests below would come back as
        // nullptr. The lambda shares ownership of the semaphore, which keeps it alive for the
        // worker.
        cache.loader()->queueCall([gate](OV_ArticleLoaderWorker *) { gate->acquire(); });
        // Covers an early return by a failed check. The guard is declared after the cache and so
        // runs before the cache is destroyed, which keeps the destructor from waiting for a
        // blocked worker. The additional release on the normal path does no harm.
        const auto open = qScopeGuard([gate] { gate->release(); });
        OV_ArticleListItemCache::m_refreshOnNextLoad = true;
        // The caller owns the returned request. An empty id list still yields a request and does
        // not count as nothing to do.
        std::unique_ptr<LoadRequest> first(cache.loadByBaseArticleIds({}, 30000, QString(), 0));
        std::unique_ptr<LoadRequest> second(cache.loadAssortment(unitId(2), 500, QStringLiteral("EAN"), 1));
        QVERIFY(first && second);
        QVERIFY(first->m_refresh);
        QVERIFY(!second->m_refresh);
        QVERIFY(!OV_ArticleListItemCache::m_refreshOnNextLoad);
        QCOMPARE(second->m_pageLimit, 500);
        QCOMPARE(second->m_sortField, QStringLiteral("EAN"));
        QCOMPARE(second->m_sortOrder, 1);
        QVERIFY(!second->isCancelled());
        // Without a database both still end with finished.
        QSignalSpy firstDone(first.get(), &LoadRequest::finished);
        // Both spies have to be connected before the gate opens, or a fast worker could emit
        // finished before anyone counts it.
        QSignalSpy secondDone(second.get(), &LoadRequest::finished);
        gate->release();
        // Waits for the second request only. The worker serves its queue in order, so the first
        // must have finished by then.
        QTRY_COMPARE_WITH_TIMEOUT(secondDone.count(), 1, 10000);
        QCOMPARE(firstDone.count(), 1);
    }

    // The calls are queued right after construction, when the worker may not exist yet. They must
    // neither be lost nor change their order.
    void callsQueuedBeforeTheWorkerExistsAreKept()
    {
        OV_ArticleLoader loader;
        auto order = std::make_shared<QList<int>>();
        for (int i = 0; i < 5; ++i)
            loader.queueCall([order, i](OV_ArticleLoaderWorker *) { order->append(i); });
        // Nothing here starts the thread explicitly; queueing a call is enough.
        QVERIFY(loader.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(order->size(), 5, 10000);
        QCOMPARE(*order, (QList<int>{0, 1, 2, 3, 4}));
    }

    // The cache owns its loader and has to end it before its own destructor returns.
    void destructionEndsTheLoaderThread()
    {
        QPointer<QThread> thread;
        {
            OV_ArticleListItemCache cache;
            thread = cache.loader();
            QVERIFY(thread->isRunning());
        }
        // A QPointer becomes null only when its object is deleted, so this proves more than a
        // finished thread: the loader object itself is gone once the block ends.
        QVERIFY(thread.isNull());
    }
};

// Each class is registered on its own. The moc include comes last because the Q_OBJECT classes are
// defined in this source file.
IV_TEST_CLASS(TestLoaderPlan)
IV_TEST_CLASS(TestArticleNumbering)
IV_TEST_CLASS(TestListRowCache)
#include "tst_loader_units.moc"
