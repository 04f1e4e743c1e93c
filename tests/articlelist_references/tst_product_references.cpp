// The product reference controller against each database back end: what a
// connect publishes, a connect during a running load, a failed load.

#include "BackendFixture.h"
#include "TableTestSupport.h"
#include "TestMain.h"

#include "articlelist/OV_ProductReferenceController.h"
#include "core/items/OV_RefArticle.h"
#include "db/ORV_Db_Controller.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/Orvelo_RefArtikel_Db_Object.h"

#include <QList>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

// The article table the references point to, reduced to its key.
class RefTestArticleTable : public Orvelo_DB_Object<OrveloItem>
{
public:
    // Used both to define the column and to set the value in fill(), so the two have to stay the
    // same number for ids to reach the Id column.
    enum { FieldId = 10306 };
    // Must match the table name fill() uses in its DELETE, otherwise old article rows would stay.
    RefTestArticleTable() { setTableName(QStringLiteral("Article")); }
    void defineTable() override { tableDefinition.addPrimaryKeyField(QStringLiteral("Id"), FieldId, QMetaType::QUuid); }
};

using Pair = std::pair<QUuid, QUuid>; // article, base
using Pairs = QList<Pair>;

// One test database with "Article" and (unless left out) "RefArticle".
struct RefDatabase
{
    // Declared first and therefore destroyed last, after the connection and the two table objects
    // that work on its database.
    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    RefTestArticleTable articles;
    Orvelo_RefArtikel_Db_Object references;

    // Returns an empty string on success, otherwise the first problem met, and skips the steps
    // after it. The table objects get the connection before the tables are created through them.
    // Without the reference table, a load from this database has to fail, which
    // failedLoadKeepsPublished() relies on.
    QString setUp(const QString &prefix, bool withReferences)
    {
        if (!fixture.setUp(prefix))
            return fixture.problem();
        connection = fixture.open();
        if (!connection.isOpen())
            return QStringLiteral("connection did not open: ") + connection.lastError();
        articles.setConnection(connection);
        references.setConnection(connection);
        // Article comes first because the reference rows point to it.
        QString error = TableTestSupport::createNamedTable(articles, connection.database());
        if (error.isEmpty() && withReferences)
            error = TableTestSupport::createNamedTable(references, connection.database());
        return error;
    }

    // Replaces the rows: one article row per id named, one reference per pair.
    QString fill(const Pairs &pairs)
    {
        QSqlDatabase &db = connection.database();
        // References are deleted before the articles they point to, and inserted after them
        // further down. The other order could break a foreign key between the two tables.
        for (const QString &table : {QStringLiteral("RefArticle"), QStringLiteral("Article")}) {
            const QString error = BackendFixture::exec(
                db, QStringLiteral("DELETE FROM ") + fixture.dialect().quote(table));
            if (!error.isEmpty())
                return error;
        }
        // Collects each id once, because Id is the primary key. Two pairs sharing a base, (x, b)
        // and (y, b), give three article rows and two reference rows.
        QList<QUuid> ids;
        QList<OV_RefArticle> rows;
        for (const auto &[article, base] : pairs) {
            for (const QUuid &id : {article, base}) {
                if (!ids.contains(id))
                    ids.append(id);
            }
            OV_RefArticle row;
            row.setValue(OV_RefArticle::FieldArticleId, article);
            row.setValue(OV_RefArticle::FieldBaseArticleId, base);
            rows.append(row);
        }
        QList<OrveloItem> articleRows;
        // std::as_const keeps the range loop from detaching the shared Qt list.
        for (const QUuid &id : std::as_const(ids)) {
            OrveloItem row;
            row.setValue(RefTestArticleTable::FieldId, id);
            articleRows.append(row);
        }
        // With no pairs both inserts are skipped, which leaves two empty tables and still counts
        // as success.
        if (!articleRows.isEmpty() && !articles.insert(articleRows))
            return articles.lastError();
        if (!rows.isEmpty() && !references.insert(rows))
            return references.lastError();
        return QString();
    }
};

QUuid uid()
{
    return QUuid::createUuid();
}

class TestProductReferences : public QObject
{
    Q_OBJECT
    RefDatabase a;
    // A second complete database. Filled with other pairs than the first, it lets a test tell from
    // the lookups which of the two was loaded.
    RefDatabase b;
    // Has the article table but no reference table, so reading the references fails although the
    // connection is open.
    RefDatabase withoutTable;
    QString problem;

    // Stands in for a successful connect of the database controller.
    static void connectTo(const RefDatabase &database)
    {
        // connection() gives a reference, so this replaces the connection the database controller
        // holds. It has to happen before the signal, because directly connected receivers run
        // inside the emit and must already find the new database.
        ORV_Db_Controller::instance()->connection() = database.connection;
        Q_EMIT ORV_Db_Controller::instance()->dbConnected(true);
    }
    // insert() overwrites, so an article listed twice would keep only its last base. Use it only
    // for pairs with distinct articles, as the callers here do.
    static QHash<QUuid, QUuid> articleLookupOf(const Pairs &pairs)
    {
        QHash<QUuid, QUuid> lookup;
        for (const auto &[article, base] : pairs)
            lookup.insert(article, base);
        return lookup;
    }
    // The lookup runs from base to article, the reverse of a pair. Equal size plus every pair
    // present means equal content, provided the pairs differ from each other. A failed check
    // leaves only this helper, not the test calling it, but still marks the test as failed.
    static void compareBaseLookup(const QMultiHash<QUuid, QUuid> &lookup, const Pairs &pairs)
    {
        QCOMPARE(lookup.size(), pairs.size());
        for (const auto &[article, base] : pairs) {
            QVERIFY(lookup.contains(base, article));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stops at the first database that cannot be set up and keeps its message, which init()
        // then checks before every data row.
        problem = a.setUp(QStringLiteral("refs_a"), true);
        if (problem.isEmpty())
            problem = b.setUp(QStringLiteral("refs_b"), true);
        if (problem.isEmpty())
            problem = withoutTable.setUp(QStringLiteral("refs_none"), false);
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase()
    {
        a.fixture.tearDown();
        b.fixture.tearDown();
        withoutTable.fixture.tearDown();
    }

    void lookupsAfterConnect_data()
    {
        QTest::addColumn<Pairs>("pairs");
        // Shared between rows to produce bases with several articles. The second row expects two
        // entries in the article lookup and two values under a single key in the base lookup.
        const QUuid base = uid();
        const QUuid other = uid();
        QTest::newRow("empty table") << Pairs {};
        QTest::newRow("one base, two articles") << Pairs {{uid(), base}, {uid(), base}};
        QTest::newRow("three bases") << Pairs {{uid(), base}, {uid(), other}, {uid(), uid()}};
    }
    // The real connect of the database controller starts the load.
    void lookupsAfterConnect()
    {
        QFETCH(Pairs, pairs);
        const QString error = a.fill(pairs);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        OV_ProductReferenceController controller;
        // Connected by hand, and before connectDatabase() is called, since a signal sent earlier
        // would be missed and no load would start.
        QObject::connect(ORV_Db_Controller::instance(), &ORV_Db_Controller::dbConnected, &controller,
                         &OV_ProductReferenceController::dbConnected);
        ORV_Db_Controller::instance()->setSchemaName(a.fixture.schemaName());
        QVERIFY(ORV_Db_Controller::instance()->connectDatabase(a.fixture.connectionText()));
        // The load ends later, so the macro keeps processing events while it polls, for up to 20
        // seconds. Once the controller reports itself loaded, it must no longer count as loading.
        QTRY_VERIFY_WITH_TIMEOUT(controller.isLoaded(), 20000);
        QVERIFY(!controller.isLoading());
        QCOMPARE(controller.articleLookup(), articleLookupOf(pairs));
        compareBaseLookup(controller.baseLookup(), pairs);
    }

    // An article with two bases: listed under both, mapped to one of them.
    void articleWithTwoBases()
    {
        const QUuid article = uid();
        const QUuid first = uid();
        const QUuid second = uid();
        const QString error = a.fill({{article, first}, {article, second}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ProductReferenceController controller;
        QObject::connect(ORV_Db_Controller::instance(), &ORV_Db_Controller::dbConnected, &controller,
                         &OV_ProductReferenceController::dbConnected);
        connectTo(a);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 20000);
        QVERIFY(controller.isLoaded());
        // The article lookup holds one base per article. Which of the two stays is left open here,
        // so the test accepts either.
        QCOMPARE(controller.articleLookup().size(), 1);
        const QUuid mapped = controller.articleLookup().value(article);
        QVERIFY(mapped == first || mapped == second);
        // The base lookup keeps several values per key and loses nothing: the article is listed
        // once under each base.
        QCOMPARE(controller.baseLookup().values(first), QList<QUuid> {article});
        QCOMPARE(controller.baseLookup().values(second), QList<QUuid> {article});
    }

    void connectFailedDoesNothing()
    {
        OV_ProductReferenceController controller;
        QObject::connect(ORV_Db_Controller::instance(), &ORV_Db_Controller::dbConnected, &controller,
                         &OV_ProductReferenceController::dbConnected);
        // A working connection is put in place on purpose, so that the false flag alone is what
        // keeps the load from starting.
        ORV_Db_Controller::instance()->connection() = a.connection;
        Q_EMIT ORV_Db_Controller::instance()->dbConnected(false);
        // Can be checked without waiting, because a load that starts does so inside the emit, as
        // connectDuringLoad() shows with the opposite check.
        QVERIFY(!controller.isLoading());
        QVERIFY(!controller.isLoaded());
        QVERIFY(controller.articleLookup().isEmpty());
    }

    // A connect while a load runs starts none; one after it has ended does.
    void connectDuringLoad()
    {
        // One pair against two, all with new ids, so the lookups show clearly which database they
        // came from.
        const Pairs first {{uid(), uid()}};
        const Pairs second {{uid(), uid()}, {uid(), uid()}};
        QString error = a.fill(first);
        if (error.isEmpty())
            error = b.fill(second);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        OV_ProductReferenceController controller;
        QObject::connect(ORV_Db_Controller::instance(), &ORV_Db_Controller::dbConnected, &controller,
                         &OV_ProductReferenceController::dbConnected);
        connectTo(a);
        QVERIFY(controller.isLoading());
        // No events are processed between the two connects, so the test counts on the first load
        // still being under way here.
        connectTo(b);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 20000);
        QVERIFY(controller.isLoaded());
        // The lookups hold the one pair of the first database. The second connect neither replaced
        // the running load nor was kept for later.
        QCOMPARE(controller.articleLookup(), articleLookupOf(first));

        // The same connect as before now starts a load, since none is running any more.
        connectTo(b);
        QVERIFY(controller.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 20000);
        QCOMPARE(controller.articleLookup(), articleLookupOf(second));
        compareBaseLookup(controller.baseLookup(), second);
    }

    // A failed load publishes nothing and keeps what an earlier load published.
    void failedLoadKeepsPublished()
    {
        const Pairs pairs {{uid(), uid()}};
        const QString error = a.fill(pairs);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ProductReferenceController controller;
        QObject::connect(ORV_Db_Controller::instance(), &ORV_Db_Controller::dbConnected, &controller,
                         &OV_ProductReferenceController::dbConnected);
        connectTo(a);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 20000);
        QVERIFY(controller.isLoaded());

        connectTo(withoutTable);
        // The load starts even though the table is missing; the failure shows only when the
        // references are read.
        QVERIFY(controller.isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 20000);
        // Still true from the first load: a failure ends the loading state but does not take back
        // the loaded state.
        QVERIFY(controller.isLoaded());
        // Reads the references directly to get at the error text, which the signal-driven load
        // does not hand to the test. The result converts to false on failure and must then carry a
        // message.
        const OV_Result<> failed = controller.readReferences(withoutTable.connection);
        QVERIFY(!failed);
        QVERIFY(!failed.errorMessage().isEmpty());
        // Compared after both the failed load and the failed direct read, so neither may have
        // touched the published lookups.
        QCOMPARE(controller.articleLookup(), articleLookupOf(pairs));
        compareBaseLookup(controller.baseLookup(), pairs);
    }

    // The next load starts from an empty working state: rows removed from
    // the table are gone from the lookups.
    void reloadReplaces()
    {
        // The two sets share no id. If rows of the first load were carried over, the lookup would
        // hold three entries instead of one.
        const Pairs before {{uid(), uid()}, {uid(), uid()}};
        const Pairs after {{uid(), uid()}};
        QString error = a.fill(before);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        OV_ProductReferenceController controller;
        QObject::connect(ORV_Db_Controller::instance(), &ORV_Db_Controller::dbConnected, &controller,
                         &OV_ProductReferenceController::dbConnected);
        connectTo(a);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 20000);
        error = a.fill(after);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Connecting again to the same database is enough to start a new load. Changing the rows
        // alone does not do it, as the controller is told only through the signal.
        connectTo(a);
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isLoading(), 20000);
        QCOMPARE(controller.articleLookup(), articleLookupOf(after));
        compareBaseLookup(controller.baseLookup(), after);
    }
};

} // namespace

// Stands outside the unnamed namespace, whose names remain visible in the rest of this source
// file.
IV_TEST_CLASS(TestProductReferences)
#include "tst_product_references.moc"
