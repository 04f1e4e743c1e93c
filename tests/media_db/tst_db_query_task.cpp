/*
 * Runs SQL through a background task against a test database and checks rows, error text, signal
 * order and that no connection is left over. The class setup fills a table with three rows and
 * puts its own connection into the shared controller, on which the task depends; the cleanup puts
 * the previous one back. runQuery starts one task, waits until it is deleted and returns what its
 * signals reported.
 */
#include "BackendFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "db/ORV_Db_Controller.h"
#include "media/OV_DbQueryTask.h"

#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

#include <algorithm>

namespace {

// loaded tells a query that found nothing from one that never delivered, as both leave rows empty.
struct Outcome
{
    bool loaded = false;
    QList<QVariantList> rows;
    int finishedCount = 0;
    bool ok = false;
    QString error;
    QStringList order;
};

Outcome runQuery(const QString &sql, const QVariantList &values, bool cancelFirst = false)
{
    Outcome out;
    auto *task = new OV_DbQueryTask(sql, values);
    // Context for both connections: it lives on the calling thread, so the lambdas fill out there.
    // Declared after out, it is destroyed first, which cuts the connections before a late signal
    // could write to a variable that is gone.
    QObject receiver;
    QObject::connect(task, &OV_DbQueryTask::rowsLoaded, &receiver, [&out](const QList<QVariantList> &rows) {
        out.loaded = true;
        out.rows = rows;
        out.order.append(QStringLiteral("rows"));
    });
    QObject::connect(task, &OV_WorkerTask::taskFinished, &receiver, [&out](bool ok, const QString &error) {
        ++out.finishedCount;
        out.ok = ok;
        out.error = error;
        out.order.append(QStringLiteral("finished"));
    });
    QPointer<OV_DbQueryTask> alive(task);
    if (cancelFirst)
        task->cancel();
    OV_WorkerTask::start(task);
    // The task is deleted after its signals, so a null pointer means that out is complete.
    if (!QTest::qWaitFor([&alive] { return alive.isNull(); }, IvTest::scaledTimeout(30000)))
        out.error = QStringLiteral("task did not end");
    return out;
}

} // namespace

class TestDbQueryTask : public QObject
{
    Q_OBJECT
private:
    BackendFixture m_fixture;
    Orvelo_DB_Connection m_connection;
    // The controller's connection from before the setup, kept for the cleanup.
    Orvelo_DB_Connection m_before;

    QStringList connectionNames() const { return QSqlDatabase::connectionNames(); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_fixture.setUp(QStringLiteral("mqt")))
            IV_SKIP_OR_FAIL_IN_CI(m_fixture.problem());
        m_connection = m_fixture.open();
        QVERIFY2(m_connection.isOpen(), qPrintable(m_connection.lastError()));
        QSqlDatabase &db = m_connection.database();
        QCOMPARE(BackendFixture::exec(db, QStringLiteral("CREATE TABLE qt_rows (id INTEGER, name VARCHAR(40))")), QString());
        // The ü lets the later comparison show that names keep characters outside ASCII on their
        // way through the database.
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO qt_rows (id, name) VALUES (?, ?)"),
                                          {i, QStringLiteral("name-%1-ü").arg(i)}),
                     QString());
        m_before = ORV_Db_Controller::instance()->connection();
        ORV_Db_Controller::instance()->connection() = m_connection;
    }
    void cleanupTestCase()
    {
        ORV_Db_Controller::instance()->connection() = m_before;
        m_connection.close();
        m_fixture.tearDown();
    }

    // A rows value of -1 means rowsLoaded must not be emitted, while 0 means it is emitted with an
    // empty list.
    void runs_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("cancelFirst");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("rows");
        QTest::newRow("rows in order") << QStringLiteral("SELECT id, name FROM qt_rows WHERE id >= ? ORDER BY id")
                                       << QVariantList{2} << false << true << 2;
        QTest::newRow("no rows") << QStringLiteral("SELECT id, name FROM qt_rows WHERE id > ?") << QVariantList{99}
                                 << false << true << 0;
        QTest::newRow("cancelled before start") << QStringLiteral("SELECT id, name FROM qt_rows ORDER BY id")
                                                << QVariantList{} << true << false << -1;
        QTest::newRow("syntax error") << QStringLiteral("SELEKT id FROM qt_rows") << QVariantList{} << false << false
                                      << -1;
        QTest::newRow("missing table") << QStringLiteral("SELECT id FROM qt_no_such_table WHERE id = ?")
                                       << QVariantList{1} << false << false << -1;
    }
    void runs()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(bool, cancelFirst);
        QFETCH(bool, ok);
        QFETCH(int, rows);
        // Connection names are global to the process, so comparing them before and after finds a
        // clone that was not removed, also after an error or a cancel.
        const QStringList namesBefore = connectionNames();
        const Outcome out = runQuery(sql, values, cancelFirst);
        QCOMPARE(out.finishedCount, 1);
        QCOMPARE(out.ok, ok);
        QCOMPARE(out.loaded, rows >= 0);
        if (ok) {
            QCOMPARE(out.error, QString());
            QCOMPARE(out.order, (QStringList{QStringLiteral("rows"), QStringLiteral("finished")}));
            QCOMPARE(out.rows.size(), rows);
            for (int i = 0; i < out.rows.size(); ++i) {
                QCOMPARE(out.rows.at(i).size(), 2);
                // Tied to the one case that returns rows: id >= 2 gives ids 2 and 3, so row i has
                // id i + 2. A new successful case starting at another id would fail here.
                QCOMPARE(out.rows.at(i).at(0).toInt(), i + 2);
                QCOMPARE(out.rows.at(i).at(1).toString(), QStringLiteral("name-%1-ü").arg(i + 2));
            }
        } else if (cancelFirst) {
            QCOMPARE(out.error, QStringLiteral("cancelled by the user"));
        } else {
            // The wording depends on the database, so the checks ask only that there is a text and
            // that it is not the one for a cancel.
            QVERIFY(!out.error.isEmpty());
            QVERIFY(out.error != QStringLiteral("cancelled by the user"));
        }
        // The clone is gone in every case.
        QCOMPARE(connectionNames(), namesBefore);
    }

    void severalAtOnce()
    {
        const QStringList namesBefore = connectionNames();
        QList<QPointer<OV_DbQueryTask>> tasks;
        // -1 marks a task that delivered nothing, as 0 is a valid count: ids up to i give 0, 1, 2
        // and 3 rows.
        QList<int> counts(4, -1);
        QObject receiver;
        for (int i = 0; i < 4; ++i) {
            auto *task = new OV_DbQueryTask(QStringLiteral("SELECT id FROM qt_rows WHERE id <= ?"), {i});
            connect(task, &OV_DbQueryTask::rowsLoaded, &receiver,
                    [&counts, i](const QList<QVariantList> &rows) { counts[i] = int(rows.size()); });
            tasks.append(task);
            OV_WorkerTask::start(task);
        }
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(tasks.cbegin(), tasks.cend(), [](const auto &t) { return t.isNull(); }),
                                 IvTest::scaledTimeout(30000));
        QCOMPARE(counts, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(connectionNames(), namesBefore);
    }

    void noConnection()
    {
        Orvelo_DB_Connection closed;
        ORV_Db_Controller::instance()->connection() = closed;
        const Outcome out = runQuery(QStringLiteral("SELECT 1"), {});
        // Put back before the checks, because a failing check returns at once and would leave the
        // closed connection in the controller.
        ORV_Db_Controller::instance()->connection() = m_connection;
        QCOMPARE(out.finishedCount, 1);
        QVERIFY(!out.ok);
        QVERIFY(!out.loaded);
        QCOMPARE(out.error, QStringLiteral("could not open a database connection for the background query"));
    }
};

IV_TEST_CLASS(TestDbQueryTask)

#include "tst_db_query_task.moc"
