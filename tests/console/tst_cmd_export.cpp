// "OrvItemvaultCmd exportXML" on every back end: an export profile with two
// entries writes its files and cookies and ends with 0; an unknown profile
// ends with -100, a schema that cannot be loaded with -300, and a failure
// of the export (unusable export folder, a history row that cannot be
// written after the file) with 2, leaving no file, cookie or row behind.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "ConsoleHome.h"
#include "StoringPoint.h"
#include "TestMain.h"

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdExitCode.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/profiles/OV_OdbcDriverName.h"
#include "db/tables/OV_ExportProfiles_DB_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString ExportDbProfile = QStringLiteral("Exportdatenbank");
const QString ExportProfileName = QStringLiteral("Export Ä ✓");
const QString ProbeWord = QStringLiteral("exportprobe");

} // namespace

class TestCmdExport : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    std::unique_ptr<ConsoleHome> m_home;
    // A missing server (skipped here, failed in CI) and a failed set-up (failed).
    QString m_problem;
    QString m_setUpError;
    QUuid m_assortmentId;

    OV_DbProfile backendProfile() const { return consoleProfile(m_fixture, ExportDbProfile); }

    Orvelo_DB_Connection open() const { return openConsoleDatabase(m_fixture, *m_home); }

    QString exportFolder() const { return m_home->path() + QStringLiteral("/ORVDaten/Export"); }
    QString cookieFolder() const { return m_home->path() + QStringLiteral("/ORVDaten/Uploader/Cookie"); }

    QString exec(Orvelo_DB_Connection &connection, const QString &sql, const QVariantList &values = {}) const
    {
        return BackendFixture::exec(connection.database(), sql, values);
    }

    QString insert(Orvelo_DB_Connection &connection, const QString &table, const QStringList &columns,
                   const QVariantList &values) const
    {
        const OV_SqlDialect &d = m_fixture.dialect();
        QStringList quoted;
        for (const QString &c : columns)
            quoted.append(d.quote(c));
        return exec(connection,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(d.quote(table), quoted.join(QLatin1Char(',')),
                             QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                    values);
    }

    int count(const QString &table)
    {
        Orvelo_DB_Connection connection = open();
        const int n = BackendFixture::scalar(connection.database(),
                                             QStringLiteral("SELECT COUNT(*) FROM ") + m_fixture.dialect().quote(table))
                          .toInt();
        connection.close();
        return n;
    }

    QStringList files(const QString &folder) const
    {
        QStringList list = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        list.sort();
        return list;
    }

    // The schema from a first run of the program, then a generated pool and
    // assortment with a supplier, a channel and a profile of two entries.
    QString seed()
    {
        // The first start builds the schema.
        const CmdRun first = m_home->firstStart(ExportDbProfile);
        if (first.shellCode != 1 || !first.err.contains(QStringLiteral("Connected to DB.")))
            return QStringLiteral("first run: ") + first.err;
        Orvelo_DB_Connection connection = open();
        if (!connection.isOpen())
            return QStringLiteral("no connection: ") + connection.lastError();
        QString error = ArticleGenerator::loadModel();
        if (!error.isEmpty())
            return error;
        Orvelo_Client_Db_Object clients;
        clients.setConnection(connection);
        const QList<Orvelo_Client> clientRows = clients.select(QVariantList());
        if (clientRows.isEmpty())
            return QStringLiteral("no client row");
        ArticleGenerator::Profile profile;
        profile.poolArticles = 16;
        profile.clientId = clientRows.first().id();
        const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
        error = ArticleGenerator::write(connection, data);
        if (!error.isEmpty())
            return error;
        m_assortmentId = data.assortmentId;

        const OV_SqlDialect &d = m_fixture.dialect();
        const QUuid supplierId = QUuid::createUuid();
        const QUuid channelId = QUuid::createUuid();
        const QUuid profileId = QUuid::createUuid();
        error = insert(connection, QStringLiteral("Supplier"), {QStringLiteral("Id"), QStringLiteral("Firstname")},
                       {d.uuidValue(supplierId), QStringLiteral("Jürgen 工具")});
        if (error.isEmpty())
            error = insert(connection, QStringLiteral("PublishingChannels"),
                           {QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Active")},
                           {d.uuidValue(channelId), QStringLiteral("Kanal Ü"), true});
        if (error.isEmpty())
            error = insert(connection, QStringLiteral("ExportProfiles"),
                           {QStringLiteral("Id"), QStringLiteral("ClientId"), QStringLiteral("Name")},
                           {d.uuidValue(profileId), d.uuidValue(profile.clientId), ExportProfileName});
        int n = 0;
        for (const QUuid &assortmentId : {data.assortmentId, data.poolAssortmentId}) {
            if (error.isEmpty())
                error = insert(connection, QStringLiteral("ExportProfileEntries"),
                               {QStringLiteral("Id"), QStringLiteral("ProfileId"), QStringLiteral("Name"),
                                QStringLiteral("AssortmentId"), QStringLiteral("ChannelId"), QStringLiteral("ExportMode"),
                                QStringLiteral("MediaExportMode")},
                               {d.uuidValue(QUuid::createUuid()), d.uuidValue(profileId),
                                QStringLiteral("Eintrag %1").arg(++n), d.uuidValue(assortmentId), d.uuidValue(channelId), 20, 0});
        }
        if (!error.isEmpty())
            return error;

        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(connection);
        for (const QUuid &id : {data.assortmentId, data.poolAssortmentId}) {
            QList<Orvelo_Assortment> rows = assortments.select({id}, Orvelo_Assortment_Db_Object::ByIdAll);
            if (rows.isEmpty())
                return QStringLiteral("no assortment: ") + assortments.lastError();
            rows[0].setValue(int(Orvelo_Assortment::FieldInternalSupplierId), supplierId);
            if (id == data.assortmentId) {
                rows[0].setHerstellerKuerzel(QStringLiteral("Kü/rz"));
                rows[0].setValue(int(Orvelo_Assortment::FieldDataExchangeReference), 6);
            }
            if (!assortments.update(rows))
                return assortments.lastError();
        }
        connection.close();
        return QString();
    }

    using StartFn = std::function<void(OV_CmdController &)>;

    // Runs the real exportXML action in process under the probe word, its
    // start wrapped by `wrap`, until the controller has finished.
    void runExportProbe(OV_CmdController &controller, const std::function<void(OV_CmdController &, const StartFn &)> &wrap)
    {
        const OV_CmdAction *real = OV_CmdActions::find(QStringLiteral("exportxml"));
        QVERIFY(real);
        OV_CmdAction probe = *real;
        probe.word = ProbeWord;
        probe.start = [start = real->start, wrap](OV_CmdController &c) { wrap(c, start); };
        OV_CmdActions::add(probe);
        OV_CmdJob job;
        job.action = ProbeWord;
        job.profileName = ExportProfileName;
        job.databaseProfile = ExportDbProfile;
        controller.setJob(job);
        controller.start();
        QVERIFY(QTest::qWaitFor([&controller] { return controller.isFinished(); }, IvTest::scaledTimeout(IvTest::programWaitMs)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<ConsoleHome>();
        m_fixture.setUp(QStringLiteral("cmdexp"));
        if (!m_fixture.isReady()) {
            m_problem = m_fixture.problem();
            return;
        }
        OV_OdbcDriverName::setForType(QStringLiteral("SQL Server"),
                                      qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode")));
        if (!m_home->saveProfile(backendProfile())) {
            m_setUpError = QStringLiteral("profile not saved");
            return;
        }
        m_home->useTestOdbcDriver();
        m_setUpError = seed();
        OV_CmdActions::registerProgramActions();
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY2(m_setUpError.isEmpty(), qPrintable(m_setUpError));
    }

    void cleanupTestCase()
    {
        OV_CmdActions::remove(ProbeWord);
        m_fixture.tearDown();
        m_home.reset();
    }

    void unknownProfileEnds()
    {
        const CmdRun run = m_home->run({QStringLiteral("exportXML"), QStringLiteral("Gibt es nicht ✗"), ExportDbProfile});
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 156);
        QVERIFY2(run.err.contains(QStringLiteral("profile Gibt es nicht ✗ not found")), qPrintable(run.err));
        QVERIFY2(run.err.contains(ExportProfileName), qPrintable(run.err));
        QCOMPARE(files(exportFolder()), QStringList());
    }

    // The schema resource gone: -300 once the profile is found.
    void schemaNotLoadable()
    {
        ORV_Db_Controller db;
        OV_CmdController controller(&db);
        runExportProbe(controller, [](OV_CmdController &c, const StartFn &start) {
            // An in-process run may open a database of its own: the
            // profile must be there for the run to reach the schema.
            OV_ExportProfiles_DB_Object profiles;
            profiles.setConnection(c.dbController()->connection());
            if (profiles.select({ExportProfileName}, OV_ExportProfiles_DB_Object::WhereByName).isEmpty()) {
                OrveloItem row;
                row.setValue(int(OV_ExportProfiles_DB_Object::FieldId), QUuid::createUuid());
                row.setValue(int(OV_ExportProfiles_DB_Object::FieldName), ExportProfileName);
                if (!profiles.insertItem(row))
                    c.jobError(profiles.lastError());
            }
            Q_CLEANUP_RESOURCE(itemvault_files);
            start(c);
            Q_INIT_RESOURCE(itemvault_files);
        });
        QVERIFY(controller.isFinished());
        QCOMPARE(controller.exitCode(), int(OV_CmdExitCode::SchemaNotLoadable));
        QVERIFY(QFile::exists(QStringLiteral(":/files/OrveloSchema.xsd")));
        QCOMPARE(files(exportFolder()), QStringList());
    }

    void exportRunsAndFailuresEndWith2()
    {
        CmdRun run = m_home->run({QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile});
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("export profile finished")), qPrintable(run.err));
        const QStringList written{QStringLiteral("BMS_1.xml"), QStringLiteral("Kü_rz_7.xml")};
        QCOMPARE(files(exportFolder()), written);
        QCOMPARE(files(cookieFolder()).size(), 2);
        QCOMPARE(count(QStringLiteral("PublishingActions")), 2);
        const int history = count(QStringLiteral("PublishHistoryArticles"));
        QVERIFY(history > 0);

        // A history row that cannot be written after the file (a trigger
        // refuses it; the program would create a dropped table again):
        // exit 2, nothing new stays.
        const QString trigger = BackendFixture::backend() == BackendFixture::Sqlite
            ? QStringLiteral("CREATE TRIGGER iv_fail_history BEFORE INSERT ON PublishHistoryArticles "
                             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            : QStringLiteral("CREATE TRIGGER iv_fail_history BEFORE INSERT ON PublishHistoryArticles "
                             "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure'");
        Orvelo_DB_Connection connection = open();
        QCOMPARE(exec(connection, trigger), QString());
        connection.close();
        run = m_home->run({QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile});
        connection = open();
        QCOMPARE(exec(connection, QStringLiteral("DROP TRIGGER iv_fail_history")), QString());
        connection.close();
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == int(OV_CmdExitCode::RanWithErrors), qPrintable(run.err));
        QCOMPARE(files(exportFolder()), written);
        QCOMPARE(files(cookieFolder()).size(), 2);
        QCOMPARE(count(QStringLiteral("PublishingActions")), 2);

        // The export folder is a file: exit 2, no cookie, no row.
        QVERIFY(QDir(exportFolder()).removeRecursively());
        QFile blocker(exportFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        run = m_home->run({QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile});
        QVERIFY(QFile::remove(exportFolder()));
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == int(OV_CmdExitCode::RanWithErrors), qPrintable(run.err));
        QCOMPARE(files(cookieFolder()).size(), 2);
        QCOMPARE(count(QStringLiteral("PublishingActions")), 2);
    }

    // A cancel (as SIGINT or SIGTERM ask it) while the export starts: the
    // export stops, adds no file, cookie, action or history row, and the run
    // ends with 2 as cancelled.
    void cancelAddsNothing()
    {
        // In process, the embedded default database lies below the test
        // folders: it gets the program's data.
        const bool sqlite = BackendFixture::backend() == BackendFixture::Sqlite;
        const QString own = ORV_Db_Controller::defaultSqliteFile();
        if (sqlite) {
            QVERIFY(QDir().mkpath(QFileInfo(own).absolutePath()));
            QFile::remove(own);
            QVERIFY(QFile::copy(m_home->defaultSqliteFile(), own));
        }
        const auto countHere = [&](const QString &table) {
            if (!sqlite)
                return count(table);
            Orvelo_DB_Connection connection;
            connection.openText(OV_ConnectionText::sqlite(own).toString());
            const int n = BackendFixture::scalar(connection.database(),
                                                 QStringLiteral("SELECT COUNT(*) FROM ") + m_fixture.dialect().quote(table))
                              .toInt();
            connection.close();
            return n;
        };
        const QStringList exported = files(exportFolder());
        const QStringList cookies = files(cookieFolder());
        const int actions = countHere(QStringLiteral("PublishingActions"));
        const int history = countHere(QStringLiteral("PublishHistoryArticles"));
        // The run has articles to export.
        QVERIFY(countHere(QStringLiteral("Article")) > 0);
        const OV_CmdAction *real = OV_CmdActions::find(QStringLiteral("exportxml"));
        QVERIFY(real && real->cancellable);
        ORV_Db_Controller db;
        OV_CmdController controller(&db);
        runExportProbe(controller, [](OV_CmdController &c, const StartFn &start) {
            c.requestCancel();
            start(c);
        });
        QVERIFY(controller.isFinished());
        QCOMPARE(controller.exitCode(), int(OV_CmdExitCode::RanWithErrors));
        QVERIFY(controller.wasCancelled());
        // The cancel is not counted as an error of its own.
        QVERIFY(!controller.hadJobErrors());
        QCOMPARE(files(exportFolder()), exported);
        QCOMPARE(files(cookieFolder()), cookies);
        QCOMPARE(countHere(QStringLiteral("PublishingActions")), actions);
        QCOMPARE(countHere(QStringLiteral("PublishHistoryArticles")), history);

        // The next run exports.
        const CmdRun run = m_home->run({QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile});
        QVERIFY2(run.shellCode == 0, qPrintable(run.err));
        QCOMPARE(count(QStringLiteral("PublishingActions")), actions + 2);
    }

    // A SIGTERM once a publish has begun storing (its file renamed into
    // place, its COMMIT) comes too late: both entries are published in
    // full, the run ends with 0 and says nothing of a cancel.
    void signalWhilePublishingReportsStored_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("rename into place") << QString() << QStringLiteral(".xml");
        QTest::newRow("publish commit") << QStringLiteral("PublishingActions (") << QString();
    }

    void signalWhilePublishingReportsStored()
    {
        QFETCH(QString, statement);
        QFETCH(QString, renamed);
        const int filesBefore = int(files(exportFolder()).size());
        const int cookiesBefore = int(files(cookieFolder()).size());
        const int actionsBefore = count(QStringLiteral("PublishingActions"));
        StoringPoint point;
        point.armStatement = statement;
        point.renameTarget = renamed;
        const StoringRun run =
            runAtStoringPoint(*m_home, {QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile}, point);
        QVERIFY2(run.finished && !run.killed, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("shim: SIGTERM")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("cancelled")), qPrintable(run.err));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("export profile finished")), qPrintable(run.err));
        QCOMPARE(int(files(exportFolder()).size()), filesBefore + 2);
        QCOMPARE(int(files(cookieFolder()).size()), cookiesBefore + 2);
        QCOMPARE(count(QStringLiteral("PublishingActions")), actionsBefore + 2);
        for (const QString &name : files(exportFolder()))
            QVERIFY2(QFileInfo(exportFolder() + QLatin1Char('/') + name).size() > 0, qPrintable(name));
    }

    // A failed export says so once and names its cause: no "finished" line
    // after an error, and no line longer than a message.
    void failureNotReportedAsFinished()
    {
        QDir(exportFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(exportFolder()).absolutePath()));
        QFile blocker(exportFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const CmdRun run = m_home->run({QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile});
        QVERIFY(QFile::remove(exportFolder()));
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == int(OV_CmdExitCode::RanWithErrors), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("export profile finished")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("export profile failed")), qPrintable(run.err));
        for (const QString &line : run.err.split(QLatin1Char('\n')))
            QVERIFY2(line.size() < 1000, qPrintable(line.left(300)));
    }

    // The files a cookie names (XMLExportFile), for the cookies of the list.
    QStringList cookieTargets(const QStringList &cookies) const
    {
        QStringList named;
        for (const QString &name : cookies) {
            QFile file(cookieFolder() + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            const qsizetype from = text.indexOf(QStringLiteral("<XMLExportFile>"));
            const qsizetype to = text.indexOf(QStringLiteral("</XMLExportFile>"));
            if (from >= 0 && to > from)
                named.append(text.mid(from + 15, to - from - 15));
        }
        named.sort();
        return named;
    }

    static QStringList added(const QStringList &before, const QStringList &after)
    {
        QStringList list;
        for (const QString &name : after) {
            if (!before.contains(name))
                list.append(name);
        }
        return list;
    }

    // A kill where the database and the files meet: before the product file
    // takes its name, right after it did, right after its cookie (no commit
    // yet), and right after the first entry's commit. No empty file ever stands under a product
    // name, the database holds what the files say was stored, and a re-run
    // publishes each number once under its own name (no "-2" copy), leaves
    // no pending file, and its cookies name files that are there. A file
    // takes its name before its commit: a kill in between leaves it complete
    // under its name, unpublished, until the next run removes it.
    void killBetweenFileAndRecord_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("action");
        // Entries the killed run stored.
        QTest::addColumn<int>("stored");
        // Product files the killed run left under their names.
        QTest::addColumn<int>("named");
        QTest::newRow("before the file takes its name") << QString() << QStringLiteral(".xml")
                                                         << QStringLiteral("killbefore") << 0 << 0;
        QTest::newRow("after the file took its name") << QString() << QStringLiteral(".xml") << QStringLiteral("kill")
                                                       << 0 << 1;
        QTest::newRow("after the cookie, before the commit") << QString() << QStringLiteral(".ivuploadcookie")
                                                             << QStringLiteral("kill") << 0 << 1;
        QTest::newRow("after the first commit") << QStringLiteral("PublishingActions (") << QString()
                                                << QStringLiteral("kill") << 1 << 1;
    }

    void killBetweenFileAndRecord()
    {
        QFETCH(QString, statement);
        QFETCH(QString, renamed);
        QFETCH(QString, action);
        QFETCH(int, stored);
        QFETCH(int, named);
        const QStringList filesBefore = files(exportFolder());
        const QStringList cookiesBefore = files(cookieFolder());
        const int actionsBefore = count(QStringLiteral("PublishingActions"));
        StoringPoint point;
        point.armStatement = statement;
        point.renameTarget = renamed;
        point.action = action;
        const QStringList arguments{QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile};
        const StoringRun killed = runAtStoringPoint(*m_home, arguments, point);
        QVERIFY2(killed.killed, qPrintable(killed.err));
        QCOMPARE(count(QStringLiteral("PublishingActions")), actionsBefore + stored);
        int left = 0;
        for (const QString &name : added(filesBefore, files(exportFolder()))) {
            if (!name.startsWith(QLatin1Char('.'))) {
                ++left;
                QVERIFY2(QFileInfo(exportFolder() + QLatin1Char('/') + name).size() > 0, qPrintable(name));
            }
        }
        QCOMPARE(left, named);

        const CmdRun again = m_home->run(arguments);
        QVERIFY2(again.finished && again.shellCode == 0, qPrintable(again.err));
        QCOMPARE(count(QStringLiteral("PublishingActions")), actionsBefore + stored + 2);
        const QStringList newFiles = added(filesBefore, files(exportFolder()));
        const QStringList newCookies = added(cookiesBefore, files(cookieFolder()));
        QCOMPARE(newFiles.size(), stored + 2);
        QCOMPARE(newCookies.size(), stored + 2);
        const QRegularExpression copy(QStringLiteral("-\\d+\\.xml$"));
        for (const QString &name : newFiles) {
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
            QVERIFY2(!copy.match(name).hasMatch(), qPrintable(newFiles.join(QLatin1Char(' '))));
            QVERIFY2(QFileInfo(exportFolder() + QLatin1Char('/') + name).size() > 0, qPrintable(name));
        }
        QCOMPARE(cookieTargets(newCookies), newFiles);
    }

    // A full disk under the export folder: the run ends with 2, names the
    // cause in one line, says "failed" and not "finished", and leaves no
    // file, cookie or row.
    void fullDiskNamesItsCause()
    {
        const QStringList filesBefore = files(exportFolder());
        const QStringList cookiesBefore = files(cookieFolder());
        const int actionsBefore = count(QStringLiteral("PublishingActions"));
        StoringPoint point;
        point.fullDisk = exportFolder() + QLatin1Char('/');
        const StoringRun run =
            runAtStoringPoint(*m_home, {QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile}, point);
        QVERIFY2(run.finished && !run.killed, qPrintable(run.err));
        QVERIFY2(run.exitCode == int(OV_CmdExitCode::RanWithErrors), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("No space left on device")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("Unknown error")), qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("export profile finished")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("export profile failed")), qPrintable(run.err));
        for (const QString &line : run.err.split(QLatin1Char('\n')))
            QVERIFY2(line.size() < 1000, qPrintable(line.left(300)));
        QCOMPARE(files(exportFolder()), filesBefore);
        QCOMPARE(files(cookieFolder()), cookiesBefore);
        QCOMPARE(count(QStringLiteral("PublishingActions")), actionsBefore);
    }

    // An assortment without the header elements a database without it
    // needs, and a name with a control character: the run ends with 0 and
    // says so on standard error, a warning per element and one line with
    // the count of U+FFFD and the log that names the places.
    void warningsReachStandardError()
    {
        Orvelo_DB_Connection connection = open();
        const OV_SqlDialect &d = m_fixture.dialect();
        QCOMPARE(exec(connection, QStringLiteral("UPDATE Assortments SET KurzName = NULL, ExportIln = NULL, Land = NULL")),
                 QString());
        QCOMPARE(exec(connection,
                      QStringLiteral("UPDATE Article SET ARTIKELNAME = ? WHERE AssortmentId = ?"),
                      {QStringLiteral("Zange\u0001"), d.uuidValue(m_assortmentId)}),
                 QString());
        const int named = BackendFixture::scalar(connection.database(),
                                                 QStringLiteral("SELECT COUNT(*) FROM Article WHERE AssortmentId = ? "
                                                                "AND Deleted = ?"),
                                                 {d.uuidValue(m_assortmentId), false})
                              .toInt();
        connection.close();
        QVERIFY(named > 0);
        const CmdRun run = m_home->run({QStringLiteral("exportXML"), ExportProfileName, ExportDbProfile});
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.shellCode == 0, qPrintable(run.err));
        for (const char *element : {"SORTIMENTSKURZNAME", "EXPORTILN", "LAND"}) {
            const QString warning = QStringLiteral("warning : The assortment has no %1: a database without this "
                                                   "assortment refuses the file (\"No \"%1\" found!\")")
                                        .arg(QLatin1String(element));
            QVERIFY2(run.err.contains(warning), qPrintable(run.err));
        }
        QVERIFY2(!run.err.contains(QStringLiteral("has no HERSTELLERKUERZEL")), qPrintable(run.err));
        const QString log = m_home->path() + QStringLiteral("/OrvItemvault/ORV_Internal_Logs/Publish/Publish_General.log");
        const QRegularExpression count(QStringLiteral("warning : ([0-9]+) character\\(s\\) that XML cannot carry were "
                                                      "written as U\\+FFFD; their places are in ")
                                       + QRegularExpression::escape(log) + QLatin1Char('$'),
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = count.match(run.err);
        QVERIFY2(match.hasMatch() && match.captured(1).toInt() >= named, qPrintable(run.err));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral(": ARTIKELNAME")));
    }
};

IV_TEST_CLASS(TestCmdExport)
#include "tst_cmd_export.moc"
