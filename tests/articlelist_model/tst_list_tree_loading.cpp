#include "ListModelFixture.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleLoaderWorker.h"
#include "articlelist/OV_ArticleListTreeModel.h"
#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "db/tables/OV_ArticleList_Db_Object.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSet>
#include <QTest>

#include <memory>
#include <numeric>

using namespace ListModelFixture;

namespace {

// What the main window asks the loader for, and the model's columns.
const QStringList kLoadingLoaderFields{"Id", "AssortmentId", "BaseArticleId", "ArticleState", "PFLEGESTATUS",
                                       "UMVERPACKUNGEAN", "Deleted", "STATUS", "EAN"};
const QStringList kLoadingModelFields{"EAN", "AssortmentId", "Deleted", "ArticleState"};

QStringList loadingTopEans(const QAbstractItemModel &model)
{
    QStringList eans;
    for (int row = 0; row < model.rowCount(); ++row)
        eans << model.index(row, 0).data().toString();
    return eans;
}

// The top-level ranges a model inserted: each must append to the rows
// before it.
struct LoadingInserts
{
    QList<int> sizes;
    bool appendsOnly = true;
    void connectTo(const QAbstractItemModel &model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this, &model](const QModelIndex &parent, int first, int last) {
                             if (parent.isValid())
                                 return;
                             appendsOnly = appendsOnly && last == model.rowCount() - 1;
                             sizes << last - first + 1;
                         });
    }
};

} // namespace

// The article list tree model with the real loader thread: pages as they
// arrive, the order asked for, the tree cache and the pending load, loads
// by base article, rows written back.
class TestListTreeLoading : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    QString problem;
    QUuid clientId;
    QUuid poolId;
    std::unique_ptr<OV_ArticleListItemCache> cache;
    std::unique_ptr<OV_ArticleList_Db_Object> listTable;

    // An assortment with count articles of distinct 13-digit EANs stored in
    // shuffled order; the EANs sorted.
    QStringList seed(const QUuid &assortmentId, int count, int firstNumber = 0)
    {
        QStringList eans;
        QList<Orvelo_Artikel> items;
        for (int i = 0; i < count; ++i)
            eans << QStringLiteral("40%1").arg(firstNumber + i, 11, 10, QLatin1Char('0'));
        QStringList shuffled = eans;
        std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
        for (const QString &ean : std::as_const(shuffled))
            items << Backend::article(assortmentId, ean);
        const QString error = backend.store(items);
        if (!error.isEmpty())
            qWarning("seed failed: %s", qPrintable(error));
        return eans;
    }

    // Loads and waits for the end of the load, pending loads included.
    bool loadAndWait(OV_ArticleListTreeModel &model, const QUuid &assortmentId)
    {
        QSignalSpy finished(&model, &OV_ArticleListTreeModel::loadArticleFinished);
        model.loadAssortment(assortmentId);
        return finished.wait(30000) && !model.isLoading();
    }

    void newModel(std::unique_ptr<OV_ArticleListTreeModel> &model)
    {
        model = std::make_unique<OV_ArticleListTreeModel>();
        model->setFieldList(kLoadingModelFields);
        model->setListTable(listTable.get());
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = backend.setUp(QStringLiteral("listtree"));
        if (!problem.isEmpty())
            return;
        listTable = std::make_unique<OV_ArticleList_Db_Object>();
        listTable->setConnection(backend.connection);
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        backend.clear();
        clientId = backend.addClient();
        poolId = backend.addAssortment(clientId, QStringLiteral("POOL"));
        QVERIFY(!poolId.isNull());
        cache = std::make_unique<OV_ArticleListItemCache>();
        cache->setConnection(backend.connection);
        cache->setPoolAssortmentId(poolId);
        cache->setFieldList(kLoadingLoaderFields);
        QVERIFY(cache->loader());
        OV_ArticleListItem::m_pArticleCache = cache.get();
    }
    void cleanup()
    {
        OV_ArticleLoaderWorker::setShowPoolFirst(false);
        OV_ArticleListItem::m_pArticleCache = nullptr;
        cache.reset();
    }
    void cleanupTestCase()
    {
        listTable.reset();
        backend.tearDown();
    }

    // Rows arrive in the order of the sort column, appended portion by
    // portion; a changed order waits for the next load and drops the cache.
    void pagesInSortOrder()
    {
        const QStringList eans = seed(poolId, 750);
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->sort(0, Qt::AscendingOrder);
        QSignalSpy started(model.get(), &OV_ArticleListTreeModel::loadArticleStarted);
        LoadingInserts inserts;
        inserts.connectTo(*model);
        QVERIFY(loadAndWait(*model, poolId));
        QCOMPARE(started.size(), 1);
        QVERIFY(inserts.appendsOnly);
        QCOMPARE(std::accumulate(inserts.sizes.cbegin(), inserts.sizes.cend(), 0), 750);
        QCOMPARE(loadingTopEans(*model), eans);
        QVERIFY(model->hasCachedTree(poolId));

        model->sort(0, Qt::DescendingOrder);
        QVERIFY(!model->hasCachedTree(poolId));
        QCOMPARE(loadingTopEans(*model), eans);
        QVERIFY(loadAndWait(*model, poolId));
        QStringList descending = eans;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(loadingTopEans(*model), descending);
        QCOMPARE(started.size(), 2);
    }

    // A load larger than one portion, seen through the sorting and
    // filtering proxy of the main window: every article once, in order, in
    // several appended portions; the count of rows arrives before the first
    // row; the load ends only when its last row is in.
    void portionedLoadThroughTheProxy()
    {
        const int count = 2500;
        QStringList eans;
        QList<Orvelo_Artikel> items;
        QStringList active;
        for (int i = 0; i < count; ++i)
            eans << QStringLiteral("40%1").arg(i, 11, 10, QLatin1Char('0'));
        QStringList shuffled = eans;
        std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
        for (const QString &ean : std::as_const(shuffled)) {
            Orvelo_Artikel article = Backend::article(poolId, ean);
            // Every third article deleted: the proxy hides it.
            const bool deleted = ean.right(4).toInt() % 3 == 0;
            article.setValue(int(OV_ArticleListItem::FieldDeleted), deleted);
            items << article;
        }
        for (const QString &ean : std::as_const(eans)) {
            if (ean.right(4).toInt() % 3 != 0)
                active << ean;
        }
        QCOMPARE(backend.store(items), QString());
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        OV_ArticleListTreeProxyModel proxy;
        proxy.setSourceModel(model.get());
        proxy.setShowActive(true);
        proxy.setShowBaseArticles(true);
        proxy.sort(0, Qt::AscendingOrder);
        QAbstractItemModelTester modelTester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        LoadingInserts inserts;
        inserts.connectTo(*model);
        QList<QPair<int, int>> progress;
        connect(model.get(), &OV_ArticleListTreeModel::loadProgress, this,
                [&](int shown, int expected) { progress.append({shown, expected}); });
        int rowsAtFinish = -1;
        connect(model.get(), &OV_ArticleListTreeModel::loadArticleFinished, this,
                [&] { rowsAtFinish = model->rowCount(); });
        QVERIFY(loadAndWait(*model, poolId));
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(rowsAtFinish, count);
        QCOMPARE(model->queuedRowCount(), 0);
        QVERIFY(inserts.appendsOnly);
        QVERIFY2(inserts.sizes.size() > 1, "one insert for the whole load");
        QCOMPARE(loadingTopEans(*model), eans);
        QCOMPARE(loadingTopEans(proxy), active);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.constFirst(), qMakePair(0, count));
        QCOMPARE(progress.constLast(), qMakePair(count, count));
        QCOMPARE(model->expectedRowCount(), count);
    }

    // A new sort order while an assortment loads reads it again in that
    // order: the rows keep arriving in the order the proxies sort by.
    void sortChangeDuringLoadReadsAgain()
    {
        const QStringList eans = seed(poolId, 1500);
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->sort(0, Qt::AscendingOrder);
        QSignalSpy started(model.get(), &OV_ArticleListTreeModel::loadArticleStarted);
        QMetaObject::Connection once;
        once = connect(model.get(), &QAbstractItemModel::rowsInserted, this, [&] {
            disconnect(once);
            model->sort(0, Qt::DescendingOrder);
        });
        model->loadAssortment(poolId);
        QTRY_VERIFY_WITH_TIMEOUT(started.size() == 2 && !model->isLoading(), 30000);
        QStringList descending = eans;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(loadingTopEans(*model), descending);
        QVERIFY(model->hasCachedTree(poolId));
    }

    // Three calls during one load: the running load is cancelled, only the
    // third assortment loads after it, and the cancelled tree is not kept.
    void threeCallsLoadTheThird()
    {
        const QUuid a = backend.addAssortment(clientId, QStringLiteral("A"));
        const QUuid b = backend.addAssortment(clientId, QStringLiteral("B"));
        const QUuid c = backend.addAssortment(clientId, QStringLiteral("C"));
        seed(a, 900, 0);
        seed(b, 20, 1000);
        const QStringList cEans = seed(c, 30, 2000);
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        model->sort(0, Qt::AscendingOrder);
        QSignalSpy started(model.get(), &OV_ArticleListTreeModel::loadArticleStarted);
        QSignalSpy finished(model.get(), &OV_ArticleListTreeModel::loadArticleFinished);
        model->loadAssortment(a);
        model->loadAssortment(b);
        model->loadAssortment(c);
        QCOMPARE(model->pendingAssortmentId(), c);
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 2 && !model->isLoading(), 30000);
        QCOMPARE(started.size(), 2);
        QCOMPARE(model->currentAssortmentId(), c);
        QCOMPARE(loadingTopEans(*model), cEans);
        QVERIFY(!model->hasCachedTree(a));
        QVERIFY(!model->hasCachedTree(b));
        QVERIFY(model->hasCachedTree(c));
        QCOMPARE(model->cachedAssortmentIds(), QList<QUuid>{c});
    }

    // Every row of a load has arrived when the next call cancels it: the
    // tree is still not cached.
    void cancelledAfterLastPageNotCached()
    {
        const QUuid a = backend.addAssortment(clientId, QStringLiteral("A"));
        const QUuid b = backend.addAssortment(clientId, QStringLiteral("B"));
        seed(a, 40, 0);
        seed(b, 5, 100);
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QSignalSpy finished(model.get(), &OV_ArticleListTreeModel::loadArticleFinished);
        // The one page of A is in; its end has not been handled yet.
        bool wasLoading = false;
        int rowsOfA = 0;
        QMetaObject::Connection once;
        once = connect(model.get(), &QAbstractItemModel::rowsInserted, this, [&] {
            disconnect(once);
            wasLoading = model->isLoading();
            rowsOfA = model->rowCount();
            model->loadAssortment(b);
        });
        model->loadAssortment(a);
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() >= 2 && !model->isLoading(), 30000);
        QVERIFY(wasLoading);
        QCOMPARE(rowsOfA, 40);
        QCOMPARE(model->currentAssortmentId(), b);
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(model->cachedAssortmentIds(), QList<QUuid>{b});
    }

    // A cached tree larger than cachedTreeShownAtOnce comes back without a
    // load, revealed from the event loop in appended portions, as a load
    // would insert it, starting with a first portion: nothing is in the
    // model when the switch returns, all rows in their order when
    // loadArticleFinished arrives. A row removed before it was revealed is
    // found (the rest is revealed first).
    void cachedTreeRevealedInPortions()
    {
        const QUuid other = backend.addAssortment(clientId, QStringLiteral("OTHER"));
        const QStringList eans = seed(poolId, OV_ArticleListTreeModel::cachedTreeShownAtOnce + 200);
        seed(other, 3, 5000);
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->sort(0, Qt::AscendingOrder);
        QVERIFY(loadAndWait(*model, poolId));
        const QModelIndex last = model->index(model->rowCount() - 1, 0);
        const QUuid lastId = model->rowAt(last)->id();
        QVERIFY(loadAndWait(*model, other));
        QSignalSpy started(model.get(), &OV_ArticleListTreeModel::loadArticleStarted);
        QSignalSpy finished(model.get(), &OV_ArticleListTreeModel::loadArticleFinished);
        LoadingInserts inserts;
        inserts.connectTo(*model);

        model->loadAssortment(poolId);
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(model->isLoading());
        QVERIFY(!model->indexOfArticle(lastId).isValid());
        QVERIFY(finished.wait(30000));
        QVERIFY(!model->isLoading());
        QCOMPARE(started.size(), 0);
        QVERIFY(inserts.appendsOnly);
        // The first rows go into an empty list: a first portion's worth,
        // not as many as the last load's portions grew to.
        QCOMPARE(inserts.sizes.value(0), OV_ArticleListTreeModel::firstPortionRows);
        QCOMPARE(std::accumulate(inserts.sizes.cbegin(), inserts.sizes.cend(), 0), int(eans.size()));
        QCOMPARE(loadingTopEans(*model), eans);
        QCOMPARE(model->currentAssortmentId(), poolId);

        QVERIFY(loadAndWait(*model, other));
        finished.clear();
        model->loadAssortment(poolId);
        QCOMPARE(model->removeArticleRows({lastId}), 1);
        QCOMPARE(model->rowCount(), int(eans.size()) - 1);
        QVERIFY(finished.wait(30000));
        QVERIFY(!model->isLoading());
        QCOMPARE(loadingTopEans(*model), eans.mid(0, eans.size() - 1));
    }

    // Five trees stay; showing a cached one loads nothing and makes it the
    // most recent; the sixth evicts the least recently used.
    void sixthAssortmentEvictsLeastRecent()
    {
        QList<QUuid> ids;
        for (int i = 0; i < 6; ++i) {
            ids << backend.addAssortment(clientId, QStringLiteral("S%1 \u00c4").arg(i));
            seed(ids.last(), 3 + i, 100 * i);
        }
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy started(model.get(), &OV_ArticleListTreeModel::loadArticleStarted);
        for (int i = 0; i < 5; ++i)
            QVERIFY(loadAndWait(*model, ids.at(i)));
        QCOMPARE(started.size(), 5);
        QCOMPARE(model->cachedAssortmentIds(), ids.mid(0, 5));
        // Switching among the five loads nothing.
        QVERIFY(loadAndWait(*model, ids.at(0)));
        QCOMPARE(model->rowCount(), 3);
        QVERIFY(loadAndWait(*model, ids.at(2)));
        QCOMPARE(model->rowCount(), 5);
        QCOMPARE(started.size(), 5);
        QCOMPARE(model->cachedAssortmentIds(), (QList<QUuid>{ids.at(1), ids.at(3), ids.at(4), ids.at(0), ids.at(2)}));
        QVERIFY(loadAndWait(*model, ids.at(5)));
        QCOMPARE(started.size(), 6);
        QCOMPARE(model->rowCount(), 8);
        QCOMPARE(model->cachedAssortmentIds(), (QList<QUuid>{ids.at(3), ids.at(4), ids.at(0), ids.at(2), ids.at(5)}));
        QVERIFY(!model->hasCachedTree(ids.at(1)));
        QVERIFY(loadAndWait(*model, ids.at(1)));
        QCOMPARE(started.size(), 7);
        QCOMPARE(model->rowCount(), 4);
    }

    // The same field names keep the cached trees; other names drop them.
    // The shown assortment asked for again comes from the cache.
    void fieldListAndCache_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same names") << kLoadingModelFields << true;
        QTest::newRow("same plus unknown") << (kLoadingModelFields + QStringList{"NoSuchColumn"}) << true;
        QTest::newRow("other order") << QStringList{"AssortmentId", "EAN", "Deleted", "ArticleState"} << false;
        QTest::newRow("fewer") << QStringList{"EAN"} << false;
    }
    void fieldListAndCache()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, kept);
        seed(poolId, 12);
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QSignalSpy started(model.get(), &OV_ArticleListTreeModel::loadArticleStarted);
        QVERIFY(loadAndWait(*model, poolId));
        QVERIFY(loadAndWait(*model, poolId));
        QCOMPARE(started.size(), 1);
        QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
        model->setFieldList(names);
        QCOMPARE(model->hasCachedTree(poolId), kept);
        QCOMPARE(reset.size(), kept ? 0 : 1);
        QVERIFY(loadAndWait(*model, poolId));
        QCOMPARE(started.size(), kept ? 1 : 2);
        QCOMPARE(model->rowCount(), 12);
    }

    // Rows by base article: only the rows naming one of the ids, not cached,
    // the shown assortment unchanged; an empty list ends with no rows.
    void loadByBaseArticleIds_data()
    {
        QTest::addColumn<QString>("bases");
        QTest::addColumn<int>("rows");
        QTest::newRow("first base") << "1" << 2;
        QTest::newRow("both bases") << "12" << 3;
        QTest::newRow("no id") << "" << 0;
    }
    void loadByBaseArticleIds()
    {
        QFETCH(QString, bases);
        QFETCH(int, rows);
        const QUuid a = backend.addAssortment(clientId, QStringLiteral("A"));
        const Orvelo_Artikel p1 = Backend::article(poolId, QStringLiteral("4006381333931"));
        const Orvelo_Artikel p2 = Backend::article(poolId, QStringLiteral("4006381333948"));
        QCOMPARE(backend.store({p1, p2}), QString());
        QCOMPARE(backend.store({Backend::article(a, p1.ean(), p1.id()), Backend::article(a, p2.ean(), p2.id()),
                                Backend::article(a, QStringLiteral("4006381333955"), p1.id())}),
                 QString());
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QVERIFY(loadAndWait(*model, poolId));
        QList<QUuid> ids;
        if (bases.contains(QLatin1Char('1')))
            ids << p1.id();
        if (bases.contains(QLatin1Char('2')))
            ids << p2.id();
        QSignalSpy finished(model.get(), &OV_ArticleListTreeModel::loadArticleFinished);
        model->loadByBaseArticleIds(ids);
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() == 1 && !model->isLoading(), 30000);
        QCOMPARE(model->rowCount(), rows);
        for (int r = 0; r < rows; ++r)
            QCOMPARE(model->index(r, 1).data().toUuid(), a);
        QCOMPARE(model->currentAssortmentId(), poolId);
        QCOMPARE(model->cachedAssortmentIds(), QList<QUuid>{poolId});
    }

    // With the pool first, an assortment article's row is its pool article
    // with the assortment article below it, shown as a row of the
    // assortment. When an earlier page showed that pool article already (for
    // another article based on it), the repeated copy goes in front of it;
    // the rows shown before keep their places for the views on the model.
    // Positions of the two articles sharing a base in the sorted assortment.
    void baseAboveVariantInALaterPage_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("variant");
        QTest::newRow("first in the first page, second in the second") << 10 << 120;
        QTest::newRow("both in the second page") << 130 << 140;
        QTest::newRow("first in the second page, second in the first") << 150 << 20;
    }
    void baseAboveVariantInALaterPage()
    {
        QFETCH(int, base);
        QFETCH(int, variant);
        OV_ArticleLoaderWorker::setShowPoolFirst(true);
        const QUuid assortmentId = backend.addAssortment(clientId, QStringLiteral("A"));
        const Orvelo_Artikel pool = Backend::article(poolId, QStringLiteral("4099999999999"));
        QCOMPARE(backend.store({pool}), QString());
        QStringList eans;
        for (int i = 0; i < 160; ++i)
            eans << QStringLiteral("40%1").arg(i, 11, 10, QLatin1Char('0'));
        QList<Orvelo_Artikel> articles;
        for (int i = 0; i < eans.size(); ++i)
            articles << Backend::article(assortmentId, eans.at(i), i == base || i == variant ? pool.id() : QUuid());
        const QSet<QUuid> below{articles.at(base).id(), articles.at(variant).id()};
        std::shuffle(articles.begin(), articles.end(), *QRandomGenerator::global());
        QCOMPARE(backend.store(articles), QString());
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model->sort(0, Qt::AscendingOrder);
        // Each row shown when a page arrives, with the article it showed.
        QList<QPair<QPersistentModelIndex, QUuid>> kept;
        bool moved = false;
        connect(model.get(), &QAbstractItemModel::rowsInserted, this, [&] {
            for (const auto &[index, id] : std::as_const(kept))
                moved = moved || index.data(int(OV_ArticleListItem::FieldId)).toUuid() != id;
            kept.clear();
            for (int row = 0; row < model->rowCount(); ++row)
                kept.append({QPersistentModelIndex(model->index(row, 0)),
                             model->index(row, 0).data(int(OV_ArticleListItem::FieldId)).toUuid()});
        });
        QVERIFY(loadAndWait(*model, assortmentId));
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!moved);
        // A row repeating an article shown already goes in front of it.
        QStringList shown;
        for (int i = 0; i < eans.size(); ++i) {
            const QString row = i == base || i == variant ? pool.ean() : eans.at(i);
            const qsizetype at = shown.indexOf(row);
            shown.insert(at < 0 ? shown.size() : at, row);
        }
        QCOMPARE(loadingTopEans(*model), shown);
        const int first = int(shown.indexOf(pool.ean()));
        QSet<QUuid> children;
        for (int row : {first, first + 1}) {
            const QModelIndex top = model->index(row, 0);
            QCOMPARE(top.data(int(OV_ArticleListItem::FieldId)).toUuid(), pool.id());
            QCOMPARE(top.siblingAtColumn(1).data().toUuid(), assortmentId);
            QCOMPARE(model->rowCount(top), 1);
            children.insert(model->index(0, 0, top).data(int(OV_ArticleListItem::FieldId)).toUuid());
        }
        QCOMPARE(children, below);
    }

    // A variant whose base is in its own assortment keeps its row, with the
    // base below it, whether the pool comes first or not: each article of
    // the assortment is one top-level row, its assortment shown.
    void variantInItsBasesAssortmentKeepsItsRow_data()
    {
        QTest::addColumn<bool>("poolFirst");
        QTest::newRow("pool first") << true;
        QTest::newRow("pool not first") << false;
    }
    void variantInItsBasesAssortmentKeepsItsRow()
    {
        QFETCH(bool, poolFirst);
        OV_ArticleLoaderWorker::setShowPoolFirst(poolFirst);
        const Orvelo_Artikel base = Backend::article(poolId, QStringLiteral("4006381333900"));
        const Orvelo_Artikel variant = Backend::article(poolId, QStringLiteral("4006381333917"), base.id());
        QCOMPARE(backend.store({base, variant}), QString());
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        model->sort(0, Qt::AscendingOrder);
        QVERIFY(loadAndWait(*model, poolId));
        QCOMPARE(loadingTopEans(*model), (QStringList{base.ean(), variant.ean()}));
        const QModelIndex variantRow = model->index(1, 0);
        QCOMPARE(variantRow.data(int(OV_ArticleListItem::FieldId)).toUuid(), variant.id());
        QCOMPARE(variantRow.siblingAtColumn(1).data().toUuid(), poolId);
        QCOMPARE(model->rowCount(variantRow), 1);
        QCOMPARE(model->index(0, 0, variantRow).data(int(OV_ArticleListItem::FieldId)).toUuid(), base.id());
    }

    // An edit writes the row at once: switching Deleted on also writes the
    // deleted state 20 and a new LastChanged; switching it off keeps 20.
    void editedRowWritten()
    {
        const Orvelo_Artikel item = Backend::article(poolId, QStringLiteral("4006381333962"));
        QCOMPARE(backend.store({item}), QString());
        std::unique_ptr<OV_ArticleListTreeModel> model;
        newModel(model);
        QVERIFY(loadAndWait(*model, poolId));
        const QModelIndex row = model->indexOfArticle(item.id());
        QVERIFY(row.isValid());
        QSignalSpy errors(model.get(), &OV_TreeItemModel::error);
        auto stored = [&](const QString &column) {
            return BackendFixture::scalar(backend.db(),
                                          QStringLiteral("SELECT ") + backend.dialect().quote(column)
                                              + QStringLiteral(" FROM Article WHERE Id = ?"),
                                          {backend.dialect().uuidValue(item.id())});
        };
        const QDateTime before = stored(QStringLiteral("LastChanged")).toDateTime();
        QTest::qWait(1100);
        QVERIFY(model->setData(row, true, int(OV_ArticleListItem::FieldDeleted)));
        QCOMPARE(errors.size(), 0);
        QCOMPARE(stored(QStringLiteral("Deleted")).toBool(), true);
        QCOMPARE(stored(QStringLiteral("ArticleState")).toInt(), 20);
        QVERIFY(stored(QStringLiteral("LastChanged")).toDateTime() > before);
        QCOMPARE(row.siblingAtColumn(3).data().toInt(), 20);
        QVERIFY(model->rowAt(row)->originalValues().isEmpty());

        QVERIFY(model->setData(row, false, int(OV_ArticleListItem::FieldDeleted)));
        QCOMPARE(stored(QStringLiteral("Deleted")).toBool(), false);
        QCOMPARE(stored(QStringLiteral("ArticleState")).toInt(), 20);
        QCOMPARE(errors.size(), 0);
    }
};

IV_TEST_CLASS(TestListTreeLoading)
#include "tst_list_tree_loading.moc"
