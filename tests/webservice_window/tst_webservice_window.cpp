// The web service as the user meets it in the main window: the
// synchronisation dialog starts and stops the controller's synchronisation
// (which talks to the service of the settings) and lists its log; a newer
// code-list configuration is offered and, on yes, downloaded and imported.

#include "LoopbackServer.h"
#include "MainWindowFixture.h"
#include "TestMain.h"

#include "app/MainController.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_CodeList_Db_Object.h"
#include "gui/dialogs/SynchronisationDialog.h"
#include "publishing/Orvelo_Sync_Manager.h"
#include "ui_MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QSqlDatabase>

#include <functional>

namespace {

// The widgets of the synchronisation dialog a user works with.
struct SyncForm
{
    // Widgets are found by object name, so renaming one in the dialog's form makes its lookup null
    // and the check in the body fails the test.
    explicit SyncForm(QWidget *dialog)
        : start(dialog->findChild<QPushButton *>(QStringLiteral("btStartSync")))
        , stop(dialog->findChild<QPushButton *>(QStringLiteral("btStopSync")))
        , dropTables(dialog->findChild<QPushButton *>(QStringLiteral("btDropTables")))
        , createTables(dialog->findChild<QPushButton *>(QStringLiteral("btCreateTables")))
        , addVariable(dialog->findChild<QPushButton *>(QStringLiteral("btAddVariable")))
        , status(dialog->findChild<QLineEdit *>(QStringLiteral("edSyncStatus")))
        , folder(dialog->findChild<QLineEdit *>(QStringLiteral("edDestPath")))
        , folderTemplate(dialog->findChild<QLineEdit *>(QStringLiteral("edSubDirTemplate")))
        , log(dialog->findChild<QListView *>(QStringLiteral("lvSyncMessages")))
    {
        QVERIFY(start && stop && dropTables && createTables && addVariable && status && folder && folderTemplate
                && log);
    }
    // The dialog owns these widgets. The pointers are meant for use inside the step that
    // inSyncDialog runs, before the dialog is closed.
    QPushButton *start;
    QPushButton *stop;
    QPushButton *dropTables;
    QPushButton *createTables;
    QPushButton *addVariable;
    QLineEdit *status;
    QLineEdit *folder;
    QLineEdit *folderTemplate;
    QListView *log;
};

// Answers every modal message box with the given button (Ok when the box
// has none such) and records "title|text".
class BoxAnswerer
{
public:
    // A modal box blocks the code that opened it in a nested event loop, so the answer has to come
    // from a timer running in that loop. Create the answerer before the action that may open a
    // box; it keeps polling until it goes out of scope.
    explicit BoxAnswerer(QMessageBox::StandardButton answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Another kind of modal window, such as the synchronisation dialog itself, is left
            // alone, and the next tick looks again.
            if (!box || !box->isVisible())
                return;
            // Recorded before the click, because the click ends the box. Tests compare or search
            // this text, for example "drop tables|warning all tables are dropped! drop tables now
            // ?".
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            QAbstractButton *button = box->button(answer);
            // button() returns null when the box lacks the wanted button. This lets one answerer
            // say Yes to a question and then dismiss the report that follows with Ok.
            if (!button)
                button = box->button(QMessageBox::Ok);
            // With neither button present the box is still ended, otherwise the code waiting for
            // it would hang.
            if (button)
                button->click();
            else
                box->done(QMessageBox::Ok);
        });
        m_timer.start(10);
    }
    // One entry for each answered box, in the order they appeared. An empty list means no box was
    // answered.
    QStringList boxes;

private:
    QTimer m_timer;
};

// Opens the synchronisation dialog from its menu action, runs step on its
// widgets once it shows, and closes it; false when it never showed.
bool inSyncDialog(MainWindow *w, const std::function<void(const SyncForm &)> &step)
{
    // Read directly after trigger() returns, so this helper relies on the menu action blocking
    // until the dialog has closed.
    bool seen = false;
    QTimer finder;
    QObject::connect(&finder, &QTimer::timeout, [&] {
        auto *dialog = w->findChild<SynchronisationDialog *>();
        if (!dialog || !dialog->isVisible() || seen)
            return;
        // The flag is set and the timer stopped before step runs, because step may spin the event
        // loop itself with qWaitFor, and another tick would then start it a second time.
        seen = true;
        finder.stop();
        step(SyncForm(dialog));
        // Reached even when a QCOMPARE inside step fails, since that macro returns only from the
        // step's own function. The blocked menu action can therefore always go on after step
        // returns.
        dialog->reject();
    });
    // Must be started before the trigger, which does not come back while the dialog is open.
    finder.start(20);
    w->form()->actionSynchronisation->trigger();
    return seen;
}

// Reads column 0 of each row as text. A null model gives an empty list, so callers can pass a
// view's model unchecked.
QStringList logLines(const QAbstractItemModel *model)
{
    QStringList lines;
    for (int row = 0; model && row < model->rowCount(); ++row)
        lines << model->index(row, 0).data().toString();
    return lines;
}

QStringList storedListNames()
{
    QStringList names;
    for (const OrveloItem &list : OV_CodeList_Db_Object::instance()->select({}, -1))
        names << list.value(OV_CodeList_Db_Object::FieldName).toString();
    // Sorted so that two snapshots can be compared whatever order the select returns.
    names.sort();
    return names;
}

// Builds the smallest configuration the tests import: one list with one entry and no mappings. The
// list gets a new UUID on each call, so two documents with the same name still differ in their
// key. The version goes in as a string.
QByteArray codeListDocument(const QString &version, const QString &listName)
{
    const QJsonObject entry{{"sequence", 1}, {"code", "blau"}, {"iso2", ""}, {"description", "Blau – 青"}};
    const QJsonObject list{{"key", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                           {"name", listName},
                           {"description", listName},
                           {"type", "system"},
                           {"codes", QJsonArray{entry}}};
    return QJsonDocument(QJsonObject{{"version", version}, {"codeLists", QJsonArray{list}}, {"mappings", QJsonArray{}}})
        .toJson();
}

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for its namesake.
// Server, settings and database are shared by the tests, so what one test stores is still there
// for the next; only the server's routes and requests are reset in between.
class WebServiceWindowTest : public QObject
{
    Q_OBJECT
    MainWindowFixture fixture;
    // Started once in initTestCase and kept for the whole run, so the address written to the
    // settings stays valid.
    LoopbackServer server;

private Q_SLOTS:
    // Runs once before the first test, so the settings are in place before any window is opened.
    // The base address ends in "/service/", which is why the customers request is later expected
    // at "/service/v2/customers".
    void initTestCase()
    {
        QVERIFY(server.start());
        // The service the controller's web client talks to.
        QSettings store(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        store.beginGroup(QStringLiteral("WebService"));
        store.setValue(QStringLiteral("BaseUrl"), server.url(QStringLiteral("/service/")));
        // A SHA-1 digest in hex gives 40 characters, here in upper case. The tests check only that
        // the key header is sent, not its value.
        store.setValue(QStringLiteral("ApiKey"),
                       QString::fromLatin1(QCryptographicHash::hash("Fensterschlüssel", QCryptographicHash::Sha1)
                                               .toHex()
                                               .toUpper()));
        store.setValue(QStringLiteral("RequestTimeoutMs"), 5000);
        // Writes the values out now instead of leaving it to a later pass of the event loop.
        store.sync();
    }
    // Runs before each test and each data row. The tests compare the exact list of requests or
    // look at the first one, so leftovers from an earlier row would break them.
    void init()
    {
        server.clearRoutes();
        server.clearRequests();
    }

    // Start runs the controller's synchronisation on its timer: the
    // customers request goes to the service of the settings and the log
    // lines show in the dialog; Stop ends it and the dialog says so.
    void synchronisationDialogStartsAndStops()
    {
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        Orvelo_Sync_Manager *manager = MainController::instance()->syncManager();
        QVERIFY(manager);
        QVERIFY(!manager->isRunning());
        // The empty list of relations leaves nothing to work on, which leads to the "No
        // Assortments to Sync ...." line awaited below. The route has to exist before Start is
        // clicked.
        server.route("/service/v2/customers", LoopbackResponse::json("{\"businessRelations\":[]}"));
        // No box is expected here. Should one appear, it is dismissed and its text shows up in the
        // failure message instead of blocking the test.
        BoxAnswerer boxes(QMessageBox::Ok);

        // Results are collected in the step and checked after it, because a failing check inside
        // the lambda would leave only the lambda and not the test.
        QStringList states;
        QStringList shownLog;
        bool ranOnce = false;
        bool stopped = false;
        QVERIFY(inSyncDialog(w.get(), [&](const SyncForm &form) {
            states << form.status->text();
            form.start->click();
            // The state arrives queued.
            (void)QTest::qWaitFor([&] { return form.status->text() == QStringLiteral("running"); }, 5000);
            // The wait's result is ignored on purpose: whatever text is shown now goes into
            // states, and the comparison below reports it if it is not "running".
            states << form.status->text();
            const QAbstractItemModel *log = form.log->model();
            // The synchronisation works on a timer, so the wait is measured in its intervals: up
            // to four of them, ending as soon as the line appears.
            ranOnce = QTest::qWaitFor(
                [&] { return logLines(log).contains(QStringLiteral("No Assortments to Sync ....")); },
                4 * Orvelo_Sync_Manager::timerIntervalMs);
            form.stop->click();
            stopped = QTest::qWaitFor([&] { return form.status->text() == QStringLiteral("stopped"); },
                                      4 * Orvelo_Sync_Manager::timerIntervalMs);
            states << form.status->text();
            // Copied while the dialog is still open; inSyncDialog closes it as soon as this step
            // returns.
            shownLog = logLines(log);
        }));
        QVERIFY(ranOnce);
        QVERIFY(stopped);
        QCOMPARE(states, (QStringList{QStringLiteral("stopped"), QStringLiteral("running"), QStringLiteral("stopped")}));
        QVERIFY(!manager->isRunning());
        QVERIFY(!server.requests().isEmpty());
        QCOMPARE(server.requests().first().target, QByteArray("/service/v2/customers"));
        QVERIFY(server.requests().first().hasHeader("X-ORV-APIKEY"));
        // Only the presence of each line is checked, not the order or what else was logged.
        for (const QString &line : {QStringLiteral("sync running..."), QStringLiteral("No Assortments to Sync ...."),
                                    QStringLiteral("sync stopped...")})
            QVERIFY2(shownLog.contains(line), qPrintable(shownLog.join(QLatin1Char('\n'))));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.join(QLatin1Char('\n'))));
        QVERIFY(w->close());
    }

    // The folder and the template typed into the synchronisation dialog
    // reach the controller's synchronisation, are kept in the local
    // settings and come back with the next start of the window.
    void synchronisationFoldersPersist_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("folderTemplate");
        QTest::newRow("umlauts and blanks") << QStringLiteral("/tmp/Sync Übergabe/Medien") << QStringLiteral("$HERSTELLER$/$EAN$");
        QTest::newRow("emoji and CJK") << QStringLiteral("/tmp/同步 🛠") << QStringLiteral("Bilder 画像/$EAN$");
        // Clearing a field must overwrite the earlier value, not be taken as "no change". A null
        // and an empty QString compare equal, so either form may come back.
        QTest::newRow("emptied") << QString() << QString();
    }
    void synchronisationFoldersPersist()
    {
        QFETCH(QString, folder);
        QFETCH(QString, folderTemplate);
        {
            // Something else first, so that every row changes the values.
            QSettings local(QStringLiteral("ORVNetwork"), QStringLiteral("ORVSync"));
            local.beginGroup(QStringLiteral("local"));
            local.setValue(QStringLiteral("syncDir"), QStringLiteral("/tmp/vorher"));
            local.setValue(QStringLiteral("syncDirTemplate"), QStringLiteral("vorher/$EAN$"));
            local.sync();
        }
        {
            // This scope ends the first window before the settings are read, so the values below
            // come from storage and the next window is a real new start.
            auto w = fixture.open();
            QVERIFY(MainController::instance()->isConnected());
            QVERIFY(inSyncDialog(w.get(), [&](const SyncForm &form) {
                QCOMPARE(form.folder->text(), QStringLiteral("/tmp/vorher"));
                form.folder->setText(folder);
                // setText() does not emit editingFinished, which normally comes from Return or
                // leaving the field, so it is emitted by hand.
                Q_EMIT form.folder->editingFinished();
                form.folderTemplate->setText(folderTemplate);
                Q_EMIT form.folderTemplate->editingFinished();
            }));
            Orvelo_Sync_Manager *manager = MainController::instance()->syncManager();
            QVERIFY(manager);
            QCOMPARE(manager->syncDir(), folder);
            QCOMPARE(manager->syncDirTemplate(), folderTemplate);
            QVERIFY(w->close());
        }
        {
            QSettings local(QStringLiteral("ORVNetwork"), QStringLiteral("ORVSync"));
            local.beginGroup(QStringLiteral("local"));
            QCOMPARE(local.value(QStringLiteral("syncDir")).toString(), folder);
            QCOMPARE(local.value(QStringLiteral("syncDirTemplate")).toString(), folderTemplate);
        }
        // The next start shows them again.
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        // Checked before the dialog is opened, so the value must have come from the settings at
        // start and not from the dialog's fields.
        QCOMPARE(MainController::instance()->syncManager()->syncDir(), folder);
        QStringList shown;
        QVERIFY(inSyncDialog(w.get(), [&](const SyncForm &form) {
            shown << form.folder->text() << form.folderTemplate->text();
        }));
        QCOMPARE(shown, (QStringList{folder, folderTemplate}));
        QVERIFY(w->close());
    }

    // A variable chosen in the variable dialog goes between two dollar
    // signs at the template field's cursor, and the clipboard holds it.
    void synchronisationTemplateVariable()
    {
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        QString chosen;
        QString shownTemplate;
        QString clipboard;
        QVERIFY(inSyncDialog(w.get(), [&](const SyncForm &form) {
            form.folderTemplate->setText(QStringLiteral("Bilder//Ende"));
            // Position 7 lies just behind the first slash of "Bilder//Ende". A chosen field X must
            // therefore give "Bilder/$X$/Ende"; appending at the end or replacing the text would
            // be noticed.
            form.folderTemplate->setCursorPosition(7);
            // Scheduled before the click on the button, because the chooser is modal and the click
            // does not return until it is closed.
            QTimer::singleShot(50, [&] {
                auto *chooser = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                auto *tree = chooser ? chooser->findChild<QTreeView *>(QStringLiteral("tvDataTypes")) : nullptr;
                if (!tree || tree->model()->rowCount() == 0) {
                    // Without an entry to choose the dialog is closed, so that the click returns
                    // and the empty chosen fails the test with a clear message.
                    if (chooser)
                        chooser->reject();
                    return;
                }
                const QModelIndex first = tree->model()->index(0, 0);
                chosen = first.data().toString();
                Q_EMIT tree->doubleClicked(first);
            });
            form.addVariable->click();
            shownTemplate = form.folderTemplate->text();
            clipboard = QGuiApplication::clipboard()->text();
        }));
        QVERIFY2(!chosen.isEmpty(), "the variable dialog lists no field");
        const QString variable = QLatin1Char('$') + chosen + QLatin1Char('$');
        QCOMPARE(shownTemplate, QStringLiteral("Bilder/") + variable + QStringLiteral("/Ende"));
        QCOMPARE(clipboard, variable);
        QVERIFY(w->close());
    }

    // A newer configuration is offered; yes downloads and imports it, no
    // fetches nothing; a failed download keeps the lists and says why; the
    // same version again is not offered.
    void codeListUpdateQuestion_data()
    {
        // An empty fileVersion means the served file carries the offered version; "0" makes it
        // older than the offer. The report is text expected in the second box, and stays empty for
        // "no", where no second box comes.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<bool>("updated");
        QTest::addColumn<QString>("report");
        QTest::newRow("yes") << int(QMessageBox::Yes) << 200 << QString() << true << QStringLiteral("were updated");
        QTest::newRow("no") << int(QMessageBox::No) << 200 << QString() << false << QString();
        QTest::newRow("yes, download fails")
            << int(QMessageBox::Yes) << 404 << QString() << false << QStringLiteral("No codelist file downloaded.");
        // Success would be a lie: nothing changed.
        QTest::newRow("yes, file not newer than the stored lists")
            << int(QMessageBox::Yes) << 200 << QStringLiteral("0") << false << QStringLiteral("not newer");
    }
    void codeListUpdateQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(QString, fileVersion);
        QFETCH(bool, updated);
        QFETCH(QString, report);
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        // Static, so it counts on across the rows: a full run offers 901, 902, 903 and 904. Each
        // row thus offers a version above the one the first row imported, and each list name is
        // unique.
        static int round = 0;
        const QString version = QString::number(900 + ++round);
        const QString name = QStringLiteral("Farben 🎨 %1").arg(version);
        server.route("/codelists.json", LoopbackResponse::json(
                                             codeListDocument(fileVersion.isEmpty() ? version : fileVersion, name), status));
        // Taken before the offer, as the rows without an update must leave exactly these names.
        const QStringList before = storedListNames();
        const QString url = server.url(QStringLiteral("/codelists.json"));

        BoxAnswerer boxes{QMessageBox::StandardButton(answer)};
        QCOMPARE(w->onGetConfigSuccess(QStringLiteral("codelist"), version, url), updated);
        QVERIFY(!boxes.boxes.isEmpty());
        QVERIFY2(boxes.boxes.first().contains(QStringLiteral("New update for codelists with version %1 was found").arg(version)),
                 qPrintable(boxes.boxes.first()));
        const bool asked = answer == QMessageBox::Yes;
        // Saying no must cause no request at all, while a yes makes exactly one, even when the
        // download fails.
        QCOMPARE(server.targets(), asked ? QList<QByteArray>{"/codelists.json"} : QList<QByteArray>());
        // An import replaces the stored lists: afterwards the new name is the only one, not an
        // addition to the earlier ones.
        QCOMPARE(storedListNames(), updated ? QStringList{name} : before);
        // Yes: a second box reports the outcome.
        QCOMPARE(boxes.boxes.size(), asked ? 2 : 1);
        if (asked)
            QVERIFY2(boxes.boxes.last().contains(report), qPrintable(boxes.boxes.last()));

        if (updated) {
            // The same configuration again: whether it is offered depends on
            // the stored mapping groups; taken or not, nothing changes and no
            // update is reported.
            const QStringList now = storedListNames();
            BoxAnswerer again(QMessageBox::Yes);
            QVERIFY(!w->onGetConfigSuccess(QStringLiteral("codelist"), version, url));
            QCOMPARE(storedListNames(), now);
            if (!again.boxes.isEmpty())
                QVERIFY2(again.boxes.last().contains(QStringLiteral("not newer")), qPrintable(again.boxes.last()));
        }
        QVERIFY(w->close());
    }

    // Last: the tables are made anew, empty.
    // Drop Tables asks first: No leaves every table; Yes drops them, and
    // Create Tables makes them again.
    void synchronisationTableButtons()
    {
        // Qt Test runs the slots in the order they are declared, so keep this one at the end;
        // tests after it would find emptied tables.
        auto w = fixture.open();
        QVERIFY(MainController::instance()->isConnected());
        // Asks the database anew on each call. QSql::Tables counts ordinary tables, without views
        // or system tables.
        const auto tableCount = [] {
            return ORV_Db_Controller::instance()->connection().database().tables(QSql::Tables).size();
        };
        const qsizetype before = tableCount();
        // Makes sure there is a filled schema to drop, so that the smaller count after Yes means
        // something.
        QVERIFY(before > 10);
        QStringList questions;
        QList<qsizetype> counts;
        QVERIFY(inSyncDialog(w.get(), [&](const SyncForm &form) {
            // No has to come first, while all tables still exist. The counts then read: unchanged
            // after No, fewer after Yes, and the old number again after Create Tables.
            for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
                // A new answerer for each round, so its list holds just that round's question.
                BoxAnswerer boxes(answer);
                form.dropTables->click();
                questions << boxes.boxes;
                counts << tableCount();
            }
            // The answerers ended with the loop body, so nothing would answer a box here: creating
            // the tables is expected to ask nothing.
            form.createTables->click();
            counts << tableCount();
        }));
        QCOMPARE(questions, (QStringList{QStringLiteral("drop tables|warning all tables are dropped! drop tables now ?"),
                                         QStringLiteral("drop tables|warning all tables are dropped! drop tables now ?")}));
        // Checked first because at() asserts on an index outside the list, which would happen if
        // the step had not run to its end.
        QCOMPARE(counts.size(), 3);
        QCOMPARE(counts.at(0), before);
        QVERIFY2(counts.at(1) < before, qPrintable(QString::number(counts.at(1))));
        QCOMPARE(counts.at(2), before);
        QVERIFY(w->close());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
IV_TEST_CLASS(WebServiceWindowTest)
#include "tst_webservice_window.moc"
