// "Execute Validation" on every back end: the dialog runs the runner on the
// pool behind a progress window, keeps the findings, writes the report with
// its header line, cancels for real, and the findings window lists the rows
// and drives the grid filter.

#include "DialogDbFixture.h"
#include "ResultSteps.h"
#include "TestMain.h"
#include "ValidationDb.h"

#include "core/items/Orvelo_Assortment.h"
#include "core/shell/OV_PathSettings.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/validation/ExecuteValidationDialog.h"
#include "gui/validation/OV_ValidationRunProgress.h"
#include "gui/validation/ValidationErrorDialog.h"
#include "models/OV_ValidationErrorModel.h"
#include "validation/OV_ValidationStore.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

namespace {

// No expression is set, just the final script. The findings in
// executeKeepsFindingsAndWritesTheReport show that this is enough for a run.
OV_ValidationDefEntry makeCheck(const QUuid &groupId, const QString &name, const QString &script,
                                const QString &message)
{
    OV_ValidationDefEntry check;
    check.setId(QUuid::createUuid());
    check.setGroupId(groupId);
    check.setName(name);
    check.setFinalScript(script);
    check.setErrorMessage(message);
    return check;
}

// Gives bare file names sorted by name, not paths; join them with the folder before opening or
// removing one. An empty folder gives an empty list.
QStringList reportFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*_validation.csv")}, QDir::Files, QDir::Name);
}

} // namespace

// The database, the report folder and the assortment list are set up once and shared by all tests.
// A test that counts reports therefore calls clearReports first. The dialog tests follow one path:
// build the dialog, pick a profile by name, click OkBtn, then read the result, the findings and
// the folder. The findings window needs no run and gets made-up rows.
class TestExecuteValidation : public QObject
{
    Q_OBJECT
    ValidationDb::Db db;
    // Holds the first set-up error; an empty text means the tests may run.
    QString problem;
    QTemporaryDir reports;
    QUuid profileId;
    QUuid endlessProfileId;
    // Kept sorted, because the findings of a run are compared with this list position by position.
    QStringList failingEans;
    // The dialogs get the address of this model, so it has to outlive them.
    QStandardItemModel assortments;

    // Reports of earlier tests would otherwise be counted, and the tests expect exactly one file
    // or none.
    void clearReports()
    {
        for (const QString &name : reportFiles(reports.path()))
            QFile::remove(reports.filePath(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // setUp answers with an error text. The early return keeps that text in problem, where
        // init finds it before each test.
        problem = db.setUp(QStringLiteral("guival"), true);
        if (!problem.isEmpty())
            return;
        failingEans = {db.data.pool.at(1).ean, db.data.pool.at(4).ean};
        failingEans.sort();
        OV_ValidationStore store(db.connection);
        OV_ValidationProfileEntry profile;
        profile.setId(QUuid::createUuid());
        profile.setName(QStringLiteral("Prüfung 🧪"));
        OV_ValidationProfileEntry endless;
        endless.setId(QUuid::createUuid());
        endless.setName(QStringLiteral("Endlos"));
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        group.setName(QStringLiteral("Gruppe"));
        OV_ValidationGroup slow;
        slow.setId(QUuid::createUuid());
        slow.setName(QStringLiteral("Langsam"));
        // A check passes when its script returns true. For an EAN outside the list indexOf gives
        // -1, and -1 < 0 is true. The two listed ones give 0 and 1, so the script returns false
        // and each of them becomes a finding.
        const OV_ValidationDefEntry check = makeCheck(
            group.id(), QStringLiteral("EAN gesperrt"),
            QStringLiteral("(function(){ return ['%1','%2'].indexOf(getData('EAN')) < 0; })")
                .arg(failingEans.at(0), failingEans.at(1)),
            QStringLiteral("EAN gesperrt – „bitte prüfen“"));
        // This script never returns, so a run over the profile Endlos cannot end quickly unless it
        // is cancelled.
        const OV_ValidationDefEntry loop = makeCheck(slow.id(), QStringLiteral("Schleife"),
                                                     QStringLiteral("(function(){ while (true) {} })"),
                                                     QStringLiteral("nie"));
        // Profiles and groups are stored before the checks and links that carry their ids. Every
        // call in the list is made, even when an earlier one fails; firstFailure then sums them up
        // in one text.
        problem = firstFailure({store.saveProfile(profile), store.saveProfile(endless), store.saveGroup(group),
                                store.saveGroup(slow), store.saveCheck(check), store.saveCheck(loop),
                                store.link(profile.id(), group.id()), store.link(endless.id(), slow.id())});
        if (!problem.isEmpty())
            return;
        profileId = profile.id();
        endlessProfileId = endless.id();
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        // The existing row is read, changed and written back, so its other columns keep their
        // values.
        QList<Orvelo_Assortment> rows = table.select({db.data.poolAssortmentId}, Orvelo_Assortment_Db_Object::ByIdAll);
        if (rows.isEmpty()) {
            problem = QStringLiteral("no pool assortment: ") + table.lastError();
            return;
        }
        // Both values become part of the report's file name. The ../ in the second would lead out
        // of the folder if it were used unchanged, which the execute test looks at.
        rows[0].setSortimentsId(QStringLiteral("S01"));
        rows[0].setHerstellerKuerzel(QStringLiteral("../ÄB"));
        if (!table.update(rows)) {
            problem = table.lastError();
            return;
        }
        auto *idCell = new QStandardItem(QStringLiteral("pool"));
        // The id goes under role 357 of the first column, above Qt::UserRole (256), so it does not
        // disturb the shown text. The execute test expects the same id from dialog.assortmentId().
        idCell->setData(db.data.poolAssortmentId, 357);
        assortments.appendRow({idCell, new QStandardItem(QStringLiteral("Pool „Ä“"))});
        // This has to be set before the first run, since reportFiles looks for the reports in this
        // folder and nowhere else.
        OV_PathSettings::instance()->setValue(OV_PathSettings::ValidationReport, reports.path());
    }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase()
    {
        // Runs work on threads of the global pool. They get up to 30 seconds to finish before the
        // database they read from is torn down.
        QThreadPool::globalInstance()->waitForDone(30000);
        db.tearDown();
    }

    // A profile list that cannot be read is said once the dialog is up, not
    // shown as a database without profiles.
    void unreadableProfilesAreShown()
    {
        // The table is away just while the dialog is constructed and is back before the dialog is
        // shown. An error that appears later must therefore have been kept from the constructor.
        QCOMPARE(db.hideTable(QStringLiteral("ValidationProfileEntry"), true), QString());
        ExecuteValidationDialog dialog(db.connection, &assortments);
        QCOMPARE(db.hideTable(QStringLiteral("ValidationProfileEntry"), false), QString());
        // Made before show, so that the message box finds someone to close it when it comes up.
        ModalAnswerer closer;
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(closer.seen.size(), 1, 5000);
        const QString prefix = QStringLiteral("Error|The validation profiles could not be read: ");
        // The text must be longer than the prefix, so a message without the reason from the
        // database does not pass.
        QVERIFY2(closer.seen.first().startsWith(prefix) && closer.seen.first().size() > prefix.size(),
                 qPrintable(closer.seen.first()));
        QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("ProfileCb"))->count(), 0);
        QVERIFY(dialog.isVisible());
    }

    void executeKeepsFindingsAndWritesTheReport()
    {
        clearReports();
        ExecuteValidationDialog dialog(db.connection, &assortments);
        auto *profiles = dialog.findChild<QComboBox *>(QStringLiteral("ProfileCb"));
        // Looking the name up keeps the test free of the list's order. A missing name gives -1,
        // and the profileId comparison below then fails.
        profiles->setCurrentIndex(profiles->findText(QStringLiteral("Prüfung 🧪")));
        QCOMPARE(dialog.profileId(), profileId);
        // Nothing has picked an assortment here: the first one in the list is current from the
        // start.
        QCOMPARE(dialog.assortmentId(), db.data.poolAssortmentId);
        dialog.show();
        // The click returns after the run has ended and the dialog has closed, which is why the
        // result can be read without waiting.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkBtn")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QStringList eans;
        for (const OV_ValidationError &finding : dialog.errors())
            eans << finding.ean();
        QCOMPARE(eans, failingEans);

        const QStringList files = reportFiles(reports.path());
        // One file in this folder also shows that the ../ in the assortment's data did not carry
        // the report elsewhere.
        QCOMPARE(files.size(), 1);
        // Name parts from data are made safe: nothing leaves the folder.
        QVERIFY2(QRegularExpression(QStringLiteral("^Prüfung 🧪_S01_.*ÄB_\\d{8}_\\d{6}_0_validation\\.csv$"))
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        QVERIFY(!files.first().contains(QLatin1Char('/')));
        QFile file(reports.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The report is UTF-8 with CR LF line ends. Its last line ends that way too, so the split
        // leaves one empty piece at the end.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.first(),
                 QStringLiteral("EAN;ArtikelNummerHst;TEXT1;ErrorMessage;UserDefinedErrorMessage;ValidationEntryName"));
        QCOMPARE(lines.size(), 2 + 2); // header, two findings, the empty rest after the last CR LF
        QVERIFY(lines.at(1).startsWith(failingEans.first() + QLatin1Char(';')));
        // The message stands between the semicolons without added quotes: it has no semicolon or
        // line break, and its typographic marks are not the CSV quote character.
        QVERIFY(lines.at(1).contains(QStringLiteral(";EAN gesperrt – „bitte prüfen“;")));
    }

    // Two ways to have no assortment: no model at all, and a model without rows. The database
    // still has profiles in both cases, so the missing assortment is what stops the run.
    void nothingChosenDoesNothing_data()
    {
        QTest::addColumn<bool>("withAssortments");
        QTest::newRow("no assortment list") << false;
        QTest::newRow("assortment list") << true;
    }
    void nothingChosenDoesNothing()
    {
        QFETCH(bool, withAssortments);
        clearReports();
        QStandardItemModel empty;
        ExecuteValidationDialog dialog(db.connection, withAssortments ? &empty : nullptr);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkBtn")), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // Rejected is also what a dialog reports before it has finished, so the visibility check
        // above is the one that tells it is still open.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.errors().isEmpty());
        QCOMPARE(reportFiles(reports.path()), QStringList());
    }

    // Cancel stops the run between articles: no findings, long before the
    // endless check would have timed out on every article.
    void cancelStopsTheRun()
    {
        clearReports();
        ExecuteValidationDialog dialog(db.connection, &assortments);
        auto *profiles = dialog.findChild<QComboBox *>(QStringLiteral("ProfileCb"));
        profiles->setCurrentIndex(profiles->findText(QStringLiteral("Endlos")));
        QCOMPARE(dialog.profileId(), endlessProfileId);
        // The click on OkBtn does not return while the run goes on, so the cancel has to be
        // arranged beforehand. It fires 300 ms after the start, when the progress window is there
        // to be clicked.
        connect(dialog.runProgress(), &OV_ValidationRunProgress::started, this, [&dialog] {
            QTimer::singleShot(300, &dialog, [&dialog] {
                QProgressDialog *progress = dialog.runProgress()->progressDialog();
                QVERIFY(progress);
                auto *button = progress->findChild<QPushButton *>();
                QVERIFY(button && button->isEnabled());
                QTest::mouseClick(button, Qt::LeftButton);
            });
        });
        dialog.show();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkBtn")), Qt::LeftButton);
        QVERIFY(dialog.runProgress()->wasCanceled());
        QVERIFY(dialog.errors().isEmpty());
        // A cancelled run still accepts the dialog. Callers have to ask wasCanceled to tell it
        // from a run without findings.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // No report claims an assortment without findings.
        QCOMPARE(reportFiles(reports.path()), QStringList());
        // The limit is 2000 ms for every second article; a pool of 10 would allow 10000 ms.
        QVERIFY2(clock.elapsed() < 2000 * (db.data.pool.size() / 2), qPrintable(QString::number(clock.elapsed())));
    }

    // ---- the findings window ----

    void findingsWindowFiltersTheGrid()
    {
        QList<OV_ValidationError> findings;
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        // Three findings on two articles, the first two sharing one id. That repeat is what the
        // signals below are tested with.
        const struct
        {
            QUuid id;
            const char *ean;
            const char *message;
        } rows[] = {{first, "4006381333931", "Fehlt: 名前"}, {first, "4006381333931", "Zu lang; \"x\""},
                    {second, "5901234123457", "Emoji 🚫"}};
        for (const auto &row : rows) {
            OV_ValidationError finding;
            finding.setValue(OV_ValidationError::FieldArticleId, row.id);
            finding.setValue(OV_ValidationError::FieldEan, QString::fromUtf8(row.ean));
            finding.setValue(OV_ValidationError::FieldError, QString::fromUtf8(row.message));
            findings << finding;
        }
        // Starts with an id that no finding has, so each expected set must have come from the
        // signal.
        QSet<QUuid> lastShown{QUuid::createUuid()};
        QList<QUuid> currentIds;
        {
            // The window has a block of its own, so it is destroyed before the last comparison.
            // The two variables its lambdas write to are declared outside and outlive it.
            ValidationErrorDialog window;
            connect(&window, &ValidationErrorDialog::showArticleInGrid, this,
                    [&](const QSet<QUuid> &ids) { lastShown = ids; });
            connect(&window, &ValidationErrorDialog::currentArticleIdChanged, this,
                    [&](const QUuid &id) { currentIds << id; });
            window.setErrors(findings);
            window.show();
            QCOMPARE(window.view()->model()->rowCount(), 3);
            QCOMPARE(window.view()->model()->index(2, 3).data().toString(), QStringLiteral("Emoji 🚫"));
            QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btShowValidationsArticles")),
                              Qt::LeftButton);
            // Three rows, two articles: the set names each article once.
            QCOMPARE(lastShown, (QSet<QUuid>{first, second}));
            // Moving within one article's findings emits nothing new.
            window.view()->setCurrentIndex(window.view()->model()->index(0, 0));
            window.view()->setCurrentIndex(window.view()->model()->index(1, 2));
            // Rows 0, 1 and 2 belong to first, first and second. The step from row 0 to row 1
            // stays silent, so two ids arrive and not three.
            window.view()->setCurrentIndex(window.view()->model()->index(2, 0));
            QCOMPARE(currentIds, (QList<QUuid>{first, second}));
        }
        // Closing lifts the restriction.
        QCOMPARE(lastShown, QSet<QUuid>());
    }
};

IV_TEST_CLASS(TestExecuteValidation)
#include "tst_execute_validation.moc"
