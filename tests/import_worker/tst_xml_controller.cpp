/*
 * Runs import jobs through the XML controller with scripted workers and checks what crosses
 * between the threads. A static factory supplies the worker, which records what it saw in static
 * variables, since the tests hold no pointer to it. Back come progress, errors and a yes-or-no
 * question, and the controller turns them into the job's state, log and error list. The main
 * thread has to keep its event loop running until jobFinished, because the question is answered
 * and the result received there.
 */
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include "import/OV_ImportXMLController.h"

#include <QAtomicInt>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTest>

namespace {

// An exchange-XML worker as the thread runs it: it reports a job, asks
// whether to go on and records the answer and where it ran.
class ScriptedXmlWorker : public OV_ImportWorker
{
    Q_OBJECT
public:
    static QAtomicInt answers;
    static QAtomicInt questions;
    static QAtomicInt rowsSeen;
    static QThread *ranOn;

public Q_SLOTS:
    void importXMLFile(const QString &fileName, const Xsd_Info &, const QUuid &jobId)
    {
        setJobId(jobId);
        ranOn = QThread::currentThread();
        // The first number is the message type, which shows in the log that jobOnTheThread
        // expects: 8 gives "Job started", 10 "Starting read ..." and 9 the finish after 15 ms.
        emit progressInfo(jobId, OV_WorkerInfo(8, 0));
        setDetailMaximum(40);
        setValue(7);
        emit progressInfo(jobId, OV_WorkerInfo(10, QStringLiteral("read ") + fileName, 0));
        // The connection is this thread's own and usable here.
        QSqlQuery query(dbConnection().database());
        // One is added so that an empty table still gives 1, while 0 means that the query failed.
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM Article")) && query.next())
            rowsSeen = query.value(0).toInt() + 1;
        setJobError(jobId, OV_Error(QStringLiteral("Zeile 3: EAN fehlt"), QString(), 10));
        // Counted before asking, so a refusal can be told from a question not asked: "stop" must
        // end with one question and no answer.
        ++questions;
        // The signal has a return value: the bool comes from the lambda connected in
        // jobOnTheThread, and the worker stands still until it is there.
        if (emit errorInfo(OV_WorkerInfo(QList<OV_ImportError>{OV_ImportError(QStringLiteral("x"), 0)})))
            ++answers;
        emit progressInfo(jobId, OV_WorkerInfo(9, 15));
    }
};

QAtomicInt ScriptedXmlWorker::answers;
QAtomicInt ScriptedXmlWorker::questions;
QAtomicInt ScriptedXmlWorker::rowsSeen;
QThread *ScriptedXmlWorker::ranOn = nullptr;

// Records the database and pool each job ran with.
class NamingXmlWorker : public OV_ImportWorker
{
    Q_OBJECT
public:
    static QStringList &databases()
    {
        static QStringList names;
        return names;
    }
    static QMutex lock;

public Q_SLOTS:
    void importXMLFile(const QString &, const Xsd_Info &, const QUuid &jobId)
    {
        setJobId(jobId);
        emit progressInfo(jobId, OV_WorkerInfo(8, 0));
        {
            // The list is written on the worker's thread and read by the test on the main thread.
            // The lock is held for the append alone and released before the finish is reported.
            QMutexLocker locker(&lock);
            databases() << dbConnection().databaseName() + QLatin1Char('|') + poolId().toString();
        }
        emit progressInfo(jobId, OV_WorkerInfo(9, 1));
    }
};

QMutex NamingXmlWorker::lock;

} // namespace

// The exchange-XML controller and its thread: the worker runs on the
// thread with a connection of its own, its question blocks until the main
// thread answers, progress numbers are relayed and the job is logged.
class TestXmlController : public QObject
{
    Q_OBJECT
private:
    ImportWorkerDb db;
    QString problem;

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("impxml")); }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    // The factory is static and would otherwise reach the next test; withoutWorker depends on
    // there being none.
    void cleanup() { OV_ImportXMLWorkerThread::setWorkerFactory({}); }
    void cleanupTestCase() { db.tearDown(); }

    void jobOnTheThread_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("go on") << true;
        QTest::newRow("stop") << false;
    }
    void jobOnTheThread()
    {
        QFETCH(bool, answer);
        OV_ImportXMLWorkerThread::setWorkerFactory([] { return new ScriptedXmlWorker; });
        // The counters are static too, so the values of the previous data row have to be wiped.
        ScriptedXmlWorker::answers = 0;
        ScriptedXmlWorker::questions = 0;
        ScriptedXmlWorker::rowsSeen = 0;
        OV_ImportXMLController controller;
        controller.setDbConnection(db.connection);
        QVERIFY(controller.thread()->isRunning());
        // The worker's list of import errors arrives as type 20; a question of another type would
        // be answered with false whatever the data row says.
        connect(controller.thread(), &OV_ImportXMLWorkerThread::errorInfo, this,
                [answer](const OV_WorkerInfo &info) { return info.type() == 20 && answer; });
        QSignalSpy finished(&controller, &OV_ImportXMLController::jobFinished);
        QSignalSpy detailMaximum(controller.thread(), &OV_ImportXMLWorkerThread::setDetailMaximum);
        const QUuid job = controller.importFile(QStringLiteral("Lieferung Łódź 🛠.xml"), Xsd_Info());
        QVERIFY(!job.isNull());
        // State 10 is that of a job under way; 30, checked below, is that of a finished one, and
        // withoutWorker expects 0 where no job was recorded.
        QCOMPARE(controller.jobState(job), 10);
        QCOMPARE(controller.jobThread(job), controller.thread());
        // wait notices only a signal that arrives during the call, so the count covers one that
        // came earlier. Its event loop also lets the question be answered; without it the worker
        // would stay blocked.
        QVERIFY(finished.wait(30000) || finished.count() == 1);
        QCOMPARE(finished.first().first().toUuid(), job);
        QCOMPARE(int(ScriptedXmlWorker::questions), 1);
        QCOMPARE(int(ScriptedXmlWorker::answers), answer ? 1 : 0);
        QVERIFY(ScriptedXmlWorker::rowsSeen > 0);
        QCOMPARE(ScriptedXmlWorker::ranOn, static_cast<QThread *>(controller.thread()));
        QCOMPARE(controller.jobState(job), 30);
        QCOMPARE(controller.jobThread(job), nullptr);
        QCOMPARE(detailMaximum.count(), 1);
        QCOMPARE(controller.thread()->detailMaximum(), 40);
        QCOMPARE(controller.thread()->value(), 7);
        QCOMPARE(controller.jobErrors(job).size(), 1);
        QStringList texts;
        // Whatever stands before the first ": " is cut off. Taking the sections from 1 on keeps
        // later separators, so "Error: Zeile 3: EAN fehlt" stays whole.
        for (const QString &line : controller.jobLogModel(job)->stringList())
            texts.append(line.section(QStringLiteral(": "), 1));
        QCOMPARE(texts, (QStringList{QStringLiteral("Job started"), QStringLiteral("Starting read Lieferung Łódź 🛠.xml..."),
                                     QStringLiteral("Error: Zeile 3: EAN fehlt"),
                                     QStringLiteral("job %1 finished after 15 ms").arg(job.toString(QUuid::WithoutBraces))}));
    }

    // A new connection and pool reach the running worker in turn: each job
    // runs on the database and pool set before it was started.
    void newConnectionReachesTheRunningWorker()
    {
        ImportWorkerDb other;
        // Set up before the database, so tearDown runs even when a check below returns early. The
        // controller is declared later and therefore destroyed first, before the database it used
        // is dropped.
        const auto dropOther = qScopeGuard([&other] { other.tearDown(); });
        const QString otherProblem = other.setUp(QStringLiteral("impxml2"));
        QVERIFY2(otherProblem.isEmpty(), qPrintable(otherProblem));
        QVERIFY(other.connection.databaseName() != db.connection.databaseName());
        OV_ImportXMLWorkerThread::setWorkerFactory([] { return new NamingXmlWorker; });
        // Cleared before the controller of this test exists, so its worker cannot be writing yet.
        NamingXmlWorker::databases().clear();
        OV_ImportXMLController controller;
        QSignalSpy finished(&controller, &OV_ImportXMLController::jobFinished);
        QStringList expected;
        // The jobs are started without waiting for one another, so one may still run when the next
        // connection is set. Returning to the first database tests the switch in both directions,
        // and a fresh pool id keeps the first and third entries apart.
        for (const Orvelo_DB_Connection *connection : {&db.connection, &other.connection, &db.connection}) {
            const QUuid pool = QUuid::createUuid();
            controller.setDbConnection(*connection);
            controller.setPoolId(pool);
            QVERIFY(!controller.importFile(QStringLiteral("a.xml"), Xsd_Info()).isNull());
            expected << connection->databaseName() + QLatin1Char('|') + pool.toString();
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, 30000);
        QMutexLocker locker(&NamingXmlWorker::lock);
        QCOMPARE(NamingXmlWorker::databases(), expected);
    }

    // Without a worker nothing is started and nothing recorded.
    void withoutWorker()
    {
        OV_ImportXMLController controller;
        controller.setDbConnection(db.connection);
        const QUuid job = controller.importFile(QStringLiteral("a.xml"), Xsd_Info());
        QVERIFY(job.isNull());
        QCOMPARE(controller.jobState(job), 0);
    }
};

IV_TEST_CLASS(TestXmlController)
#include "tst_xml_controller.moc"
