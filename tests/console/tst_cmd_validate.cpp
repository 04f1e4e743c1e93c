// "OrvItemvaultCmd validate" over a generated assortment on every back end:
// the report it writes and how it ends when something is missing.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "ConsoleHome.h"
#include "ResultSteps.h"
#include "TestMain.h"

#include "console/OV_CmdActions.h"
#include "console/OV_CmdController.h"
#include "console/OV_CmdExitCode.h"
#include "core/items/Orvelo_Assortment.h"
#include "core/items/Orvelo_Client.h"
#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "db/tables/Orvelo_Client_Db_Object.h"
#include "validation/OV_ValidationStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the console program's validate action against a seeded database and checks its exit code,
// its standard error and the report files it leaves. The seed is made once in initTestCase(): the
// program builds the schema, a generated assortment gets a known short code, and validation
// profiles are stored whose checks fail known EANs. init() then turns a stored set-up problem into
// the result of the test at hand, so the test bodies can rely on the seeded EANs and profiles. The
// cancel test drives the controller in this process; the other tests start the program through
// m_home.
const QString ValidateDbProfile = QStringLiteral("Prüfdatenbank");
// The lookup by short code minds upper and lower case: refused() asks for "orv-ü" and expects exit
// code 156.
const QString ShortCode = QStringLiteral("ORV-Ü");
// The blank and the check mark must reach the report's file name unchanged, as the pattern in
// report() demands.
const QString ValidateProfileName = QStringLiteral("Prüfung 1 ✓");

// A profile whose check is broken (empty script: a profile whose one check
// passes every article), and the text its run finding starts with.
struct BrokenCase
{
    // Names the profile and its group, and after "kaputt " the broken check as well, so
    // brokenChecks() can rebuild that check's name from it.
    QString profile;
    QString script;
    // In the report this text must follow directly after the check's name. Empty means that the
    // run must find nothing at all.
    QString finding;
};

// Both seed() and brokenChecks_data() walk this list, so a case added here gets its stored profile
// and its test row together. In "loadloop" the endless loop stands outside the function, so the
// script never finishes loading and the time-out is reported as a compile error; in "loop" it
// stands inside, so each call times out.
QList<BrokenCase> brokenCases()
{
    // The reason goes into %1, for example "check stopped after 3 stops (check timed out), not
    // called for the rest of the run".
    const QString stopped = QStringLiteral("check stopped after 3 stops (%1), not called for the rest of the run");
    return {
        {QStringLiteral("syntax"), QStringLiteral("(function(){ return ; ) })"), QStringLiteral("check does not compile: SyntaxError")},
        {QStringLiteral("loadloop"), QStringLiteral("for(;;){} (function(){ return true; })"),
         QStringLiteral("check does not compile: check timed out")},
        {QStringLiteral("loop"), QStringLiteral("(function(){ for(;;){} })"), stopped.arg(QStringLiteral("check timed out"))},
        {QStringLiteral("heap"), QStringLiteral("(function(){ var a = []; for(;;) a.push(new Array(1e5)); })"),
         stopped.arg(QStringLiteral("check stopped: memory limit exceeded"))},
        {QStringLiteral("clean"), QString(), QString()},
    };
}

} // namespace

class TestCmdValidate : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    std::unique_ptr<ConsoleHome> m_home;
    // A missing server (skipped here, failed in CI) and a failed set-up (failed).
    QString m_problem;
    QString m_setUpError;
    // Filled by seed() from the generated pool, so this and the next value are known only after
    // the set-up has succeeded.
    QString m_failingEan;
    QString m_ownerlessEan;

    // The program finds its database by this profile name, so the same name is saved in
    // initTestCase() and passed on each command line.
    OV_DbProfile backendProfile() const { return consoleProfile(m_fixture, ValidateDbProfile); }

    // The schema from a first run of the program, then a generated pool
    // with a short code and a profile whose check fails one article.
    QString seed()
    {
        // The first start builds the schema.
        const CmdRun first = m_home->firstStart(ValidateDbProfile);
        // This start is expected to end with 1 even when it works, so the exit code alone proves
        // nothing; the connection message shows that the database was reached.
        if (first.shellCode != 1 || !first.err.contains(QStringLiteral("Connected to DB.")))
            return QStringLiteral("first run: ") + first.err;
        Orvelo_DB_Connection connection = openConsoleDatabase(m_fixture, *m_home);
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
        // Enough articles for the positions 3 and 5 used below, and for a check that fails on each
        // call to reach its three stops within one run.
        profile.poolArticles = 12;
        profile.packagePercent = 25;
        // The articles are generated for a client that is already in the database, which is why an
        // empty client table ends the seed.
        profile.clientId = clientRows.first().id();
        const ArticleGenerator::Dataset data = ArticleGenerator::generate(profile);
        error = ArticleGenerator::write(connection, data);
        if (!error.isEmpty())
            return error;
        // Position 3 is the fourth article. The checks and the owner update below are all built on
        // this EAN, and it must differ from the one at position 5.
        m_failingEan = data.pool.at(3).ean;

        Orvelo_Assortment_Db_Object assortments;
        assortments.setConnection(connection);
        QList<Orvelo_Assortment> rows = assortments.select({data.poolAssortmentId}, Orvelo_Assortment_Db_Object::ByIdAll);
        if (rows.isEmpty())
            return QStringLiteral("no pool assortment: ") + assortments.lastError();
        // The runs name the assortment by this value after "--asc", so it has to be stored before
        // the first validation.
        rows[0].setHerstellerKuerzel(ShortCode);
        if (!assortments.update(rows))
            return assortments.lastError();

        OV_ValidationStore store(connection);
        OV_ValidationProfileEntry p;
        p.setId(QUuid::createUuid());
        p.setName(ValidateProfileName);
        OV_ValidationGroup group;
        group.setId(QUuid::createUuid());
        group.setName(QStringLiteral("Gruppe"));
        OV_ValidationDefEntry check;
        check.setId(QUuid::createUuid());
        // A check belongs to its group by id, and the group reaches the profile through
        // store.link(); a validation run needs both ties to get from the profile to the check.
        check.setGroupId(group.id());
        check.setName(QStringLiteral("EAN – gesperrt"));
        // An article passes when the script returns true. This one returns false for a single EAN,
        // so the profile yields one finding, which report() expects as "1  errors found".
        check.setFinalScript(QStringLiteral("(function(){ return getData('EAN') != '%1'; })").arg(m_failingEan));
        // The emoji takes four bytes in UTF-8. report() compares the file byte by byte, so the
        // database and the report writer must both keep it whole.
        check.setErrorMessage(QStringLiteral("EAN gesperrt für Kühn 😀"));
        // A braced list is evaluated from left to right, so the profile and the group are saved
        // before the check and the link that refer to them. All four calls are made even if an
        // early one fails; the results are looked at afterwards.
        error = firstFailure({store.saveProfile(p), store.saveGroup(group), store.saveCheck(check),
                              store.link(p.id(), group.id())});
        if (!error.isEmpty())
            return error;
        // A second profile for the partner mode: two articles fail, one
        // with an owner whose name climbs out of its folder, one without.
        OV_ValidationProfileEntry partner;
        partner.setId(QUuid::createUuid());
        partner.setName(QStringLiteral("Partner"));
        partner.setEmail(QStringLiteral("qs@example.com"));
        OV_ValidationGroup partnerGroup;
        partnerGroup.setId(QUuid::createUuid());
        partnerGroup.setName(QStringLiteral("Partnergruppe"));
        OV_ValidationDefEntry both = check;
        both.setId(QUuid::createUuid());
        both.setGroupId(partnerGroup.id());
        // This article keeps the owner fields the generator gave it, and partnerReports() expects
        // it in the folder for a missing name and address.
        m_ownerlessEan = data.pool.at(5).ean;
        // With both EANs filled in, the script is false for either of them and true for the other
        // articles: two findings, which partner mode has to split by owner.
        both.setFinalScript(QStringLiteral("(function(){ var e = getData('EAN'); return e != '%1' && e != '%2'; })")
                                .arg(m_failingEan, m_ownerlessEan));
        error = firstFailure({store.saveProfile(partner), store.saveGroup(partnerGroup), store.saveCheck(both),
                              store.link(partner.id(), partnerGroup.id())});
        if (!error.isEmpty())
            return error;
        // One profile per broken check, each beside a good check that fails
        // one article; one whose check finds nothing.
        for (const BrokenCase &broken : brokenCases()) {
            OV_ValidationProfileEntry brokenProfile;
            brokenProfile.setId(QUuid::createUuid());
            brokenProfile.setName(broken.profile);
            OV_ValidationGroup brokenGroup;
            brokenGroup.setId(QUuid::createUuid());
            brokenGroup.setName(broken.profile);
            // Entries share their data when copied: each made anew.
            OV_ValidationDefEntry good;
            good.setId(QUuid::createUuid());
            good.setGroupId(brokenGroup.id());
            good.setName(check.name());
            good.setFinalScript(check.finalScript());
            good.setErrorMessage(check.errorMessage());
            OV_ValidationDefEntry bad;
            bad.setId(QUuid::createUuid());
            bad.setGroupId(brokenGroup.id());
            // This name shows up in the report and on standard error, for example "kaputt loop",
            // and sets the broken check's finding apart from the good one's.
            bad.setName(QStringLiteral("kaputt ") + broken.profile);
            bad.setFinalScript(broken.script.isEmpty() ? QStringLiteral("(function(){ return true; })") : broken.script);
            // In the clean case a default result takes the place of saving the good check. The
            // profile then holds just the check that passes every article, and its run has nothing
            // to report.
            error = firstFailure({store.saveProfile(brokenProfile), store.saveGroup(brokenGroup),
                                  broken.script.isEmpty() ? OV_Result<>() : store.saveCheck(good), store.saveCheck(bad),
                                  store.link(brokenProfile.id(), brokenGroup.id())});
            if (!error.isEmpty())
                return error;
        }
        // The owner name begins with a step to the parent folder and the address is left empty.
        // partnerReports() expects the folder "_Kühn & Söhne-NO_MAIL_ADRESS" for it, inside the
        // log directory.
        error = BackendFixture::exec(connection.database(),
                                     QStringLiteral("UPDATE Article SET PRODUCTOWNERNAME = ?, PRODUCTOWNEREMAIL = ? WHERE EAN = ?"),
                                     {QStringLiteral("../Kühn & Söhne"), QString(), m_failingEan});
        if (!error.isEmpty())
            return error;
        // The program opens the same database from its own process later, and the cancel test
        // copies the SQLite file, so the seed's connection is given up here.
        connection.close();
        return QString();
    }

private Q_SLOTS:
    // Problems are stored instead of raised here, so that init() can report them for each test.
    // Each step needs the one before it, hence the early returns.
    void initTestCase()
    {
        m_home = std::make_unique<ConsoleHome>();
        m_fixture.setUp(QStringLiteral("cmdval"));
        if (!m_fixture.isReady()) {
            m_problem = m_fixture.problem();
            return;
        }
        // Has to come before seed(), whose first start of the program already names this profile.
        if (!m_home->saveProfile(backendProfile())) {
            m_setUpError = QStringLiteral("profile not saved");
            return;
        }
        // Set before seed() as well, because the program is started there for the first time.
        m_home->useTestOdbcDriver();
        m_setUpError = seed();
    }

    // Qt Test calls this before each test function and each data row. If the fixture is not ready,
    // seed() has not run and m_setUpError is still empty, so m_problem has to be looked at first.
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QVERIFY2(m_setUpError.isEmpty(), qPrintable(m_setUpError));
    }

    void cleanupTestCase()
    {
        // The actions are registered for the whole process, so the probe from the cancel test
        // would outlive that test if it were not taken out by its word.
        OV_CmdActions::remove(QStringLiteral("validatecancelprobe"));
        m_fixture.tearDown();
        m_home.reset();
    }

    // A cancel (as SIGINT or SIGTERM ask it) before the job or as it
    // starts: the run writes no report, ends with 2 and says it was
    // cancelled; the validation itself never ran its checks.
    void cancelWritesNoReport_data()
    {
        QTest::addColumn<bool>("beforeStart");
        QTest::newRow("while connecting") << true;
        QTest::newRow("as the job starts") << false;
    }
    // Runs a copy of the real action whose start notes that it was called, asks for the cancel and
    // then goes on to the real start. If the cancel comes before controller.start(), the copy's
    // start must not be reached at all; otherwise the cancel comes from inside it.
    void cancelWritesNoReport()
    {
        QFETCH(bool, beforeStart);
        OV_CmdActions::registerProgramActions();
        const OV_CmdAction *real = OV_CmdActions::find(QStringLiteral("validate"));
        QVERIFY(real && real->cancellable);
        OV_CmdAction probe = *real;
        probe.word = QStringLiteral("validatecancelprobe");
        // A copy of the function: probe.start is replaced next, and real points into the registry
        // that add() changes.
        const auto start = real->start;
        bool started = false;
        probe.start = [start, &started](OV_CmdController &c) {
            started = true;
            c.requestCancel();
            start(c);
        };
        OV_CmdActions::add(probe);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(QStringLiteral("berichte"));
        // Made beforehand, so the empty listing at the end speaks of a folder that exists, not of
        // one that was never there.
        QVERIFY(QDir().mkpath(log));

        // In process, the embedded default database lies below the test
        // folders: it gets the program's data.
        if (BackendFixture::backend() == BackendFixture::Sqlite) {
            const QString own = ORV_Db_Controller::defaultSqliteFile();
            QVERIFY(QDir().mkpath(QFileInfo(own).absolutePath()));
            // QFile::copy() refuses to overwrite, and the second data row finds the file left by
            // the first, so the old one has to go.
            QFile::remove(own);
            QVERIFY(QFile::copy(m_home->defaultSqliteFile(), own));
        }
        OV_CmdController controller;
        OV_CmdJob job;
        // The fields carry what the command line gives in the other tests: the action word, the
        // two profile names, "-l" and "--asc".
        job.action = probe.word;
        job.profileName = ValidateProfileName;
        job.databaseProfile = ValidateDbProfile;
        job.logDirectory = log;
        job.assortmentShortCode = ShortCode;
        controller.setJob(job);
        if (beforeStart)
            QVERIFY(controller.requestCancel());
        controller.start();
        // qWaitFor() keeps the event loop turning while it polls; a plain blocking wait would keep
        // queued work of the controller from running.
        QVERIFY(QTest::qWaitFor([&controller] { return controller.isFinished(); }, IvTest::scaledTimeout(IvTest::programWaitMs)));
        QCOMPARE(controller.exitCode(), int(OV_CmdExitCode::RanWithErrors));
        QVERIFY(controller.wasCancelled());
        QCOMPARE(started, !beforeStart);
        // Folders count too, since partner mode writes its reports into subfolders.
        QCOMPARE(QDir(log).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }

    void report()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Neither of the two levels exists yet, so the run has to create the whole path.
        const QString log = dir.filePath(QStringLiteral("berichte/neu"));
        // The capital letter in "Validate" is deliberate input: the action word must be recognised
        // in this spelling as well as in lower case.
        const CmdRun run = m_home->run({QStringLiteral("Validate"), ValidateProfileName, ValidateDbProfile, QStringLiteral("-l"), log,
                                        QStringLiteral("--asc"), ShortCode});
        QVERIFY2(run.finished, qPrintable(run.err));
        // Articles that fail a check do not count as a failed run: there is one finding and the
        // exit code is still 0.
        QCOMPARE(run.shellCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("1  errors found")), qPrintable(run.err));
        const QStringList files = QDir(log).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The name is built from short code, profile name and six groups of digits. The digits
        // change from run to run, so only their shape is compared.
        QVERIFY2(QRegularExpression(QStringLiteral("^ORV-Ü_Prüfung 1 ✓_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\.csv$"))
                     .match(files.first())
                     .hasMatch(),
                 qPrintable(files.first()));
        QFile file(QDir(log).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is opened without text mode, so the line ends are compared as written. The
        // expected bytes are UTF-8 without a byte order mark, and the last column of the row is
        // empty.
        QCOMPARE(file.readAll(), QStringLiteral("EAN|ValidationEntryName|ErrorMessage|UserDefinedErrorMessage\r\n"
                                                "%1|EAN – gesperrt|EAN gesperrt für Kühn 😀|\r\n")
                                     .arg(m_failingEan)
                                     .toUtf8());
    }

    // A profile with a broken check beside a good one: the report holds the
    // good check's finding and the broken check's, under its name; standard
    // error names it; the run ends with 2. A run that finds nothing writes
    // no report and says so.
    void brokenChecks_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("finding");
        QTest::addColumn<int>("timeLimitMs");
        // The heap case needs the long limit so that it reaches the memory limit first; with a
        // short one it could time out and report the other reason. The short limit keeps the loop
        // case brief: three stops of 300 ms take about 0.9 s.
        for (const BrokenCase &broken : brokenCases())
            QTest::newRow(qPrintable(broken.profile))
                << broken.profile << broken.finding << (broken.profile == QLatin1String("heap") ? 5000 : 300);
    }
    void brokenChecks()
    {
        QFETCH(QString, profile);
        QFETCH(QString, finding);
        QFETCH(int, timeLimitMs);
        // The program reads its limits from the settings of this HOME.
        QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        settings.setValue(QStringLiteral("Validation/checkTimeLimitMs"), timeLimitMs);
        settings.setValue(QStringLiteral("Validation/checkMemoryLimitMb"), 64);
        // QSettings may hold changes back in memory. The program is another process and sees them
        // only once they are written to the file.
        settings.sync();
        // Runs on each way out, including a failed QVERIFY and the early return below, so later
        // tests do not inherit these limits.
        const auto restore = qScopeGuard([&settings] {
            settings.remove(QStringLiteral("Validation"));
            settings.sync();
        });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const CmdRun run = m_home->run({QStringLiteral("validate"), profile, ValidateDbProfile, QStringLiteral("-l"),
                                        dir.path(), QStringLiteral("--asc"), ShortCode});
        QVERIFY2(run.finished, qPrintable(run.err));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        // The clean case: a run without findings ends with 0 and must leave the directory empty.
        if (finding.isEmpty()) {
            QCOMPARE(run.shellCode, 0);
            QVERIFY2(run.err.contains(QStringLiteral("0  errors found")), qPrintable(run.err));
            QVERIFY2(!run.err.contains(QStringLiteral("file written")), qPrintable(run.err));
            QVERIFY2(run.err.contains(QStringLiteral("no report written")), qPrintable(run.err));
            QCOMPARE(files, QStringList());
            return;
        }
        // Findings alone would end with 0, as in report(); the broken check is what raises the
        // code to 2, although a report is still written.
        QCOMPARE(run.shellCode, 2);
        // mid(6) drops the leading "check ", so "check does not compile: SyntaxError" is looked
        // for as "does not compile: SyntaxError", separately from the check's name.
        QVERIFY2(run.err.contains(QStringLiteral("kaputt ") + profile) && run.err.contains(finding.mid(6)),
                 qPrintable(run.err));
        QCOMPARE(files.size(), 1);
        QVERIFY2(run.err.contains(QStringLiteral("file written : ")), qPrintable(run.err));
        QFile file(QDir(dir.path()).filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(file.readAll());
        // The row starts with the bar right after the line end: its EAN column is empty, because
        // this finding belongs to the run and not to an article.
        QVERIFY2(report.contains(QStringLiteral("\r\n|kaputt %1|%2").arg(profile, finding)), qPrintable(report));
        // The good check in the same group must still have been called and have found its article.
        QVERIFY2(report.contains(QStringLiteral("%1|EAN – gesperrt|").arg(m_failingEan)), qPrintable(report));
    }

    // With "iv.json" beside the program: a collective report and one per
    // product owner, every folder inside the log directory.
    void partnerReports()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("OrvItemvaultCmd"));
        // The program runs from a copy in the temporary folder, so the mapping file placed beside
        // it cannot switch other tests to partner mode.
        QVERIFY(QFile::copy(QStringLiteral(IV_CMD_PROGRAM), program));
        // The mixed case is part of the test: the program must find the file in this spelling too.
        QFile mapping(dir.filePath(QStringLiteral("IV.Json")));
        QVERIFY(mapping.open(QIODevice::WriteOnly));
        // An empty object is enough to turn partner mode on; the owners come from the articles.
        mapping.write("{}");
        mapping.close();
        const QString log = dir.filePath(QStringLiteral("log"));
        const CmdRun run = m_home->run({QStringLiteral("validate"), QStringLiteral("Partner"), ValidateDbProfile, QStringLiteral("-l"),
                                        log, QStringLiteral("--asc"), ShortCode},
                                       program);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 0);
        QStringList folders = QDir(log).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Sorts by character code, whatever order the directory listing had: "C" is 67, "N" is 78
        // and "_" is 95. The lookups by position below depend on this order.
        folders.sort();
        QCOMPARE(folders, (QStringList{QStringLiteral("COLLECTIVE-qs@example.com"), QStringLiteral("NO_NAME-NO_MAIL_ADRESS"),
                                       QStringLiteral("_Kühn & Söhne-NO_MAIL_ADRESS")}));
        // A folder name that climbed out of the log directory would land here, next to "log".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("log")});
        // Returns the file name, a line feed and the text in one string, so one value serves for
        // checks of both. Unless the folder holds exactly one file, the names found come back
        // instead, which makes the checks fail with a readable message.
        auto content = [&log](const QString &folder) -> QString {
            const QStringList files = QDir(log + QLatin1Char('/') + folder).entryList(QDir::Files);
            if (files.size() != 1)
                return QStringLiteral("files: ") + files.join(QLatin1Char(','));
            QFile f(log + QLatin1Char('/') + folder + QLatin1Char('/') + files.first());
            return f.open(QIODevice::ReadOnly) ? files.first() + QLatin1Char('\n') + QString::fromUtf8(f.readAll())
                                               : QString();
        };
        // The collective report must list both failing articles, whoever owns them.
        const QString collective = content(folders.at(0));
        QVERIFY2(collective.startsWith(QStringLiteral("ORV-Ü_Partner_")), qPrintable(collective));
        QVERIFY(collective.contains(m_failingEan + QStringLiteral("|EAN – gesperrt|")));
        QVERIFY(collective.contains(m_ownerlessEan + QStringLiteral("|EAN – gesperrt|")));
        const QString ownerless = content(folders.at(1));
        // Reports for single owners carry "Validation_" in front of the name; the collective one
        // does not.
        QVERIFY2(ownerless.startsWith(QStringLiteral("Validation_ORV-Ü_Partner_")), qPrintable(ownerless));
        QVERIFY(ownerless.contains(m_ownerlessEan));
        QVERIFY(!ownerless.contains(m_failingEan));
        // The owner's report must hold the owner's article and must not show the one without an
        // owner.
        const QString owner = content(folders.at(2));
        QVERIFY2(owner.contains(m_failingEan + QStringLiteral("|EAN – gesperrt|EAN gesperrt für Kühn 😀|\r\n")),
                 qPrintable(owner));
        QVERIFY(!owner.contains(m_ownerlessEan));
        QVERIFY(QFile::remove(program));
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("shellCode");
        QTest::addColumn<QString>("errPart");
        // "LOG" and "FILE" stand for paths that are not known until refused() has its temporary
        // folder and swaps them in.
        const QString log = QStringLiteral("LOG");
        QTest::newRow("no log directory") << QStringList{QStringLiteral("--asc"), ShortCode} << 1
                                          << "!! ERROR: Validation log directory not defined: ";
        // "FILE" becomes an ordinary file, and no folder can be created below a file.
        QTest::newRow("log directory below a file") << QStringList{QStringLiteral("-l"), QStringLiteral("FILE/sub")} << 1
                                                    << "can not make path : ";
        // With both options missing, the complaint about the folder must be among the output.
        QTest::newRow("neither: the folder first") << QStringList() << 1 << "Validation log directory not defined";
        QTest::newRow("no short code") << QStringList{QStringLiteral("-l"), log} << 1
                                       << "!! m_assortment short code  not defined !! ";
        // The short code differs from the stored one only in case and must still count as unknown.
        QTest::newRow("unknown short code") << QStringList{QStringLiteral("-l"), log, QStringLiteral("--asc"),
                                                           QStringLiteral("orv-ü")}
                                            << 156 << "\"Assortment not found : \" \"orv-ü\"";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("-l"), log, QStringLiteral("--asc"), ShortCode,
                                                        QStringLiteral("--profile-is-positional")}
                                         << 1 << "Unknown option";
        // A folder nobody can write into, not even root.
        QTest::newRow("report not writable") << QStringList{QStringLiteral("-l"), QStringLiteral("/proc"),
                                                            QStringLiteral("--asc"), ShortCode}
                                             << 2 << "Could not write the collective errors to path \"/proc\"!";
    }

    void refused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, shellCode);
        QFETCH(QString, errPart);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile blocker(dir.filePath(QStringLiteral("FILE")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Replaces inside longer arguments too, so "FILE/sub" turns into the blocker's full path
        // followed by "/sub".
        for (QString &a : arguments)
            a.replace(QStringLiteral("LOG"), dir.filePath(QStringLiteral("log"))).replace(QStringLiteral("FILE"), blocker.fileName());
        const CmdRun run = m_home->run(QStringList{QStringLiteral("validate"), ValidateProfileName, ValidateDbProfile} + arguments);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, shellCode);
        QVERIFY2(run.err.contains(errPart), qPrintable(run.err));
        // The run may have created the log folder before it gave up, so a missing folder and an
        // empty one are both accepted; a file in it is not.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("log"))) || QDir(dir.filePath(QStringLiteral("log"))).isEmpty());
    }

    void unknownProfile()
    {
        QTemporaryDir dir;
        const CmdRun run = m_home->run({QStringLiteral("validate"), QStringLiteral("Prüfung 2"), ValidateDbProfile,
                                        QStringLiteral("-l"), dir.path(), QStringLiteral("--asc"), ShortCode});
        QVERIFY2(run.finished, qPrintable(run.err));
        // The same code as for an unknown short code, so only the message tells the two apart.
        QCOMPARE(run.shellCode, 156);
        QVERIFY2(run.err.contains(QStringLiteral("\"Profile (\" \"Prüfung 2\" \") not found!\"")), qPrintable(run.err));
        // The log directory is the temporary folder itself, which exists before the run, so
        // anything found in it would have come from the program.
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

IV_TEST_CLASS(TestCmdValidate)
#include "tst_cmd_validate.moc"
