#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "BackendFixture.h"
#include "SkipGuard.h"

#include "core/items/OV_ImportProfile.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/tables/OV_ImportLogEntry_Db_Object.h"
#include "db/tables/OV_ImportLog_Db_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "gui/OV_GuiConstants.h"
#include "gui/import/ImportLogDialog.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

using Run = OV_ImportLog_Db_Object;
using Entry = OV_ImportLogEntry_Db_Object;

QUuid addRun(const QString &profile, const QDateTime &start, bool completed = true, bool ended = true,
             int missing = 0, int errors = 0, const QUuid &profileId = QUuid())
{
    OrveloItem row;
    const QUuid id = QUuid::createUuid();
    row.setValue(Run::FieldId, id);
    row.setValue(Run::FieldProfileId, profileId.isNull() ? QUuid::createUuid() : profileId);
    row.setValue(Run::FieldProfileName, profile);
    row.setValue(Run::FieldUserName, QStringLiteral("J\u00fcrgen"));
    row.setValue(Run::FieldLoginName, QStringLiteral("DEFAULTCLIENT"));
    row.setValue(Run::FieldApplication, QStringLiteral("OrvItemvaultCmd"));
    row.setValue(Run::FieldStartDateTime, start);
    if (ended)
        row.setValue(Run::FieldEndDateTime, start.addSecs(30));
    row.setValue(Run::FieldFileCount, 2);
    row.setValue(Run::FieldMissingFileCount, missing);
    row.setValue(Run::FieldErrorCount, errors);
    row.setValue(Run::FieldCompleted, completed);
    return Run::instance()->insert({row}) ? id : QUuid();
}

QString cellText(const QAbstractItemModel *model, int row, const QString &header)
{
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal).toString() == header)
            return model->index(row, column).data().toString();
    }
    return QStringLiteral("<no column %1>").arg(header);
}

// The profile names of the listed runs, in row order.
QStringList listed(const QAbstractItemModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << cellText(model, row, QStringLiteral("Import profile"));
    return names;
}

// Every cell of the row drawn in the problem colour (true), none (false).
bool painted(const QAbstractItemModel *model, int row, bool *mixed)
{
    int count = 0;
    for (int column = 0; column < model->columnCount(); ++column)
        count += model->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color() == importLogProblemColor;
    *mixed = count != 0 && count != model->columnCount();
    return count == model->columnCount();
}

// One window, its controls found by name, showing a chosen date range.
struct Window
{
    std::unique_ptr<ImportLogDialog> dialog{new ImportLogDialog};
    QDateEdit *from = dialog->findChild<QDateEdit *>(QStringLiteral("deFrom"));
    QDateEdit *to = dialog->findChild<QDateEdit *>(QStringLiteral("deTo"));
    QComboBox *profile = dialog->findChild<QComboBox *>(QStringLiteral("cbProfile"));
    QCheckBox *onlyProblems = dialog->findChild<QCheckBox *>(QStringLiteral("chkOnlyProblems"));
    QPushButton *refresh = dialog->findChild<QPushButton *>(QStringLiteral("btRefresh"));
    QTableView *runsView = dialog->findChild<QTableView *>(QStringLiteral("tvRuns"));
    QTableView *entriesView = dialog->findChild<QTableView *>(QStringLiteral("tvEntries"));
    QLabel *summary = dialog->findChild<QLabel *>(QStringLiteral("lbSummary"));

    bool complete() const
    {
        return from && to && profile && onlyProblems && refresh && runsView && entriesView && summary;
    }
    const QAbstractItemModel *runs() const { return runsView->model(); }
    const QAbstractItemModel *entries() const { return entriesView->model(); }
    void show(const QDate &first, const QDate &last)
    {
        from->setDate(first);
        to->setDate(last);
        refresh->click();
    }
};

} // namespace

// The runs of the import log filtered by date, profile and problems, and
// the entries of the chosen run.
class TestImportLogDialog : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    Orvelo_DB_Connection connection;
    QList<Orvelo_DB_BaseObject *> tables;
    QString problem;

private slots:
    void initTestCase()
    {
        problem = fixture.openWithSchema(QStringLiteral("importlog"), &connection, &tables);
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase()
    {
        connection.close();
        fixture.tearDown();
    }

    // From <= start < the day after To, in local time.
    void dateRange_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<bool>("shown");
        const QDate from(2024, 3, 10);
        const QDate to(2024, 3, 12);
        QTest::newRow("00:00 on the From day") << QDateTime(from, QTime(0, 0)) << true;
        QTest::newRow("23:59 the day before") << QDateTime(from.addDays(-1), QTime(23, 59, 59)) << false;
        QTest::newRow("23:59 on the To day") << QDateTime(to, QTime(23, 59)) << true;
        QTest::newRow("00:00 the day after") << QDateTime(to.addDays(1), QTime(0, 0)) << false;
    }
    void dateRange()
    {
        QFETCH(QDateTime, start);
        QFETCH(bool, shown);
        const QString name = QStringLiteral("Bereich ") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!addRun(name, start).isNull());
        Window w;
        QVERIFY(w.complete());
        w.show(QDate(2024, 3, 10), QDate(2024, 3, 12));
        QCOMPARE(listed(w.runs()).contains(name), shown);
    }

    // Status, colour and the problem filter per kind of run; the summary
    // counts the runs the filter hides.
    void statusAndProblems_data()
    {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("missing");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("problem");
        QTest::newRow("completed") << true << true << 0 << 0 << "completed" << false;
        QTest::newRow("completed, file missing") << true << true << 1 << 0 << "completed" << true;
        QTest::newRow("completed with errors") << true << true << 0 << 3 << "completed" << true;
        QTest::newRow("no end") << false << false << 0 << 0 << "running or aborted" << true;
        QTest::newRow("ended, not completed") << false << true << 0 << 0 << "canceled" << true;
    }
    void statusAndProblems()
    {
        QFETCH(bool, completed);
        QFETCH(bool, ended);
        QFETCH(int, missing);
        QFETCH(int, errors);
        QFETCH(QString, status);
        QFETCH(bool, problem);
        // A day of its own per case, with one clean run beside it.
        static int day = 0;
        const QDate date = QDate(2023, 1, 1).addDays(++day);
        QVERIFY(!addRun(QStringLiteral("Fall"), QDateTime(date, QTime(8, 0)), completed, ended, missing, errors).isNull());
        QVERIFY(!addRun(QStringLiteral("Sauber"), QDateTime(date, QTime(7, 0))).isNull());

        Window w;
        QVERIFY(w.complete());
        w.show(date, date);
        QCOMPARE(listed(w.runs()), (QStringList{QStringLiteral("Fall"), QStringLiteral("Sauber")}));
        QCOMPARE(cellText(w.runs(), 0, QStringLiteral("Status")), status);
        QCOMPARE(cellText(w.runs(), 0, QStringLiteral("End")).isEmpty(), !ended);
        bool mixed = false;
        QCOMPARE(painted(w.runs(), 0, &mixed), problem);
        QVERIFY(!mixed);
        QVERIFY(!painted(w.runs(), 1, &mixed) && !mixed);
        QCOMPARE(w.summary->text(), QStringLiteral("2 imports, %1 with problems").arg(problem ? 1 : 0));

        w.onlyProblems->setChecked(true);
        QCOMPARE(listed(w.runs()), problem ? QStringList{QStringLiteral("Fall")} : QStringList());
        QCOMPARE(w.summary->text(), QStringLiteral("2 imports, %1 with problems").arg(problem ? 1 : 0));
    }

    // Choosing a profile reloads at once; a changed date waits for Refresh.
    void profileFilterAndRefresh()
    {
        OV_ImportProfile kept;
        kept.setId(QUuid::createUuid());
        kept.setName(QStringLiteral("apfel"));
        OV_ImportProfile other;
        other.setId(QUuid::createUuid());
        other.setName(QStringLiteral("Birnen"));
        QVERIFY2(OV_ImportProfile_DB_Object::instance()->insert({other, kept}),
                 qPrintable(OV_ImportProfile_DB_Object::instance()->lastError()));
        const QDate date(2022, 6, 1);
        QVERIFY(!addRun(QStringLiteral("apfel"), QDateTime(date, QTime(9, 0)), true, true, 0, 0, kept.id())
                     .isNull());
        QVERIFY(!addRun(QStringLiteral("Birnen"), QDateTime(date, QTime(10, 0)), true, true, 0, 0, other.id())
                     .isNull());

        Window w;
        QVERIFY(w.complete());
        QCOMPARE(w.profile->itemText(0), QStringLiteral("All import profiles"));
        QVERIFY(w.profile->itemData(0, ImportLogDialog::ProfileIdRole).toUuid().isNull());
        const int keptIndex = w.profile->findData(kept.id(), ImportLogDialog::ProfileIdRole);
        QVERIFY(keptIndex > 0);
        QVERIFY(keptIndex < w.profile->findData(other.id(), ImportLogDialog::ProfileIdRole)); // ignoring case
        w.show(date, date);
        QCOMPARE(listed(w.runs()), (QStringList{QStringLiteral("Birnen"), QStringLiteral("apfel")}));

        w.profile->setCurrentIndex(keptIndex);
        QCOMPARE(listed(w.runs()), QStringList{QStringLiteral("apfel")});
        w.from->setDate(date.addDays(1));
        w.to->setDate(date.addDays(1));
        QCOMPARE(listed(w.runs()), QStringList{QStringLiteral("apfel")});
        w.refresh->click();
        QCOMPARE(listed(w.runs()), QStringList());
        QCOMPARE(w.summary->text(), QStringLiteral("0 imports, 0 with problems"));
        QCOMPARE(w.entries()->rowCount(), 0);
    }

    // The selected run stays selected over a refresh while it is listed;
    // otherwise the first run is, with its entries.
    void refreshKeepsSelection()
    {
        const QDate date(2022, 7, 1);
        const QUuid early = addRun(QStringLiteral("fr\u00fch"), QDateTime(date, QTime(6, 0)));
        const QUuid late = addRun(QStringLiteral("sp\u00e4t"), QDateTime(date, QTime(18, 0)), true, true, 1, 0);
        QVERIFY(!early.isNull() && !late.isNull());
        OrveloItem entry;
        entry.setValue(Entry::FieldId, QUuid::createUuid());
        entry.setValue(Entry::FieldImportLogId, late);
        entry.setValue(Entry::FieldSequence, 1);
        entry.setValue(Entry::FieldAction, 20);
        QVERIFY(Entry::instance()->insert({entry}));

        Window w;
        QVERIFY(w.complete());
        w.show(date, date);
        QCOMPARE(listed(w.runs()), (QStringList{QStringLiteral("sp\u00e4t"), QStringLiteral("fr\u00fch")}));
        QCOMPARE(w.runsView->currentIndex().row(), 0);
        QCOMPARE(w.entries()->rowCount(), 1);
        w.runsView->setCurrentIndex(w.runs()->index(1, 0));
        QCOMPARE(w.entries()->rowCount(), 0);
        w.refresh->click();
        QCOMPARE(w.runsView->currentIndex().row(), 1);
        QCOMPARE(w.runs()->index(1, 0).data(ImportLogDialog::RunIdRole).toUuid(), early);

        // Hidden by the filter: the first run is chosen, its entries shown.
        w.onlyProblems->setChecked(true);
        QCOMPARE(listed(w.runs()), QStringList{QStringLiteral("sp\u00e4t")});
        QCOMPARE(w.runsView->currentIndex().row(), 0);
        QCOMPARE(w.entries()->rowCount(), 1);
    }

    // The entry cells: a missing file, a null error count, an action code
    // without a name; rows by sequence.
    void entryCells()
    {
        const QDate date(2022, 8, 1);
        const QUuid run = addRun(QStringLiteral("Eintr\u00e4ge"), QDateTime(date, QTime(6, 0)), true, true, 1, 0);
        QVERIFY(!run.isNull());
        QList<OrveloItem> rows;
        for (int sequence : {3, 1, 2}) {
            OrveloItem entry;
            entry.setValue(Entry::FieldId, QUuid::createUuid());
            entry.setValue(Entry::FieldImportLogId, run);
            entry.setValue(Entry::FieldSequence, sequence);
            entry.setValue(Entry::FieldImportPath, QStringLiteral("/eingang/\u00e4"));
            entry.setValue(Entry::FieldWildcard, QStringLiteral("*.csv"));
            entry.setValue(Entry::FieldFileName, QStringLiteral("liste_%1.csv").arg(sequence));
            entry.setValue(Entry::FieldFileFound, sequence != 2);
            entry.setValue(Entry::FieldAction, sequence == 3 ? 70 : 40);
            if (sequence != 1)
                entry.setValue(Entry::FieldErrorCount, 0);
            rows << entry;
        }
        QVERIFY2(Entry::instance()->insert(rows), qPrintable(Entry::instance()->lastError()));

        Window w;
        QVERIFY(w.complete());
        w.show(date, date);
        const QAbstractItemModel *entries = w.entries();
        QCOMPARE(entries->rowCount(), 3);
        QStringList seen;
        for (int row = 0; row < 3; ++row) {
            seen << QStringList{cellText(entries, row, QStringLiteral("Seq.")),
                                cellText(entries, row, QStringLiteral("File found")),
                                cellText(entries, row, QStringLiteral("File")),
                                cellText(entries, row, QStringLiteral("Action")),
                                cellText(entries, row, QStringLiteral("Errors"))}
                        .join(QLatin1Char('|'));
        }
        QCOMPARE(seen, (QStringList{QStringLiteral("1|yes|liste_1.csv|create|"),
                                    QStringLiteral("2|no|no file found|create|0"),
                                    QStringLiteral("3|yes|liste_3.csv|70|0")}));
        bool mixed = false;
        QVERIFY(!painted(entries, 0, &mixed) && !mixed);
        QVERIFY(painted(entries, 1, &mixed));
        QVERIFY(!painted(entries, 2, &mixed) && !mixed);

        if (!qEnvironmentVariableIsEmpty("IV_SHOT_DIR")) {
            w.dialog->show();
            QApplication::processEvents();
            QVERIFY(w.dialog->grab().save(qEnvironmentVariable("IV_SHOT_DIR") + QStringLiteral("/importlog-dialog.png")));
        }
    }
};

IV_TEST_CLASS(TestImportLogDialog)
#include "tst_importlogdialog.moc"
