// The repair of import runs at a connect: a run of this host without an
// end whose process is gone gets an end time and the interrupted reason;
// a run of a live process, of another host, or one that has ended is left
// as it is. The pending change logs of such a run are placed at the next
// start.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/FileHelpers.h"
#include "db/tables/OV_ImportLog_Db_Object.h"
#include "import/OV_ImportRunRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

namespace {

using G = OV_ImportLog_Db_Object;

// The id of a process that has ended (a child that was waited for).
int endedProcessId()
{
    // The child only has to exist and end at once; what counts is that its id belonged to a real
    // process and no longer does.
    QProcess child;
    child.start(QStringLiteral("true"));
    if (!child.waitForStarted())
        return -1;
    // The id must be read while the child runs, because QProcess reports 0 once it has finished.
    // The wait then makes sure that the process is gone before the id is handed out.
    const int id = int(child.processId());
    return child.waitForFinished() ? id : -1;
}

} // namespace

// Works on one log table, emptied before each test. Rows are built by hand to look like what a
// crashed, live, foreign or finished run leaves behind. Then the static functions of
// OV_ImportRunRecord run on the fixture's connection, and the row is read back through the table
// object to see what they changed.
class TestImportRunRecord : public QObject
{
    Q_OBJECT
    TablesFixture tables;
    // Result of the setup, kept because the check on it happens in init(), ahead of each test, and
    // not in initTestCase().
    QString problem;
    G logs;

private Q_SLOTS:
    void initTestCase() { problem = tables.setUp(QStringLiteral("tablesA_runrec"), {&logs}); }
    void init()
    {
        IV_REQUIRE_TABLES(problem);
        tables.clear();
    }
    void cleanupTestCase() { tables.tearDown(); }

    void openRunsOfGoneProcessesMarked_data()
    {
        // The first three columns describe the stored run, the last one says whether it must be
        // marked. Only the first row meets all conditions; the second to fourth rows each break
        // exactly one of them.
        QTest::addColumn<QString>("process");
        QTest::addColumn<bool>("thisHost");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("marked");
        QTest::newRow("gone process, this host") << QStringLiteral("gone") << true << false << true;
        QTest::newRow("live process, this host") << QStringLiteral("live") << true << false << false;
        QTest::newRow("gone process, other host") << QStringLiteral("gone") << false << false << false;
        QTest::newRow("gone process, run ended") << QStringLiteral("gone") << true << true << false;
        // Without a process id nothing can show that the run's process is gone, so the run stays
        // open.
        QTest::newRow("no process recorded") << QStringLiteral("none") << true << false << false;
    }

    void openRunsOfGoneProcessesMarked()
    {
        QFETCH(QString, process);
        QFETCH(bool, thisHost);
        QFETCH(bool, ended);
        QFETCH(bool, marked);
        const int gone = endedProcessId();
        // A helper that could not start or wait for its child returns -1, which ends the test here
        // instead of storing a meaningless id.
        QVERIFY(gone > 0);
        QVERIFY(OV_ImportRunRecord::processGone(gone));
        QVERIFY(!OV_ImportRunRecord::processGone(OV_ImportRunRecord::processId()));

        // The run starts 60 seconds ago and, where it has ended, ended 50 seconds ago. An end time
        // set by the repair is therefore later than the start.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-60);
        const QDateTime end = start.addSecs(10);
        OrveloItem run;
        const QUuid id = QUuid::createUuid();
        run.setValue(G::FieldId, id);
        run.setValue(G::FieldProfileName, QStringLiteral("Lieferant Ä"));
        run.setValue(G::FieldStartDateTime, start);
        run.setValue(G::FieldFileCount, 1);
        run.setValue(G::FieldErrorCount, 0);
        run.setValue(G::FieldCompleted, false);
        // The value "none" matches neither branch, so the process id is left unset in the row.
        if (process == QLatin1String("gone"))
            run.setValue(G::FieldProcessId, gone);
        else if (process == QLatin1String("live"))
            run.setValue(G::FieldProcessId, OV_ImportRunRecord::processId());
        run.setValue(G::FieldHostName, thisHost ? OV_ImportRunRecord::hostName() : QStringLiteral("anderer-rechner"));
        if (ended)
            run.setValue(G::FieldEndDateTime, end);
        QVERIFY2(logs.insertItem(run), qPrintable(logs.lastError()));

        const OV_Result<int> first = OV_ImportRunRecord::markInterrupted(tables.connection);
        QVERIFY2(first.ok(), qPrintable(first.errorMessage()));
        // The result carries the number of rows marked, here 1 or 0 because the table holds a
        // single run.
        QCOMPARE(*first, marked ? 1 : 0);
        const QList<OrveloItem> stored = logs.select({id});
        QCOMPARE(stored.size(), 1);
        const OrveloItem &row = stored.first();
        // Marking closes a run but does not turn it into a completed one.
        QCOMPARE(row.value(G::FieldCompleted).toBool(), false);
        if (marked) {
            QVERIFY(row.value(G::FieldEndDateTime).toDateTime() >= start);
            QCOMPARE(row.value(G::FieldEndReason).toString(), OV_ImportRunRecord::interruptedReason());
        } else {
            // An unmarked run keeps its end as stored: null while it is open, set if it had ended.
            // In both cases no reason is added.
            QCOMPARE(row.value(G::FieldEndDateTime).isNull(), !ended);
            QVERIFY(row.value(G::FieldEndReason).toString().isEmpty());
        }
        // A second start finds nothing more to mark.
        const OV_Result<int> second = OV_ImportRunRecord::markInterrupted(tables.connection);
        QVERIFY2(second.ok(), qPrintable(second.errorMessage()));
        // For the marked row this holds because it now has an end time, which takes it out of the
        // search.
        QCOMPARE(*second, 0);
    }

    // A crashed run's log whose placement fails stays pending, named by its
    // run, and is reported; the next start places it, once. A stray pending
    // file that no run names goes.
    void pendingLogThatCannotBePlacedStays()
    {
        const int gone = endedProcessId();
        QVERIFY(gone > 0);
        QTemporaryDir folder;
        // A pending name of the ended process, as its block left it.
        const auto pendingOfGone = [&](const QString &name) {
            // The template puts the id of the running test process into the name, so that id is
            // swapped for the ended one below. The temporary file removes itself when the lambda
            // returns; the file written under the changed name stays.
            QTemporaryFile own(pendingFileTemplate(folder.filePath(name)));
            if (!own.open())
                return QString();
            QString path = own.fileName();
            path.replace(QStringLiteral(".%1-").arg(OV_ImportRunRecord::processId()), QStringLiteral(".%1-").arg(gone));
            QFile file(path);
            // The text is 10 bytes long, so a short write counts as a failure and yields an empty
            // path.
            return file.open(QIODevice::WriteOnly) && file.write("change log") == 10 ? path : QString();
        };
        const QString pending = pendingOfGone(QStringLiteral("change.log"));
        const QString stray = pendingOfGone(QStringLiteral("other.log"));
        QVERIFY(!pending.isEmpty() && !stray.isEmpty());
        // A file in the way of the target's folder.
        const QString targetFolder = folder.filePath(QStringLiteral("logs"));
        // A plain file now has the name the folder needs, so the folder cannot be made and nothing
        // can be written below it.
        QFile blocker(targetFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = targetFolder + QStringLiteral("/change.log");
        // An entry of the pending field is the pending path, a tab and the target path.
        const QString line = pending + QLatin1Char('\t') + target;

        OrveloItem run;
        const QUuid id = QUuid::createUuid();
        run.setValue(G::FieldId, id);
        run.setValue(G::FieldProfileName, QStringLiteral("Lieferant"));
        run.setValue(G::FieldStartDateTime, QDateTime::currentDateTime().addSecs(-60));
        run.setValue(G::FieldFileCount, 1);
        run.setValue(G::FieldErrorCount, 0);
        run.setValue(G::FieldCompleted, false);
        run.setValue(G::FieldProcessId, gone);
        run.setValue(G::FieldHostName, OV_ImportRunRecord::hostName());
        run.setValue(G::FieldPendingLogs, line);
        QVERIFY2(logs.insertItem(run), qPrintable(logs.lastError()));
        // Reads the row anew at each call. The text for a missing row is neither the expected line
        // nor null, so a lost row fails both later checks.
        const auto pendingLogs = [&] {
            const QList<OrveloItem> rows = logs.select({id});
            return rows.size() == 1 ? rows.first().value(G::FieldPendingLogs) : QVariant(QStringLiteral("<no row>"));
        };

        const OV_Result<int> failed = OV_ImportRunRecord::settlePendingLogs(tables.connection, folder.path());
        QVERIFY(!failed.ok());
        // The message must name the target, not the pending file; the system's own reason follows
        // and is left open.
        QVERIFY2(failed.errorMessage().startsWith(QStringLiteral("can not write to logfile : ") + target + QStringLiteral(": ")),
                 qPrintable(failed.errorMessage()));
        QVERIFY(QFile::exists(pending));
        QVERIFY(!QFile::exists(stray));
        QCOMPARE(pendingLogs().toString(), line);

        // With the obstacle replaced by a real folder, the same call can now succeed from the
        // unchanged row.
        QVERIFY(blocker.remove());
        QVERIFY(QDir().mkpath(targetFolder));
        const OV_Result<int> placed = OV_ImportRunRecord::settlePendingLogs(tables.connection, folder.path());
        QVERIFY2(placed.ok(), qPrintable(placed.errorMessage()));
        QCOMPARE(*placed, 1);
        QVERIFY(!QFile::exists(pending));
        // A settled run has null in the field, which is stricter than an empty text.
        QVERIFY(pendingLogs().isNull());
        QFile log(target);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QByteArray("change log"));

        const OV_Result<int> again = OV_ImportRunRecord::settlePendingLogs(tables.connection, folder.path());
        QVERIFY2(again.ok(), qPrintable(again.errorMessage()));
        QCOMPARE(*again, 0);
        // Hidden files are listed too, so a temporary leftover or a second copy beside the log
        // would show.
        QCOMPARE(QDir(targetFolder).entryList(QDir::Files | QDir::Hidden), QStringList {"change.log"});
    }
};

IV_TEST_CLASS(TestImportRunRecord)
#include "tst_import_run_record.moc"
