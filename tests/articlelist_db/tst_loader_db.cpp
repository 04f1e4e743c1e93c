/*
 * Checks the article loader end to end: requests mostly go through a list cache to a worker on the
 * loader's thread, and the rows that come back are compared with the generated dataset they were
 * written from. One class covers the loads in breadth on 1000 articles, one the paging over tied
 * and NULL sort values, and one the move to another database. Several tests block the worker with
 * holdWorker(), queue and connect what they need, and then release it. The static switches some
 * tests set are put back in cleanup(), because they would outlive the cache.
 */
#include "TestMain.h"

#include "LoaderFixture.h"
#include "TableTestSupport.h"

#include "articlelist/OV_ArticleListItemCache.h"
#include "articlelist/OV_ArticleLoader.h"
#include "articlelist/OV_ArticleLoaderWorker.h"
#include "core/QtCompat.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/Orvelo_Artikel.h"
#include "core/items/OV_UuidValue.h"
#include "db/tables/OV_ArticleList_Db_Object.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <tuple>

namespace {

using Row = OV_ArticleListItem;

// A set folds repeated ids into one, so a comparison of ids alone does not notice a row delivered
// twice. Tests that care compare the number of rows as well.
QSet<QUuid> idsOf(const QList<Row> &rows)
{
    QSet<QUuid> ids;
    for (const Row &row : rows)
        ids.insert(row.id());
    return ids;
}

int articleColumnId(const QString &name)
{
    return OV_TableDefRegistry::value(QStringLiteral("Article")).fieldId(name);
}

// If an id occurs twice, the later row replaces the earlier one. Tests compare the size of the
// hash or of the list where a repeat has to show.
QHash<QUuid, Row> byId(const QList<Row> &rows)
{
    QHash<QUuid, Row> hash;
    for (const Row &row : rows)
        hash.insert(row.id(), row);
    return hash;
}

// A row and the rows below it as text, one line per row: id, base id,
// marks and every value with its type; the children follow in order,
// indented.
void dumpRow(const Row &row, int depth, QStringList &out)
{
    QStringList values;
    // The type name stands beside the text so that an int 1 and a string "1" give different lines,
    // such as 7=int:1 and 7=QString:1. The type and the text go in by one arg() call with two
    // arguments, because with chained calls a "%3" inside the first text would be replaced by the
    // second.
    for (auto it = row.values().cbegin(); it != row.values().cend(); ++it)
        values << QStringLiteral("%1=%2:%3")
                      .arg(it.key())
                      .arg(QString::fromLatin1(it.value().typeName()), it.value().toString());
    out << QString(depth * 2, QLatin1Char(' ')) + row.id().toString() + QStringLiteral(" base ")
            + row.baseArticleId().toString() + QStringLiteral(" flags ") + QString::number(row.flags())
            + QLatin1Char(' ') + values.join(QLatin1Char(' '));
    auto &node = const_cast<Row &>(row);
    for (int i = 0; i < node.childCount(); ++i)
        dumpRow(*static_cast<const Row *>(node.childAt(i)), depth + 1, out);
}

// Each row writes its own line before those of its children, so the number of lines equals the
// number of rows at all depths. aPagedLoadDeliversWhatOneQueryDoes() uses that count to see that
// it has visited them all.
QStringList dumpRows(const QList<Row> &rows)
{
    QStringList out;
    for (const Row &row : rows)
        dumpRow(row, 0, out);
    return out;
}

// The first value of row that differs from plain (held or type), or empty.
QString differingValue(const Row &row, const Row &plain)
{
    if (row.baseArticleId() != plain.baseArticleId())
        return QStringLiteral("BaseArticleId");
    // The field ids of both rows are joined, so a field held by just one of them is compared too.
    // For the side that lacks it value() gives an invalid QVariant, whose type differs from that
    // of a real value.
    QSet<int> fields;
    for (auto it = row.values().cbegin(); it != row.values().cend(); ++it)
        fields.insert(it.key());
    for (auto it = plain.values().cbegin(); it != plain.values().cend(); ++it)
        fields.insert(it.key());
    for (const int field : std::as_const(fields)) {
        const QVariant a = row.values().value(field);
        const QVariant b = plain.values().value(field);
        // The types are compared first because QVariant calls numbers of different types equal: an
        // int 1 and a qlonglong 1 pass ==, yet here they count as a difference.
        if (a.metaType() != b.metaType() || a != b)
            return QStringLiteral("%1: %2 %3 / %4 %5")
                .arg(field)
                .arg(QString::fromLatin1(a.typeName()), a.toString(), QString::fromLatin1(b.typeName()), b.toString());
    }
    return QString();
}

} // namespace

// The loader on its real thread against a generated pool of 1000 articles
// (packages, variants, spare parts) and an assortment based on half of it.
class TestLoaderDb : public QObject
{
    Q_OBJECT

    LoaderDb m_db;
    // Made by cache() on first use and dropped in cleanup(), so a test starts with a new cache and
    // a new loader, and a field list or search set by one test does not reach the next.
    std::unique_ptr<OV_ArticleListItemCache> m_cache;

    // The first call has to come after initTestCase() has filled m_db, since the connection and
    // the pool's assortment id are taken from it. The field list is set after loader() has been
    // called, an order that the other caches in these tests keep as well.
    OV_ArticleListItemCache &cache()
    {
        if (!m_cache) {
            m_cache = std::make_unique<OV_ArticleListItemCache>();
            m_cache->setConnection(m_db.connection);
            m_cache->setPoolAssortmentId(m_db.data.poolAssortmentId);
            m_cache->loader();
            m_cache->setFieldList(loaderFieldList({QStringLiteral("ARTIKELNAME")}));
        }
        return *m_cache;
    }

    // Stops the worker until the returned semaphore is released once.
    std::shared_ptr<QSemaphore> holdWorker()
    {
        // The semaphore starts at 0, so the queued call blocks the loader thread in acquire() and
        // whatever is queued after it waits. This gives a test time to queue several calls or
        // connect to a request before the first signal. The test has to release it, or the worker
        // stays blocked. The call holds a share of the semaphore, which therefore lives as long as
        // the worker needs it.
        auto gate = std::make_shared<QSemaphore>(0);
        cache().loader()->queueCall([gate](OV_ArticleLoaderWorker *) { gate->acquire(); });
        return gate;
    }

    OV_ArticleLoaderWorker::Counters counters()
    {
        // The flag and the result are shared with the queued call, so they still exist if the
        // worker answers after the wait has timed out. The worker writes the result before it sets
        // the atomic flag, so a reader that sees the flag set also sees the complete counters.
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto result = std::make_shared<OV_ArticleLoaderWorker::Counters>();
        // The read goes through the worker's own queue, so it comes after the calls queued before
        // it. Called after a load has finished, it therefore includes the work of that load;
        // called while the worker is held, it would run into the time-out.
        cache().loader()->queueCall([done, result](OV_ArticleLoaderWorker *worker) {
            *result = worker->counters();
            done->store(true);
        });
        if (!QTest::qWaitFor([done]() { return done->load(); }, 30000)) {
            // No answer: counts no comparison can take for real ones.
            qWarning("the worker did not answer");
            result->pageQueries = result->packageReads = result->packageRowsRead = -1000000;
        }
        return *result;
    }

    // The index has to lie within the pool, as at() does not accept another. The tests build on
    // the order of the generated list: the article of package p and the base of variant v are the
    // entries just before them, at p - 1 and v - 1.
    const ArticleGenerator::Article &pool(int i) const { return m_db.data.pool.at(i); }

    // What a load of the pool with these pages reads by the child steps when
    // no row it has read (on a page or as a child) is read again: the first
    // page reads the children of its own ids and EANs, each later page the
    // alternatives, packages and base rows it does not hold yet.
    struct ExpectedReads
    {
        // Statements are counted for the three child steps, rows for the package step alone,
        // because that is what the worker's counters are compared with in
        // packageRowsAreReadOncePerLoad().
        int alternativeStatements = 0;
        int packageStatements = 0;
        int packageRows = 0;
        int baseStatements = 0;
    };
    // Replays the child steps over the delivered pages from the dataset alone, with known holding
    // the ids read so far. Example: article A is on the first page and its variant V on the
    // second. The first page reads V as an alternative of A, so V is known; when V's own row
    // comes, its base A is known too, and the second page needs no base statement for it.
    ExpectedReads expectedReads(const QList<QList<Row>> &pages) const
    {
        // Built from the pool and the assortment together, because an assortment article based on
        // a pool article is one of its alternatives and is read with them.
        QHash<QUuid, QList<QUuid>> children;
        for (const ArticleGenerator::Article &a : m_db.data.all()) {
            if (!a.baseArticleId.isNull())
                children[a.baseArticleId].append(a.id);
        }
        // Keyed by the outer EAN of the package, so that a row finds its packages by looking up
        // its own EAN.
        QHash<QString, QList<QUuid>> packages;
        for (int p : m_db.data.packages)
            packages[pool(p).outerEan].append(pool(p).id);
        ExpectedReads expected;
        QSet<QUuid> known;
        // Counts one statement for all missing ids together, and none if nothing is missing. The
        // set makes an id that two rows of a page ask for count once. A null rows pointer means
        // the step's rows are not counted.
        const auto readMissing = [&known](const QList<QUuid> &ids, int &statements, int *rows) {
            QSet<QUuid> missing;
            for (const QUuid &id : ids) {
                if (!known.contains(id))
                    missing.insert(id);
            }
            if (missing.isEmpty())
                return;
            ++statements;
            if (rows)
                *rows += int(missing.size());
            known.unite(missing);
        };
        for (qsizetype k = 0; k < pages.size(); ++k) {
            QList<QUuid> alternatives;
            QList<QUuid> packageIds;
            QList<QUuid> bases;
            for (const Row &row : pages.at(k)) {
                // The whole page is entered into known before the steps below look at it, so a
                // base or child that stands on the same page, even further down, causes no extra
                // read on a later page.
                known.insert(row.id());
                alternatives += children.value(row.id());
                packageIds += packages.value(row.value(int(Row::FieldEan)).toString());
                if (!row.baseArticleId().isNull())
                    bases.append(row.baseArticleId());
            }
            if (k == 0) {
                // The first page runs both statements whether or not they find something, and its
                // packages count in full even if they stand on the page themselves: they are
                // searched by EAN, without leaving out known ids. Later pages go through
                // readMissing(), which does leave them out.
                ++expected.alternativeStatements;
                ++expected.packageStatements;
                expected.packageRows += int(packageIds.size());
                for (const QUuid &id : alternatives + packageIds)
                    known.insert(id);
            } else {
                readMissing(alternatives, expected.alternativeStatements, nullptr);
                readMissing(packageIds, expected.packageStatements, &expected.packageRows);
            }
            // The bases come last, since an alternative or package read just before may already be
            // the base that a row asks for. This step leaves out known ids on the first page as
            // well.
            readMissing(bases, expected.baseStatements, nullptr);
        }
        return expected;
    }

private slots:
    void initTestCase()
    {
        ArticleGenerator::Profile profile;
        // The page sizes expected in the tests follow from this number: 1000 rows arrive as 100,
        // 200, 400 and 300. The fixed seed keeps the dataset, and with it the indexes the tests
        // name, the same from run to run.
        profile.poolArticles = 1000;
        profile.seed = 7;
        const QString problem = m_db.setUp(QStringLiteral("loader"), profile);
        // A set-up that ends before the back end is ready, also because the article model did not
        // load, goes to the skip macro. Once the back end is ready, a problem such as tables that
        // cannot be created fails the test.
        if (!m_db.fixture.isReady())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    void cleanupTestCase()
    {
        // The cache goes first because its loader works on connections to the database that
        // tearDown() removes.
        m_cache.reset();
        m_db.tearDown();
    }
    void cleanup()
    {
        // Both switches are static and would stay set for the next test if one left early on a
        // failed check, so they are put back here, which QtTest runs after a failed test too.
        OV_ArticleLoaderWorker::setShowPoolFirst(false);
        OV_ArticleListItemCache::m_refreshOnNextLoad = false;
        m_cache.reset();
    }

    void pagesDoubleUpToTheLimit_data()
    {
        // A page starts at 100 rows and doubles until it reaches the limit. With a limit of 250
        // that gives 100, 200, then 250 in place of 400, 250 again and the remaining 200, together
        // 1000. A limit of 0 means one page with everything. Sort order 0 goes up, 1 goes down. A
        // sort field that is no column name still has to give the usual pages.
        QTest::addColumn<int>("pageLimit");
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("limit 30000, EAN up") << 30000 << "EAN" << 0 << QList<int>{100, 200, 400, 300};
        QTest::newRow("limit 250, EAN down") << 250 << "EAN" << 1 << QList<int>{100, 200, 250, 250, 200};
        QTest::newRow("limit 100, no sort field")
            << 100 << "" << 0 << QList<int>{100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
        QTest::newRow("limit 30000, name down") << 30000 << "ARTIKELNAME" << 1 << QList<int>{100, 200, 400, 300};
        QTest::newRow("no paging") << 0 << "EAN" << 0 << QList<int>{1000};
        QTest::newRow("unknown sort field") << 30000 << "EAN; DROP TABLE x" << 0 << QList<int>{100, 200, 400, 300};
    }
    void pagesDoubleUpToTheLimit()
    {
        QFETCH(int, pageLimit);
        QFETCH(QString, sortField);
        QFETCH(int, sortOrder);
        QFETCH(QList<int>, sizes);
        LoadRecording recording;
        LoadRequest *request
            = cache().loadAssortment(m_db.data.poolAssortmentId, pageLimit, sortField, sortOrder, recording.attach());
        QVERIFY(request);
        QVERIFY(recording.wait());
        QCOMPARE(recording.finished, 1);
        QCOMPARE(recording.pageSizes(), sizes);
        const QList<Row> rows = recording.rows();
        QSet<QUuid> expected;
        for (const ArticleGenerator::Article &a : m_db.data.pool)
            expected.insert(a.id);
        QCOMPARE(idsOf(rows), expected);
        // With equal id sets, equal counts show that no row came twice.
        QCOMPARE(rows.size(), expected.size());
        const int field = int(Row::FieldEan);
        for (qsizetype i = 1; i < rows.size(); ++i) {
            // Neighbours are compared across page borders too, as rows() joins the pages. Equal
            // EANs are allowed next to each other. For other sort fields the loop leaves at once,
            // and the order is checked in TestLoaderTies instead.
            const QString before = rows.at(i - 1).value(field).toString();
            const QString after = rows.at(i).value(field).toString();
            if (sortField != QLatin1String("EAN"))
                break;
            QVERIFY2(sortOrder == 0 ? before <= after : before >= after, qPrintable(before + " / " + after));
        }
        // The caller owns the request and deletes it after finished has arrived; the recording
        // keeps its own copies of the lists.
        delete request;
    }

    void poolRowsGetPackagesVariantsAndSpareParts()
    {
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        const QHash<QUuid, Row> rows = byId(recording.rows());
        QVERIFY(!m_db.data.packages.isEmpty());
        for (int p : m_db.data.packages) {
            Row *base = rows[pool(p - 1).id].childById(pool(p).id);
            QVERIFY2(base, qPrintable(QStringLiteral("package %1 not below its article").arg(p)));
            QVERIFY(base->hasFlags(Row::PackageFlag));
            // The package names its content by the outer EAN, which has to be the EAN of the
            // article it hangs below.
            QCOMPARE(base->value(int(Row::FieldOuterPackagingEan)).toString(), pool(p - 1).ean);
            // The package row at the top level carries no package mark (a
            // spare part's mark holds its bit).
            if (!m_db.data.spareParts.contains(p))
                QVERIFY(!(rows[pool(p).id].flags() & Row::PackageFlag));
        }
        QVERIFY(!m_db.data.variants.isEmpty());
        for (int v : m_db.data.variants) {
            // The variant below its base (an alternative), the base below the variant.
            QVERIFY(rows[pool(v - 1).id].childById(pool(v).id));
            QVERIFY(rows[pool(v).id].childById(pool(v - 1).id));
        }
        QVERIFY(!m_db.data.spareParts.isEmpty());
        for (int s : m_db.data.spareParts) {
            // The masked flags have to equal the complete mark. SparePartFlag includes the bit of
            // PackageFlag, so a test for non-zero would already pass for a row that is marked as a
            // package and nothing more.
            QCOMPARE(rows[pool(s).id].flags() & Row::SparePartFlag, int(Row::SparePartFlag));
            QVERIFY(rows[pool(s).id].hasFlags(Row::SparePartFlag));
        }
        // Assortment articles based on a pool article are its alternatives.
        for (const ArticleGenerator::Article &a : m_db.data.assortment)
            QVERIFY(rows[a.baseArticleId].childById(a.id));
        // A plain article: no mark, no child.
        const ArticleGenerator::Article &plain = pool(1);
        QVERIFY(!rows[plain.id].hasFlags(Row::SparePartFlag));
        QCOMPARE(rows[plain.id].childCount(), 0);
        delete request;
    }

    // A row the load has read is not read again: the child steps read only
    // the rows no page and no earlier step of the load gave, so no package
    // row is read twice, and each page runs at most one statement per step.
    void packageRowsAreReadOncePerLoad_data()
    {
        // The direction decides whether a base or its child is delivered first, and so which step
        // of which page has to fetch the other. The order by Id mixes them without regard to their
        // EANs.
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<int>("sortOrder");
        QTest::newRow("EAN up") << "EAN" << 0;
        QTest::newRow("EAN down") << "EAN" << 1;
        QTest::newRow("by Id") << "" << 0;
    }
    void packageRowsAreReadOncePerLoad()
    {
        QFETCH(QString, sortField);
        QFETCH(int, sortOrder);
        // The counters are compared as differences, taken before the load is queued and after it
        // has finished, so nothing depends on where they stood at the start.
        const OV_ArticleLoaderWorker::Counters before = counters();
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, sortField, sortOrder,
                                                      recording.attach());
        QVERIFY(recording.wait());
        QCOMPARE(recording.pages.size(), 4);
        const OV_ArticleLoaderWorker::Counters after = counters();
        const ExpectedReads expected = expectedReads(recording.pages);
        QCOMPARE(after.packageRowsRead - before.packageRowsRead, expected.packageRows);
        // Together with the comparison above, this limits the package rows read in the whole load
        // to the number of packages there are; one read twice would have to push out another.
        QVERIFY(expected.packageRows <= int(m_db.data.packages.size()));
        QCOMPARE(after.packageReads - before.packageReads, expected.packageStatements);
        QCOMPARE(after.alternativeReads - before.alternativeReads, expected.alternativeStatements);
        QCOMPARE(after.baseReads - before.baseReads, expected.baseStatements);
        QCOMPARE(after.pageQueries - before.pageQueries, 4);
        delete request;
    }

    // Before the first page nothing reads the whole pool: a load cancelled
    // after it read neither the base-article table nor the package map, and
    // its rows have the children a whole load gives them.
    void theFirstPageReadsNoPoolTable()
    {
        // A complete load serves as the reference for the children. The cache is then dropped, so
        // the load under test runs on a new worker that has not yet read the pool's tables.
        LoadRecording wholeRecording;
        LoadRequest *whole = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, wholeRecording.attach());
        QVERIFY(wholeRecording.wait());
        const QHash<QUuid, Row> expected = byId(wholeRecording.rows());
        delete whole;
        m_cache.reset();

        const OV_ArticleLoaderWorker::Counters before = counters();
        std::shared_ptr<QSemaphore> gate = holdWorker();
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        // The direct connection makes cancel() run on the loader thread, inside the emission of
        // the first page and before the worker can go on. A queued one would wait for the main
        // thread, and further pages could be read by then. The worker is held so that this
        // connection exists before the page is sent.
        connect(request, &LoadRequest::itemsLoaded, request, [request]() { request->cancel(); }, Qt::DirectConnection);
        gate->release();
        QVERIFY(recording.wait());
        const OV_ArticleLoaderWorker::Counters after = counters();
        QCOMPARE(recording.pageSizes(), QList<int>{100});
        QCOMPARE(after.baseTableReads - before.baseTableReads, 0);
        QCOMPARE(after.packageListReads - before.packageListReads, 0);
        int children = 0;
        QList<Row> rows = recording.rows();
        for (Row &row : rows) {
            Row full = expected.value(row.id());
            // The early rows must already have all their children and the same marks, although the
            // tables of the whole pool were not read for them.
            QCOMPARE(row.childCount(), full.childCount());
            for (int i = 0; i < row.childCount(); ++i) {
                const auto *child = static_cast<Row *>(row.childAt(i));
                const Row *same = full.childById(child->id());
                QVERIFY(same);
                QCOMPARE(child->flags(), same->flags());
            }
            children += row.childCount();
        }
        // Without this the loop above would also pass if no row of the first page had a child.
        QVERIFY(children > 0);
        delete request;
    }

    // A field list without the base article and the outer-packaging EAN:
    // the page steps still find alternatives and packages.
    void childRowsWithANarrowFieldList()
    {
        // Uses a cache of its own, because the shared one is set up with the full standard field
        // list.
        OV_ArticleListItemCache narrow;
        narrow.setConnection(m_db.connection);
        narrow.setPoolAssortmentId(m_db.data.poolAssortmentId);
        narrow.loader();
        narrow.setFieldList({QStringLiteral("Id"), QStringLiteral("EAN")});
        LoadRecording recording;
        LoadRequest *request = narrow.loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        QHash<QUuid, Row> rows = byId(recording.rows());
        QCOMPARE(rows.size(), m_db.data.pool.size());
        for (int p : m_db.data.packages) {
            // The child is found and marked although neither the base article nor the outer EAN is
            // among the requested fields, so the page steps may not rely on the requested list to
            // hold them.
            const Row *package = rows[pool(p - 1).id].childById(pool(p).id);
            QVERIFY2(package && package->hasFlags(Row::PackageFlag), qPrintable(QString::number(p)));
        }
        for (int v : m_db.data.variants)
            QVERIFY2(rows[pool(v - 1).id].childById(pool(v).id), qPrintable(QString::number(v)));
        delete request;
    }

    // A load in small pages (the first page's children read by its ids and
    // EANs, the later pages' from the pool's tables) delivers the same tree
    // as one query: rows, order, marks, values with their types, children
    // in order; and every row, at any depth, holds what a plain read of its
    // article gives.
    void aPagedLoadDeliversWhatOneQueryDoes_data()
    {
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<int>("sortOrder");
        QTest::newRow("EAN up") << "EAN" << 0;
        QTest::newRow("EAN down") << "EAN" << 1;
        QTest::newRow("by Id") << "" << 0;
    }
    void aPagedLoadDeliversWhatOneQueryDoes()
    {
        QFETCH(QString, sortField);
        QFETCH(int, sortOrder);
        // The comparison needs the assortment's own rows on top in both loads, so the static
        // switch is turned off here. The guard puts the earlier value back on every way out,
        // including a failed check.
        const bool poolFirst = OV_ArticleLoaderWorker::showPoolFirst();
        OV_ArticleLoaderWorker::setShowPoolFirst(false);
        const auto restore = qScopeGuard([poolFirst] { OV_ArticleLoaderWorker::setShowPoolFirst(poolFirst); });
        QList<Row> loads[2];
        const int pageLimits[2] = {0, 7};
        for (int k = 0; k < 2; ++k) {
            LoadRecording recording;
            LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, pageLimits[k], sortField,
                                                          sortOrder, recording.attach());
            QVERIFY(recording.wait());
            // A limit of 0 gives one page. A limit of 7 also caps the first page, which would
            // otherwise have 100 rows. The division rounds up: (1000 + 6) / 7 is 143, that is 142
            // full pages with 994 rows and a last one with 6.
            QCOMPARE(recording.pages.size(), k == 0 ? 1 : int(m_db.data.pool.size() + 6) / 7);
            loads[k] = recording.rows();
            delete request;
        }
        const QStringList whole = dumpRows(loads[0]);
        const QStringList paged = dumpRows(loads[1]);
        QCOMPARE(paged.size(), whole.size());
        // Compared line by line so that a failure shows the first row that differs and not two
        // lists of more than a thousand lines.
        for (qsizetype i = 0; i < whole.size(); ++i)
            QCOMPARE(paged.at(i), whole.at(i));

        // The articles as a plain read of both assortments gives them.
        QStringList fields = loaderFieldList({QStringLiteral("ARTIKELNAME")});
        for (const QString &name : {QStringLiteral("Id"), QStringLiteral("AssortmentId"),
                                    QStringLiteral("BaseArticleId"), QStringLiteral("UMVERPACKUNGEAN")}) {
            if (!fields.contains(name))
                fields << name;
        }
        OV_ArticleList_Db_Object table;
        OV_TableDef def = table.tableDef();
        def.detach();
        table.setTableDefinition(def);
        table.setConnection(m_db.connection);
        table.setFieldList(fields);
        QList<Row> plain;
        // Both assortments are read because the children of a pool row may belong to the
        // assortment. The second select has to add its rows to those of the first; otherwise the
        // check below would miss the pool rows.
        for (const QUuid &assortment : {m_db.data.poolAssortmentId, m_db.data.assortmentId})
            QVERIFY(table.select(plain, {QVariant::fromValue(assortment)}, OV_ArticleList_Db_Object::WhereAssortment));
        const QHash<QUuid, Row> plainRows = byId(plain);
        int checked = 0;
        // Held in a std::function so that the lambda can call itself for the children. A failed
        // QVERIFY leaves just the current call, not the test, but the row is then not counted and
        // the comparison of checked with the dump fails as well.
        std::function<void(const Row &)> check = [&](const Row &row) {
            const auto found = plainRows.constFind(row.id());
            QVERIFY(found != plainRows.constEnd());
            const QString differs = differingValue(row, found.value());
            QVERIFY2(differs.isEmpty(), qPrintable(row.id().toString() + QLatin1Char(' ') + differs));
            ++checked;
            auto &node = const_cast<Row &>(row);
            for (int i = 0; i < node.childCount(); ++i)
                check(*static_cast<const Row *>(node.childAt(i)));
        };
        for (const Row &row : std::as_const(loads[1]))
            check(row);
        QCOMPARE(checked, int(paged.size()));
        // More rows than the pool has means that children were checked and not the top level
        // alone.
        QVERIFY(checked > int(m_db.data.pool.size()));
    }

    void assortmentRowsGetTheirPoolArticle_data()
    {
        QTest::addColumn<bool>("poolFirst");
        QTest::newRow("showPoolFirst off") << false;
        QTest::newRow("showPoolFirst on") << true;
    }
    void assortmentRowsGetTheirPoolArticle()
    {
        QFETCH(bool, poolFirst);
        // Set before the load is queued, as the switch is static and read by the worker. cleanup()
        // turns it off again.
        OV_ArticleLoaderWorker::setShowPoolFirst(poolFirst);
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.assortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        const QList<Row> rows = recording.rows();
        QCOMPARE(rows.size(), m_db.data.assortment.size());
        int deleted = 0;
        for (const Row &row : rows) {
            Row &top = const_cast<Row &>(row);
            if (!poolFirst) {
                // With the switch off, the assortment article stays on top and its pool article is
                // the child. The two carry the same EAN, so the child's EAN is compared with that
                // of the assortment article.
                const ArticleGenerator::Article *a = m_db.article(top.id());
                QVERIFY(a);
                QCOMPARE(a->assortmentId, m_db.data.assortmentId);
                Row *base = top.childById(a->baseArticleId);
                QVERIFY(base);
                QCOMPARE(base->value(int(Row::FieldEan)).toString(), a->ean);
                continue;
            }
            // The pool article on top, the assortment article below it.
            const ArticleGenerator::Article *p = m_db.article(top.id());
            QVERIFY(p);
            QCOMPARE(p->assortmentId, m_db.data.poolAssortmentId);
            // With the switch on, the two change places, and the top row takes over what concerns
            // its place in the assortment: the deleted mark and the assortment id come from the
            // article below it, although the dataset lists the top article under the pool.
            QCOMPARE(top.childCount(), 1);
            auto *below = static_cast<Row *>(top.childAt(0));
            const ArticleGenerator::Article *a = m_db.article(below->id());
            QVERIFY(a);
            QCOMPARE(a->baseArticleId, p->id);
            QCOMPARE(top.value(int(Row::FieldDeleted)).toBool(), a->deleted);
            // Listed as a row of the assortment, as the database places it.
            QCOMPARE(OV_UuidValue::read(top.value(int(Row::FieldAssortmentId))), m_db.data.assortmentId);
            deleted += a->deleted ? 1 : 0;
        }
        if (poolFirst)
            QVERIFY(deleted > 0);
        delete request;
    }

    void aConnectionHandedOverLaterIsClonedOnTheLoaderThread()
    {
        OV_ArticleListItemCache late;
        late.loader(); // running without a connection
        late.setConnection(m_db.connection);
        late.setPoolAssortmentId(m_db.data.poolAssortmentId);
        late.setFieldList(loaderFieldList());
        LoadRecording recording;
        LoadRequest *request
            = late.loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(request);
        QVERIFY(recording.wait());
        QCOMPARE(recording.rows().size(), m_db.data.pool.size());
        // Shared with the queued call, so the variables outlive a wait that times out. done is
        // stored last, so the name and the thread are complete when the test reads them.
        auto name = std::make_shared<QString>();
        auto thread = std::make_shared<QThread *>(nullptr);
        auto done = std::make_shared<std::atomic<bool>>(false);
        late.loader()->queueCall([name, thread, done](OV_ArticleLoaderWorker *worker) {
            *name = worker->connectionName();
            *thread = QThread::currentThread();
            done->store(true);
        });
        QVERIFY(QTest::qWaitFor([done]() { return done->load(); }, 10000));
        QVERIFY(!name->isEmpty());
        // A different name shows that the worker has a connection of its own, which it needs
        // because Qt allows a connection to be used just by the thread that created it. The loader
        // is itself the QThread, hence the comparison of the running thread with it.
        QVERIFY(*name != m_db.connection.connectionName());
        QCOMPARE(*thread, static_cast<QThread *>(late.loader()));
        // The caller's connection is still its own and open.
        QVERIFY(m_db.connection.isOpen());
        delete request;
    }

    void linkedArticlesLoadWithTheirBaseBelow()
    {
        QVERIFY(!m_db.data.variants.isEmpty());
        const int v = m_db.data.variants.first();
        // A new id keeps the link rows, which stay in the table, apart from the assortments that
        // other tests load.
        const QUuid linkAssortment = QUuid::createUuid();
        const OV_SqlDialect &dialect = m_db.fixture.dialect();
        // The pair v - 1 and v gives a variant with its base in the same list, and article 1 one
        // that gets no child.
        const QList<int> linked{v - 1, v, 1};
        for (int i : linked) {
            QSqlQuery insert(m_db.connection.database());
            insert.prepare(QStringLiteral("INSERT INTO ") + dialect.quote(QStringLiteral("ArticleXAssortment")) + " ("
                           + dialect.quote(QStringLiteral("ArticleId")) + "," + dialect.quote(QStringLiteral("AssortmentId"))
                           + "," + dialect.quote(QStringLiteral("ArticleType")) + ") VALUES (?,?,?)");
            insert.addBindValue(dialect.uuidValue(pool(i).id));
            insert.addBindValue(dialect.uuidValue(linkAssortment));
            insert.addBindValue(i);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        // This request is made by the test and not by the cache. The queued call holds a share of
        // it, so it exists while the worker uses it. The recording is connected before the call is
        // queued, so no signal comes too early, and it goes before the request does.
        auto request = std::make_shared<LoadRequest>(30000, QString(), 0);
        LoadRecording recording(request.get());
        cache().loader()->queueCall([linkAssortment, request](OV_ArticleLoaderWorker *worker) {
            worker->s_loadArticleListItemAssortment_III(linkAssortment, request.get());
        });
        QVERIFY(recording.wait());
        QVERIFY2(recording.errors.isEmpty(), qPrintable(recording.errors.join(" ")));
        const QList<Row> rows = recording.rows();
        QCOMPARE(idsOf(rows), (QSet<QUuid>{pool(v - 1).id, pool(v).id, pool(1).id}));
        const QHash<QUuid, Row> found = byId(rows);
        // The base came first (ordered by EAN): the variant gets it below.
        QVERIFY(found[pool(v).id].childById(pool(v - 1).id));
        QCOMPARE(found[pool(1).id].childCount(), 0);
    }

    void directLoadsOfTheLoaderThread()
    {
        OV_ArticleLoader loader;
        // The s_ methods are called directly on the test's thread here, and the spies are read
        // with no event loop in between, so a result has to be emitted before the call returns.
        loader.setConnection(m_db.connection);
        QSignalSpy row(&loader, &OV_ArticleLoader::articleListItemLoaded);
        QSignalSpy rows(&loader, &OV_ArticleLoader::articleListItemAssortmentLoaded);
        loader.s_loadArticleListItem(pool(3).id);
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.at(0).at(0).value<Row>().id(), pool(3).id);
        // The two loads treat an unknown id differently. The single row emits nothing, so the
        // count stays at 1, while the load of an assortment emits an empty list, so its count
        // reaches 2.
        loader.s_loadArticleListItem(QUuid::createUuid());
        QCOMPARE(row.count(), 1);
        loader.s_loadArticleListItemAssortment(m_db.data.assortmentId);
        loader.s_loadArticleListItemAssortment(QUuid::createUuid());
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows.at(0).at(0).value<QList<Row>>().size(), m_db.data.assortment.size());
        QVERIFY(rows.at(1).at(0).value<QList<Row>>().isEmpty());
    }

    // The package list of an assortment: an outer EAN of blanks only is
    // none (MariaDB's filter ignores trailing spaces, SQLite's does not,
    // neither a tab); a real EAN with blanks around it is one.
    void blankOuterEansMakeNoPackage()
    {
        const QUuid assortment = QUuid::createUuid();
        // Each case pairs a stored outer EAN with whether it makes a package. The last two do, so
        // two of the eight rows are expected.
        const QList<std::pair<QVariant, bool>> cases{{QVariant(QMetaType(QMetaType::QString)), false},
                                                     {QString(QLatin1String("")), false},
                                                     {QStringLiteral(" "), false},
                                                     {QStringLiteral("   "), false},
                                                     {QStringLiteral("\t"), false},
                                                     {QStringLiteral(" \t "), false},
                                                     {QStringLiteral(" 4006381333962 "), true},
                                                     {QStringLiteral("4006381333979"), true}};
        QList<TableTestSupport::RowValues> rows;
        QSet<QUuid> packages;
        QSet<QString> eans;
        const QDateTime created(QDate(2024, 3, 1), QTime(8, 30));
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const QUuid id = QUuid::createUuid();
            rows.append({{QStringLiteral("Id"), id},
                         {QStringLiteral("AssortmentId"), assortment},
                         {QStringLiteral("EAN"), QStringLiteral("40063813%1").arg(i, 5, 10, QLatin1Char('0'))},
                         {QStringLiteral("ArticleState"), 0},
                         {QStringLiteral("Deleted"), false},
                         {QStringLiteral("CreateDate"), created},
                         {QStringLiteral("LastChanged"), created},
                         {QStringLiteral("UMVERPACKUNGEAN"), cases.at(i).first}});
            if (cases.at(i).second) {
                packages.insert(id);
                // The expected key keeps its blanks: the package list names the package by the EAN
                // as it is stored, not by a trimmed one.
                eans.insert(cases.at(i).first.toString());
            }
        }
        QSqlDatabase db = m_db.connection.database();
        const OV_SqlDialect &dialect = m_db.fixture.dialect();
        // Set up before the first insert, so the rows are removed even if an insert or a check
        // below fails. The articles go before the assortment they name, the reverse of the order
        // in which they are written.
        const auto remove = qScopeGuard([&]() {
            const QVariantList key = TableTestSupport::sqlValues({assortment}, dialect, db.driverName());
            BackendFixture::exec(db, QStringLiteral("DELETE FROM %1 WHERE AssortmentId = ?").arg(dialect.quote("Article")), key);
            BackendFixture::exec(db, QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(dialect.quote("Assortments")), key);
        });
        QString error = TableTestSupport::insertRows(db, dialect, dialect.quote(QStringLiteral("Assortments")),
                                                     {{{QStringLiteral("Id"), assortment},
                                                       {QStringLiteral("AssortmentID"), QStringLiteral("BLANKS")},
                                                       {QStringLiteral("ClientId"), m_db.data.profile.clientId},
                                                       {QStringLiteral("AssortmentName"), QStringLiteral("Blanks")}}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = TableTestSupport::insertRows(db, dialect, dialect.quote(QStringLiteral("Article")), rows);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // This worker is used directly on the test's thread, without a loader or a queue around
        // it, so loadPackageList() returns its result at once.
        OV_ArticleLoaderWorker worker;
        worker.setConnection(m_db.connection);
        QList<QUuid> ids;
        const OV_ArticleLoaderWorker::PackageMap map = worker.loadPackageList(assortment, ids);
        QCOMPARE(QSet<QUuid>(ids.cbegin(), ids.cend()), packages);
        const QStringList keys = map.keys();
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()), eans);
    }

    void anExpertSearchNarrowsTheNextLoads()
    {
        ExpertSearchDefEntry entry;
        entry.setValue(int(ExpertSearchDefEntry::FieldFieldName), QStringLiteral("EAN"));
        entry.setValue(int(ExpertSearchDefEntry::FieldTableName), QStringLiteral("Article"));
        entry.setValue(int(ExpertSearchDefEntry::FieldOperator), int(ExpertSearchDefEntry::OpEqual));
        entry.setValue(int(ExpertSearchDefEntry::FieldValue), pool(5).ean);
        ExpertSearchDef search;
        search.setEntries({entry});
        // Queued before the load, so the worker has the search when it comes to the request. It
        // would stay in force for later loads of this cache, which cleanup() drops.
        cache().loader()->queueSearchDef(search);
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        // The assortment may hold an article with the same EAN, but the load asks for the pool, so
        // one row is left.
        QCOMPARE(idsOf(recording.rows()), QSet<QUuid>{pool(5).id});
        delete request;
        // Another worker's list object is not touched by this search.
        OV_ArticleListItemCache other;
        other.setConnection(m_db.connection);
        other.loader();
        other.setFieldList(loaderFieldList());
        LoadRecording allRecording;
        LoadRequest *all = other.loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, allRecording.attach());
        QVERIFY(allRecording.wait());
        QCOMPARE(allRecording.rows().size(), m_db.data.pool.size());
        delete all;
    }

    void anEmptyAssortmentGivesFinishedOnly()
    {
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(QUuid::createUuid(), 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        QCOMPARE(recording.finished, 1);
        // A page signal with an empty list would be recorded as one page with no rows and fail
        // here. An empty result has to be told by finished alone.
        QVERIFY(recording.pages.isEmpty());
        delete request;
    }

    void aCancelledRequestStops_data()
    {
        QTest::addColumn<bool>("beforeFirstPage");
        QTest::newRow("before the first page") << true;
        QTest::newRow("after the first page") << false;
    }
    void aCancelledRequestStops()
    {
        QFETCH(bool, beforeFirstPage);
        // Read before the worker is held, because counters() waits for an answer from that same
        // worker.
        const OV_ArticleLoaderWorker::Counters before = counters();
        std::shared_ptr<QSemaphore> gate = holdWorker();
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        // In the first case the request is cancelled while the worker is still held, before the
        // load begins. In the second the direct connection cancels it on the loader thread during
        // the emission of the first page, before the next query.
        if (beforeFirstPage)
            request->cancel();
        else
            connect(request, &LoadRequest::itemsLoaded, request, [request]() { request->cancel(); },
                    Qt::DirectConnection);
        gate->release();
        QVERIFY(recording.wait());
        // wait() returns at the first finished. The short pause lets a second finished or a late
        // page arrive, which the checks below would then see.
        QTest::qWait(50);
        QCOMPARE(recording.finished, 1);
        QCOMPARE(recording.pageSizes(), beforeFirstPage ? QList<int>{} : QList<int>{100});
        // No query after the cancellation was seen.
        QCOMPARE(counters().pageQueries - before.pageQueries, 1);
        delete request;
    }

    // A requester deletes the request as soon as its queued finished
    // arrives; the loader thread's emission of finished may still be serving
    // a later receiver (here one that takes its time): the request must
    // outlive that emission.
    void aRequestOutlivesItsRunningFinished_data()
    {
        // The kinds reach finished by different ways: after several pages, without a row, after a
        // load by base ids, and with no id to look for.
        QTest::addColumn<QString>("kind");
        QTest::newRow("pool") << "pool";
        QTest::newRow("empty assortment") << "empty";
        QTest::newRow("by base article ids") << "base";
        QTest::newRow("no base article ids") << "none";
    }
    void aRequestOutlivesItsRunningFinished()
    {
        QFETCH(QString, kind);
        // Holds the worker until the slow receiver is connected; a short load could otherwise have
        // finished before that.
        std::shared_ptr<QSemaphore> gate = holdWorker();
        LoadRecording recording;
        LoadRequest *request = kind == QLatin1String("base")
            ? cache().loadByBaseArticleIds({pool(0).id, pool(2).id}, 30000, QStringLiteral("EAN"), 0, recording.attach())
            : kind == QLatin1String("none")
            ? cache().loadByBaseArticleIds({}, 30000, QStringLiteral("EAN"), 0, recording.attach())
            : cache().loadAssortment(kind == QLatin1String("pool") ? m_db.data.poolAssortmentId : QUuid::createUuid(),
                                     30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(request);
        auto destroyed = std::make_shared<std::atomic<bool>>(false);
        // -1 means the slow receiver has not ended yet, 0 that the request still existed when it
        // did, and 1 that the request was destroyed meanwhile.
        auto goneDuringEmission = std::make_shared<std::atomic<int>>(-1);
        // Connected without a context object, so the lambda runs directly in the thread that emits
        // the signal. The flag is shared and does not depend on the request or on this function.
        connect(request, &QObject::destroyed, [destroyed]() { destroyed->store(true); });
        // Runs on the loader thread, after the recording's event was posted.
        connect(request, &LoadRequest::finished, [destroyed, goneDuringEmission]() {
            // The pause gives the main thread time to receive its queued finished and reach the
            // delete below while this emission is still running.
            QThread::msleep(300);
            goneDuringEmission->store(destroyed->load() ? 1 : 0);
        });
        gate->release();
        QVERIFY(recording.wait());
        // The delete starts during the pause of the slow receiver. The two checks that follow ask
        // that the request is gone when the delete returns, and yet was there when the receiver
        // ended; so the delete has to wait for the emission.
        delete request;
        QVERIFY(destroyed->load());
        QVERIFY(QTest::qWaitFor([goneDuringEmission]() { return goneDuringEmission->load() != -1; }, 5000));
        QCOMPARE(goneDuringEmission->load(), 0);
        QCOMPARE(recording.finished, 1);
    }

    // Many short loads, each request deleted by the first of many receivers
    // of its finished while the others are still to be served.
    void requestsDeletedAtTheirFirstFinished()
    {
        constexpr int loads = 150;
        constexpr int receivers = 24;
        int deleted = 0;
        int later = 0;
        // Declared after the counters and therefore destroyed before them. With it go the queued
        // calls still waiting for it, which would otherwise write to counters that no longer
        // exist.
        QObject context;
        for (int i = 0; i < loads; ++i) {
            // The three kinds take turns: i = 0 loads an unknown assortment, i = 1 the real one, i
            // = 2 an empty list of base ids, and i = 3 starts again.
            LoadRequest *request = (i % 3 == 2)
                ? cache().loadByBaseArticleIds({}, 30000, QString(), 0)
                : cache().loadAssortment(i % 3 == 0 ? QUuid::createUuid() : m_db.data.assortmentId, 100,
                                         QStringLiteral("EAN"), 0);
            QVERIFY(request);
            QPointer<LoadRequest> guard(request);
            connect(request, &LoadRequest::finished, &context, [guard, &deleted]() {
                // The guard turns null once the request is destroyed, so a second call would not
                // delete it again. deleted counts the requests that went in this way.
                if (guard) {
                    delete guard.data();
                    ++deleted;
                }
            }, Qt::QueuedConnection);
            // Calls already posted to context are still delivered after their sender is gone. With
            // 23 further receivers for each of the 150 loads, later has to reach 3450; a smaller
            // number means a deletion cut an emission short.
            for (int r = 1; r < receivers; ++r)
                connect(request, &LoadRequest::finished, &context, [&later]() { ++later; }, Qt::QueuedConnection);
        }
        QVERIFY(QTest::qWaitFor([&]() { return deleted == loads; }, 120000));
        QTRY_COMPARE_WITH_TIMEOUT(later, loads * (receivers - 1), 10000);
        // The loader still serves the next request.
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.assortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        QCOMPARE(recording.rows().size(), m_db.data.assortment.size());
        delete request;
    }

    void twoLoadsAreServedInOrder()
    {
        // Both recordings append to this one list on the main thread, so it shows the order across
        // the two requests. It is declared before them and outlives them.
        QStringList events;
        // The recordings are connected after both requests have been queued, so the worker must
        // not begin before that.
        std::shared_ptr<QSemaphore> gate = holdWorker();
        LoadRequest *first = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0);
        LoadRequest *second = cache().loadAssortment(m_db.data.assortmentId, 30000, QStringLiteral("EAN"), 0);
        LoadRecording one(first, &events, QStringLiteral("pool"));
        LoadRecording two(second, &events, QStringLiteral("assortment"));
        gate->release();
        QVERIFY(two.wait());
        QCOMPARE(events.count(QStringLiteral("pool finished")), 1);
        QCOMPARE(events.count(QStringLiteral("assortment finished")), 1);
        const qsizetype poolEnd = events.indexOf(QStringLiteral("pool finished"));
        // The pool's four pages take the places 0 to 3 and its finished place 4, so the first page
        // of the assortment must be at 5. An earlier place would mean that the second load began
        // to deliver before the first was done.
        QCOMPARE(events.indexOf(QStringLiteral("assortment page")), poolEnd + 1);
        QCOMPARE(events.last(), QStringLiteral("assortment finished"));
        QCOMPARE(one.pageSizes(), (QList<int>{100, 200, 400, 300}));
        delete first;
        delete second;
    }

    void aFieldListQueuedDuringALoadChangesTheNextLoad()
    {
        const int nameField = articleColumnId(QStringLiteral("ARTIKELNAME"));
        const int numberField = articleColumnId(QStringLiteral("ARTIKELNUMMERHST"));
        QVERIFY(nameField > 0 && numberField > 0);
        // While the worker is held, the three calls line up as load, field list, load. The change
        // must not reach the load queued before it, although it is made before that load runs.
        std::shared_ptr<QSemaphore> gate = holdWorker();
        LoadRequest *first = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0);
        cache().setFieldList(loaderFieldList({QStringLiteral("ARTIKELNUMMERHST")}));
        LoadRequest *second = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0);
        LoadRecording one(first);
        LoadRecording two(second);
        gate->release();
        QVERIFY(two.wait());
        // value(0) gives an empty row if nothing was delivered, and the check for the name below
        // then fails instead of reading past the end.
        const Row firstRow = one.rows().value(0);
        const Row secondRow = two.rows().value(0);
        // Each load must hold its own extra column and lack that of the other; a field that was
        // not loaded reads as an invalid value.
        QVERIFY(firstRow.value(nameField).isValid());
        QVERIFY(!firstRow.value(numberField).isValid());
        QVERIFY(!secondRow.value(nameField).isValid());
        QCOMPARE(secondRow.value(numberField).toString(), m_db.article(secondRow.id())->number);
        delete first;
        delete second;
    }

    void rowsAddressColumnsByTheArticleFieldIds()
    {
        LoadRecording recording;
        LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        // The ids come from the definition of the Article table, not from positions in the field
        // list, so a row can be read the same way whichever fields were loaded.
        const QHash<QString, int> ids = OV_TableDefRegistry::value(QStringLiteral("Article")).fieldIdsByName();
        QStringList names;
        for (const Row &row : recording.rows()) {
            const ArticleGenerator::Article *a = m_db.article(row.id());
            QVERIFY(a);
            QCOMPARE(row.value(ids.value(QStringLiteral("EAN"))).toString(), a->ean);
            QCOMPARE(row.value(ids.value(QStringLiteral("AssortmentId"))).toUuid(), a->assortmentId);
            QCOMPARE(row.baseArticleId(), a->baseArticleId);
            const QString name = row.value(ids.value(QStringLiteral("ARTIKELNAME"))).toString();
            // Names that differ are collected and judged at the end, so that with ODBC the stored
            // text is checked first. A failure then tells whether the text was lost on writing or
            // on reading.
            if (name != a->name)
                names << name + QStringLiteral(" / ") + a->name;
        }
        if (BackendFixture::backend() == BackendFixture::Odbc) {
            // The text is stored whole (read through the MySQL driver)...
            QSqlDatabase server = m_db.fixture.serverConnection();
            QSqlQuery stored(server);
            stored.prepare(QStringLiteral("SELECT COUNT(*) FROM `%1`.`Article` WHERE `ARTIKELNAME`=?")
                               .arg(m_db.fixture.databaseName()));
            stored.addBindValue(pool(2).name);
            QVERIFY2(stored.exec() && stored.next(), qPrintable(stored.lastError().text()));
            const int whole = stored.value(0).toInt();
            // The query is emptied before its connection is dropped, because Qt warns when a
            // connection is removed that a query still uses.
            stored = QSqlQuery();
            BackendFixture::drop(server);
            int expected = 0;
            // The name may occur more than once, in the pool and in the assortment, so the count
            // in the table is compared with the count in the whole dataset and not with 1.
            for (const ArticleGenerator::Article &a : m_db.data.all())
                expected += a.name == pool(2).name ? 1 : 0;
            QCOMPARE(whole, expected);
        }
        QVERIFY2(names.isEmpty(), qPrintable(names.join(QStringLiteral("; ")).left(400)));
        delete request;
    }

    void loadByBaseArticleIds_data()
    {
        QTest::addColumn<QList<int>>("poolIndexes");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("two pool articles") << QList<int>{0, 2};
        QTest::newRow("a variant's base") << QList<int>{5};
    }
    void loadByBaseArticleIds()
    {
        QFETCH(QList<int>, poolIndexes);
        QList<QUuid> ids;
        for (int i : poolIndexes)
            ids.append(pool(i).id);
        QSet<QUuid> expected;
        // The expected rows come from the pool and the assortment alike: a variant in the pool and
        // an assortment article can both name the same base.
        for (const ArticleGenerator::Article &a : m_db.data.all()) {
            if (!a.baseArticleId.isNull() && ids.contains(a.baseArticleId))
                expected.insert(a.id);
        }
        // Guards the choice of indexes: if no article were based on them, the load would pass with
        // an empty result.
        QVERIFY(poolIndexes.isEmpty() || !expected.isEmpty());
        LoadRecording recording;
        LoadRequest *request = cache().loadByBaseArticleIds(ids, 30000, QStringLiteral("EAN"), 0, recording.attach());
        QVERIFY(recording.wait());
        QCOMPARE(recording.finished, 1);
        QCOMPARE(idsOf(recording.rows()), expected);
        // The few rows found fit into the first page. With no ids there is no page at all, just
        // finished.
        QCOMPARE(recording.pages.size(), poolIndexes.isEmpty() ? 0 : 1);
        delete request;
    }

    void aRefreshRereadsTheBaseArticleTable()
    {
        // A load builds the worker's base-article table.
        LoadRecording warmRecording;
        LoadRequest *warm = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0, warmRecording.attach());
        QVERIFY(warmRecording.wait());
        // A new variant of pool article 1, written behind the loader's back.
        ArticleGenerator::Dataset extra;
        extra.profile = m_db.data.profile;
        extra.profile.details = false;
        extra.poolAssortmentId = m_db.data.poolAssortmentId;
        extra.assortmentId = m_db.data.assortmentId;
        // Starts as a copy of article 1 and gets its own id and that article as base, so it is a
        // new child of an article that had none. The dataset around it has the same assortment ids
        // and this one row, so write() adds to the existing tables.
        ArticleGenerator::Article variant = pool(1);
        variant.id = QUuid::createUuid();
        variant.baseArticleId = pool(1).id;
        variant.sparePart = false;
        extra.pool.append(variant);
        QCOMPARE(ArticleGenerator::write(m_db.connection, extra), QString());

        // Runs one load on the same worker and tells whether the new article came both as a row of
        // its own and below its base. A time-out is not checked here; the rows are then missing
        // and the result is false.
        const auto childOfBase = [&](bool refresh) {
            OV_ArticleListItemCache::m_refreshOnNextLoad = refresh;
            LoadRecording recording;
            LoadRequest *request = cache().loadAssortment(m_db.data.poolAssortmentId, 30000, QStringLiteral("EAN"),
                                                          0, recording.attach());
            recording.wait();
            const QHash<QUuid, Row> rows = byId(recording.rows());
            delete request;
            return rows.contains(variant.id) && rows[pool(1).id].childById(variant.id) != nullptr;
        };
        QVERIFY(childOfBase(true));
        // The load has to use up the switch, or every later load would read the tables again.
        QVERIFY(!OV_ArticleListItemCache::m_refreshOnNextLoad);
        delete warm;
        QCOMPARE(m_db.connection.database().isOpen(), true);
        // The article is removed from the table because the other tests compare the database with
        // m_db.data, which does not know it: the pool would have 1001 rows, and article 1 a child.
        QSqlQuery query(m_db.connection.database());
        const QString table = m_db.fixture.dialect().quote(QStringLiteral("Article"));
        query.prepare(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ")
                      + m_db.fixture.dialect().quote(QStringLiteral("Id")) + QStringLiteral("=?"));
        query.addBindValue(m_db.fixture.dialect().uuidValue(variant.id));
        QVERIFY(query.exec());
    }
};

// Many rows with the same sort value: paging by OFFSET over a tied order
// must neither lose nor repeat a row.
class TestLoaderTies : public QObject
{
    Q_OBJECT

    LoaderDb m_db;

private slots:
    void initTestCase()
    {
        ArticleGenerator::Profile profile;
        profile.poolArticles = 900;
        profile.seed = 11;
        // Groups of 300 equal sort values are longer than the page limit of 150 used below, so a
        // tie runs across page borders and the order within it has to be settled by the Id.
        profile.tiedGroup = 300;
        profile.details = false;
        const QString problem = m_db.setUp(QStringLiteral("ties"), profile);
        if (!m_db.fixture.isReady())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Every fifth article without a number: a run of NULLs longer than
        // the first page, before and after 720 distinct values.
        const OV_SqlDialect &dialect = m_db.fixture.dialect();
        QSqlQuery update(m_db.connection.database());
        QVERIFY2(update.exec(QStringLiteral("UPDATE ") + dialect.quote(QStringLiteral("Article")) + QStringLiteral(" SET ")
                             + dialect.quote(QStringLiteral("ARTIKELNUMMERHST")) + QStringLiteral("=NULL WHERE ")
                             + dialect.quote(QStringLiteral("ArticleState")) + QStringLiteral("=2")),
                 qPrintable(update.lastError().text()));
        // One fifth of 900. The update is not limited to the pool, so this also shows that no
        // other article was in that state.
        QCOMPARE(update.numRowsAffected(), 180);
    }
    void cleanupTestCase() { m_db.tearDown(); }

    // The columns cover distinct values, long ties and NULLs, in both directions where the place
    // of the NULLs matters. An empty sort field leaves the order to the Id.
    void tiedSortValuesKeepEveryRowOnce_data()
    {
        QTest::addColumn<QString>("sortField");
        QTest::addColumn<int>("sortOrder");
        QTest::newRow("EAN up") << "EAN" << 0;
        QTest::newRow("EAN down") << "EAN" << 1;
        QTest::newRow("name up") << "ARTIKELNAME" << 0;
        QTest::newRow("state down") << "ArticleState" << 1;
        QTest::newRow("no sort field") << "" << 0;
        QTest::newRow("Id down") << "Id" << 1;
        // Mostly NULL: runs of NULLs across page boundaries, first going
        // up, last going down.
        QTest::newRow("base article up, NULLs") << "BaseArticleId" << 0;
        QTest::newRow("base article down, NULLs") << "BaseArticleId" << 1;
        QTest::newRow("outer EAN up, NULLs and ties") << "UMVERPACKUNGEAN" << 0;
        QTest::newRow("outer EAN down, NULLs and ties") << "UMVERPACKUNGEAN" << 1;
        // Not in the field list (the loader reads it for the page key); 180
        // NULLs, first going up, last going down.
        QTest::newRow("number up, not listed, NULLs") << "ARTIKELNUMMERHST" << 0;
        QTest::newRow("number down, not listed, NULLs") << "ARTIKELNUMMERHST" << 1;
    }
    void tiedSortValuesKeepEveryRowOnce()
    {
        QFETCH(QString, sortField);
        QFETCH(int, sortOrder);
        OV_ArticleListItemCache cache;
        cache.setConnection(m_db.connection);
        cache.setPoolAssortmentId(m_db.data.poolAssortmentId);
        cache.loader();
        cache.setFieldList(loaderFieldList({QStringLiteral("ARTIKELNAME")}));
        LoadRecording recording;
        LoadRequest *request = cache.loadAssortment(m_db.data.poolAssortmentId, 150, sortField, sortOrder, recording.attach());
        QVERIFY(recording.wait());
        // The limit of 150 stops the doubling after the first page: 100, five times 150 and the
        // remaining 50 make 900.
        QCOMPARE(recording.pageSizes(), (QList<int>{100, 150, 150, 150, 150, 150, 50}));
        const QList<Row> rows = recording.rows();
        QSet<QUuid> expected;
        for (const ArticleGenerator::Article &a : m_db.data.pool)
            expected.insert(a.id);
        QCOMPARE(rows.size(), expected.size());
        QCOMPARE(idsOf(rows), expected);
        // The rows arrive in the statement's order: sort value (NULL lowest),
        // then Id as the server compares it (its bytes).
        const int field = sortField.isEmpty() || sortField == QLatin1String("Id") ? 0 : articleColumnId(sortField);
        const auto keyOf = [field](const Row &row) {
            const QVariant v = field > 0 ? row.value(field) : QVariant();
            // UUIDs are compared by the hex text of their bytes, in the order the server is
            // expected to use. Other values are compared as text, numbers too, which keeps the
            // numeric order as long as the states have a single digit.
            const QString text = v.metaType().id() == QMetaType::QUuid ? QString::fromLatin1(v.toUuid().toRfc4122().toHex())
                                                                        : v.toString();
            // false is less than true, so a NULL comes below every value: a NULL gives (false, "",
            // id) and an EAN (true, "4006381300003", id). Where the first two parts are equal, the
            // bytes of the Id decide.
            return std::make_tuple(!Qt5Compat::isNull(v), text, row.id().toRfc4122());
        };
        int nulls = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (field > 0 && !std::get<0>(keyOf(rows.at(i))))
                ++nulls;
            if (i == 0)
                continue;
            const auto before = keyOf(rows.at(i - 1));
            const auto after = keyOf(rows.at(i));
            // The comparison is strict in both directions. As the Id is part of the key, two
            // neighbours with the same key would be the same row delivered twice.
            QVERIFY2(sortOrder == 0 ? before < after : after < before,
                     qPrintable(QStringLiteral("row %1: %2 / %3").arg(i).arg(std::get<1>(before), std::get<1>(after))));
        }
        if (sortField == QLatin1String("BaseArticleId"))
            QVERIFY(nulls > 300);
        if (sortField == QLatin1String("ARTIKELNUMMERHST"))
            QCOMPARE(nulls, 180);
        delete request;
    }
};

// The list-row cache and its loader moved from database A to database B
// (same pool assortment id, other articles), as a reconnect does: every load
// reads B, and the loader's clones of A are closed and removed.
class TestLoaderReconnect : public QObject
{
    Q_OBJECT

    static ArticleGenerator::Profile profile(quint32 seed, const QUuid &poolAssortmentId)
    {
        // Both databases get the same pool assortment id and different seeds. A load that still
        // read the old database would thus find rows without an error, and just their ids would
        // give it away.
        ArticleGenerator::Profile p;
        p.poolArticles = 12;
        p.seed = seed;
        p.details = false;
        p.poolAssortmentId = poolAssortmentId;
        return p;
    }

    // What the direct loads read: the pool's row ids, and whether the first
    // pool article is found as a list row and as an article.
    static void checkDirectLoads(OV_ArticleLoader *loader, const LoaderDb &db)
    {
        QSignalSpy rows(loader, &OV_ArticleLoader::articleListItemAssortmentLoaded);
        QSignalSpy row(loader, &OV_ArticleLoader::articleListItemLoaded);
        QSignalSpy article(loader, &OV_ArticleLoader::articleLoaded);
        // Calls the loader on the test's thread, so the signals are counted without waiting. The
        // first pool article exists in one of the two databases alone, so finding it shows which
        // one was read.
        const QUuid first = db.data.pool.first().id;
        loader->s_loadArticleListItemAssortment(db.data.poolAssortmentId);
        loader->s_loadArticleListItem(first);
        loader->s_loadArticle(first);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(idsOf(rows.at(0).at(0).value<QList<Row>>()), db.poolIds());
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.at(0).at(0).value<Row>().id(), first);
        QCOMPARE(article.count(), 1);
        QCOMPARE(article.at(0).at(0).value<Orvelo_Artikel>().id(), first);
    }

    static void checkThreadedLoad(OV_ArticleListItemCache &cache, const LoaderDb &db)
    {
        // Recorded from before the request is queued: a few rows arrive at once.
        std::unique_ptr<LoadRecording> recording;
        LoadRequest *request = cache.loadAssortment(db.data.poolAssortmentId, 30000, QStringLiteral("EAN"), 0,
                                                    [&recording](LoadRequest *r) {
                                                        recording = std::make_unique<LoadRecording>(r);
                                                    });
        // Checked before the recording is used: it is made by the set-up function that the cache
        // calls with the new request, and without a request the pointer would be empty.
        QVERIFY(request);
        // The result is kept so that the request is deleted before a failed QVERIFY can leave the
        // function.
        const bool finished = recording->wait();
        delete request;
        QVERIFY(finished);
        QCOMPARE(idsOf(recording->rows()), db.poolIds());
    }

    static QStringList newNames(const QStringList &before)
    {
        // connectionNames() covers the whole process, so the names known before are taken out to
        // leave the connections opened since.
        QStringList names;
        for (const QString &name : QSqlDatabase::connectionNames()) {
            if (!before.contains(name))
                names.append(name);
        }
        return names;
    }

private slots:
    void everyLoadReadsTheNewDatabase_data()
    {
        QTest::addColumn<bool>("firstInSqliteFile");
        QTest::newRow("two databases on the run's back end") << false;
        // With SQLite as the run's back end this case would not change the kind of database, so it
        // is added for the other back ends alone.
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QTest::newRow("from a SQLite file to the run's back end") << true;
    }
    void everyLoadReadsTheNewDatabase()
    {
        QFETCH(bool, firstInSqliteFile);
        // A clone removed while a query or table still uses it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        const QUuid poolId = QUuid::createUuid();
        LoaderDb a;
        LoaderDb b;
        // Declared before the cache and therefore run after it has been destroyed, on early
        // returns too: the loader's connections go first and the databases after them. tearDown()
        // is also reached when a set-up fails halfway.
        const auto dropBoth = qScopeGuard([&a, &b]() {
            a.tearDown();
            b.tearDown();
        });
        QString problem = firstInSqliteFile ? a.setUpSqliteFile(profile(31, poolId))
                                            : a.setUp(QStringLiteral("reconnect_a"), profile(31, poolId));
        // The SQLite route does not set up the fixture, so isReady() says nothing about it; its
        // problem goes straight to the check below.
        if (!firstInSqliteFile && !a.fixture.isReady())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        problem = b.setUp(QStringLiteral("reconnect_b"), profile(32, poolId));
        if (!b.fixture.isReady())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // The ids of the two pools must not overlap, or rows from A could pass for rows from B.
        QVERIFY(!a.poolIds().intersects(b.poolIds()));

        // Taken after both databases are open, so their own connections are not counted among the
        // loader's clones.
        const QStringList before = QSqlDatabase::connectionNames();
        OV_ArticleListItemCache cache;
        cache.setConnection(a.connection);
        cache.setPoolAssortmentId(poolId);
        OV_ArticleLoader *loader = cache.loader();
        cache.setFieldList(loaderFieldList());
        checkDirectLoads(loader, a);
        // A failed check inside a static helper returns from the helper alone, so the test has to
        // ask for itself whether to go on.
        if (QTest::currentTestFailed())
            return;
        checkThreadedLoad(cache, a);
        if (QTest::currentTestFailed())
            return;
        // The direct loads' clone and the worker's.
        const QStringList clonesOfA = newNames(before);
        QCOMPARE(clonesOfA.size(), 2);

        // The connection is all that changes. Pool assortment id, field list and loader stay, and
        // the same checks must now give the rows of B.
        cache.setConnection(b.connection);
        checkDirectLoads(loader, b);
        if (QTest::currentTestFailed())
            return;
        checkThreadedLoad(cache, b);
        if (QTest::currentTestFailed())
            return;
        for (const QString &name : clonesOfA)
            QVERIFY2(!QSqlDatabase::contains(name), qPrintable(name));
        // No clone of A is left by the check above, so these two are the clones for B, one for the
        // direct loads and one for the worker.
        QCOMPARE(newNames(before).size(), 2);
    }
};

// The classes have Q_OBJECT in a .cpp file, so the output of moc is included below, after their
// definitions.
IV_TEST_CLASS(TestLoaderDb)
IV_TEST_CLASS(TestLoaderTies)
IV_TEST_CLASS(TestLoaderReconnect)
#include "tst_loader_db.moc"
