// Configuration / Import Log on the real window: the runs of the import
// log with their state, end and reason (a run whose process is gone is
// marked interrupted by the next connect), the entries of the chosen run,
// the problem filter, and one window however often the action runs.

#include "MainWindowFixture.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "app/mainwindow/MainWindow.h"
#include "core/items/OrveloItem.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ImportLogEntry_Db_Object.h"
#include "db/tables/OV_ImportLog_Db_Object.h"
#include "gui/import/ImportLogDialog.h"
#include "import/OV_ImportRunRecord.h"

#include "ui_MainWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

using Run = OV_ImportLog_Db_Object;
using Entry = OV_ImportLogEntry_Db_Object;

// The id of a process that has ended.
int endedProcessId()
{
    QProcess child;
    child.start(QStringLiteral("true"), QStringList());
    // Without a started child there is no id to hand out, and the caller gets -1.
    if (!child.waitForStarted())
        return -1;
    // The id is read before waitForFinished(), since QProcess reports 0 once the child is no
    // longer running.
    const int id = int(child.processId());
    child.waitForFinished();
    return id;
}

// Builds a row without storing it. The two flags are independent, and together with the process id
// they give the states tested below: completed and ended reads "completed", ended only reads
// "canceled", and neither one leaves the outcome to whether the process still lives.
OrveloItem run(const QString &profile, bool completed, bool ended, int processId)
{
    OrveloItem row;
    // Starting 600 seconds ago puts the end, 5 seconds later, in the past as well.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-600);
    row.setValue(Run::FieldId, QUuid::createUuid());
    row.setValue(Run::FieldProfileId, QUuid::createUuid());
    row.setValue(Run::FieldProfileName, profile);
    row.setValue(Run::FieldUserName, QStringLiteral("Jürgen"));
    row.setValue(Run::FieldLoginName, QStringLiteral("DEFAULTCLIENT"));
    row.setValue(Run::FieldApplication, QStringLiteral("OrvItemvaultCmd"));
    row.setValue(Run::FieldStartDateTime, start);
    if (ended)
        row.setValue(Run::FieldEndDateTime, start.addSecs(5));
    row.setValue(Run::FieldFileCount, 1);
    row.setValue(Run::FieldMissingFileCount, 0);
    row.setValue(Run::FieldErrorCount, 0);
    row.setValue(Run::FieldCompleted, completed);
    row.setValue(Run::FieldProcessId, processId);
    // A process id means something only on its own machine, so the row also names this host, using
    // the import code's own helper.
    row.setValue(Run::FieldHostName, OV_ImportRunRecord::hostName());
    return row;
}

// Looks the column up by its header text, so the checks do not depend on the column order. A
// missing header yields a marker containing its name, which then appears in the failed comparison.
QString cellText(const QAbstractItemModel *model, int row, const QString &header)
{
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == header)
            return model->index(row, column).data().toString();
    }
    return QStringLiteral("<no column %1>").arg(header);
}

// Returns the first row with this profile name, or -1. The names used here are distinct, and the
// -1 also serves to prove that a row has been filtered out.
int rowOf(const QAbstractItemModel *model, const QString &profile)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (cellText(model, row, QStringLiteral("Import profile")) == profile)
            return row;
    }
    return -1;
}

// Hidden dialogs are skipped, so one that was closed but still exists does not count as an open
// window.
QList<ImportLogDialog *> importLogWindows()
{
    QList<ImportLogDialog *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<ImportLogDialog *>(widget); dialog && dialog->isVisible())
            found << dialog;
    }
    return found;
}

} // namespace

// A single slot tells the whole story, and each stage builds on the one before: rows are inserted,
// a reconnect updates them, the window shows them, the filter narrows them, and a second trigger
// reads them again. The dialog and model pointers obtained at the first trigger are used to the
// end.
class MainWindowImportLogTest : public QObject
{
    Q_OBJECT

    MainWindowFixture fixture;

private Q_SLOTS:
    void runsShowStateEndAndReason()
    {
        auto w = fixture.open();
        MainController *controller = MainController::instance();
        QVERIFY(controller->isConnected());
        Run *runs = Run::instance();
        const OrveloItem done = run(QStringLiteral("Fertig Ä"), true, true, endedProcessId());
        const OrveloItem killed = run(QStringLiteral("Abgebrochen"), false, false, endedProcessId());
        // The test's own process id stands for a live import, so the reconnect must leave this run
        // unmarked although it has no end, just like the killed one.
        const OrveloItem running = run(QStringLiteral("Läuft"), false, false, int(QCoreApplication::applicationPid()));
        // All three rows have to be stored before the reconnect below, which is the step that
        // looks for runs whose process is gone.
        QVERIFY2(runs->insert({done, killed, running}), qPrintable(runs->lastError()));
        OrveloItem found;
        found.setValue(Entry::FieldId, QUuid::createUuid());
        // The entry belongs to the completed run alone, so choosing that run must list exactly one
        // entry.
        found.setValue(Entry::FieldImportLogId, done.value(Run::FieldId));
        found.setValue(Entry::FieldSequence, 1);
        found.setValue(Entry::FieldFileName, QStringLiteral("lieferung.csv"));
        found.setValue(Entry::FieldFileFound, true);
        // The stored number 30 is what the entries table has to show as "updateCreate" further
        // down.
        found.setValue(Entry::FieldAction, 30);
        found.setValue(Entry::FieldErrorCount, 0);
        QVERIFY2(Entry::instance()->insert({found}), qPrintable(Entry::instance()->lastError()));

        // The next connect marks the run whose process is gone.
        QSignalSpy connected(controller, &MainController::dbConnetedSignal);
        ORV_Db_Controller::instance()->connectDatabase(fixture.connectionText());
        // The signal may already have arrived during connectDatabase(). The spy's size is
        // therefore tested first, as wait() would otherwise hold out for a second emission.
        QVERIFY(connected.size() == 1 || connected.wait(IvTest::scaledTimeout(IvTest::programWaitMs)));
        QVERIFY(controller->isConnected());

        w->form()->actionImport_Log->trigger();
        QList<ImportLogDialog *> windows = importLogWindows();
        QCOMPARE(windows.size(), 1);
        ImportLogDialog *dialog = windows.first();
        auto *view = dialog->findChild<QTableView *>(QStringLiteral("tvRuns"));
        auto *entriesView = dialog->findChild<QTableView *>(QStringLiteral("tvEntries"));
        QVERIFY(view && entriesView);
        const QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(), 3);
        const int doneRow = rowOf(model, QStringLiteral("Fertig Ä"));
        const int killedRow = rowOf(model, QStringLiteral("Abgebrochen"));
        const int runningRow = rowOf(model, QStringLiteral("Läuft"));
        QVERIFY(doneRow >= 0 && killedRow >= 0 && runningRow >= 0);
        QCOMPARE(cellText(model, doneRow, QStringLiteral("Status")), QStringLiteral("completed"));
        // This row was inserted without a reason or an end, so both values checked here come from
        // the reconnect.
        QCOMPARE(cellText(model, killedRow, QStringLiteral("Status")), OV_ImportRunRecord::interruptedReason());
        QVERIFY(!cellText(model, killedRow, QStringLiteral("End")).isEmpty());
        QCOMPARE(cellText(model, runningRow, QStringLiteral("Status")), QStringLiteral("running or aborted"));
        QVERIFY(cellText(model, runningRow, QStringLiteral("End")).isEmpty());
        // The killed and the running import both count as problems, the completed one does not: 3
        // rows, 2 with problems.
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lbSummary"))->text(),
                 QStringLiteral("3 imports, 2 with problems"));

        // Making the run current is what fills the entries table, so its model is checked only
        // afterwards.
        view->setCurrentIndex(model->index(doneRow, 0));
        const QAbstractItemModel *entries = entriesView->model();
        QCOMPARE(entries->rowCount(), 1);
        QCOMPARE(cellText(entries, 0, QStringLiteral("File")), QStringLiteral("lieferung.csv"));
        QCOMPARE(cellText(entries, 0, QStringLiteral("Action")), QStringLiteral("updateCreate"));

        // The filter acts on the model already held: of 3 rows the completed run drops out and 2
        // remain.
        dialog->findChild<QCheckBox *>(QStringLiteral("chkOnlyProblems"))->setChecked(true);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(rowOf(model, QStringLiteral("Fertig Ä")), -1);

        // Once more: the same window, its runs read again.
        QVERIFY(runs->insert({run(QStringLiteral("Später"), false, true, endedProcessId())}));
        w->form()->actionImport_Log->trigger();
        windows = importLogWindows();
        QCOMPARE(windows.size(), 1);
        // Comparing the pointers shows that the open dialog was used again, not replaced by a new
        // one; the model pointer taken earlier thus still belongs to the visible window.
        QCOMPARE(windows.first(), dialog);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(cellText(model, rowOf(model, QStringLiteral("Später")), QStringLiteral("Status")),
                 QStringLiteral("canceled"));
        // The log is a top-level window of its own, so it is closed separately before the main
        // window.
        dialog->close();
        QVERIFY(w->close());
    }
};

IV_TEST_CLASS(MainWindowImportLogTest)
#include "tst_mainwindow_importlog.moc"
