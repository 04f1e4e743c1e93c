// The main controller brought onto a real database of the back end the run
// names. One process per back end: the controller exists once per process,
// so the test functions run in order on the same controller and database.

#include "BackendFixture.h"
#include "MessageBoxCloser.h"

#include "app/MainController.h"
#include "core/items/OV_UuidValue.h"
#include "core/shell/OV_Logger.h"
#include "core/shell/OV_PathSettings.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "media/OV_LoadRequest.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/ORV_Db_Controller.h"
#include "publishing/ORVInterface.h"
#include "publishing/ORVInterfacePlugin.h"
#include "db/OV_ConfigManager.h"
#include "db/OV_TransactionScope.h"
#include "core/datadef/OV_TableDef.h"
#include "gui/import/ImportErrorDialog.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/tables/OV_FlagEntry_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportMappingController.h"
#include "import/OV_ImportWorker.h"
#include "import/OV_ImportXMLController.h"
#include "profiles/OV_MappingStore.h"
#include "startup/Initialize.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSysInfo>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// IV_TEST_DATA_DIR has to be a string literal, since it is joined to "/" at compile time. Whether
// the file exists is not checked, and the "missing file" row of the profile loader relies on that.
QString dataFile(const QString &name)
{
    return QStringLiteral(IV_TEST_DATA_DIR "/") + name;
}

// Every debug, warning and other message of the process while installed.
QStringList &collectedMessages()
{
    // Kept in a function because a Qt message handler is a plain function pointer and cannot
    // capture a list.
    static QStringList messages;
    return messages;
}
// Set while collectMessage is installed. Messages are passed on to it, so the test log still shows
// them, and it is put back afterwards.
QtMessageHandler previousHandler = nullptr;
void collectMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    collectedMessages() << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

// The functions build on each other's state, so moving one can break another. For example,
// dbVersion ends with the refused version 2 in the database, and collationRefused has to store 1
// again before a connect can succeed.
class MainControllerTest : public QObject
{
    Q_OBJECT
public:
    // Set by main() before the run; the settings, the saved searches and the log are expected
    // below it.
    QString home;

private:
    BackendFixture fixture;
    // Opened once in initTestCase and used through db by count(), scalar() and exec(). It stays on
    // the fixture's database even while the controller is connected to another one.
    Orvelo_DB_Connection checkConnection;
    QSqlDatabase db;
    MainController *controller = nullptr;
    // Watch the shared models through every reset and insert of the run.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

    // The table and the condition go into the statement as they are, so callers pass fixed SQL
    // text. count("Flags") sends "SELECT COUNT(*) FROM Flags"; a condition adds the WHERE part.
    int count(const QString &table, const QString &where = QString())
    {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table
            + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
        return BackendFixture::scalar(db, sql).toInt();
    }
    QVariant scalar(const QString &sql) { return BackendFixture::scalar(db, sql); }
    // The helper returns an error text, and an empty one means success. A failed QCOMPARE marks
    // the test as failed but leaves only this function, so the calling test runs on.
    void exec(const QString &sql) { QCOMPARE(BackendFixture::exec(db, sql), QString()); }

    // Connects the database controller again; the result of the attempt.
    bool reconnect(const QString &text)
    {
        // The spy must exist before the attempt starts, or a result reported during the call would
        // be missed.
        QSignalSpy spy(controller, &MainController::dbConnetedSignal);
        ORV_Db_Controller::instance()->connectDatabase(text);
        // Waits only when nothing has arrived yet: wait() looks for a further signal and would
        // otherwise sit out the full 20 seconds.
        if (spy.isEmpty())
            spy.wait(20000);
        // Exactly one report counts. A second signal for the same attempt makes this false even if
        // both said true.
        return spy.size() == 1 && spy.first().first().toBool();
    }

    // Reads the whole file anew on each call and gives an empty text when it cannot be opened. The
    // log keeps growing over the run, so callers that want the latest entries cut off the earlier
    // part or search from the end.
    QString initLog() const
    {
        QFile file(home + QStringLiteral("/OrvItemvault/ORV_Internal_Logs/Startup/MainController_Init.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString expectedTypeLine() const
    {
        // There is no default branch, so a compiler that checks enum switches can point here when
        // a back end is added. The ODBC case leaves the switch and takes the return below it.
        switch (BackendFixture::backend()) {
        case BackendFixture::Sqlite:
            return QStringLiteral("Detected SQL type: 'sqlite'");
        case BackendFixture::MariaDb:
            return QStringLiteral("Detected SQL type: 'qmysql'");
        case BackendFixture::Odbc:
            break;
        }
        return QStringLiteral("Detected SQL type: 'SQL Server'");
    }

    void clearValidationTables()
    {
        // The links between profiles and groups go first, so none is left pointing at a row that
        // is already deleted.
        for (const char *table : {"ValidationProfileToGroup", "ValidationDefEntry", "ValidationGroup",
                                  "ValidationProfileEntry"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!home.isEmpty());
        // Proves that the HOME set in main() took effect. Without this the run could read and
        // write the settings and logs of the real user.
        QCOMPARE(QDir::homePath(), home);
        fixture.setUp(QStringLiteral("mc"));
        IV_REQUIRE_BACKEND(fixture);
        // Set before the first connect, so that the controller's work and the fixture use the same
        // schema.
        ORV_Db_Controller::instance()->setSchemaName(fixture.schemaName());
        checkConnection = fixture.open();
        db = checkConnection.database();
        QVERIFY2(db.isOpen(), qPrintable(checkConnection.lastError()));
        controller = MainController::instance();
        // The testers are attached before the first init(), so they also watch the models being
        // filled for the first time. In QtTest mode an inconsistent model signal fails the test
        // function that is running. The list type is spelled out because the pointers have
        // different types and no common one could be deduced.
        for (QAbstractItemModel *model : std::initializer_list<QAbstractItemModel *>{
                 &controller->assortmentModel(), &controller->assortmentProxyModel(),
                 &controller->publishAssortmentProxyModel(), &controller->selectAssortmentProxyModel(),
                 &controller->countryModel(), &controller->viewDefinitionModel(), &controller->languageModel(),
                 &controller->businessRelationModel(),
                 &controller->expertSearchModel(), controller->flagEntriesModel()})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }
    // Qt Test calls this after the last function, also when earlier ones failed, so the test
    // database does not stay behind.
    void cleanupTestCase() { fixture.tearDown(); }

    void freshDatabaseIsPrepared()
    {
        // Created before init(), so that the checks below can tell "not yet reported" from
        // "reported and missed".
        QSignalSpy connected(controller, &MainController::dbConnetedSignal);
        controller->init(fixture.connectionText());
        // In the background on every back end: the start-up waits while the
        // attempt is pending.
        QVERIFY(controller->connectionPending());
        QVERIFY(connected.isEmpty());
        // wait() runs the event loop, which is what lets the background result arrive; the checks
        // above hold because no events were processed until here.
        QVERIFY(connected.wait(20000));
        QVERIFY(!controller->connectionPending());
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected.first().first().toBool(), true);
        QVERIFY(controller->isConnected());

        QCOMPARE(count(QStringLiteral("Clients")), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT ClientId FROM Clients")).toString(), QStringLiteral("DEFAULTCLIENT"));
        QCOMPARE(scalar(QStringLiteral("SELECT DBVersion FROM Clients")).toInt(), 1);
        QCOMPARE(count(QStringLiteral("Assortments")), 1);
        // Together with the total of 1 above, this proves that the single row is the pool. The
        // channel below is checked in the same two steps.
        QCOMPARE(count(QStringLiteral("Assortments"),
                       QStringLiteral("AssortmentID = 'POOL' AND AssortmentName = 'Article pool'")), 1);
        QCOMPARE(count(QStringLiteral("PublishingChannels")), 1);
        QCOMPARE(count(QStringLiteral("PublishingChannels"),
                       QStringLiteral("Name = 'Orvelo' AND Description = 'standard Channel' AND Format = 'orvelo xml'")),
                 1);
        // Rules out an empty list, for which the comparison of model and table below would hold as
        // 0 == 0.
        QVERIFY(count(QStringLiteral("LanguageList")) > 0);
        QCOMPARE(controller->languageModel().rowCount(), count(QStringLiteral("LanguageList")));
        QCOMPARE(controller->countryModel().rowCount(), count(QStringLiteral("CountryList")));

        QCOMPARE(controller->assortmentModel().rowCount(), 1);
        // The AssortmentID column is what the model row offers as gln(), while id() is the row's
        // uuid. The pool is recognised by the first and referred to by the second.
        QCOMPARE(controller->assortmentModel().rows.first().gln(), QStringLiteral("POOL"));
        QCOMPARE(controller->poolAssortmentId(), controller->assortmentModel().rows.first().id());
        // The publish lists leave the pool out; the selection list has its empty row.
        QCOMPARE(controller->publishAssortmentProxyModel().rowCount(), 0);
        // The empty row and the pool make 2; the proxy leaves out the pool and keeps 1.
        QCOMPARE(controller->selectAssortmentModel().rowCount(), 2);
        QCOMPARE(controller->selectAssortmentProxyModel().rowCount(), 1);
        QCOMPARE(controller->viewDefinitionModel().rowCount(), 1);
        QCOMPARE(controller->viewDefinitionModel().rows.first().name(), QStringLiteral("default"));
    }

    // Every connection hands the heartbeat host the start-up event; the
    // host keeps it and loads no plug-in.
    void startupEventReachesTheHeartbeatHost()
    {
        ORVInterface *host = ORVInterface::instance();
        // A marker with number -1 replaces the event left by the earlier connect. Finding number 0
        // afterwards shows that this reconnect sent one of its own.
        host->sendEvent(-1, QString(), QString(), QString(), QString(), {});
        // Has to come before the reconnect, because the start-up event carries the name.
        controller->setDbUserName(QStringLiteral("tester"));
        QVERIFY(reconnect(fixture.connectionText()));
        const ORVInterface::Event event = host->lastEvent();
        QCOMPARE(event.number, 0);
        QCOMPARE(event.source, QStringLiteral("STARTUP"));
        QCOMPARE(event.message, QStringLiteral("IV was started up, DB connection ok"));
        QCOMPARE(event.level, QStringLiteral("INFO"));
        QCOMPARE(event.eventId, QStringLiteral("8c85e272-4830-46b0-ec65-c730ae054b44"));
        QCOMPARE(event.properties.value(QStringLiteral("client_id")), QStringLiteral("DEFAULTCLIENT"));
        QCOMPARE(event.properties.value(QStringLiteral("start_db_username")), QStringLiteral("tester"));
        QCOMPARE(event.properties.value(QStringLiteral("app_version")), QStringLiteral("5.21.0.373"));
        QCOMPARE(event.properties.value(QStringLiteral("start_system_hostname")), QSysInfo::machineHostName());
        // Four of the seven properties are compared by value above; the total notices one that is
        // added or dropped.
        QCOMPARE(event.properties.size(), 7);
        QVERIFY(host->plugin() == nullptr);
    }

    // The editor's pictures from the web go through the controller's web
    // client; local ones need the client's media folder.
    void mediaControllerLoadsWebPictures()
    {
        // The request belongs to the caller, hence the unique_ptr. The target is a port on the
        // local machine where no answer is expected, so the test needs no outside network.
        std::unique_ptr<OV_LoadRequest> request(
            controller->importMediaController().loadImage(QStringLiteral("https://127.0.0.1:1/bild.png"), QSize(8, 8)));
        QVERIFY(request);
        // Still pending before the event loop runs, so the spy created next cannot have missed the
        // signal.
        QVERIFY(request->isPending());
        QSignalSpy finished(request.get(), &OV_LoadRequest::finished);
        // A failed load has to report its end as well; the null pixmap is what tells it from a
        // successful one.
        QVERIFY(finished.wait(20000));
        QVERIFY(request->pixmap().isNull());
        QCOMPARE(controller->importMediaController().currentMediaPath(),
                 OV_PathSettings::instance()->value(OV_PathSettings::MediaPath).toString());
    }

    void initLogHasItsLines()
    {
        const QString log = initLog();
        QVERIFY2(log.startsWith(QStringLiteral("This is the initialization log of the MainController\n\n"
                                                "File created on: ")),
                 qPrintable(log.left(200)));
        // Matches "[YYYY/MM/DD - hh:mm:ss.mmm]" followed by two spaces. The values change from run
        // to run, so only the form is checked.
        const QString stamp = QStringLiteral("\\[\\d{4}/\\d\\d/\\d\\d - \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]  ");
        for (const QString &line : {QStringLiteral("Starting initialization of MainController..."),
                                    QStringLiteral("Loaded settings"), expectedTypeLine(),
                                    QStringLiteral("Done initializing MainController")}) {
            // The multiline option lets ^ and $ match at line ends inside the log, so each text
            // must fill its line after the stamp. Escaping keeps the dots in the texts literal.
            const QRegularExpression stamped(QLatin1Char('^') + stamp + QRegularExpression::escape(line) + QLatin1Char('$'),
                                             QRegularExpression::MultilineOption);
            QVERIFY2(stamped.match(log).hasMatch(), qPrintable(line));
        }
        QVERIFY(log.contains(QStringLiteral("\n[====>  END MainController Init  <====]\n\n\n")));
        const OV_ConnectionText text = OV_ConnectionText::parse(fixture.connectionText());
        // An empty password is skipped because every text contains the empty string, which would
        // fail the check without a leak.
        if (!text.password().isEmpty())
            QVERIFY(!log.contains(text.password()));
    }

    void secondConnectAddsNoRow()
    {
        const QStringList tables{"Clients", "Assortments", "PublishingChannels", "LanguageList", "CountryList",
                                 "UserDefinedViews"};
        // The counts are taken before the reconnect and compared per table afterwards, so a
        // default row written twice shows up as a difference of one.
        QList<int> before;
        for (const QString &table : tables)
            before << count(table);
        const int countries = controller->countryModel().rowCount();
        // Without rows the later comparison would also hold for a model that was emptied and never
        // refilled.
        QVERIFY(countries > 0);
        QVERIFY(reconnect(fixture.connectionText()));
        for (int i = 0; i < tables.size(); ++i)
            QCOMPARE(count(tables.at(i)), before.at(i));
        // The countries replace the model's rows.
        QCOMPARE(controller->countryModel().rowCount(), countries);
        QCOMPARE(controller->assortmentModel().rowCount(), 1);
        QCOMPARE(controller->viewDefinitionModel().rowCount(), 1);
    }

    // A stored table definition the start cannot use is listed, one line a
    // problem, in the error list the user closes before the start goes on;
    // without problems no list appears.
    void definitionProblemsShownOnConnect()
    {
        OV_TableDef broken;
        // The blank and the semicolon make this unusable as a table name.
        broken.setTableName(QStringLiteral("Bad Table; DROP"));
        QVERIFY(OV_ConfigManager::instance()->saveSqlTables({broken}));
        // A failed check returns from the function at once. The guard still removes the broken
        // definition, which would otherwise open the dialog on every later connect.
        auto restore = qScopeGuard([] { OV_ConfigManager::instance()->saveSqlTables({}); });
        int lists = 0;
        QStringList shown;
        QTimer answer;
        // The dialog is modal and holds up the reconnect until it is closed, so the answer has to
        // come from a timer running in the dialog's own event loop. Other modal windows are left
        // alone and not counted.
        connect(&answer, &QTimer::timeout, [&lists, &shown] {
            auto *dialog = qobject_cast<ImportErrorDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++lists;
            // The texts are copied before the dialog is closed, since it may not outlive reject().
            if (auto *texts = dialog->findChild<QStringListModel *>())
                shown = texts->stringList();
            dialog->reject();
        });
        answer.start(20);
        QVERIFY(reconnect(fixture.connectionText()));
        QCOMPARE(lists, 1);
        // One broken definition gives two lines: the first names the table in quotes, the last
        // says that it was ignored.
        QVERIFY2(shown.size() == 2, qPrintable(shown.join(QLatin1Char('\n'))));
        QVERIFY2(shown.first().contains(QStringLiteral("\"Bad Table; DROP\"")), qPrintable(shown.first()));
        QCOMPARE(shown.last(), QStringLiteral("A table definition without a usable table name was ignored."));
        QVERIFY(controller->isConnected());

        QVERIFY(OV_ConfigManager::instance()->saveSqlTables({}));
        QVERIFY(reconnect(fixture.connectionText()));
        // Still 1 after the second connect: with no stored definitions the dialog did not open
        // again.
        QCOMPARE(lists, 1);
    }

    void showPoolFirstSetting()
    {
        // A second settings object on the same store, so the checks see what was written and not
        // just what the controller holds in memory.
        QSettings sync(QStringLiteral("ORVNetwork"), QStringLiteral("ORVSync"));
        // Missing in the fresh home: init read true and wrote it back.
        QCOMPARE(sync.value(QStringLiteral("local/showPoolFirst")), QVariant(true));
        QVERIFY(controller->showPoolFirst());

        controller->setShowPoolFirst(false);
        // The setter is expected to write at once, without saveSettings(); sync() brings this
        // object up to date with the store.
        sync.sync();
        QCOMPARE(sync.value(QStringLiteral("local/showPoolFirst")).toBool(), false);
        // Loading must respect a stored false and not fall back to the default of true.
        controller->loadSettings();
        QVERIFY(!controller->showPoolFirst());

        // The removal is synced before loading, so that loadSettings() finds the key missing. It
        // then has to give true and write that back, as on the first start.
        sync.remove(QStringLiteral("local/showPoolFirst"));
        sync.sync();
        controller->loadSettings();
        QVERIFY(controller->showPoolFirst());
        sync.sync();
        QCOMPARE(sync.value(QStringLiteral("local/showPoolFirst")), QVariant(true));
    }

    void expertSearchesSavedInAppData()
    {
        ExpertSearchDef search;
        // The emoji lies outside the 16-bit range and takes a surrogate pair in QString, so the
        // name also checks the encoding of the file.
        search.setName(QStringLiteral("Alle mit 4 🙂"));
        controller->expertSearchModel().resetRows({search});
        QVERIFY(controller->saveSettings());
        const QString path = MainController::expertSearchFile();
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("itemVltSearchDef.json"));
        QCOMPARE(QFileInfo(path).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // Shows that the data folder follows the environment set in main().
        QVERIFY(QFileInfo(path).absoluteFilePath().startsWith(home));
        // Emptied first, so the row found after loading can only come from the file.
        controller->expertSearchModel().clear();
        controller->loadSettings();
        QCOMPARE(controller->expertSearchModel().rowCount(), 1);
        QCOMPARE(controller->expertSearchModel().rows.first().name(), search.name());
    }

    void poolComesFirstAndCacheFollowsRenames()
    {
        const QUuid client = controller->clientId();
        // The pool stored after another assortment.
        exec(QStringLiteral("DELETE FROM Assortments"));
        Orvelo_Assortment other;
        other.setId(QUuid::createUuid());
        other.setClientId(client);
        other.setGln(QStringLiteral("4000000000001"));
        // By name this sorts ahead of "Article pool", so the pool reaches row 0 by rule and not by
        // alphabet.
        other.setName(QStringLiteral("Aaa Sortiment"));
        QVERIFY(Orvelo_Assortment_Db_Object::instance()->insertAssortment(other));

        QSignalSpy poolChanged(controller, &MainController::poolAssortmentChanged);
        // The table holds only the other assortment at this point. The count of 2 that follows
        // shows that the update stored a new pool row.
        controller->updateAssortmentModel();
        QCOMPARE(count(QStringLiteral("Assortments")), 2);
        // The pool made anew is announced once.
        QCOMPARE(poolChanged.size(), 1);
        QCOMPARE(poolChanged.first().first().toUuid(), controller->poolAssortmentId());
        QCOMPARE(controller->assortmentModel().rowCount(), 2);
        QCOMPARE(controller->assortmentModel().rows.at(0).gln(), QStringLiteral("POOL"));
        QCOMPARE(controller->publishAssortmentModel().rows.at(0).gln(), QStringLiteral("POOL"));
        QCOMPARE(controller->assortmentModel().rows.at(1).id(), other.id());
        QCOMPARE(controller->poolAssortmentId(), controller->assortmentModel().rows.at(0).id());
        QCOMPARE(controller->publishAssortmentProxyModel().rowCount(), 1);
        // The empty row, the pool and the other assortment make 3.
        QCOMPARE(controller->selectAssortmentModel().rowCount(), 3);
        QVERIFY(controller->selectAssortmentModel().rows.at(0).gln().isEmpty());

        // A second run finds the pool again.
        const QUuid pool = controller->poolAssortmentId();
        // Clears the first announcement, so the spy shows only what the second run reports.
        // Nothing is expected, because the pool's id stays the same.
        poolChanged.clear();
        controller->updateAssortmentModel();
        QCOMPARE(controller->poolAssortmentId(), pool);
        QVERIFY(poolChanged.isEmpty());
        QCOMPARE(count(QStringLiteral("Assortments")), 2);

        // Looked up before the rename on purpose: the entry is then known to the cache, and the
        // later check fails if the update leaves the old name in it.
        QCOMPARE(controller->assortmentCache().assortment(other.id())->name(), QStringLiteral("Aaa Sortiment"));
        // Written straight to the table, so the controller learns of it only through the update
        // that follows.
        exec(QStringLiteral("UPDATE Assortments SET AssortmentName = 'Umbenannt ✓' WHERE AssortmentID = '4000000000001'"));
        controller->updateAssortmentModel();
        QCOMPARE(controller->assortmentCache().assortment(other.id())->name(), QStringLiteral("Umbenannt ✓"));

        // An assortment added by an import appears once in each list.
        Orvelo_Assortment imported;
        imported.setId(QUuid::createUuid());
        imported.setClientId(client);
        imported.setGln(QStringLiteral("4000000000002"));
        imported.setName(QStringLiteral("Import"));
        QVERIFY(Orvelo_Assortment_Db_Object::instance()->insertAssortment(imported));
        // Reported twice with the same id: the second call must find the row and not add another,
        // so the lists end at 3 and 4 rows.
        controller->assortmentUpdated(imported.id());
        controller->assortmentUpdated(imported.id());
        QCOMPARE(controller->assortmentModel().rowCount(), 3);
        QCOMPARE(controller->selectAssortmentModel().rowCount(), 4);
        QCOMPARE(count(QStringLiteral("Assortments")), 3);
    }

    // The session's current article and pool are announced when they change,
    // not when the same id is set again. Each row sets ids from a small pool
    // (by index; -1: none) and names the indexes announced.
    void sessionIdsAnnounceChanges_data()
    {
        QTest::addColumn<bool>("pool");
        QTest::addColumn<QList<int>>("sets");
        QTest::addColumn<QList<int>>("announced");
        // The same four patterns run for the article and for the pool, which makes eight rows.
        for (const bool pool : {false, true}) {
            const char *what = pool ? "pool" : "article";
            QTest::addRow("%s once", what) << pool << QList<int>{0} << QList<int>{0};
            QTest::addRow("%s same twice", what) << pool << QList<int>{0, 0} << QList<int>{0};
            // The repeated 1 in the middle is silent, so 0, 1, 1, 0 announces 0, 1, 0. Returning
            // to an earlier id counts as a change.
            QTest::addRow("%s back and forth", what) << pool << QList<int>{0, 1, 1, 0} << QList<int>{0, 1, 0};
            QTest::addRow("%s cleared", what) << pool << QList<int>{0, -1, -1} << QList<int>{0, -1};
        }
    }
    void sessionIdsAnnounceChanges()
    {
        QFETCH(bool, pool);
        QFETCH(QList<int>, sets);
        QFETCH(QList<int>, announced);
        // Put back by the guard below, also after a failed check, because later functions rely on
        // the real pool id.
        const QUuid kept = pool ? controller->poolAssortmentId() : controller->currentArticleId();
        const auto set = [this, pool](const QUuid &id) {
            pool ? controller->setPoolAssortmentId(id) : controller->setCurrentArticleId(id);
        };
        const auto restore = qScopeGuard([&] { set(kept); });
        const QList<QUuid> ids{QUuid::createUuid(), QUuid::createUuid()};
        // Index -1 stands for a null uuid, which is how an id is cleared.
        const auto idAt = [&ids](int index) { return index < 0 ? QUuid() : ids.at(index); };
        set(QUuid::createUuid());
        // The spy starts after a third id was set. The first listed index is therefore sure to be
        // a change, and the preparing step is not recorded.
        QSignalSpy spy(controller,
                       pool ? &MainController::poolAssortmentChanged : &MainController::currentArticleChanged);
        for (const int index : sets)
            set(idAt(index));
        QList<QUuid> expected;
        for (const int index : announced)
            expected << idAt(index);
        // The ids are gathered in order and compared as lists, so a missing, extra or swapped
        // announcement fails alike.
        QList<QUuid> seen;
        for (const QList<QVariant> &arguments : std::as_const(spy))
            seen << arguments.first().toUuid();
        QCOMPARE(seen, expected);
        QCOMPARE(pool ? controller->poolAssortmentId() : controller->currentArticleId(), idAt(sets.last()));
    }

    void validationProfileLoader_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("storedVersion");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QList<int>>("counts"); // profiles, groups, checks, links

        // One profile, two groups, three checks and two links. Version 3 leaves the same numbers,
        // so its rows reuse this list.
        const QList<int> v2{1, 2, 3, 2};
        QTest::newRow("fresh database loads") << QStringList{} << "profile_v2.json" << true << 2 << "" << v2;
        QTest::newRow("equal version: up to date") << QStringList{"profile_v2.json"} << "profile_v2.json" << false << 2
                                                   << "" << v2;
        // Refused without a message box: the return value alone tells the caller.
        QTest::newRow("lower version refused") << QStringList{"profile_v2.json"} << "profile_v1.json" << false << 2
                                               << "" << v2;
        QTest::newRow("newer version updates") << QStringList{"profile_v2.json"} << "profile_v3.json" << true << 3
                                               << "" << v2;
        // The load reports success yet stores nothing: the one profile is the other one, and -1
        // says that none named Prüfungen exists.
        QTest::newRow("no profile named Prüfungen: skipped")
            << QStringList{"profile_other_v2.json"} << "profile_v2.json" << true << -1 << "" << QList<int>{1, 0, 0, 0};
        // The stored version stays 3 and the counts stay as they were, so a load that breaks off
        // part of the way must undo the rows it had written.
        QTest::newRow("failure mid-load keeps the old version, writes no row")
            << QStringList{"profile_v3.json"} << "profile_v4_broken.json" << false << 3
            << "Error|Insert into DB failed: " << v2;
        QTest::newRow("version missing") << QStringList{} << "profile_no_version.json" << false << -1
                                         << "Version missing|The json file does not contain a version number!"
                                         << QList<int>{0, 0, 0, 0};
        // The version has to be a JSON string; a number gets the same message as a missing one.
        QTest::newRow("version as number counts as missing")
            << QStringList{} << "profile_number_version.json" << false << -1
            << "Version missing|The json file does not contain a version number!" << QList<int>{0, 0, 0, 0};
        QTest::newRow("malformed JSON") << QStringList{} << "profile_malformed.json" << false << -1
                                        << "Error|Error while parsing JSON: parser error : " << QList<int>{0, 0, 0, 0};
        QTest::newRow("missing file") << QStringList{} << "no_such_profile.json" << false << -1
                                      << "Error|Can't open file: " << QList<int>{0, 0, 0, 0};
    }
    void validationProfileLoader()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, file);
        QFETCH(bool, result);
        QFETCH(int, storedVersion);
        QFETCH(QString, box);
        QFETCH(QList<int>, counts);

        clearValidationTables();
        // The earlier files are loaded with the same function and have to succeed, or the row
        // would test the wrong starting state.
        for (const QString &earlier : before)
            QVERIFY(controller->loadValidationProfile(dataFile(earlier)));
        // The user's own wording of a finding survives every load.
        exec(QStringLiteral("UPDATE ValidationDefEntry SET ErrorMessage = 'Eigener Text ✍'"));

        // Created after the preparation, so it notes the boxes of the tested load alone. Each is
        // kept as title and text joined by "|", the form used in the box column.
        MessageBoxCloser closer;
        QCOMPARE(controller->loadValidationProfile(dataFile(file)), result);
        if (box.isEmpty()) {
            QCOMPARE(closer.boxes, QStringList());
        } else {
            QCOMPARE(closer.boxes.size(), 1);
            // Only the start is compared, because several of the messages continue with details
            // such as the parser's or the database's own words.
            QVERIFY2(closer.boxes.first().startsWith(box), qPrintable(closer.boxes.first()));
        }

        const QList<int> stored{count(QStringLiteral("ValidationProfileEntry")),
                                count(QStringLiteral("ValidationGroup")),
                                count(QStringLiteral("ValidationDefEntry")),
                                count(QStringLiteral("ValidationProfileToGroup"))};
        QCOMPARE(stored, counts);
        // A missing row gives an invalid value, which is mapped to -1 so that it cannot be
        // mistaken for a stored version 0.
        const QVariant version = scalar(QStringLiteral("SELECT Version FROM ValidationProfileEntry WHERE Name = 'Prüfungen'"));
        QCOMPARE(version.isValid() ? version.toInt() : -1, storedVersion);
        // Checks stored before the load keep it; new ones come without.
        QCOMPARE(count(QStringLiteral("ValidationDefEntry"), QStringLiteral("ErrorMessage = 'Eigener Text ✍'")),
                 before.isEmpty() ? 0 : counts.at(2));
        // The newer file renames a check. Together with the count above this shows that the name
        // follows the file while the user's message is kept.
        if (QTest::currentDataTag() == QByteArray("newer version updates"))
            QCOMPARE(count(QStringLiteral("ValidationDefEntry"), QStringLiteral("Name = 'AR101 - Artikelnummer neu'")), 1);
    }

    // A load that cannot have a transaction of its own writes nothing and
    // says why, not only that the insert failed.
    void validationProfileLoaderTellsAFailedTransaction()
    {
        // Starts with empty tables, so a count of 0 at the end means that the load wrote nothing.
        clearValidationTables();
        MessageBoxCloser closer;
        {
            // The connection's transaction failed before the load joined it.
            OV_TransactionScope outer(ORV_Db_Controller::instance()->connection());
            // The load runs inside this scope and cannot commit on its own. The braces end the
            // scope before the tables are counted.
            outer.fail();
            QCOMPARE(controller->loadValidationProfile(dataFile(QStringLiteral("profile_v2.json"))), false);
        }
        // Compared in full, unlike in the loader test: the reason is named, and nothing follows
        // the last colon.
        QCOMPARE(closer.boxes, QStringList{QStringLiteral("Error|Insert into DB failed: transaction failed: ")});
        for (const char *table : {"ValidationProfileEntry", "ValidationGroup", "ValidationDefEntry",
                                  "ValidationProfileToGroup"})
            QCOMPARE(count(QLatin1String(table)), 0);
    }

    void dbVersion_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("after");
        // A stored 0 is raised to 1 by the connect, 1 is kept, and 2 is refused without being
        // changed.
        QTest::newRow("0 becomes 1") << 0 << true << 1;
        QTest::newRow("1 stays 1") << 1 << true << 1;
        QTest::newRow("2 refused") << 2 << false << 2;
    }
    void dbVersion()
    {
        QFETCH(int, stored);
        QFETCH(bool, accepted);
        QFETCH(int, after);
        exec(QStringLiteral("UPDATE Clients SET DBVersion = %1").arg(stored));
        // The spy is made for each row, so the refused connect must account for exactly one error.
        QSignalSpy errors(controller, &MainController::error);
        QCOMPARE(reconnect(fixture.connectionText()), accepted);
        QCOMPARE(scalar(QStringLiteral("SELECT DBVersion FROM Clients")).toInt(), after);
        QCOMPARE(controller->isConnected(), accepted);
        // A refused version also asks the application to quit, and an accepted one must take back
        // or leave out that request.
        QCOMPARE(controller->quitRequested(), !accepted);
        if (!accepted) {
            QStringList texts;
            // The texts are gathered only for the failure message, which then shows which errors
            // came instead of a bare number. The second argument of the signal is the text.
            for (const QList<QVariant> &e : std::as_const(errors))
                texts << e.at(1).toString();
            QVERIFY2(errors.size() == 1, qPrintable(texts.join(QLatin1String(" / "))));
            QCOMPARE(errors.first().at(1).toString(),
                     QStringLiteral("\nYour DB is not compatible with the IV version!\n"
                                    "Please update the DB according to the manual!"));
        }
    }

    void collationRefused()
    {
        // dbVersion leaves a 2 behind, and with that the connect would be refused before or
        // instead of the case tested here.
        exec(QStringLiteral("UPDATE Clients SET DBVersion = 1"));
        if (BackendFixture::backend() == BackendFixture::Sqlite) {
            // Nothing to check on SQLite: the database is taken.
            QVERIFY(reconnect(fixture.connectionText()));
            return;
        }
        QSqlDatabase server = fixture.serverConnection();
        QVERIFY(server.isOpen());
        // A database of its own beside the fixture's, so the wrong collation does not touch the
        // tables of the other tests.
        const QString name = fixture.databaseName() + QStringLiteral("_ci");
        // Removes what an aborted earlier run may have left, since the CREATE below would fail on
        // an existing name.
        QCOMPARE(BackendFixture::exec(server, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name)), QString());
        QCOMPARE(BackendFixture::exec(server, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                                                             "COLLATE utf8mb4_general_ci")
                                                  .arg(name)),
                 QString());
        const QString text = OV_ConnectionText::parse(fixture.connectionText()).withDatabase(name).toString();
        QSignalSpy errors(controller, &MainController::error);
        // The result is kept and checked only after the DROP, because a failing QVERIFY would
        // leave the function and the extra database behind.
        const bool ok = reconnect(text);
        BackendFixture::exec(server, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
        QVERIFY(!ok);
        QVERIFY(!controller->isConnected());
        QVERIFY(!errors.isEmpty());
        // Looks at the end of the last error, so a prefix or an earlier report does not matter.
        QVERIFY2(errors.last().at(1).toString().endsWith(QStringLiteral("DB Collation has to be UTF8_bin")),
                 qPrintable(errors.last().at(1).toString()));
        // The right database is taken again afterwards.
        QVERIFY(reconnect(fixture.connectionText()));
    }

    void flagModelFilledOnceWhileEmpty()
    {
        // The test needs an empty table and asks the model once while it is empty, so the later
        // filling is the first that finds rows.
        QCOMPARE(count(QStringLiteral("Flags")), 0);
        QCOMPARE(controller->flagEntriesModel()->rowCount(), 0);
        OV_FlagEntry flag;
        flag.setId(QUuid::createUuid());
        flag.setValue(OV_FlagEntry::FieldFlag, QStringLiteral("Neu ✨"));
        flag.setDescription(QStringLiteral("Neuheit"));
        flag.setValue(OV_FlagEntry::FieldActive, true);
        QVERIFY(OV_FlagEntry_DB_Object::instance()->insertItem(flag));
        QCOMPARE(controller->flagEntriesModel()->rowCount(), 1);
        QCOMPARE(controller->flagEntries().size(), 1);
        QCOMPARE(controller->flagEntriesModel()->index(0, 0).data().toString(), QStringLiteral("Neu ✨"));
        // A new id makes this a second row and not a change to the first.
        flag.setId(QUuid::createUuid());
        flag.setValue(OV_FlagEntry::FieldFlag, QStringLiteral("Zweite"));
        QVERIFY(OV_FlagEntry_DB_Object::instance()->insertItem(flag));
        // The table now has two flags, but the model already has a row and is not read again, so
        // it stays at 1.
        QCOMPARE(controller->flagEntriesModel()->rowCount(), 1);
    }

    // One product filter per stored validation group, by id and name: as
    // read at connect, and again after a group was added.
    void productFiltersFollowTheGroups()
    {
        // Both lambdas sort by name, since the table and the filter list may give the groups in
        // different orders and only the content is compared.
        const auto stored = [] {
            QList<std::pair<QUuid, QString>> out;
            for (const OrveloItem &g : OV_ValidationGroup_db_Object::instance()->select(QVariantList()))
                out.append({OV_UuidValue::read(g.value(OV_ValidationGroup_db_Object::FieldId)),
                            g.value(OV_ValidationGroup_db_Object::FieldName).toString()});
            std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
            return out;
        };
        const auto shown = [this] {
            QList<std::pair<QUuid, QString>> out;
            for (int row = 0; row < controller->productFilterModel().rowCount(); ++row) {
                // The group's id, and the name as the list shows it.
                out.append({controller->productFilterModel().rows.at(row).groupId(),
                            controller->productFilterModel().index(row, 0).data().toString()});
            }
            std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
            return out;
        };
        // The connect loads the built-in profile into tables that earlier tests left empty or
        // changed.
        QVERIFY(reconnect(fixture.connectionText()));
        QVERIFY(!stored().isEmpty()); // the built-in profile's groups
        QCOMPARE(shown(), stored());
        // Names with an emoji and in Gurmukhi script check that the text survives the way into the
        // database and back to the list.
        for (const QString &name : {QStringLiteral("Pflichtfelder ✅"), QStringLiteral("ਪੰਜਾਬੀ ਜਾਂਚ")}) {
            OrveloItem group;
            group.setValue(OV_ValidationGroup_db_Object::FieldId, QUuid::createUuid());
            group.setValue(OV_ValidationGroup_db_Object::FieldName, name);
            group.setValue(OV_ValidationGroup_db_Object::FieldDescription, name);
            QVERIFY2(OV_ValidationGroup_db_Object::instance()->insertItem(group),
                     qPrintable(OV_ValidationGroup_db_Object::instance()->lastError()));
        }
        // Inserting straight into the table does not reach the filter model, so it has to be read
        // again.
        controller->updateFilter();
        QCOMPARE(shown(), stored());
        QVERIFY(shown().size() >= 2);
        clearValidationTables();
        // An empty table must also empty the list; filters of deleted groups may not remain.
        controller->updateFilter();
        QCOMPARE(controller->productFilterModel().rowCount(), 0);
    }

    void failedPoolInsertIsReported()
    {
        // Without its client the pool cannot be stored.
        exec(QStringLiteral("DELETE FROM Assortments"));
        // Deleted after the assortments, which belong to a client. The controller is still
        // connected, so the update runs and fails at the insert.
        exec(QStringLiteral("DELETE FROM Clients"));
        QSignalSpy errors(controller, &MainController::error);
        controller->updateAssortmentModel();
        QCOMPARE(count(QStringLiteral("Assortments")), 0);
        // One failed insert gives one report, and the next check makes sure that it carries a
        // text.
        QCOMPARE(errors.size(), 1);
        QVERIFY(!errors.first().at(1).toString().isEmpty());
        // The next connect creates the default client and its pool.
        QVERIFY(reconnect(fixture.connectionText()));
        QCOMPARE(count(QStringLiteral("Clients")), 1);
        QCOMPARE(count(QStringLiteral("Assortments"), QStringLiteral("AssortmentID = 'POOL'")), 1);
    }

    // Every controller member works on the database of the last connect:
    // another SQLite database first, then the back end's again.
    void membersFollowTheConnection()
    {
        QVERIFY(reconnect(fixture.connectionText()));
        // Made while connected here; later connects rebind it.
        OV_ImportXMLController *xmlImports = controller->xmlImportController();
        QVERIFY(xmlImports);
        OV_ImportMappingController *replaceLists = OV_ImportMappingController::instance();
        // Stored in the back end only: mappings of each type (two import
        // mappings whose document does not parse) and a replace list.
        const auto mapping = [](const QString &name, int type) {
            OV_MappingDefinition definition;
            definition.setId(QUuid::createUuid());
            definition.setName(name);
            definition.setMappingType(type);
            return definition;
        };
        const QList<OV_MappingDefinition> stored{mapping(QStringLiteral("Export ✓"), 10),
                                                 mapping(QStringLiteral("Import ✓"), 20),
                                                 mapping(QStringLiteral("Kaputt 1"), 20),
                                                 mapping(QStringLiteral("Kaputt 2"), 20)};
        exec(QStringLiteral("DELETE FROM Mappings"));
        OV_MappingStore store(ORV_Db_Controller::instance()->connection());
        for (const OV_MappingDefinition &definition : stored) {
            const OV_Result<> saved = store.save(definition);
            QVERIFY2(saved, qPrintable(saved.errorMessage()));
        }
        // The documents are damaged in the table because the store writes well-formed ones. The
        // pattern hits the two rows whose names start with "Kaputt".
        exec(QStringLiteral("UPDATE Mappings SET Json = '{kaputt' WHERE Name LIKE 'Kaputt%'"));
        OV_ImportReplaceList list;
        list.setId(QUuid::createUuid());
        list.setName(QStringLiteral("Nur im Backend"));
        QVERIFY2(replaceLists->addReplaceList(list), qPrintable(replaceLists->lastError()));
        // Looked up once here: the next database must not answer from it.
        QVERIFY(replaceLists->replaceList(list.id(), nullptr));
        OV_ImportConstraint constraint;
        constraint.setId(QUuid::createUuid());
        constraint.setName(QStringLiteral("Nur in der anderen"));
        // The counterpart to the replace list: looked up here without success, then stored only in
        // the other database. A remembered answer from either side would show in the later checks.
        QVERIFY(!replaceLists->constraint(constraint.id(), nullptr));

        const auto names = [](OV_MappingDefinitionModel *model) {
            QStringList out;
            for (int row = 0; row < model->rowCount(); ++row)
                out << model->index(row, 0).data().toString();
            return out;
        };
        const auto listNames = [replaceLists] {
            QStringList out;
            for (const OV_ImportReplaceList &row : replaceLists->replaceListRows())
                out << row.name();
            return out;
        };
        const QStringList builtIn{QStringLiteral("XML-Import"), QStringLiteral("Article Group Mapping")};
        // The same controller object must still be in use, now with the new connection. A failed
        // comparison leaves only this lambda, though the test still counts as failed.
        const auto connectionsAre = [this, xmlImports](const QString &driver, const QString &database) {
            QCOMPARE(controller->xmlImportController(), xmlImports);
            for (const Orvelo_DB_Connection &c :
                 {controller->exportProfileController().dbConnection(), controller->importCsvController().dbConnection(),
                  controller->importExportController().dbConnection(), xmlImports->dbConnection()}) {
                QCOMPARE(c.driverName(), driver);
                QCOMPARE(c.databaseName(), database);
            }
        };

        QTemporaryDir otherDir;
        // The file does not exist yet, so the connect has to create and prepare the database, and
        // it starts without any mappings or lists.
        const QString otherFile = otherDir.filePath(QStringLiteral("other.sqlite"));
        QSignalSpy errors(controller, &MainController::error);
        QVERIFY(reconnect(OV_ConnectionText::sqlite(otherFile).toString()));
        connectionsAre(QStringLiteral("QSQLITE"), otherFile);
        QCOMPARE(names(controller->mappingController().exportMappingModel()), QStringList());
        // With no stored mappings the import list consists of the two built-in rows.
        QCOMPARE(names(controller->mappingController().importMappingModel()), builtIn);
        QCOMPARE(controller->mappingController().readErrors(), QStringList());
        QCOMPARE(listNames(), QStringList());
        QVERIFY(!replaceLists->replaceList(list.id(), nullptr));
        QVERIFY2(replaceLists->saveConstraint(constraint), qPrintable(replaceLists->lastError()));
        QVERIFY(replaceLists->constraint(constraint.id(), nullptr));

        // Drops reports from the other database, so the read errors checked below belong to this
        // connect.
        errors.clear();
        QVERIFY(reconnect(fixture.connectionText()));
        const Orvelo_DB_Connection own = ORV_Db_Controller::instance()->connection();
        // If both connects used the same database, the comparisons around this line would prove
        // nothing.
        QVERIFY(own.databaseName() != otherFile);
        connectionsAre(own.driverName(), own.databaseName());
        QCOMPARE(names(controller->mappingController().exportMappingModel()), QStringList{QStringLiteral("Export ✓")});
        // The built-in rows must come first and in order. The stored ones are sorted before
        // comparing, because their order is not under test.
        QStringList imports = names(controller->mappingController().importMappingModel());
        QCOMPARE(imports.mid(0, 2), builtIn);
        imports = imports.mid(2);
        imports.sort();
        QCOMPARE(imports, (QStringList{QStringLiteral("Import ✓"), QStringLiteral("Kaputt 1"), QStringLiteral("Kaputt 2")}));
        // The two unreadable documents, reported once, one a line.
        const QStringList readErrors = controller->mappingController().readErrors();
        QCOMPARE(readErrors.size(), 2);
        for (const QString &text : readErrors)
            QVERIFY2(text.startsWith(QStringLiteral("Mapping definiton read error : Kaputt ")), qPrintable(text));
        QStringList reported;
        for (const QList<QVariant> &e : std::as_const(errors))
            reported << e.at(1).toString();
        // Both read errors are expected in a single signal, joined by a line break, and not as one
        // signal each.
        QVERIFY2(reported.contains(readErrors.join(QStringLiteral("\r\n"))), qPrintable(reported.join(QLatin1Char('|'))));
        QCOMPARE(listNames(), QStringList{QStringLiteral("Nur im Backend")});
        QVERIFY(replaceLists->replaceList(list.id(), nullptr));
        QVERIFY(!replaceLists->constraint(constraint.id(), nullptr));
        // Cleans up what this test stored; builtInImportRows expects an empty Mappings table.
        QVERIFY(replaceLists->deleteReplaceList(list.id()));
        exec(QStringLiteral("DELETE FROM Mappings"));
    }

    // The two built-in import rows head the list, never stored; row 0
    // names the partner import while it is switched on.
    void builtInImportRows_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QString>("first");
        QTest::newRow("partner import off") << false << QStringLiteral("XML-Import");
        QTest::newRow("partner import on") << true << QStringLiteral("XML-Import (Corvana)");
    }
    void builtInImportRows()
    {
        QFETCH(bool, partner);
        QFETCH(QString, first);
        // The switch is static and holds for the whole process, so the guard turns it off again
        // even when a check fails.
        const auto reset = qScopeGuard([] { OV_ImportWorker::setPartnerImportEnabled(false); });
        OV_ImportWorker::setPartnerImportEnabled(partner);
        // Builds the lists anew without a real reconnect, which is enough for the changed switch
        // to show.
        controller->mappingController().dbConnected();
        OV_MappingDefinitionModel *imports = controller->mappingController().importMappingModel();
        QCOMPARE(imports->rowCount(), 2);
        QCOMPARE(imports->index(0, 0).data().toString(), first);
        QCOMPARE(imports->index(1, 0).data().toString(), QStringLiteral("Article Group Mapping"));
        // A null id marks a row as built in; stored mappings have one of their own.
        for (const OV_MappingDefinition &row : imports->rows)
            QVERIFY(row.id().isNull());
        QCOMPARE(count(QStringLiteral("Mappings")), 0);
    }

    // The shared models the window and the dialogs show hang off the
    // controller's own members once connected.
    void sharedModelsAreTheMembers()
    {
        QVERIFY(reconnect(fixture.connectionText()));
        // Compares addresses: the shared instance has to be the controller's member itself, since
        // an equal copy would not follow its changes.
        QCOMPARE(OV_DataDefinitionItemSortFilterProxyModel::instance(), &controller->dataDefinitionProxyModel());
        QCOMPARE(controller->dataDefinitionProxyModel().sourceModel(), &controller->dataDefinitionModel());
        QCOMPARE(controller->dataDefinitionModel().rowCount(), 1);
        QCOMPARE(controller->dataDefinitionModel().item(controller->dataDefinitionModel().index(0, 0)),
                 OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
        // Sorted by name: the first field of "article" comes first.
        const QModelIndex top = controller->dataDefinitionProxyModel().index(0, 0);
        const int fields = controller->dataDefinitionProxyModel().rowCount(top);
        // With fewer than two fields the loop below would compare nothing and pass.
        QVERIFY(fields > 1);
        for (int row = 1; row < fields; ++row)
            QVERIFY(controller->dataDefinitionProxyModel().index(row - 1, 0, top).data().toString()
                    <= controller->dataDefinitionProxyModel().index(row, 0, top).data().toString());
        QCOMPARE(controller->expertSearchAssortmentProxyModel().sourceModel(), &controller->selectAssortmentModel());
        QCOMPARE(controller->articleListSortModel().sourceModel(), &controller->articleListModel());
    }

    void unknownTextConnectsNothing()
    {
        QSignalSpy connected(controller, &MainController::dbConnetedSignal);
        // The log is added to and not rewritten, so cutting off the earlier length leaves just the
        // lines of this init().
        const QString before = initLog();
        controller->init(QStringLiteral("oracle://user:pw@host/db"));
        // The attempt is over when init() returns, so there is no signal to wait for.
        QVERIFY(!controller->connectionPending());
        QVERIFY(connected.isEmpty());
        const QString added = initLog().mid(before.size());
        QVERIFY(added.contains(QStringLiteral("Detecting SQL server type through connection string...")));
        // Detection starts but finds no type; the initialization still runs to its last line.
        QVERIFY(!added.contains(QStringLiteral("Detected SQL type")));
        QVERIFY(added.contains(QStringLiteral("Done initializing MainController")));
    }

    void restartKeepsTheArguments()
    {
        QTemporaryDir dir;
        const QString probe = dir.filePath(QStringLiteral("restart.txt"));
        // The new process inherits the environment. main() sees the variable there, writes its
        // arguments to the file and ends without running the tests again.
        qputenv("IV_MC_RESTART_PROBE", probe.toUtf8());
        const bool started = controller->restartApplication();
        // Removed right after the start, since the child has its own copy and later child
        // processes must not take the probe path.
        qunsetenv("IV_MC_RESTART_PROBE");
        QVERIFY(started);
        // Waits for content and not just for the file, because it exists, empty, from the moment
        // the child opens it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(probe) && QFileInfo(probe).size() > 0, 20000);
        QFile file(probe);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The program, then the arguments after the program name, once.
        QCOMPARE(lines.first(), QCoreApplication::applicationFilePath());
        // The text ends with a line break, so splitting gives an empty last entry. With two
        // arguments there are four entries, and mid(1, 2) picks the arguments.
        QCOMPARE(lines.mid(1, lines.size() - 2), QCoreApplication::arguments().mid(1));
    }

    void failedConnectEndsTheAttempt()
    {
        // Holds characters with a meaning in ODBC texts and in URLs, a non-ASCII sign, and the
        // name of another server type, so quoting and type detection are tested together.
        const QString secret = QStringLiteral("Geh€im;{pw}@:/ SQL Server");
        QString text;
        if (BackendFixture::backend() == BackendFixture::Sqlite) {
            // A folder is no database file.
            text = OV_ConnectionText::sqlite(home).toString();
        } else {
            // Host, port, database and user stay right, so the password is the only cause of the
            // failure.
            const OV_ConnectionText right = OV_ConnectionText::parse(fixture.connectionText());
            text = BackendFixture::backend() == BackendFixture::MariaDb
                ? OV_ConnectionText::mySql(right.host(), right.port(), right.database(), right.user(), secret).toString()
                : fixture.connectionText(right.user(), secret);
        }
        QSignalSpy connected(controller, &MainController::dbConnetedSignal);
        collectedMessages().clear();
        // Every outcome of a connect switches the internal fields on.
        OV_DataDefinitionRegistry::setShowInternalFields(false);
        // Installed just around the attempt, so the list holds its messages and not those of the
        // preparation.
        previousHandler = qInstallMessageHandler(collectMessage);
        controller->init(text);
        // The attempt may already have failed inside init(); waiting then would only run into the
        // timeout.
        if (controller->connectionPending())
            connected.wait(20000);
        qInstallMessageHandler(previousHandler);
        QVERIFY(OV_DataDefinitionRegistry::showInternalFields());
        // Searches for the part before the first punctuation, so a password cut short or quoted at
        // one of the special characters is found as well.
        for (const QString &message : std::as_const(collectedMessages()))
            QVERIFY2(!message.contains(QStringLiteral("Geh€im")), qPrintable(message));
        QVERIFY(!controller->connectionPending());
        QCOMPARE(connected.size(), 1);
        QCOMPARE(connected.first().first().toBool(), false);
        QVERIFY(!controller->isConnected());
        QVERIFY(!initLog().contains(QStringLiteral("Geh€im")));
        // The text was read by its form: a password naming "SQL Server" does
        // not make a URL an ODBC text.
        const QString log = initLog();
        // Earlier connects left lines of the same kind, so the search runs from the end. Cutting
        // at the next line break gives the bare text, without the stamp in front.
        const QString lastType = log.mid(log.lastIndexOf(QStringLiteral("Detected SQL type: "))).section(QLatin1Char('\n'), 0, 0);
        QCOMPARE(lastType, expectedTypeLine());
    }
};

// The process gets a home and XDG folders of its own before the application
// object reads them.
int main(int argc, char **argv)
{
    // Started again by restartApplication: tell the test how, and end.
    const QByteArray probe = qgetenv("IV_MC_RESTART_PROBE");
    // Comes before the test set-up: the restarted process needs no home folder, window system or
    // database, just its arguments.
    if (!probe.isEmpty()) {
        QCoreApplication app(argc, argv);
        QFile file(QString::fromUtf8(probe));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        // The program path comes first, then one argument a line, with a closing line break that
        // restartKeepsTheArguments takes into account.
        file.write((QStringList{QCoreApplication::applicationFilePath()} + QCoreApplication::arguments().mid(1))
                       .join(QLatin1Char('\n'))
                       .toUtf8()
                   + "\n");
        return 0;
    }
    // Declared before the application object and therefore destroyed after it, so the folder
    // exists as long as the application may write to it.
    QTemporaryDir home;
    // Without a folder of its own the run stops here and does not fall back to the real home.
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    QApplication app(argc, argv);
    // Both names go into the settings and data paths, so they are set before initialize() and
    // before the controller first asks for a path.
    QCoreApplication::setOrganizationName(QStringLiteral("ORVNetwork"));
    QCoreApplication::setApplicationName(QStringLiteral("Itemvault"));
    Itemvault::initialize();
    MainControllerTest test;
    // Handed over before the run, since initTestCase checks it first.
    test.home = home.path();
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_controller.moc"
