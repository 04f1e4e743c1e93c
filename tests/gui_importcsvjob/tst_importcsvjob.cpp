// A CSV import by profile as a user runs it: "Standard Import" of the real
// main window opens the profile chooser, "Start Import" the job dialog,
// whose start runs the profile on the CSV worker thread. Rows show their
// progress and counts, "Continue?" after a file with errors decides whether
// anything is written, closing reloads the window's list, and a double
// click shows a row's errors, source file and change log.

#include "BackendFixture.h"
#include "ImportProfileSeed.h"
#include "ScreenShot.h"
#include "DesktopApplication.h"
#include "TestApplication.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "app/MainController.h"
#include "import/OV_ImportCSVController.h"
#include "app/mainwindow/MainWindow.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "gui/import/CsvImportSelectProfileDialog.h"
#include "gui/import/ImportCsvDialog.h"
#include "gui/import/ImportErrorDialog.h"
#include "gui/import/ImportProgressViewDelegate.h"
#include "gui/profileeditors/FormMappingProfiles.h"
#include "gui/profileeditors/ImportProfileDialog.h"
#include "models/OV_ImportCsvEntryModel.h"

#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

// Drives CSV imports through the application's real windows and checks the rows, lists and
// database they leave behind. A test writes CSV files, seeds a profile, creates an ImportUser and
// triggers an action that returns only when the dialogs it opened are closed. Meanwhile the
// ImportUser's timer ticks inside the dialogs' own event loops, handles whichever modal dialog is
// on top and records what it sees. The test then compares that record with the database. The
// backend and main window are shared by the tests, while tables and the source folder start empty
// for each one.
IV_TEST_APPLICATION(IvTest::DesktopApplication)

namespace {

// The name of the fixture profile's CSV mapping.
const QString kMappingName = QStringLiteral("Lieferant CSV");
const QString kEanA = QStringLiteral("4006381333931");
const QString kEanB = QStringLiteral("4012345000016");
// Wrong only in its check digit: the first twelve digits weighted 1, 3, 1, 3 ... add up to 37, so
// the last digit would have to be 3, not 4. kEanB adds up to 34 and rightly ends in 6. The tests
// need exactly this row to be rejected.
const QString kBadEan = QStringLiteral("4012345000024");

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    // WriteOnly empties an existing file. The size comparison also catches a partial write, and
    // the file is closed when it goes out of scope, before the import can read it.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A copy of one row's figures at the moment the model reported a change. The values are raw
// counts, not percent, and stay as they were when the row moves on.
struct RowState
{
    int row;
    int progress;
    int maximum;
};

// Plays the user from "Standard Import" on: picks the profile, starts the
// job, answers "Continue?", double-clicks the rows named once the job has
// ended, then closes the job dialog and the chooser.
class ImportUser
{
public:
    // Must exist before the action is triggered, because the trigger blocks until the dialogs are
    // gone. An empty profile name means: read the chooser's list and cancel.
    ImportUser(QString profile, QString answer, QList<int> openRows)
        : m_profile(std::move(profile))
        , m_answer(std::move(answer))
        , m_openRows(std::move(openRows))
    {
        // The lambda holds a bare this. That works because the timer is a member and, being
        // declared last, is destroyed first, so no tick can reach a half-destroyed object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { act(); });
        m_timer.start(20);
    }

    QStringList listedProfiles;
    // One "title|text" entry per message box, in the order they were answered, which is not always
    // the order they opened.
    QStringList questions;
    // Errors from the error dialog shown while the job was still unfinished; those opened later by
    // double click go to shown instead.
    QStringList askedErrors;
    // Filled from the model's dataChanged from the first tick that meets the job dialog, in order
    // of arrival; a row appears once for each change.
    QList<RowState> seen;
    bool chooserWasWindow = false;
    bool jobWasWindow = false;
    // Stays -1 if the run never got as far as closing a finished job.
    int listRowsBeforeClose = -1;
    // By double-clicked row: errors (EAN|message), file text, log label, log.
    struct Shown
    {
        QStringList errors;
        QString file;
        QString logLabel;
        QString log;
    };
    // A row that was never opened has no entry, so value() gives empty texts and an empty error
    // list for it.
    QHash<int, Shown> shown;
    QList<OV_ImportCsvEntry> finalRows;
    QString finalButton;
    // At "Continue?" the job dialog is closed first.
    bool closeAtQuestion = false;

private:
    void act()
    {
        // Only the topmost modal widget is handled. A chooser with a job dialog above it, or a job
        // dialog under a question, is left alone until it is on top again. With no modal widget
        // all casts give null and the tick does nothing.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *chooser = qobject_cast<CsvImportSelectProfileDialog *>(modal))
            onChooser(chooser);
        else if (auto *job = qobject_cast<ImportCsvDialog *>(modal))
            onJob(job);
        else if (auto *errors = qobject_cast<ImportErrorDialog *>(modal))
            onErrors(errors);
        else if (auto *box = qobject_cast<QMessageBox *>(modal))
            onBox(box);
    }

    // A timer's slot is not entered again while it runs: what opens a
    // dialog of its own runs after it.
    template <class Object, class Slot>
    static void later(Object *object, Slot slot)
    {
        // The zero timer fires from the event loop after act() has returned, so the 20 ms timer
        // keeps ticking inside the dialog that the slot opens. With the object as context, the
        // call is dropped if the object is destroyed first.
        QTimer::singleShot(0, object, slot);
    }

    void onChooser(CsvImportSelectProfileDialog *chooser)
    {
        // Closed once its import dialog has come and gone.
        if (m_started) {
            // m_job alone can't tell "not opened yet" from "already destroyed", as the pointer is
            // null in both cases. m_jobSeen separates them; without it the chooser would be
            // cancelled before the import dialog appears.
            if (m_jobSeen && m_job.isNull())
                chooser->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
            return;
        }
        m_started = true;
        chooserWasWindow = chooser->windowFlags().testFlag(Qt::Window);
        auto *box = chooser->findChild<QComboBox *>(QStringLiteral("ProfileCb"));
        for (int i = 0; i < box->count(); ++i)
            listedProfiles << box->itemText(i);
        if (m_profile.isEmpty()) {
            chooser->findChild<QPushButton *>(QStringLiteral("cancelBtn"))->click();
            return;
        }
        // Matched by the visible name, so the test's profile must be listed; findText gives -1 for
        // an unknown name, which clears the selection.
        box->setCurrentIndex(box->findText(m_profile));
        // Outside this timer's slot: the import dialog runs its own loop.
        later(chooser->findChild<QPushButton *>(QStringLiteral("OkBtn")), &QAbstractButton::click);
    }

    void onJob(ImportCsvDialog *job)
    {
        // The same button starts the job and later closes the dialog, so which click is meant
        // depends on the job's state below.
        auto *button = job->findChild<QPushButton *>(QStringLiteral("btImportButton"));
        // A double click is on its way or its error dialog is not yet read. Without this stop, the
        // next tick could open another row or close the job dialog in between.
        if (m_opening)
            return;
        // True only on the first tick for this dialog, so the model is connected once and before
        // the job is started. A second connection would record each change twice.
        if (m_job != job) {
            m_job = job;
            m_jobSeen = true;
            jobWasWindow = job->windowFlags().testFlag(Qt::Window);
            OV_ImportCsvEntryModel *model = job->jobModel();
            QObject::connect(model, &QAbstractItemModel::dataChanged, [this, model](const QModelIndex &from) {
                const OV_ImportCsvEntry &row = model->rows.at(from.row());
                seen.append({from.row(), row.progress(), row.maxProgress()});
            });
        }
        // The start is pressed only once the button is enabled; until then each tick comes back
        // and looks again.
        if (!job->isFinished() && !job->isRunning() && button->isEnabled()) {
            button->click();
            return;
        }
        if (!job->isFinished())
            return;
        if (!m_openRows.isEmpty()) {
            auto *view = job->findChild<QTreeView *>(QStringLiteral("tvImportStatus"));
            // One row per tick: with {1, 3} row 1 is opened, read and closed, then row 3, and only
            // the empty list lets the code below close the job dialog.
            m_opened = m_openRows.takeFirst();
            const QModelIndex cell = view->model()->index(m_opened, 2);
            m_opening = true;
            // The signal is emitted directly instead of sending mouse events, so the row need not
            // be scrolled into view. It is deferred because its handler opens a modal dialog,
            // which would otherwise block act().
            QTimer::singleShot(0, view, [view, cell] { Q_EMIT view->doubleClicked(cell); });
            return;
        }
        // Everything is copied before the click: the model belongs to the dialog being closed, and
        // the article list is reloaded by the close, so its count has to be taken first.
        finalRows = job->jobModel()->rows;
        finalButton = button->text();
        listRowsBeforeClose = MainController::instance()->articleListModel().rowCount();
        button->click();
    }

    void onErrors(ImportErrorDialog *dialog)
    {
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("tvErrors"));
        QStringList errors;
        // Read before the dialog is accepted, from the view's own model, so the entries are what
        // the user sees and in the order shown.
        for (int r = 0; r < view->model()->rowCount(); ++r)
            errors << view->model()->index(r, 0).data().toString() + QLatin1Char('|')
                          + view->model()->index(r, 3).data().toString();
        // The same dialog class appears on two occasions. Before the job has finished it is the
        // run reporting a file's errors ahead of "Continue?"; afterwards it is the answer to a
        // double click.
        if (m_job && m_job->isFinished()) {
            m_opening = false;
            // The log label and text are read only after this click, which loads them. Clearing
            // m_opening just above lets onJob() go on once this dialog is closed.
            dialog->findChild<QPushButton *>(QStringLiteral("btLoadLog"))->click();
            Shown &s = shown[m_opened];
            s.errors = errors;
            s.file = dialog->findChild<QPlainTextEdit *>(QStringLiteral("edImportFile"))->toPlainText();
            s.logLabel = dialog->findChild<QLabel *>(QStringLiteral("lbChangedLog"))->text();
            s.log = dialog->findChild<QTextEdit *>(QStringLiteral("teChangedItems"))->toPlainText();
            if (!s.errors.isEmpty())
                IvTest::shoot(dialog, "importjob-error-list.png");
        } else {
            askedErrors += errors;
        }
        dialog->accept();
    }

    void onBox(QMessageBox *box)
    {
        // The worker waits in the question: the job is mid-run.
        if (m_job && box->text() == QLatin1String("Continue?")) {
            if (IvTest::shotsWanted()) {
                // Wide enough for the status bars and the counts.
                m_job->resize(1280, m_job->height());
                IvTest::shoot(m_job, "importjob-running.png");
            }
            // On the first sight of the question it is left open and the job dialog is told to
            // close, which brings up a question of its own on top. That one is answered first;
            // then "Continue?" is topmost again, and m_closing lets it be answered like any other
            // box.
            if (closeAtQuestion && !m_closing) {
                m_closing = true;
                later(m_job.data(), &ImportCsvDialog::reject);
                return;
            }
        }
        questions << box->windowTitle() + QLatin1Char('|') + box->text();
        for (QAbstractButton *b : box->buttons()) {
            // Button texts may carry a mnemonic mark, so "&Yes" is compared as "Yes". Only the
            // returned copy is changed, not the button.
            if (b->text().remove(QLatin1Char('&')) == m_answer) {
                b->click();
                return;
            }
        }
        // No button bears the answer: the box is dismissed anyway so that the run can't hang, and
        // the recorded question shows the test what was asked.
        box->reject();
    }

    QString m_profile;
    QString m_answer;
    QList<int> m_openRows;
    int m_opened = -1;
    bool m_started = false;
    bool m_closing = false;
    bool m_jobSeen = false;
    bool m_opening = false;
    QPointer<ImportCsvDialog> m_job;
    QTimer m_timer;
};

// Only built in memory, with a fresh id; chooserOrder() inserts it into the table itself.
OV_ImportProfile profile(const QString &name, bool active)
{
    OV_ImportProfile p;
    p.setId(QUuid::createUuid());
    p.setName(name);
    p.setValue(OV_ImportProfile::FieldActive, active);
    return p;
}

} // namespace

class TestImportCsvJob : public QObject
{
    Q_OBJECT

    BackendFixture fixture;
    QString problem;
    std::unique_ptr<MainWindow> window;
    // The assortment that the seeded profiles import into. It is created once in initTestCase(),
    // and init() doesn't delete it, so the id holds for all tests.
    QUuid targetId;
    std::unique_ptr<QTemporaryDir> dir;

    QString sourceDir() const { return dir->filePath(QStringLiteral("quelle")); }
    Orvelo_DB_Connection connection() const { return ORV_Db_Controller::instance()->connection(); }

    // Counts over the whole table, whatever the assortment. Names are quoted by the dialect in
    // use, and the EAN is bound as a parameter.
    int articles(const QString &ean)
    {
        const OV_SqlDialect &d = fixture.dialect();
        return BackendFixture::scalar(connection().database(),
                                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                          .arg(d.quote(QStringLiteral("Article")), d.quote(QStringLiteral("EAN"))),
                                      {ean})
            .toInt();
    }

    QString exec(const QString &sql)
    {
        return BackendFixture::exec(connection().database(), sql);
    }

    // The csv entry of the committed profile over the source folder, with
    // the mapping's encoding given.
    QString seedProfile(const QString &name, const QString &encoding = QString())
    {
        // Returns an empty string on success and the error text otherwise, so callers compare with
        // QString() and a failure prints its reason.
        QString fixturePath = ImportProfileSeed::fixturePath();
        if (!encoding.isEmpty()) {
            QFile in(fixturePath);
            if (!in.open(QIODevice::ReadOnly))
                return QStringLiteral("fixture not readable");
            // Qt's JSON objects are values: mappings and csv are copies, so each changed level
            // must be inserted back into its parent, innermost first. The result goes to the
            // test's own folder, and the committed file stays as it is.
            QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
            QJsonObject mappings = root.value(QStringLiteral("mappings")).toObject();
            QJsonObject csv = mappings.value(QStringLiteral("csv")).toObject();
            csv.insert(QStringLiteral("encoding"), encoding);
            mappings.insert(QStringLiteral("csv"), csv);
            root.insert(QStringLiteral("mappings"), mappings);
            fixturePath = dir->filePath(QStringLiteral("profile.json"));
            if (!writeBytes(fixturePath, QJsonDocument(root).toJson()))
                return QStringLiteral("fixture not written");
        }
        ImportProfileSeed::Options options;
        options.profileName = name;
        options.assortmentId = targetId;
        options.importPath = sourceDir();
        options.onlyMapping = QStringLiteral("csv");
        ImportProfileSeed::Seeded seeded;
        Orvelo_DB_Connection c = connection();
        return ImportProfileSeed::seed(c, options, &seeded, fixturePath);
    }

    void runStandardImport(ImportUser &user)
    {
        // A watchdog: if a dialog is never answered, it closes the modal ones from the top down,
        // so a stuck run ends in failed checks instead of blocking in trigger() forever.
        QTimer::singleShot(IvTest::scaledTimeout(60000), [] {
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        QAction *action = window->form()->actionCsv_Txt;
        QVERIFY(action->isEnabled());
        // Returns after the chooser has closed, so callers can read the ImportUser's record right
        // away.
        action->trigger();
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture.setUp(QStringLiteral("csvjob"));
        IV_REQUIRE_BACKEND(fixture);
        // Set before the main window is built, since the window opens the connection that should
        // work in this schema.
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        window = std::make_unique<MainWindow>(fixture.connectionText());
        MainController *controller = MainController::instance();
        // Waits with the event loop running. The end of the pending state may also mean a failed
        // connection, hence the separate isConnected() check.
        QVERIFY(QTest::qWaitFor([controller] { return !controller->connectionPending(); },
                                IvTest::scaledTimeout(IvTest::firstStartWaitMs)));
        QVERIFY(controller->isConnected());
        targetId = QUuid::createUuid();
        Orvelo_Assortment target;
        target.setId(targetId);
        target.setGln(QStringLiteral("LIEF"));
        target.setClientId(controller->clientId());
        target.setName(QStringLiteral("Lieferant – Sortiment"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(connection());
        QVERIFY2(table.insertAssortment(target), qPrintable(table.lastError()));
    }

    void init()
    {
        IV_REQUIRE_BACKEND(fixture);
        // Runs before every test and every data row, so profiles from "b, A, a" are gone before
        // the next row is listed. A failed DELETE shows its error text, and QTest then skips the
        // test function.
        for (const char *table : {"ArticleXFlag", "Prices", "Article", "ImportLogEntries", "ImportLog",
                                  "ImportProfileEntries", "ImportProfiles", "Mappings"})
            QCOMPARE(exec(QStringLiteral("DELETE FROM ") + fixture.dialect().quote(QLatin1String(table))), QString());
        // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder with
        // the files of the last test.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(sourceDir()));
    }

    void cleanupTestCase()
    {
        // The window goes first because it still uses the database that tearDown() takes away.
        window.reset();
        fixture.tearDown();
    }

    // Active profiles only, by name without regard to case.
    void chooserOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("active");
        QTest::addColumn<QStringList>("listed");
        // "A" and "a" are equal without case; the expected order is also the one they were given
        // in.
        QTest::newRow("b, A, a") << QStringList{"b", "A", "a"} << QList<bool>{true, true, true}
                                 << QStringList{"A", "a", "b"};
        // Here a sort by character code would fail: it puts capitals first and gives B, C, a.
        QTest::newRow("case does not sort") << QStringList{"B", "a", "C"} << QList<bool>{true, true, true}
                                            << QStringList{"a", "B", "C"};
        QTest::newRow("inactive left out") << QStringList{"x", "Y", "z"} << QList<bool>{true, false, true}
                                           << QStringList{"x", "z"};
    }

    void chooserOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, active);
        QFETCH(QStringList, listed);
        QList<OV_ImportProfile> profiles;
        // names and active are parallel lists and must have the same length in each data row.
        for (int i = 0; i < names.size(); ++i)
            profiles << profile(names.at(i), active.at(i));
        QStringList shown;
        for (const OV_ImportProfile &p : CsvImportSelectProfileDialog::activeProfiles(profiles))
            shown << p.name();
        QCOMPARE(shown, listed);

        // The same through the table and the window's action.
        OV_ImportProfile_DB_Object *table = OV_ImportProfile_DB_Object::instance();
        for (const OV_ImportProfile &p : profiles)
            QVERIFY2(table->insertItem(p), qPrintable(table->lastError()));
        // With no profile name, the user notes the list and cancels, so no job starts.
        ImportUser user(QString(), QStringLiteral("No"), {});
        runStandardImport(user);
        QCOMPARE(user.listedProfiles, listed);
        QVERIFY(user.chooserWasWindow);
    }

    // a.csv holds a good and a bad row, b.csv a good one: the rows load,
    // assortment, a.csv, b.csv, save. "Continue?" comes after a.csv; "No"
    // stores nothing (b.csv and the save never run), "Yes" both good rows.
    void importThroughTheWindow_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("Yes") << QStringLiteral("Yes") << true;
        QTest::newRow("No") << QStringLiteral("No") << false;
    }

    void importThroughTheWindow()
    {
        QFETCH(QString, answer);
        QFETCH(bool, written);
        QVERIFY(writeBytes(sourceDir() + QStringLiteral("/a.csv"),
                           QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n%1;gut;1\n%2;schlecht;2\n")
                               .arg(kEanA, kBadEan)
                               .toUtf8()));
        QVERIFY(writeBytes(sourceDir() + QStringLiteral("/b.csv"),
                           QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n%1;auch gut;3\n").arg(kEanB).toUtf8()));
        QCOMPARE(seedProfile(QStringLiteral("Lieferung")), QString());

        // Must be set up before the run, as the signal is emitted while runStandardImport() is
        // still blocking.
        QSignalSpy finished(MainController::instance(), &MainController::csvImportFinished);
        const int listBefore = MainController::instance()->articleListModel().rowCount();
        // Row 1 is a.csv and row 3 the save; row 0 is the assortment and row 2 b.csv.
        ImportUser user(QStringLiteral("Lieferung"), answer, {1, 3});
        runStandardImport(user);

        QCOMPARE(user.listedProfiles, QStringList{QStringLiteral("Lieferung")});
        QVERIFY(user.jobWasWindow);
        QCOMPARE(user.askedErrors.size(), 1);
        QVERIFY2(user.askedErrors.first().startsWith(kBadEan + QLatin1Char('|')), qPrintable(user.askedErrors.first()));
        QCOMPARE(user.questions, QStringList{QStringLiteral("Error|Continue?")});
        QCOMPARE(user.finalButton, QStringLiteral("Close"));

        // Nothing of the block before the answer, nothing after a "No".
        QCOMPARE(articles(kEanA) > 0, written);
        QCOMPARE(articles(kEanB) > 0, written);
        // The bad row is never stored, not even after "Yes", which only lets the good rows
        // through.
        QCOMPARE(articles(kBadEan), 0);

        // Per row: progress while it ran, full once finished; status and counts.
        QCOMPARE(user.finalRows.size(), 4);
        QCOMPARE(user.finalRows.at(1).fileName(), QStringLiteral("a.csv"));
        QCOMPARE(user.finalRows.at(2).fileName(), QStringLiteral("b.csv"));
        // The mapping's name from the load on, also for a row never run.
        for (int row : {1, 2})
            QCOMPARE(user.finalRows.at(row).mappingName(), kMappingName);
        // Of the two data rows in a.csv, the good one counts as processed and the other as an
        // error.
        QCOMPARE(user.finalRows.at(1).errors(), 1);
        QCOMPARE(user.finalRows.at(1).importErrors().size(), 1);
        QCOMPARE(user.finalRows.at(1).itemsProcessed(), 1);
        // At least one report must lie strictly between nothing and full; a bar that jumps from 0
        // to the end fails here.
        QVERIFY(std::any_of(user.seen.cbegin(), user.seen.cend(), [](const RowState &s) {
            return s.row == 1 && s.progress > 0 && s.progress < s.maximum;
        }));
        QStringList statuses;
        QList<int> percents;
        for (const OV_ImportCsvEntry &row : user.finalRows) {
            statuses << row.status();
            percents << ImportProgressViewDelegate::percentOf(row.progress(), row.maxProgress());
        }
        const QString done = QStringLiteral("Finished");
        if (written) {
            QCOMPARE(statuses, (QStringList{done, done, done, done}));
            QCOMPARE(percents, (QList<int>{100, 100, 100, 100}));
            // The save row counts the new articles of both files, kEanA and kEanB.
            QCOMPARE(user.finalRows.at(3).newItems(), 2);
        } else {
            // a.csv was read to its end before the question, so its row is at 100 percent although
            // aborted. The two rows after it were never started and keep an empty status and 0.
            QCOMPARE(statuses, (QStringList{done, QStringLiteral("Import aborted ..."), QString(), QString()}));
            QCOMPARE(percents, (QList<int>{100, 100, 0, 0}));
            QVERIFY(std::none_of(user.seen.cbegin(), user.seen.cend(), [](const RowState &s) { return s.row > 1; }));
        }

        // The double clicks: a.csv with its error and its text, the save row
        // with its change log.
        const ImportUser::Shown fileRow = user.shown.value(1);
        QCOMPARE(fileRow.errors.size(), 1);
        QVERIFY(fileRow.errors.first().startsWith(kBadEan + QLatin1Char('|')));
        QVERIFY(fileRow.file.contains(QStringLiteral("%1;schlecht;2").arg(kBadEan)));
        const ImportUser::Shown saveRow = user.shown.value(3);
        if (written) {
            // After a save the label holds the path of a log file that exists on disk.
            QVERIFY(QFile::exists(saveRow.logLabel));
            QVERIFY(saveRow.log.contains(kEanA));
        } else {
            QCOMPARE(saveRow.logLabel, QString());
        }

        // Closing the job dialog emitted once and reloaded the list.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(user.listRowsBeforeClose, listBefore);
        // The reload is still under way when the dialog has closed, so the longer list is waited
        // for.
        if (written)
            QVERIFY(QTest::qWaitFor([listBefore] {
                return MainController::instance()->articleListModel().rowCount() > listBefore;
            }, IvTest::scaledTimeout(20000)));
    }

    // A Latin-1 source shows in the error list as it was imported.
    void latin1SourceShown()
    {
        // \xfc and \xe4 are ü and ä in Latin-1 and don't form valid UTF-8 here, so reading the
        // file with the wrong encoding can't produce the expected text. Each escape ends at the
        // next letter, because l and s are not hex digits.
        QVERIFY(writeBytes(sourceDir() + QStringLiteral("/a.csv"),
                           "GTIN;Bezeichnung;Artikelnummer\n" + kEanA.toLatin1() + ";M\xfcller K\xe4se;1\n"));
        QCOMPARE(seedProfile(QStringLiteral("Latin"), QStringLiteral("ISO-8859-1")), QString());
        ImportUser user(QStringLiteral("Latin"), QStringLiteral("Yes"), {1});
        runStandardImport(user);
        QVERIFY(user.questions.isEmpty());
        QVERIFY2(user.shown.value(1).file.contains(QStringLiteral("Müller Käse")), qPrintable(user.shown.value(1).file));
        QVERIFY(articles(kEanA) > 0);
    }

    // Closing the job dialog while its worker waits for "Continue?" asks
    // first, cancels the job and still tells the window.
    void closeDuringJobCancels()
    {
        QVERIFY(writeBytes(sourceDir() + QStringLiteral("/a.csv"),
                           QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n%1;gut;1\n%2;schlecht;2\n")
                               .arg(kEanA, kBadEan)
                               .toUtf8()));
        QVERIFY(writeBytes(sourceDir() + QStringLiteral("/b.csv"),
                           QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n%1;auch gut;3\n").arg(kEanB).toUtf8()));
        QCOMPARE(seedProfile(QStringLiteral("Lieferung")), QString());
        QSignalSpy finished(MainController::instance(), &MainController::csvImportFinished);
        // "Yes" answers both boxes: it confirms the cancelling and then also "Continue?". That
        // nothing is stored in the end shows that the cancel outweighs the later "Yes".
        ImportUser user(QStringLiteral("Lieferung"), QStringLiteral("Yes"), {});
        user.closeAtQuestion = true;
        runStandardImport(user);
        QCOMPARE(user.questions, (QStringList{QStringLiteral("Standard Import|The import is still running. "
                                                             "Cancel it and close?"),
                                              QStringLiteral("Error|Continue?")}));
        QCOMPARE(finished.size(), 1);
        // The controller reports the cancelled job's end.
        OV_ImportCSVController *controller = &MainController::instance()->importCsvController();
        // The worker may outlive the dialog, so the articles are counted only after the controller
        // has no active job; an earlier count of 0 would prove nothing.
        QVERIFY(QTest::qWaitFor([controller] { return controller->activeJob().isNull(); },
                                IvTest::scaledTimeout(20000)));
        QCOMPARE(articles(kEanA), 0);
        QCOMPARE(articles(kEanB), 0);
    }

    // "Start import" of the import profiles window runs the chosen profile
    // as a job over that window, and the main window hears of its end.
    void startFromTheProfilesWindow()
    {
        QVERIFY(writeBytes(sourceDir() + QStringLiteral("/a.csv"),
                           QStringLiteral("GTIN;Bezeichnung;Artikelnummer\n%1;gut;1\n").arg(kEanA).toUtf8()));
        QCOMPARE(seedProfile(QStringLiteral("Aus dem Fenster")), QString());
        QSignalSpy finished(MainController::instance(), &MainController::csvImportFinished);
        window->form()->actionCSV_Import_Profiles->trigger();
        auto *profiles = window->findChild<ImportProfileDialog *>();
        QVERIFY(profiles && profiles->isVisible());
        FormMappingProfiles *form = profiles->profilesForm();
        auto *view = form->findChild<QTreeView *>(QStringLiteral("tvImportProfiles"));
        QAbstractItemModel *model = view->model();
        QModelIndex row;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == QLatin1String("Aus dem Fenster"))
                row = model->index(r, 0);
        QVERIFY(row.isValid());
        view->setCurrentIndex(row);
        auto *start = form->findChild<QPushButton *>(QStringLiteral("btStartImport"));
        QVERIFY(start->isEnabled());
        // No chooser appears on this path, so the empty name is never used; the first dialog the
        // user meets is the job dialog.
        ImportUser user(QString(), QStringLiteral("Yes"), {});
        QTimer::singleShot(IvTest::scaledTimeout(60000), [] {
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        // Blocks like the menu action does, until the user has closed the finished job, so the
        // checks can follow directly.
        start->click();
        QVERIFY(user.jobWasWindow);
        QCOMPARE(user.finalButton, QStringLiteral("Close"));
        QVERIFY(articles(kEanA) > 0);
        QCOMPARE(finished.size(), 1);
        profiles->close();
    }

    // Updates go to the current row only, and repaint it whole.
    void jobRowModel()
    {
        OV_ImportCsvEntryModel model;
        QCOMPARE(model.columnCount(), 13);
        QCOMPARE(model.headerData(8, Qt::Horizontal).toString(), QStringLiteral("Status"));
        model.resetRows({OV_ImportCsvEntry(), OV_ImportCsvEntry()});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // No row is current after resetRows(), and index 2 lies outside the two rows, so neither
        // this progress nor the status "weg" may land anywhere or emit a change.
        model.setProgress(3);
        model.currentImportItemChanged(2);
        model.statusChanged(QStringLiteral("weg"));
        QCOMPARE(changed.size(), 0);
        model.currentImportItemChanged(1);
        model.setImportInfo(4, 5, 6, 7, 8);
        // A last argument of -1 leaves the processed count alone: it stays at 8 from the call
        // before, while new, changed and errors become 1, 2 and 3.
        model.setImportInfo(1, 2, 3, 0, -1);
        // Two signals for two setImportInfo() calls: making row 1 current emits none by itself.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(0).toModelIndex(), model.index(1, 0));
        QCOMPARE(changed.last().at(1).toModelIndex(), model.index(1, 12));
        const OV_ImportCsvEntry &row = model.rows.at(1);
        QCOMPARE(row.itemsProcessed(), 8);
        QCOMPARE(row.newItems(), 1);
        QCOMPARE(row.changedItems(), 2);
        QCOMPARE(row.errors(), 3);
        OV_ImportError error;
        model.setImportErrors({error, error, error});
        QCOMPARE(model.index(1, 12).data().toInt(), 3);
        QCOMPARE(model.rows.at(0).progress(), OV_ImportCsvEntry().progress());
        QCOMPARE(model.rows.at(0).status(), QString());
    }

    // The progress cell: percent of progress over maximum, bounded.
    void progressCell_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 5 << 10 << QStringLiteral("50%");
        QTest::newRow("done") << 7 << 7 << QStringLiteral("100%");
        // 12 of 10 would be 120 percent and is capped at 100.
        QTest::newRow("over the maximum") << 12 << 10 << QStringLiteral("100%");
        // A maximum of 0 must give 0 percent without a division.
        QTest::newRow("maximum 0") << 5 << 0 << QStringLiteral("0%");
        QTest::newRow("progress 0") << 0 << 10 << QStringLiteral("0%");
        QTest::newRow("negative") << -3 << 10 << QStringLiteral("0%");
        // 200 / 3 is 66.67, and the fraction is cut off, so a row shows 100% only when it is
        // really done.
        QTest::newRow("rounded down") << 2 << 3 << QStringLiteral("66%");
        // 30000000 times 100 is 3000000000, more than a 32-bit int holds (2147483647), so the
        // percentage can't be calculated in plain int by multiplying first.
        QTest::newRow("large counts") << 30000000 << 40000000 << QStringLiteral("75%");
    }

    void progressCell()
    {
        QFETCH(int, progress);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        OV_ImportCsvEntryModel model;
        OV_ImportCsvEntry row;
        row.setProgress(progress);
        row.setMaxProgress(maximum);
        model.resetRows({row});
        ImportProgressViewDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 20);
        const QStyleOptionProgressBar bar = delegate.barFor(option, model.index(0, 8));
        QCOMPARE(bar.text, text);
        // The number in the text, without its percent sign, must equal the bar's value, so "66%"
        // goes with a bar at 66 on the fixed scale of 0 to 100.
        QCOMPARE(bar.progress, text.chopped(1).toInt());
        QCOMPARE(bar.minimum, 0);
        QCOMPARE(bar.maximum, 100);
        QCOMPARE(bar.rect, option.rect);
        QVERIFY(bar.state.testFlag(QStyle::State_Horizontal));
    }
};

IV_TEST_CLASS(TestImportCsvJob)
#include "tst_importcsvjob.moc"
