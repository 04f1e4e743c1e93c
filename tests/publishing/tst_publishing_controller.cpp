// The publishing controller's job log: numbered lines over all jobs and
// controllers, states and the finished signal, per report type.

#include "TestMain.h"

#include "core/items/OV_Error.h"
#include "import/OV_WorkerInfo.h"
#include "publishing/OV_PublishingController.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>

namespace {

// The number and the text of a "<n>: <text>" line; -1 when it has no number.
std::pair<int, QString> splitLine(const QString &line)
{
    // Dots match newlines here because a log text may span lines: "12: a\nb" must give 12 and
    // "a\nb". Without that option such a line would not match and would come back with -1.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+): (.*)$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = pattern.match(line);
    if (!m.hasMatch())
        return {-1, line};
    return {m.captured(1).toInt(), m.captured(2)};
}

// A null model reads as an empty list, so a job without a log compares equal to QStringList().
QStringList linesOf(const QStringListModel *model)
{
    return model ? model->stringList() : QStringList();
}

} // namespace

// Checks the controller from outside, through its log models, its state numbers and the
// jobFinished signal. The line counter outlives a single controller, so the tests compare numbers
// relative to one another and not with fixed values.
class TestPublishingController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty line column means that no log line is expected. The job id exists only in the test
    // body, so a row that needs it carries %1 as a placeholder.
    void reportsBecomeLogLines_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value1");
        QTest::addColumn<int>("value2");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("finished");
        const QUuid job = QUuid::createUuid();
        QTest::newRow("job started") << int(OV_WorkerInfo::JobStarted) << 0 << 0 << QStringLiteral("Job started ...") << 20 << false;
        QTest::newRow("step started") << int(OV_WorkerInfo::StepStarted) << 3 << 0 << QStringLiteral("Start Export Articles ...") << 0 << false;
        // For a finished step the first value picks the step name and the second is the duration,
        // so 6 and 1234 end up as "Export GroupSystems" and "1234 msec".
        QTest::newRow("step finished") << int(OV_WorkerInfo::StepFinished) << 6 << 1234 << QStringLiteral("Export GroupSystems finished finished after 1234 msec") << 0 << false;
        // Step 99 has no name, so its place stays empty and two blanks remain. The report is still
        // logged.
        QTest::newRow("unknown step") << int(OV_WorkerInfo::StepStarted) << 99 << 0 << QStringLiteral("Start  ...") << 0 << false;
        QTest::newRow("job finished") << int(OV_WorkerInfo::JobFinished) << 17 << 0 << QStringLiteral("job %1 finfished after 17 seconds") << 30 << true;
        QTest::newRow("other type writes nothing") << int(OV_WorkerInfo::Value) << 5 << 0 << QString() << 0 << false;
        Q_UNUSED(job)
    }
    void reportsBecomeLogLines()
    {
        QFETCH(int, type);
        QFETCH(int, value1);
        QFETCH(int, value2);
        QFETCH(QString, line);
        QFETCH(int, state);
        QFETCH(bool, finished);
        OV_PublishingController controller;
        const QUuid job = QUuid::createUuid();
        // The spy records only what is emitted after its construction, so it has to exist before
        // the report is sent.
        QSignalSpy finishedSpy(&controller, &OV_PublishingController::jobFinished);
        // Registering the job makes isRunning() true, which lets the last check tell a finishing
        // report from the others.
        controller.addRunningJob(job);
        controller.progressInfo(job, OV_WorkerInfo(type, value1, value2));
        const QStringList lines = linesOf(controller.logModel(job));
        if (line.isEmpty()) {
            QCOMPARE(lines, QStringList());
        } else {
            QCOMPARE(lines.size(), 1);
            // arg() is called only where a placeholder exists, since QString warns about an
            // argument it cannot place.
            const QString expected = line.contains(QStringLiteral("%1")) ? line.arg(job.toString(QUuid::WithoutBraces)) : line;
            QCOMPARE(splitLine(lines.first()).second, expected);
            // Earlier rows have already advanced the counter, so the exact number is unknown here
            // and just its sign is checked.
            QVERIFY(splitLine(lines.first()).first > 0);
        }
        QCOMPARE(controller.state(job), state);
        QCOMPARE(finishedSpy.count(), finished ? 1 : 0);
        if (finished)
            QCOMPARE(finishedSpy.first().first().toUuid(), job);
        // Only the finishing report ends the running state. Steps, a job start and an ignored type
        // leave the job running.
        QCOMPARE(controller.isRunning(job), !finished);
    }

    // One counter for every line of the process: two jobs of one controller
    // and a second controller continue the same numbering.
    void numberingRunsOverJobsAndControllers()
    {
        OV_PublishingController first;
        OV_PublishingController second;
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        // The four calls alternate between jobs and controllers on purpose: with n for this line,
        // the next three must get n + 1, n + 2 and n + 3. Reordering them changes the expected
        // numbers below.
        first.progressInfo(a, OV_WorkerInfo(OV_WorkerInfo::JobStarted, 0));
        // The line break inside the message must not split the entry: job b still has one row,
        // holding both text lines.
        first.jobError(b, OV_Error(QStringLiteral("Fehler ü 🛠\nzweite Zeile"), QString(), 10));
        second.appendLogLine(a, QStringLiteral("工具 line"));
        first.progressInfo(a, OV_WorkerInfo(OV_WorkerInfo::StepStarted, 1));

        const QStringList aLines = linesOf(first.logModel(a));
        const QStringList bLines = linesOf(first.logModel(b));
        // Both controllers know the id a, yet each keeps its own log for it. The line added to the
        // second one does not show up in the first.
        const QStringList otherLines = linesOf(second.logModel(a));
        QCOMPARE(aLines.size(), 2);
        QCOMPARE(bLines.size(), 1);
        QCOMPARE(otherLines.size(), 1);
        const int n = splitLine(aLines.at(0)).first;
        QVERIFY(n > 0);
        QCOMPARE(splitLine(bLines.at(0)), std::make_pair(n + 1, QStringLiteral("Error: Fehler ü 🛠\nzweite Zeile")));
        QCOMPARE(splitLine(otherLines.at(0)), std::make_pair(n + 2, QStringLiteral("工具 line")));
        QCOMPARE(splitLine(aLines.at(1)), std::make_pair(n + 3, QStringLiteral("Start Prepare Assortment ...")));
        // Errors are kept per job, in order.
        QCOMPARE(first.errors(b).size(), 1);
        QCOMPARE(first.errors(a).size(), 0);
        // An error is logged and stored but leaves the state at its initial 0.
        QCOMPARE(first.state(b), 0);
    }

    // A finished report of a job that never ran still finishes it.
    void finishedReportOfUnknownJob()
    {
        OV_PublishingController controller;
        const QUuid job = QUuid::createUuid();
        QSignalSpy finishedSpy(&controller, &OV_PublishingController::jobFinished);
        // No addRunningJob() comes first, so state, signal and log line must all come from the
        // report alone.
        controller.progressInfo(job, OV_WorkerInfo(OV_WorkerInfo::JobFinished, 2));
        QCOMPARE(controller.state(job), 30);
        QCOMPARE(finishedSpy.count(), 1);
        QCOMPARE(linesOf(controller.logModel(job)).size(), 1);
        // Stopping a thread that never ran returns at once.
        controller.stopThread();
        QVERIFY(!controller.workerThread()->isRunning());
    }
};

IV_TEST_CLASS(TestPublishingController)
#include "tst_publishing_controller.moc"
