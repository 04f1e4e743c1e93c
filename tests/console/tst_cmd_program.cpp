// The built console program, run as a scheduler runs it: exit codes,
// messages and what it leaves in the database, on every back end.

#include "BackendFixture.h"
#include "ConsoleHome.h"
#include "TestMain.h"

#include "console/OV_CmdActions.h"
#include "core/OV_Version.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTest>
#include <QUuid>

namespace {

// This name is stored by backendProfile() and passed again as the third program argument, so a run
// finds its profile only if umlauts, blanks and a character outside the 16-bit range survive both
// the settings store and the command line.
const QString ProgramProfileName = QStringLiteral("Büro Köln 🏭");
// A word no action will ever register.
const QString NoAction = QStringLiteral("frobnicate");

// The fallback applies only while the variable is unset; a variable set to an empty text yields an
// empty driver name. The tests register the result under the SQL Server kind names, which is how
// those kinds reach a MariaDB server.
QString odbcDriver()
{
    return qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode"));
}

} // namespace

// Each test stores a profile in a private ConsoleHome, runs the program there and judges the
// returned CmdRun. Most runs pass NoAction: the program then goes through profile lookup,
// connection and version check and stops at the unknown word, so the exit code tells how far it
// came. Tests that need a real database call m_fixture.setUp() first, because backendProfile() and
// openTarget() take host, port and database name from the fixture.
class TestCmdProgram : public QObject
{
    Q_OBJECT

    BackendFixture m_fixture;
    // Made anew by init() and released by cleanup() for every test and every data row, so no
    // profile or settings file carries over. It is null outside that span, and the helpers below
    // use it without a check.
    std::unique_ptr<ConsoleHome> m_home;

    // The stored profile of the test database on the current back end.
    OV_DbProfile backendProfile(const QString &password) const
    {
        OV_DbProfile p;
        p.name = ProgramProfileName;
        switch (BackendFixture::backend()) {
        case BackendFixture::Sqlite:
            // SQLite needs no address or login. The early return leaves those fields unset, and
            // openTarget() later looks for the data in the home's default SQLite file.
            p.type = QStringLiteral("SQLITE");
            return p;
        case BackendFixture::MariaDb:
            p.type = QStringLiteral("MySQL");
            break;
        case BackendFixture::Odbc:
            // This kind is opened through a named ODBC driver, so a test using this profile calls
            // setOdbcDriver() with the same "SQL Server" name before it runs the program.
            p.type = QStringLiteral("SQL Server");
            break;
        }
        p.host = m_fixture.host();
        p.port = QString::number(m_fixture.port());
        p.schema = m_fixture.databaseName();
        p.user = qEnvironmentVariable("IV_MARIADB_USER");
        p.password = password;
        return p;
    }

    // Empty when the variable is unset; verifyNoSecret() then has nothing to search for and
    // returns at once.
    QString serverPassword() const { return qEnvironmentVariable("IV_MARIADB_PASSWORD"); }

    // A connection to the database the program opened.
    QSqlDatabase openTarget() const
    {
        // A fresh UUID as connection name keeps this connection apart from others, since
        // addDatabase() replaces an existing connection of the same name. The caller owns the
        // result and hands it to BackendFixture::drop() when done.
        if (BackendFixture::backend() == BackendFixture::Sqlite) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
            db.setDatabaseName(m_home->defaultSqliteFile());
            db.open();
            return db;
        }
        QSqlDatabase db = m_fixture.serverConnection();
        // Selects the test database explicitly, so the unqualified table name Clients in the
        // helpers below resolves there. The dialect does the quoting because identifiers cannot be
        // bound as parameters.
        BackendFixture::exec(db, QStringLiteral("USE ") + m_fixture.dialect().quote(m_fixture.databaseName()));
        return db;
    }

    // Opens and drops its own connection on every call, so it sees what the finished run committed
    // and holds nothing open while the next run starts.
    QVariant clientVersion() const
    {
        QSqlDatabase db = openTarget();
        const QVariant v = BackendFixture::scalar(db, QStringLiteral("SELECT DBVersion FROM Clients"));
        BackendFixture::drop(db);
        return v;
    }

    // Returns the error text, which is empty on success; callers compare it with QString(). The
    // UPDATE has no WHERE clause, so it sets every row of Clients.
    QString setClientVersion(int version) const
    {
        QSqlDatabase db = openTarget();
        const QString error = BackendFixture::exec(db, QStringLiteral("UPDATE Clients SET DBVersion = ?"), {version});
        BackendFixture::drop(db);
        return error;
    }

    // Looks for the plain password in both output streams, the arguments and the settings file. A
    // failing QVERIFY returns from this helper only: the test is marked as failed, but its caller
    // carries on with the next statement.
    void verifyNoSecret(const CmdRun &run, const QStringList &arguments, const QString &password)
    {
        // Every string contains the empty string, so without this exit a login without password
        // would fail the checks below.
        if (password.isEmpty())
            return;
        QVERIFY2(!run.err.contains(password), qPrintable(run.err));
        QVERIFY(!run.out.contains(password));
        for (const QString &argument : arguments)
            QVERIFY(!argument.contains(password));
        // The raw bytes are decoded as UTF-8 first, so that a password with umlauts is compared as
        // text.
        QVERIFY(!QString::fromUtf8(m_home->settingsFile()).contains(password));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. If the check fails, the test
    // function itself is not run.
    void init()
    {
        m_home = std::make_unique<ConsoleHome>();
        QVERIFY(m_home->isValid());
    }

    // Runs after failed and skipped tests too, and also after those that did not call setUp(), so
    // tearDown() has to cope with a fixture that was not set up.
    void cleanup()
    {
        m_fixture.tearDown();
        m_home.reset();
    }

    // The help text advertises what runs: each action word it names is one
    // the program registers (and each registered one is named), and options
    // that no registered action reads are not shown.
    void helpNamesOnlyWhatRuns()
    {
        const CmdRun run = m_home->run({QStringLiteral("--help")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 0);
        // The action's description, however the help wraps it.
        const QRegularExpressionMatch described =
            QRegularExpression(QStringLiteral("Arguments: action (.*) profileName ")).match(run.out.simplified());
        // simplified() turns line breaks and runs of blanks into single blanks, which is why the
        // pattern can be written with plain blanks whatever the wrapping width.
        QVERIFY2(described.hasMatch(), qPrintable(run.out));
        const QString actionLine = described.captured(1);
        QStringList advertised;
        // Every double-quoted piece of the description counts as an action word. Quoting anything
        // else there, such as a sample value, would fail the lookup below.
        QRegularExpressionMatchIterator words = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).globalMatch(actionLine);
        while (words.hasNext())
            advertised << words.next().captured(1).toLower();
        // Fills the registry of the test process, which is separate from that of the started
        // program. It has to come before find() and words().
        OV_CmdActions::registerProgramActions();
        for (const QString &word : std::as_const(advertised))
            QVERIFY2(OV_CmdActions::find(word), qPrintable(word));
        // Sorting makes the comparison independent of order. Duplicates stay in the lists, so a
        // word quoted twice in the help fails even though it is registered.
        QStringList registered = OV_CmdActions::words();
        registered.sort();
        advertised.sort();
        QCOMPARE(advertised, registered);
        // The media check's options: the media check reads them.
        for (const char *option : {"cpi", "mainimageonly", "downloadurl", "download", "gs1", "ndp", "trsp"}) {
            // The word boundary stops "--downloadurl" from counting as "--download", and the
            // lookahead does the same for a longer name that goes on with a hyphen.
            const QRegularExpression shown(QStringLiteral("--%1\\b(?!-)").arg(QLatin1String(option)));
            QVERIFY2(shown.match(run.out).hasMatch(), option);
        }
        QVERIFY(run.out.contains(QStringLiteral("profileName (not for checkmedia)")));
        // What the registered actions read is shown.
        for (const char *option : {"--source-directory", "--log-directory", "--thread", "--report", "--asc"})
            QVERIFY2(run.out.contains(QLatin1String(option)), option);
    }

    void commandLine_data()
    {
        // Each row gives the arguments, the exit code as a shell sees it, and a text to be found
        // in each output stream. commandLine() fetches the columns by these names and types, so
        // both functions have to change together.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("shellCode");
        QTest::addColumn<QString>("errPart");
        QTest::addColumn<QString>("outPart");
        // Must equal the profile name that commandLine() stores. Rows using it name an existing
        // profile, so their error can only come from the other arguments.
        const QString stored = QStringLiteral("lager");
        // The expected listing of available profiles depends on the one profile commandLine()
        // writes before the run.
        QTest::newRow("nothing") << QStringList() << 1 << "!! ERROR: No action defined!"
                                 << "available profiles: " + stored + ".";
        QTest::newRow("empty action") << QStringList{QString(), QStringLiteral("P"), stored} << 1
                                      << "!! ERROR: No action defined!" << "Itemvault command line tool";
        QTest::newRow("two arguments") << QStringList{QStringLiteral("import"), QStringLiteral("P")} << 1
                                       << "!! ERROR: Not enough arguments" << "databaseProfile";
        QTest::newRow("empty profile name") << QStringList{QStringLiteral("Import"), QString(), stored} << 1
                                            << "!! ERROR: Not enough arguments" << "databaseProfile";
        // All three arguments are present here, so the run passes the count check and fails at the
        // profile lookup.
        QTest::newRow("database profile not stored")
            << QStringList{QStringLiteral("import"), QStringLiteral("P"), QStringLiteral("Zentrale ☁")} << 1
            << "!! ERROR: Database profile:  \"Zentrale ☁\"  not found" << "Itemvault command line tool";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frob"), QStringLiteral("import")} << 1
                                        << "Unknown option 'frob'" << "";
        QTest::newRow("missing value") << QStringList{QStringLiteral("import"), QStringLiteral("-l")} << 1
                                       << "Missing value after '-l'" << "";
        QTest::newRow("short code name without its blank")
            << QStringList{QStringLiteral("--assortment-short-code=X"), QStringLiteral("import"), QStringLiteral("P"),
                           stored}
            << 1 << "Unknown option 'assortment-short-code'" << "";
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << "" << "Itemvault command line tool";
        QTest::newRow("version") << QStringList{QStringLiteral("-v")} << 0 << "" << "Itemvault " + OV_Version::program;
        QTest::newRow("long version") << QStringList{QStringLiteral("--version")} << 0 << "" << "Itemvault " + OV_Version::program;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, shellCode);
        QFETCH(QString, errPart);
        QFETCH(QString, outPart);
        // Written for every row, though many end before a profile is looked up. Its port is
        // closed, so even a run that got as far as connecting would meet no server.
        m_home->writeRawProfile(QStringLiteral("lager"), QStringLiteral("MySQL"), QStringLiteral("127.0.0.1"),
                                QString::number(closedPort()));
        const CmdRun run = m_home->run(arguments);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, shellCode);
        // Required for help and version as well: the banner belongs to the error stream, apart
        // from the text checked in run.out.
        QVERIFY2(run.err.contains(QStringLiteral("Copyright")), qPrintable(run.err));
        // A row with an empty part makes no demand on that stream, because contains() is then
        // true.
        QVERIFY2(run.err.contains(errPart), qPrintable(run.err));
        QVERIFY2(run.out.contains(outPart), qPrintable(run.out));
        // Nothing is connected after a command-line error.
        QVERIFY(!run.err.contains(QStringLiteral("Connecting to DB")));
    }

    // Kinds the program cannot open end with -100 before any connection;
    // servers it cannot reach with -200.
    void databaseKinds_data()
    {
        // A shell keeps only the low eight bits of an exit code: -100 becomes 256 - 100 = 156 and
        // -200 becomes 256 - 200 = 56. The rows expect these reduced values.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("shellCode");
        QTest::addColumn<QString>("errPart");
        QTest::newRow("Oracle") << "Oracle" << 156 << "ERROR: invalid database.";
        QTest::newRow("no kind") << "" << 156 << "ERROR: invalid database.";
        // Kind names are compared with their case: "MySQL" goes on to a connection attempt,
        // "mysql" is turned away like an unknown kind.
        QTest::newRow("lower-case mysql") << "mysql" << 156 << "ERROR: invalid database.";
        QTest::newRow("MySQL, closed port") << "MySQL" << 56 << "error : ";
        QTest::newRow("SQL Server, closed port") << "SQL Server" << 56 << "error : ";
        QTest::newRow("Native Client, closed port") << "SQL Server Native Client 11.0" << 56 << "error : ";
    }

    void databaseKinds()
    {
        QFETCH(QString, kind);
        QFETCH(int, shellCode);
        QFETCH(QString, errPart);
        // Fetched once and reused, because the profile, the password and the expected message all
        // have to carry the same number.
        const int port = closedPort();
        QVERIFY(port > 0);
        OV_DbProfile p;
        p.name = QStringLiteral("fern");
        p.type = kind;
        p.host = QStringLiteral("127.0.0.1");
        p.port = QString::number(port);
        p.schema = QStringLiteral("iv_none");
        p.user = QStringLiteral("iv");
        p.password = QStringLiteral("Gehéim-§-%1").arg(port);
        // Kinds listed in types() go through saveProfile(), which also receives the password. The
        // others are written raw with name, kind, host and port, so that a stored profile with a
        // foreign kind can be tested at all.
        if (OV_ProfileStore::types().contains(kind)) {
            QVERIFY(m_home->saveProfile(p));
        } else {
            m_home->writeRawProfile(p.name, kind, p.host, p.port);
        }
        // Both ODBC kinds point to the same driver. The entries are made for every row, including
        // those that do not use ODBC.
        m_home->setOdbcDriver(QStringLiteral("SQL Server"), odbcDriver());
        m_home->setOdbcDriver(QStringLiteral("SQL Server Native Client 11.0"), odbcDriver());
        const QStringList arguments{NoAction, QStringLiteral("P"), p.name};
        const CmdRun run = m_home->run(arguments);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, shellCode);
        QVERIFY2(run.err.contains(errPart), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Connecting to DB '%1' at '127.0.0.1:%2/").arg(kind).arg(port))
                     || kind.isEmpty() || !OV_ProfileStore::types().contains(kind),
                 qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("Connected to DB.")));
        // The action word is unknown on purpose. That no complaint about it appears shows that the
        // run ended before looking at the action.
        QVERIFY(!run.err.contains(QStringLiteral("Unknown action")));
        verifyNoSecret(run, arguments, p.password);
    }

    // The hidden debug switch writes its banner and changes nothing else.
    void debugBanner()
    {
        // A kind the program refuses makes the run end with 156 without any server, so this test
        // needs no back end.
        m_home->writeRawProfile(QStringLiteral("alt"), QStringLiteral("Oracle"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("1521"));
        const CmdRun run = m_home->run({NoAction, QStringLiteral("P"), QStringLiteral("alt"), QStringLiteral("-d")});
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 156);
        QVERIFY2(run.err.contains(QStringLiteral("-----------------------------------------------------\n"
                                                 "--------------- Running in debug mode ---------------\n"
                                                 "-----------------------------------------------------\n")),
                 qPrintable(run.err));
        // The same call in the same home without the switch: the equal exit code shows that -d did
        // not alter the outcome, and the missing banner that it is not printed by default.
        const CmdRun plain = m_home->run({NoAction, QStringLiteral("P"), QStringLiteral("alt")});
        QCOMPARE(plain.shellCode, 156);
        QVERIFY(!plain.err.contains(QStringLiteral("debug mode")));
    }

    // The database is opened, prepared and checked before the action word
    // is looked at; a newer database is refused and left as it is.
    void databaseCheck()
    {
        // Has to precede backendProfile(), which reads the server address and database name from
        // the fixture.
        m_fixture.setUp(QStringLiteral("cmdprog"));
        IV_REQUIRE_BACKEND(m_fixture);
        QVERIFY(m_home->saveProfile(backendProfile(serverPassword())));
        m_home->setOdbcDriver(QStringLiteral("SQL Server"), odbcDriver());
        const QStringList arguments{NoAction, QStringLiteral("P"), ProgramProfileName};

        // The first start builds the schema.
        CmdRun run = m_home->run(arguments, QString(), IvTest::firstStartWaitMs);
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Connected to DB.")), qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("!! ERROR: Unknown action:  \"frobnicate\"")), qPrintable(run.err));
        // The 1 belongs to the unknown action, so the database was accepted; a refused one would
        // have given 56.
        QCOMPARE(run.shellCode, 1);
        QCOMPARE(clientVersion().toInt(), 1);
        verifyNoSecret(run, arguments, serverPassword());

        // An older stored version is raised to the program's.
        QCOMPARE(setClientVersion(0), QString());
        // The stored 0 is below the program's 1, so the run upgrades it and again gets as far as
        // the unknown action.
        run = m_home->run(arguments);
        QCOMPARE(run.shellCode, 1);
        QCOMPARE(clientVersion().toInt(), 1);

        // One above the program's version. The run has to stop with 56 before the action word, and
        // the 2 must still be there afterwards, unlike the 0 before, which was raised.
        QCOMPARE(setClientVersion(2), QString());
        run = m_home->run(arguments);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 56);
        // (-200) & 0xff is 56, the same number as the shell code.
        QCOMPARE(run.exitCode, (-200) & 0xff);
        QVERIFY2(run.err.contains(QStringLiteral("Your DB is not compatible with the IV version!")), qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("Unknown action")));
        QCOMPARE(clientVersion().toInt(), 2);
    }

    // A server database that does not compare texts binary is refused
    // before the schema run, as by the desktop program.
    void caseInsensitiveDatabase()
    {
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QSKIP("SQLite has no database collation");
        m_fixture.setUp(QStringLiteral("cmdci"));
        IV_REQUIRE_BACKEND(m_fixture);
        QSqlDatabase server = m_fixture.serverConnection();
        // A second database beside the fixture's own, which this test creates and drops itself.
        // Its general_ci collation treats "a" and "A" as equal.
        const QString name = m_fixture.databaseName() + QStringLiteral("_ci");
        QCOMPARE(BackendFixture::exec(server, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE "
                                                             "utf8mb4_general_ci").arg(name)),
                 QString());
        OV_DbProfile p = backendProfile(serverPassword());
        // Only the schema differs from the normal profile, so the refusal can be put down to the
        // collation and not to address or login.
        p.schema = name;
        QVERIFY(m_home->saveProfile(p));
        m_home->setOdbcDriver(QStringLiteral("SQL Server"), odbcDriver());
        const CmdRun run = m_home->run({NoAction, QStringLiteral("P"), ProgramProfileName});
        const QVariant tables = BackendFixture::scalar(
            server, QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ?"), {name});
        // The table count is taken and the database dropped before the run is judged, because a
        // failing check leaves the function at once and would leave the database on the server.
        BackendFixture::exec(server, QStringLiteral("DROP DATABASE `%1`").arg(name));
        BackendFixture::drop(server);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 56);
        QVERIFY2(run.err.contains(QStringLiteral("DB Collation has to be UTF8_bin")), qPrintable(run.err));
        // No tables at all means that the refusal came before any schema statement took effect.
        QCOMPARE(tables.toInt(), 0);
    }

    // A refused login: -200, and the password shows nowhere.
    void wrongPassword()
    {
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QSKIP("SQLite has no login");
        m_fixture.setUp(QStringLiteral("cmdpw"));
        IV_REQUIRE_BACKEND(m_fixture);
        // Semicolon, braces and equals sign have a meaning of their own in ODBC connection
        // strings, and the umlauts test the encoding. All of them must be kept out of the error
        // text as well.
        const QString password = QStringLiteral("Fälsch-§-Paß;{x}=42");
        QVERIFY(m_home->saveProfile(backendProfile(password)));
        m_home->setOdbcDriver(QStringLiteral("SQL Server"), odbcDriver());
        const QStringList arguments{NoAction, QStringLiteral("P"), ProgramProfileName};
        const CmdRun run = m_home->run(arguments);
        QVERIFY2(run.finished, qPrintable(run.err));
        QCOMPARE(run.shellCode, 56);
        QVERIFY2(run.err.contains(QStringLiteral("error : ")), qPrintable(run.err));
        verifyNoSecret(run, arguments, password);
        // The store keeps it enciphered.
        QVERIFY(m_home->settingsFile().contains("PwdE=1"));
    }
};

// The .moc include has to come after the class, because a Q_OBJECT class defined in a .cpp file
// needs its generated code in the same translation unit.
IV_TEST_CLASS(TestCmdProgram)
#include "tst_cmd_program.moc"
