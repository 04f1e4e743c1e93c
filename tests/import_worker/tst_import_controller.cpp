/*
 * Checks OV_ImportCSVController without a worker thread: a recording runner stands in for the
 * worker, notes what the controller calls, and lets a test emit the worker's signals by hand.
 * init() installs a factory for this runner before a test constructs its controller, and cleanup()
 * removes it again. Progress comes in two ways: through the runner's signals, in tests that call
 * setDbConnection() first, or by a direct call of the controller's progressInfo(). The outcome is
 * then read from the controller's state, log, rows and errors for the job, and from the fields of
 * the runner.
 */
#include "TestMain.h"

#include "import/OV_ImportCSVController.h"
#include "import/OV_ImportJobRunner.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace {

// A runner that records what the controller asks and sends what the test
// tells it to, as the CSV worker thread would.
class RecordingRunner : public OV_ImportJobRunner
{
    Q_OBJECT
public:
    bool running = false;
    // Counts calls of setDbConnection(); the argument is ignored, so a default-constructed
    // connection is enough for these tests.
    int connections = 0;
    int cancels = 0;
    bool optionFlag = false;
    QString path;
    QString logFolder;
    // Job ids in the order importEntries() received them. The rows are dropped, so a test sees
    // which job was handed over but not its content.
    QList<QUuid> imported;
    QList<QList<OV_ImportCsvEntry>> directRows;
    // Run by importRows() while that call is still on the stack, so a test can act from inside a
    // direct import. It may stay empty: importRows() tests it first, because calling an empty
    // std::function throws.
    std::function<void()> duringDirectImport;

    bool isRunning() const override { return running; }
    void start() override { running = true; }
    void stop() override { running = false; }
    void setDbConnection(const Orvelo_DB_Connection &) override { ++connections; }
    void setOptionFlag(bool on) override { optionFlag = on; }
    void setPath(const QString &folder) override { path = folder; }
    void setLogFolder(const QString &folder) override { logFolder = folder; }
    void setPoolId(const QUuid &) override {}
    void setClientId(const QUuid &) override {}
    // A fresh id per call, whatever the profile, so two loads give two distinct jobs, as
    // jobsNeverNest() needs.
    QUuid loadProfile(const QUuid &) override { return QUuid::createUuid(); }
    void importEntries(const QUuid &jobId, const QList<OV_ImportCsvEntry> &) override { imported.append(jobId); }
    void importRows(const QList<OV_ImportCsvEntry> &rows) override
    {
        directRows.append(rows);
        if (duringDirectImport)
            duringDirectImport();
    }
    // One default row for whatever profile is asked, so an empty list seen by a test cannot come
    // from this runner.
    QList<OV_ImportCsvEntry> rowsForProfile(const QUuid &) override { return {OV_ImportCsvEntry()}; }
    void cancel() override { ++cancels; }
};

// Borrowed pointer to the runner made last; the unique_ptr returned by the factory owns the
// object. Use it only while the controller of the current test lives. With two controllers it
// points to the runner created later.
RecordingRunner *lastRunner = nullptr;

void installRecordingRunner()
{
    OV_ImportCSVController::setRunnerFactory([] {
        auto runner = std::make_unique<RecordingRunner>();
        // Taken before the move below, after which runner is null and get() would give nothing.
        lastRunner = runner.get();
        return std::unique_ptr<OV_ImportJobRunner>(std::move(runner));
    });
}

QStringList logOf(const OV_ImportCSVController &controller, const QUuid &jobId)
{
    // A job without a log model gives an empty list, so a missing log shows as a failed comparison
    // and not as a null access.
    QStringListModel *model = controller.jobLogModel(jobId);
    return model ? model->stringList() : QStringList();
}

OV_WorkerInfo rowsInfo(int count)
{
    QList<OV_ImportCsvEntry> rows;
    for (int i = 0; i < count; ++i)
        rows.append(OV_ImportCsvEntry());
    return OV_WorkerInfo(rows);
}

// The number before ": " of a log line.
int lineNumber(const QString &line)
{
    // "12: eins" gives 12. Text without a leading number, the empty line included, gives 0,
    // because toInt() returns 0 on failure.
    return line.section(QStringLiteral(": "), 0, 0).toInt();
}

} // namespace

// The CSV import controller: job states, logs, rows and errors per job,
// the runner relay, and one job at a time.
class TestImportController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { installRecordingRunner(); }
    void cleanup() { OV_ImportCSVController::setRunnerFactory({}); }

    // A job's way: loaded (10), rows (19), started, running (20), finished
    // (30) with the error count, runner forgotten.
    void jobLifecycle()
    {
        OV_ImportCSVController controller;
        controller.setDbConnection(Orvelo_DB_Connection());
        QSignalSpy loaded(&controller, &OV_ImportCSVController::entrylistLoaded);
        QSignalSpy finished(&controller, &OV_ImportCSVController::jobFinished);
        const QUuid job = controller.loadProfile(QUuid::createUuid());
        QVERIFY(!job.isNull());
        QCOMPARE(controller.jobState(job), 10);
        QCOMPARE(controller.jobThread(job), lastRunner);
        QVERIFY(lastRunner->running);
        QVERIFY(!controller.startJob(job)); // no rows yet
        emit lastRunner->progressInfo(job, rowsInfo(2));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(controller.jobEntries(job).size(), 2);
        // Set on the controller before the start and checked on the runner after it, so the flag
        // must have been passed on by the time startJob() returns.
        controller.setOptionFlag(true);
        QVERIFY(controller.startJob(job));
        QCOMPARE(lastRunner->imported, QList<QUuid>{job});
        QVERIFY(lastRunner->optionFlag);
        // From here five signals follow: types 8, 10 and 11, one error, and type 9. They give one
        // log line apiece in this order, while the rows message above gives none, hence the five
        // lines expected below.
        emit lastRunner->progressInfo(job, OV_WorkerInfo(8, 0));
        QCOMPARE(controller.jobState(job), 20);
        emit lastRunner->progressInfo(job, OV_WorkerInfo(10, QStringLiteral("Import file"), 0));
        emit lastRunner->progressInfo(job, OV_WorkerInfo(11, QStringLiteral("Import file"), 1234));
        emit lastRunner->jobError(job, OV_Error(QStringLiteral("Datei fehlt 🗎"), QString(), 10));
        // The two numbers take different routes: 7 is the duration in the last log line, 3 is the
        // error count that arrives as argument 1 of jobFinished. jobErrors() still holds 1 entry,
        // since a single jobError signal was sent.
        OV_WorkerInfo done(9, 7);
        done.setJobErrors(3);
        emit lastRunner->progressInfo(job, done);
        QCOMPARE(controller.jobState(job), 30);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(1).toInt(), 3);
        QCOMPARE(controller.jobThread(job), nullptr);
        // The null id asks for the controller's own runner, which outlasts the job.
        QCOMPARE(controller.jobThread(QUuid()), lastRunner);
        QCOMPARE(controller.jobErrors(job).size(), 1);

        const QStringList log = logOf(controller, job);
        QCOMPARE(log.size(), 5);
        const QStringList texts{QStringLiteral("Job started ..."), QStringLiteral("Start Import file ..."),
                                QStringLiteral("Import file finished after 1234 msec"),
                                QStringLiteral("Error: Datei fehlt 🗎"),
                                QStringLiteral("job %1 finished after 7 seconds").arg(job.toString(QUuid::WithoutBraces))};
        // The counter's start depends on what was logged earlier in the process, so numbers are
        // compared with the line before and not with fixed values. Section 1 onwards drops just
        // the counter: "14: Error: x" leaves "Error: x".
        for (int i = 0; i < log.size(); ++i) {
            QCOMPARE(log.at(i).section(QStringLiteral(": "), 1), texts.at(i));
            if (i > 0)
                QCOMPARE(lineNumber(log.at(i)), lineNumber(log.at(i - 1)) + 1);
        }
    }

    // One counter for all controllers: a second controller's first line
    // continues the count.
    void logCounterSharedByControllers()
    {
        OV_ImportCSVController first;
        OV_ImportCSVController second;
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        first.progressInfo(a, OV_WorkerInfo(QStringLiteral("eins")));
        second.progressInfo(b, OV_WorkerInfo(QStringLiteral("zwei")));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+: eins$")).match(logOf(first, a).value(0)).hasMatch());
        // Nothing logs between the two calls, so the distance is exactly 1 wherever the counter
        // stood.
        QCOMPARE(lineNumber(logOf(second, b).value(0)), lineNumber(logOf(first, a).value(0)) + 1);
    }

    // A type 9 for a job the controller never saw still logs, sets the
    // state and reports the end.
    void unknownJobFinished()
    {
        OV_ImportCSVController controller;
        QSignalSpy finished(&controller, &OV_ImportCSVController::jobFinished);
        const QUuid job = QUuid::createUuid();
        controller.progressInfo(job, OV_WorkerInfo(9, 2));
        QCOMPARE(controller.jobState(job), 30);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(logOf(controller, job).size(), 1);
    }

    // A second row list replaces the first.
    void secondRowListReplaces()
    {
        OV_ImportCSVController controller;
        const QUuid job = QUuid::createUuid();
        // Three rows, then one: a size of 4 would mean the lists were joined, 3 that the second
        // was ignored.
        controller.progressInfo(job, rowsInfo(3));
        controller.progressInfo(job, rowsInfo(1));
        QCOMPARE(controller.jobEntries(job).size(), 1);
    }

    // The source folder and the log folder reach the runner each as itself.
    void foldersReachTheRunner()
    {
        OV_ImportCSVController controller;
        controller.setLogFolder(QStringLiteral("/logs/Import ✓"));
        QCOMPARE(lastRunner->logFolder, QStringLiteral("/logs/Import ✓"));
        // Still empty after setLogFolder(), so the two folders are not mixed up; the last check
        // shows the same the other way round.
        QCOMPARE(lastRunner->path, QString());
        controller.setPath(QStringLiteral("/quelle"));
        QCOMPARE(lastRunner->path, QStringLiteral("/quelle"));
        QCOMPARE(lastRunner->logFolder, QStringLiteral("/logs/Import ✓"));
    }

    // Connecting twice delivers every message once.
    void connectTwice()
    {
        OV_ImportCSVController controller;
        controller.setDbConnection(Orvelo_DB_Connection());
        controller.setDbConnection(Orvelo_DB_Connection());
        QCOMPARE(lastRunner->connections, 2);
        const QUuid job = QUuid::createUuid();
        emit lastRunner->progressInfo(job, OV_WorkerInfo(QStringLiteral("einmal")));
        // A doubled signal connection would log the line twice and give 2.
        QCOMPARE(logOf(controller, job).size(), 1);
    }

    // Jobs never nest: while a started job runs, neither a second job nor
    // a direct import starts; after its end the next one does.
    void jobsNeverNest()
    {
        OV_ImportCSVController controller;
        controller.setDbConnection(Orvelo_DB_Connection());
        const QUuid first = controller.loadProfile(QUuid::createUuid());
        const QUuid second = controller.loadProfile(QUuid::createUuid());
        // Both jobs get rows first, because a job without rows is refused as well and would hide
        // the reason tested here.
        emit lastRunner->progressInfo(first, rowsInfo(1));
        emit lastRunner->progressInfo(second, rowsInfo(1));
        QVERIFY(controller.startJob(first));
        QVERIFY(!controller.startJob(second));
        QVERIFY(!controller.startEntries({OV_ImportCsvEntry()}));
        QCOMPARE(lastRunner->imported.size(), 1);
        emit lastRunner->progressInfo(first, OV_WorkerInfo(9, 1));
        // No event loop is run in between, so the controller must have handled the end message by
        // the time emit returns.
        QVERIFY(controller.activeJob().isNull());
        QVERIFY(controller.startJob(second));
        // A cancelled job ends too.
        emit lastRunner->progressInfo(second, OV_WorkerInfo(2, 0));
        // Accepted only if the type 2 message has freed the place that startJob(second) took.
        QVERIFY(controller.startEntries({OV_ImportCsvEntry()}));
    }

    // A start from inside a running direct import is refused.
    void noStartInsideDirectImport()
    {
        OV_ImportCSVController controller;
        controller.setDbConnection(Orvelo_DB_Connection());
        const QUuid job = QUuid::createUuid();
        controller.progressInfo(job, rowsInfo(1));
        // Starts as true so that the check below also fails if the callback never ran.
        bool nestedStarted = true;
        lastRunner->duringDirectImport = [&] { nestedStarted = controller.startJob(job); };
        QVERIFY(controller.startEntries({OV_ImportCsvEntry()}));
        QVERIFY(!nestedStarted);
        QCOMPARE(lastRunner->directRows.size(), 1);
        // Cleared because the callback refers to locals of this test. The start after it must
        // succeed without an end message: a direct import is over once importRows() has returned.
        lastRunner->duringDirectImport = nullptr;
        QVERIFY(controller.startJob(job));
    }

    // Cancel reaches the runner of a job it knows only.
    void cancelJob()
    {
        OV_ImportCSVController controller;
        controller.cancelJob(QUuid::createUuid());
        QCOMPARE(lastRunner->cancels, 0);
        const QUuid job = controller.loadProfile(QUuid::createUuid());
        controller.cancelJob(job);
        QCOMPARE(lastRunner->cancels, 1);
    }

    // The runner's question reaches the controller's receiver; without
    // one the answer is no.
    void errorInfoRelay()
    {
        OV_ImportCSVController controller;
        controller.setDbConnection(Orvelo_DB_Connection());
        // A message built from an error list has type 20. The receiver below answers yes for that
        // type alone, so a true answer also shows that the message arrived intact.
        const OV_WorkerInfo question(QList<OV_ImportError>{OV_ImportError(QStringLiteral("x"), 0)});
        QVERIFY(!lastRunner->errorInfo(question));
        // The receiver's bool comes back as the signal's return value. Qt does this for direct
        // connections; a queued one would yield the default, false.
        connect(&controller, &OV_ImportCSVController::errorInfo, this, [](const OV_WorkerInfo &info) {
            return info.type() == 20;
        });
        QVERIFY(lastRunner->errorInfo(question));
    }

    // Without a runner nothing starts and nothing is recorded.
    void withoutRunner()
    {
        // Undoes what init() installed, before the controller exists.
        OV_ImportCSVController::setRunnerFactory({});
        OV_ImportCSVController controller;
        QVERIFY(controller.loadProfile(QUuid::createUuid()).isNull());
        const QUuid job = QUuid::createUuid();
        controller.progressInfo(job, rowsInfo(1));
        QVERIFY(!controller.startJob(job));
        QVERIFY(!controller.startEntries({}));
        QVERIFY(controller.entries(QUuid::createUuid()).isEmpty());
        QCOMPARE(controller.jobThread(QUuid()), nullptr);
    }
};

IV_TEST_CLASS(TestImportController)
#include "tst_import_controller.moc"
