/*
 * Checks how nested transaction scopes share one transaction, by writing rows on one connection
 * and counting them on another that sees only committed data. The fixture opens both connections
 * once for the whole class, and init() empties the probe table before each test, so the expected
 * counts start from zero. The tests then end scopes by end(), by destructor or through run(), and
 * compare the reported outcome, the nesting depth and the rows the second connection finds. The
 * last tests use a connection that was never opened and expect failure instead of unprotected
 * work.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"

#include <QSqlDatabase>
#include <QTest>

#include <functional>

// Nested scopes on one connection form one transaction: the outermost scope
// commits once, a failure anywhere rolls everything back.
class TestTransactionScope : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection writer;
    // A second connection that sees only what was committed.
    Orvelo_DB_Connection observer;

    // Counts through the observer on purpose: the writer would also see its own uncommitted rows,
    // so a count there could not tell a commit from a pending insert.
    int committedRows() { return BackendFixture::scalar(observer.database(), QStringLiteral("SELECT COUNT(*) FROM scope_probe")).toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Without a backend both connections stay default-constructed, and init() deals with that
        // before each test.
        if (!fixture.setUp(QStringLiteral("scope")))
            return;
        writer = fixture.open();
        observer = fixture.open();
        BackendFixture::exec(writer.database(), QStringLiteral("CREATE TABLE scope_probe (level INTEGER)"));
    }
    void cleanupTestCase()
    {
        // Assigning empty connections lets go of the opened ones before the fixture is torn down.
        writer = Orvelo_DB_Connection();
        observer = Orvelo_DB_Connection();
        fixture.tearDown();
    }
    void init()
    {
        IV_REQUIRE_BACKEND(fixture);
        QVERIFY2(writer.isOpen() && observer.isOpen(), qPrintable(writer.lastError() + observer.lastError()));
        QCOMPARE(BackendFixture::exec(writer.database(), QStringLiteral("DELETE FROM scope_probe")), QString());
    }

    // levels scopes nested; each writes one row; the scope at failLevel
    // (1 = outermost, 0 = none) fails after its inner scopes ended.
    void nestedScopes_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("failLevel");
        QTest::newRow("one scope commits") << 1 << 0;
        QTest::newRow("one scope fails") << 1 << 1;
        QTest::newRow("two scopes commit once") << 2 << 0;
        // With two levels and failLevel 2 the inner scope fails, so the outer scope must report
        // failure too although its own insert worked.
        QTest::newRow("inner fails") << 2 << 2;
        QTest::newRow("outer fails after inner ended well") << 2 << 1;
        QTest::newRow("three scopes commit once") << 3 << 0;
        QTest::newRow("middle fails") << 3 << 2;
        QTest::newRow("innermost fails") << 3 << 3;
    }
    void nestedScopes()
    {
        QFETCH(int, levels);
        QFETCH(int, failLevel);
        const QString name = writer.connectionName();
        const bool expectCommit = failLevel == 0;

        // A std::function, because the lambda calls itself by name for the next level. Level 1 is
        // the outermost scope; recursion stops when level reaches levels.
        std::function<bool(int)> nest = [&](int level) {
            OV_TransactionScope scope(writer);
            // QCOMPARE leaves its function with a plain return, which a lambda returning bool
            // cannot have. The inner void lambda takes that return, and scope.end() below still
            // runs after a failed check.
            [&] {
                QCOMPARE(scope.isOutermost(), level == 1);
                QCOMPARE(OV_TransactionScope::depth(name), level);
                QCOMPARE(BackendFixture::exec(writer.database(), QStringLiteral("INSERT INTO scope_probe VALUES (?)"), {level}),
                         QString());
                if (level < levels) {
                    const bool innerOk = nest(level + 1);
                    // An inner scope ends before this level may fail, so only failures deeper than
                    // this level show in innerOk. With failLevel 2 of three, level 2 sees true (2
                    // <= 2) and level 1 sees false (2 <= 1 does not hold).
                    QCOMPARE(innerOk, failLevel == 0 || failLevel <= level);
                    // An inner scope that ended committed nothing.
                    QCOMPARE(committedRows(), 0);
                }
                if (level == failLevel)
                    scope.fail();
                // A failure reaches the failing level and the levels around it, not the deeper
                // ones that ended earlier. With failLevel 2, level 3 is still ok (2 < 3), while
                // levels 2 and 1 are not.
                QCOMPARE(scope.ok(), failLevel == 0 || failLevel < level);
            }();
            return scope.end();
        };
        const bool committed = nest(1);
        // A failed QCOMPARE inside the lambdas leaves only the lambda, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(committed, expectCommit);
        QCOMPARE(OV_TransactionScope::depth(name), 0);
        QCOMPARE(committedRows(), expectCommit ? levels : 0);
        // The connection is back in its own hands: a plain write stands.
        QCOMPARE(BackendFixture::exec(writer.database(), QStringLiteral("INSERT INTO scope_probe VALUES (9)")), QString());
        // The extra row counts on its own: three committed levels give 4, a rolled back run gives
        // 1. A transaction left open would hide the row from the observer.
        QCOMPARE(committedRows(), expectCommit ? levels + 1 : 1);
    }

    void destructorEndsTheScope()
    {
        {
            OV_TransactionScope scope(writer);
            BackendFixture::exec(writer.database(), QStringLiteral("INSERT INTO scope_probe VALUES (1)"));
        }
        QCOMPARE(committedRows(), 1);
        {
            OV_TransactionScope scope(writer);
            BackendFixture::exec(writer.database(), QStringLiteral("INSERT INTO scope_probe VALUES (2)"));
            scope.fail();
        }
        // Still 1: the row of the first block stays committed, and the second block's row went
        // away with its failed scope.
        QCOMPARE(committedRows(), 1);
        QCOMPARE(OV_TransactionScope::depth(writer.connectionName()), 0);
    }

    // After end() the scope keeps its outcome; fail() changes nothing more
    // and the destructor does not end the transaction a second time.
    void endIsFinal()
    {
        OV_TransactionScope scope(writer);
        BackendFixture::exec(writer.database(), QStringLiteral("INSERT INTO scope_probe VALUES (1)"));
        QVERIFY(scope.end());
        scope.fail();
        QVERIFY(scope.ok());
        QVERIFY(scope.end());
        QCOMPARE(committedRows(), 1);
    }

    // Scopes on the main and the class-system connection are separate
    // transactions.
    void connectionsHaveTheirOwnTransactions()
    {
        const QString classTable = fixture.classTable(QStringLiteral("sys_class_scope_probe"));
        // The table is created and emptied before any scope opens, so neither statement belongs to
        // the transactions under test. IF NOT EXISTS with the DELETE copes with a table left from
        // an earlier run.
        QCOMPARE(BackendFixture::exec(writer.eclassDatabase(), QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (n INTEGER)").arg(classTable)),
                 QString());
        BackendFixture::exec(writer.eclassDatabase(), QStringLiteral("DELETE FROM %1").arg(classTable));
        {
            OV_TransactionScope main(writer);
            OV_TransactionScope eclass(writer.eclassDatabase());
            QVERIFY(main.isOutermost());
            // Outermost although main is already open: depth is kept per connection, not per
            // thread or process.
            QVERIFY(eclass.isOutermost());
            BackendFixture::exec(writer.database(), QStringLiteral("INSERT INTO scope_probe VALUES (1)"));
            BackendFixture::exec(writer.eclassDatabase(), QStringLiteral("INSERT INTO %1 VALUES (1)").arg(classTable));
            eclass.fail();
            QVERIFY(main.ok());
            QVERIFY(!eclass.end());
            QVERIFY(main.end());
        }
        QCOMPARE(committedRows(), 1);
        QCOMPARE(BackendFixture::scalar(observer.database(), QStringLiteral("SELECT COUNT(*) FROM ") + classTable).toInt(), 0);
    }

    // run() commits the work's rows only when the work succeeds; a failure,
    // with or without a text, rolls them back and is reported with a text.
    void runCommitsOnlyWorkThatSucceeds_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << false << QString();
        QTest::newRow("failure with a text") << true << QStringLiteral("row refused");
        QTest::newRow("failure without a text") << true << QString();
    }
    void runCommitsOnlyWorkThatSucceeds()
    {
        QFETCH(bool, fails);
        QFETCH(QString, message);
        const OV_Result<> done = OV_TransactionScope::run(writer, [&]() -> OV_Result<> {
            // The insert runs in the failing cases too, so that there is a row for the rollback to
            // remove.
            const QString inserted = BackendFixture::exec(writer.database(), QStringLiteral("INSERT INTO scope_probe VALUES (1)"));
            if (!inserted.isEmpty())
                return OV_ResultError(inserted);
            if (fails)
                return OV_ResultError(message);
            return {};
        });
        QCOMPARE(done.ok(), !fails);
        QCOMPARE(committedRows(), fails ? 0 : 1);
        QCOMPARE(OV_TransactionScope::depth(writer.connectionName()), 0);
        if (!fails)
            return;
        QVERIFY(!done.errorMessage().isEmpty());
        // Only a given text must come back unchanged; for an empty one it is enough that some text
        // is reported.
        if (!message.isEmpty())
            QCOMPARE(done.errorMessage(), message);
    }

    // Without a transaction the work's statements would stand one by one:
    // the work does not run.
    void runDoesNotWorkWithoutTransaction()
    {
        Orvelo_DB_Connection unopened;
        bool ran = false;
        const OV_Result<> done = OV_TransactionScope::run(unopened, [&]() -> OV_Result<> {
            ran = true;
            return {};
        });
        QVERIFY(!done.ok());
        QVERIFY(!done.errorMessage().isEmpty());
        QVERIFY(!ran);
    }

    void noTransactionWithoutDatabase()
    {
        Orvelo_DB_Connection unopened;
        OV_TransactionScope scope(unopened);
        QVERIFY(!scope.ok());
        QVERIFY(!scope.lastError().isEmpty());
        {
            OV_TransactionScope inner(unopened);
            // The outer scope counts as the enclosing one even though it could not begin a
            // transaction, so the inner scope does not try to become outermost and shares the
            // failure.
            QVERIFY(!inner.isOutermost());
            QVERIFY(!inner.ok());
        }
        QVERIFY(!scope.end());
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
IV_TEST_CLASS(TestTransactionScope)
#include "tst_transaction_scope.moc"
