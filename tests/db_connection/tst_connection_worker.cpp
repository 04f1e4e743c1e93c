/*
 * Checks that a connection can be cloned on another thread and used there while the original goes
 * on working. runWorker() starts a pool task that clones the handle, passes the clone to a
 * callback and then removes the clone's name, and the tests read the outcome from the returned
 * future. The callbacks return their errors as text, empty on success, so that the checks
 * themselves are made on the test's own thread.
 */
#include "TestMain.h"

#include "BackendFixture.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"

#include <QFuture>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QtConcurrentRun>

#include <functional>

// A worker thread clones the main connection, writes through its clone in
// one transaction while the main thread reads, and removes the clone's name
// once everything that used it is gone.
class TestConnectionWorker : public QObject
{
    Q_OBJECT

    BackendFixture fixture;

    // Carries the clone's name out of the task, so that a test can check that it is no longer
    // registered.
    struct WorkerResult
    {
        QString error;
        QString cloneName;
    };

    // Runs work(clone) on a pool thread with a clone of main (of its
    // class-system connection when eclass), then drops every handle and
    // removes the clone's name.
    static QFuture<WorkerResult> runWorker(const Orvelo_DB_Connection &main, bool eclass,
                                           std::function<QString(Orvelo_DB_Connection &)> work)
    {
        // main is copied into the task and cloned there, on the thread that uses the clone. The
        // inner block ends own before the name is removed, while result lies outside it and
        // survives.
        return QtConcurrent::run([main, eclass, work]() {
            WorkerResult result;
            {
                Orvelo_DB_Connection own = main;
                result.cloneName = eclass ? own.cloneEclassConnection() : own.cloneConnection();
                if (result.cloneName.isEmpty())
                    result.error = QStringLiteral("clone did not open: ") + own.lastError();
                else
                    result.error = work(own);
            }
            // Also reached when the clone failed and the name is empty. Qt ignores names it does
            // not know.
            QSqlDatabase::removeDatabase(result.cloneName);
            return result;
        });
    }

    // Prepares once and binds a new value for each row, so the table gets 0 to rows - 1. It stops
    // at the first error, and what happens to the rows written until then is up to the caller's
    // transaction.
    static QString insertRows(QSqlDatabase &db, const QString &table, int rows)
    {
        QSqlQuery query(db);
        if (!query.prepare(QStringLiteral("INSERT INTO %1 (n) VALUES (?)").arg(table)))
            return query.lastError().text();
        for (int i = 0; i < rows; ++i) {
            query.addBindValue(i);
            if (!query.exec())
                return query.lastError().text();
            // Stretches the writing so that others get to run in between: with 300 rows it pauses
            // 15 times, at rows 0, 20, 40 and so on up to 280.
            if (i % 20 == 0)
                QThread::msleep(1);
        }
        return QString();
    }

private Q_SLOTS:
    void initTestCase() { fixture.setUp(QStringLiteral("worker")); }
    void cleanupTestCase() { fixture.tearDown(); }
    void init()
    {
        IV_REQUIRE_BACKEND(fixture);
        // Qt prints these words when a connection is removed while a handle still uses it, and
        // this turns the warning into a failure. Qt drops the setting after each test function, so
        // it belongs in init().
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
    }

    void workerWritesWhileMainReads()
    {
        Orvelo_DB_Connection main = fixture.open();
        QCOMPARE(BackendFixture::exec(main.database(), QStringLiteral("CREATE TABLE worker_probe (n INTEGER)")), QString());
        const QString mainName = main.connectionName();
        const int rows = 300;

        QFuture<WorkerResult> worker = runWorker(main, false, [rows, mainName](Orvelo_DB_Connection &own) {
            if (own.connectionName() == mainName)
                return QStringLiteral("the worker runs on the main connection");
            OV_TransactionScope scope(own);
            const QString error = insertRows(own.database(), QStringLiteral("worker_probe"), rows);
            // Marks the transaction as failed, so that end() rolls it back and returns false. The
            // message then holds the insert's error and the scope's.
            if (!error.isEmpty())
                scope.fail();
            return scope.end() ? error : error + scope.lastError() + QStringLiteral(" (rolled back)");
        });

        QSet<int> seen;
        // Reads without a pause while the worker writes. Each read must succeed, so a main
        // connection locked out by the writer would fail here.
        while (!worker.isFinished()) {
            const QVariant count = BackendFixture::scalar(main.database(), QStringLiteral("SELECT COUNT(*) FROM worker_probe"));
            QVERIFY(count.isValid());
            seen.insert(count.toInt());
        }
        const WorkerResult result = worker.result();
        QCOMPARE(result.error, QString());
        // The main thread never saw part of the worker's transaction.
        seen.insert(BackendFixture::scalar(main.database(), QStringLiteral("SELECT COUNT(*) FROM worker_probe")).toInt());
        // The read after the worker's end puts 300 into the set even if the loop stopped before it
        // saw the commit. Any value in between, such as 120, would be an uncommitted part of the
        // transaction.
        QVERIFY(seen.contains(rows));
        for (int count : std::as_const(seen))
            QVERIFY2(count == 0 || count == rows, qPrintable(QString::number(count)));
        QCOMPARE(main.connectionName(), mainName);
        QVERIFY(main.isOpen());
        QVERIFY(!QSqlDatabase::contains(result.cloneName));
    }

    void workerWritesClassSystemTables()
    {
        Orvelo_DB_Connection main = fixture.open();
        const QString table = fixture.classTable(QStringLiteral("sys_class_worker_probe"));
        QCOMPARE(BackendFixture::exec(main.eclassDatabase(), QStringLiteral("CREATE TABLE %1 (n INTEGER)").arg(table)),
                 QString());
        const QString mainEclassName = main.eclassConnectionName();

        QFuture<WorkerResult> worker = runWorker(main, true, [table, mainEclassName](Orvelo_DB_Connection &own) {
            if (own.eclassConnectionName() == mainEclassName)
                return QStringLiteral("the worker runs on the main class-system connection");
            // There is no scope here, so each of the 25 inserts is committed by itself.
            return insertRows(own.eclassDatabase(), table, 25);
        });
        const WorkerResult result = worker.result();
        QCOMPARE(result.error, QString());
        // Counted through the main connection, not the class-system one, so the rows must be
        // visible there under the table's qualified name.
        QCOMPARE(BackendFixture::scalar(main.database(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), 25);
        QVERIFY(main.eclassDatabase().isOpen());
        QVERIFY(!QSqlDatabase::contains(result.cloneName));
    }

    // Several workers nest scopes on their own clones at the same time; each
    // transaction is counted on its own connection and commits once.
    void concurrentScopesKeepTheirOwnDepth()
    {
        Orvelo_DB_Connection main = fixture.open();
        QCOMPARE(BackendFixture::exec(main.database(), QStringLiteral("CREATE TABLE depth_probe (n INTEGER)")), QString());
        const int workers = 4;
        QList<QFuture<WorkerResult>> running;
        for (int w = 0; w < workers; ++w) {
            // The depth is looked up by connection name. Each task expects 2 inside the inner
            // scope, 1 after it and 0 after the outer end(), however the four overlap.
            running << runWorker(main, false, [](Orvelo_DB_Connection &own) {
                const QString name = own.connectionName();
                OV_TransactionScope outer(own);
                QString error = insertRows(own.database(), QStringLiteral("depth_probe"), 5);
                {
                    // Left through its destructor without a call of end(). That must only lower
                    // the depth and leave the commit to outer.
                    OV_TransactionScope inner(own);
                    if (OV_TransactionScope::depth(name) != 2 || inner.isOutermost())
                        error += QStringLiteral("inner scope counted wrong; ");
                    error += insertRows(own.database(), QStringLiteral("depth_probe"), 5);
                    QThread::msleep(5);
                }
                if (OV_TransactionScope::depth(name) != 1)
                    error += QStringLiteral("depth after the inner scope wrong; ");
                if (!outer.end())
                    error += QStringLiteral("commit failed: ") + outer.lastError();
                if (OV_TransactionScope::depth(name) != 0)
                    error += QStringLiteral("depth after the outer scope wrong; ");
                return error;
            });
        }
        // result() blocks until its worker is done, so all four transactions are over before the
        // rows are counted.
        for (QFuture<WorkerResult> &future : running)
            QCOMPARE(future.result().error, QString());
        // Each worker writes 5 rows in the outer scope and 5 in the inner one, which makes 4 * 10
        // = 40.
        QCOMPARE(BackendFixture::scalar(main.database(), QStringLiteral("SELECT COUNT(*) FROM depth_probe")).toInt(),
                 workers * 10);
    }
};

IV_TEST_CLASS(TestConnectionWorker)
#include "tst_connection_worker.moc"
