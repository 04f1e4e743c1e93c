// The export-profile controller: jobs run on its worker thread, one after
// the other, with states, numbered log lines and the errors of each job.

#include "ExportFixture.h"
#include "TestMain.h"

#include "export/OV_ExportProfileController.h"
#include "xml/Xsd_Info.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

// Jobs run on another thread, so each test starts them, waits in the event loop until the spy has
// counted every jobFinished, and only then reads logs, errors and files. The controllers are local
// to the tests, while the database is shared and seeded again before each one.
class TestExportController : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;

    // Returns the job's lines as plain strings, each with its number in front of the first colon.
    QStringList logOf(OV_ExportProfileController &controller, const QUuid &jobId)
    {
        return controller.jobLogModel(jobId)->stringList();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportctl"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY(m_db.freshFolders());
        // Qt calls init() before every data row too, so each row starts with new articles and
        // empty folders. The error stays local: a failed seed fails this test without blocking the
        // later ones through m_problem.
        const QString error = m_db.seed(12);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // A profile without entries, one with an entry without assortment, and
    // one that publishes: each ends with its finished line and state 30;
    // the line numbers rise across the jobs.
    void jobsRunInOrder()
    {
        QString error;
        const QUuid empty = m_db.addProfile(QStringLiteral("leer ∅"), {}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A null id as the only assortment makes an entry that fails when the job reaches it, not
        // when the profile is stored.
        const QUuid broken = m_db.addProfile(QStringLiteral("kaputt ✗"), {QUuid()}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QUuid good = m_db.addProfile(QStringLiteral("gut ✓"), {m_db.data.assortmentId}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        OV_ExportProfileController controller;
        controller.setXsdInfo(Xsd_Info::current());
        controller.setDbConnection(m_db.connection);
        // The spy counts only signals emitted after it is created, so it has to come before the
        // first startExport().
        QSignalSpy finished(&controller, &OV_ExportProfileController::jobFinished);
        const QUuid first = controller.startExport(empty);
        const QUuid second = controller.startExport(broken);
        const QUuid third = controller.startExport(good);
        QVERIFY(!first.isNull() && !second.isNull() && !third.isNull());
        // Two jobs are ahead of this one and the test has not waited yet, so it must still be
        // queued.
        QCOMPARE(controller.jobState(third), int(OV_ExportProfileController::Queued));
        // Waiting this way keeps the event loop running; a blocking wait would hold up signals
        // queued from the worker thread. If the time runs out, the check fails.
        QVERIFY(QTest::qWaitFor([&finished] { return finished.count() == 3; }, 120000));
        QCOMPARE(finished.at(0).at(0).toUuid(), first);
        QCOMPARE(finished.at(1).at(0).toUuid(), second);
        QCOMPARE(finished.at(2).at(0).toUuid(), third);
        for (const QUuid &job : {first, second, third}) {
            QCOMPARE(controller.jobState(job), int(OV_ExportProfileController::Finished));
            const QStringList log = logOf(controller, job);
            // With at least two lines, first() and last() below cannot be the same line.
            QVERIFY2(log.size() >= 2, qPrintable(log.join(QLatin1Char('\n'))));
            QVERIFY(log.first().endsWith(QStringLiteral(": Job started ...")));
            QVERIFY(log.last().contains(QStringLiteral("job %1 finished after ").arg(job.toString(QUuid::WithoutBraces))));
        }
        // Without entries nothing comes between the started and the finished line.
        QCOMPARE(logOf(controller, first).size(), 2);
        QCOMPARE(controller.jobErrors(first).size(), 0);
        QCOMPARE(controller.jobErrors(second).size(), 1);
        QVERIFY(controller.jobErrors(second).first().message().startsWith(QStringLiteral("Assortment id is NULL for profileentry: ")));
        QVERIFY(logOf(controller, second).join(QLatin1Char('\n')).contains(QStringLiteral("Error: Assortment id is NULL")));
        const QStringList errors = [&] {
            QStringList l;
            for (const OV_Error &e : controller.jobErrors(third))
                l.append(e.message());
            return l;
        }();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        // Exactly one file after three jobs: neither the empty nor the broken profile may leave
        // one.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()), QStringList{QStringLiteral("Ö_K✓_42.xml")});
        // One counter for all jobs.
        const int lastOfFirst = logOf(controller, first).last().section(QLatin1Char(':'), 0, 0).toInt();
        // The number is the text before the first colon. With a counter for each job, the first
        // job would end at 2 and the third begin at 1, which the comparison below rejects.
        const int firstOfThird = logOf(controller, third).first().section(QLatin1Char(':'), 0, 0).toInt();
        QVERIFY(firstOfThird > lastOfFirst);
    }

    // A job with errors says how many right above its finished line (the
    // last); a job without errors has no such line.
    void errorsAreSummedUpAtTheEnd_data()
    {
        QTest::addColumn<int>("brokenEntries");
        QTest::addColumn<int>("goodEntries");
        QTest::newRow("no error") << 0 << 1;
        QTest::newRow("one error, the export goes on") << 1 << 1;
        QTest::newRow("two errors") << 2 << 0;
    }
    void errorsAreSummedUpAtTheEnd()
    {
        QFETCH(int, brokenEntries);
        QFETCH(int, goodEntries);
        QList<QUuid> assortments;
        // The broken entries go in first, so in the mixed row the good one is exported only if the
        // job carries on after an error.
        for (int i = 0; i < brokenEntries; ++i)
            assortments << QUuid();
        for (int i = 0; i < goodEntries; ++i)
            assortments << m_db.data.assortmentId;
        QString error;
        const QUuid profile = m_db.addProfile(QStringLiteral("Summe Σ"), assortments, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        OV_ExportProfileController controller;
        controller.setXsdInfo(Xsd_Info::current());
        controller.setDbConnection(m_db.connection);
        QSignalSpy finished(&controller, &OV_ExportProfileController::jobFinished);
        const QUuid job = controller.startExport(profile);
        QVERIFY(QTest::qWaitFor([&finished] { return finished.count() == 1; }, 120000));
        // The stored errors and the reported count are read through separate calls and must agree
        // with the number of broken entries.
        QCOMPARE(int(controller.jobErrors(job).size()), brokenEntries);
        QCOMPARE(controller.reportedErrorCount(job), brokenEntries);
        const QStringList log = logOf(controller, job);
        const QString text = log.join(QLatin1Char('\n'));
        QVERIFY2(log.last().contains(QStringLiteral(" finished after ")), qPrintable(text));
        const QStringList summaries = log.filter(QStringLiteral(": The job reported "));
        if (brokenEntries == 0) {
            QVERIFY2(summaries.isEmpty(), qPrintable(text));
        } else {
            QCOMPARE(summaries.size(), 1);
            // The second line from the end is the one right above the finished line. Cutting at
            // the first ": " removes the line number and leaves the bare summary text.
            QCOMPARE(log.at(log.size() - 2).section(QStringLiteral(": "), 1),
                     OV_ExportProfileController::errorSummary(brokenEntries));
            // The comparison above takes its text from the controller itself; this one checks the
            // number against fixed words. Ending at "error" lets it match singular and plural.
            QVERIFY2(log.at(log.size() - 2).contains(QStringLiteral("reported %1 error").arg(brokenEntries)), qPrintable(text));
        }
        // The folders were emptied before this row, so the count is this job's own: one file for
        // each good entry, none in the row with two errors.
        QCOMPARE(ExportDb::filesIn(m_db.exportFolder()).size(), goodEntries);
    }

    // A new connection reaches the running worker in turn: the jobs queued
    // after it read the new database, those before it the old one.
    void newConnectionReachesTheRunningWorker()
    {
        ExportDb other;
        // The check macros return from the function on failure, so the guard is what drops the
        // second database on every path. The controller is declared later and therefore destroyed
        // first, before its database goes.
        const auto dropOther = qScopeGuard([&other] { other.tearDown(); });
        const QString problem = other.setUp(QStringLiteral("exportctl2"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QString error;
        // Only in the first database: its entry without assortment fails.
        const QUuid broken = m_db.addProfile(QStringLiteral("kaputt ✗"), {QUuid()}, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        OV_ExportProfileController controller;
        controller.setXsdInfo(Xsd_Info::current());
        QSignalSpy finished(&controller, &OV_ExportProfileController::jobFinished);
        QList<QUuid> jobs;
        // The connection is set before each start without waiting in between, so changes of
        // connection and jobs are queued alternately. The profile id stays the same; only the
        // database it is looked up in changes.
        for (const Orvelo_DB_Connection *connection : {&m_db.connection, &other.connection, &m_db.connection}) {
            controller.setDbConnection(*connection);
            jobs << controller.startExport(broken);
        }
        QVERIFY(QTest::qWaitFor([&finished] { return finished.count() == 3; }, 120000));
        QList<int> errors;
        for (const QUuid &job : std::as_const(jobs))
            errors << int(controller.jobErrors(job).size());
        // The second database does not hold the profile, so its job reports no error. If the first
        // or the last connection served all three jobs, the result would be 1, 1, 1; the 0 in the
        // middle appears only when each change takes effect in its turn.
        QCOMPARE(errors, (QList<int>{1, 0, 1}));
    }
};

IV_TEST_CLASS(TestExportController)
#include "tst_export_controller.moc"
