// Starts the desktop program as its user does: one child process per start,
// with a HOME of its own, the login dialog filled from the stored profile
// and Connect (or Cancel) pressed by the driver.

#include "BackendFixture.h"
#include "SkipGuard.h"
#include "StartupDriver.h"
#include "TestTimeouts.h"

#include "app/MainApp.h"
#include "core/items/OV_UserDefinition.h"
#include "db/profiles/OV_OdbcDriverName.h"
#include "db/profiles/OV_ProfileStore.h"
#include "startup/Initialize.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <cstdio>
#include <functional>

namespace {

// Serves both as a password the server must refuse and as the right one for the sign-in user. The
// semicolon and braces have a meaning of their own in ODBC connection strings, and the string is
// distinctive enough for the checks that look for it in output and files.
constexpr char kPassword[] = "S3cret-P@ss;{x}";

// What a child left behind, parsed by start() from its output. The checks compare whole lists from
// of(), so an event that comes twice fails them just as a missing one does.
struct StartResult
{
    // Taken from the child's "EXIT" line, not from the process exit status. It stays -1 when no
    // such line arrives, for example when the child is killed, and is -2 when the profile could
    // not be saved.
    int exitCode = -1;
    QStringList events;   // "kind text"
    QString output;       // everything the child wrote

    // Returns the texts of one kind in the order they were reported. The kind ends at the first
    // space and the rest is kept whole: "message Wrong login info | x" gives "Wrong login info |
    // x" for "message". An event without text gives an empty string, so it still counts for has().
    QStringList of(const QString &kind) const
    {
        QStringList texts;
        for (const QString &e : events) {
            if (e.section(QLatin1Char(' '), 0, 0) == kind)
                texts << e.section(QLatin1Char(' '), 1);
        }
        return texts;
    }
    bool has(const QString &kind) const { return !of(kind).isEmpty(); }
};

// A user's home for one or more starts.
class Home
{
public:
    QString path() const { return m_dir.path(); }
    // Builds on the system environment, so the IV_MARIADB_* variables still reach the child. The
    // XDG folders are set as well as HOME because inherited values would otherwise take precedence
    // and lead the child out of this home. The offscreen platform lets windows open without a
    // display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // Lies below the XDG_DATA_HOME set in environment(); the two paths have to change together.
    QString sqliteFile() const
    {
        return path() + QStringLiteral("/.local/share/ORVNetwork/Itemvault/orv_itemvlt.db.sqlite");
    }
    // Every file of the home that holds the text.
    QStringList filesHolding(const QByteArray &text) const
    {
        QStringList hits;
        // Hidden entries must be included, as the settings and data folders of this home begin
        // with a dot.
        QDirIterator it(path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // Compares raw bytes, so binary files such as the database are searched too. A file
            // that can't be opened is left out.
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                hits << file.fileName();
        }
        return hits;
    }
    // Returns the text of the first matching log the iterator meets, wherever it lies below the
    // log folder. With no match or an unreadable file the result is empty, which makes the
    // callers' contains() checks fail.
    QString initLog() const
    {
        QDirIterator it(path() + QStringLiteral("/OrvItemvault/ORV_Internal_Logs"),
                        {QStringLiteral("*MainController_Init*")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (!it.hasNext())
            return QString();
        QFile file(it.next());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    // Removes the folder when the Home is destroyed. A Home therefore has to outlive its starts
    // and the reading of its files, and reusing one Home is what makes a second start find the
    // first one's database.
    QTemporaryDir m_dir;
};

// Runs one start; whenSplash, when given, is called once the splash shows
// and the child still runs.
StartResult start(const Home &home, const QStringList &args,
                  const std::function<void(QProcess &)> &whenSplash = {})
{
    // This executable runs itself again with "--run", which main() turns into runChild(). Merging
    // stderr into stdout means that result.output, and the checks that a password is absent from
    // it, cover both channels.
    QProcess child;
    child.setProcessEnvironment(home.environment());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--run")} + args);
    StartResult result;
    const int waitMs = IvTest::scaledTimeout(IvTest::firstStartWaitMs);
    QByteArray output;
    if (whenSplash) {
        QElapsedTimer clock;
        clock.start();
        // The whole output collected so far is searched each time, so a marker split over two
        // reads is still found. The loop also ends when the child exits or the time is up, and
        // then whenSplash is not called unless the marker had arrived.
        while (!output.contains("EVENT splash") && child.state() != QProcess::NotRunning
               && clock.elapsed() < waitMs) {
            child.waitForReadyRead(100);
            output += child.readAll();
        }
        if (output.contains("EVENT splash"))
            whenSplash(child);
    }
    // The limit starts afresh here, so a start with whenSplash can take up to about twice waitMs,
    // plus the time spent in the callback. After kill() the second wait collects the ended
    // process, and its output is still parsed below.
    if (!child.waitForFinished(waitMs)) {
        child.kill();
        child.waitForFinished();
    }
    output += child.readAll();
    result.output = QString::fromUtf8(output);
    // Only lines that begin with the marker count; other program output stays in result.output
    // alone. "EVENT title X" is stored as "title X", and "EXIT 0" sets exitCode to 0.
    for (const QString &line : result.output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("EVENT ")))
            result.events << line.mid(6);
        else if (line.startsWith(QStringLiteral("EXIT ")))
            result.exitCode = line.mid(5).toInt();
    }
    return result;
}

// The order is a contract with runChild(), which reads the six values by their position after
// "--profile". A port of 0 or less is passed as an empty string, so the later values keep their
// places.
QStringList profileArgs(const QString &type, const QString &host, int port, const QString &database,
                        const QString &user, const QString &password)
{
    return {QStringLiteral("--profile"), type, host, port > 0 ? QString::number(port) : QString(),
            database, user, password};
}

// Returns -1 when the query fails, which keeps a missing table or a closed database apart from an
// empty table: a comparison with 0 passes only if the table could be read. Table and condition go
// into the SQL unquoted and have to be literals of the caller.
int count(const QSqlDatabase &db, const QString &table, const QString &where = QString())
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)) || !q.next())
        return -1;
    return q.value(0).toInt();
}

// Expects a start that reached the main window, ran through its dialogs and ended normally. A
// failed check returns from this function only; the calling test is marked as failed but goes on
// with its next statement.
void checkMainWindow(const StartResult &r)
{
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.of(QStringLiteral("title")), QStringList{QStringLiteral("Orvelo® Itemvault 5.21.0.373")});
    QCOMPARE(r.of(QStringLiteral("assortment")), QStringList{QStringLiteral("Article pool")});
    QVERIFY2(r.has(QStringLiteral("connection")), qPrintable(r.output));
    // first() needs a non-empty list, which the check before it ensures.
    QVERIFY(r.of(QStringLiteral("connection")).first().startsWith(QStringLiteral("Connected to Orvelo® as ")));
    QVERIFY(r.has(QStringLiteral("splash")));
    QVERIFY2(!r.has(QStringLiteral("message")), qPrintable(r.output));
    // The editor's designer and image viewer open, then the dialogs the
    // window offers from its menu actions.
    QStringList opened;
    // A window event's text has the class name before " | "; only that part is compared. The
    // comparison covers order and number too, so a dialog that opens additionally, twice or in
    // another place fails it.
    for (const QString &w : r.of(QStringLiteral("window")))
        opened << w.section(QStringLiteral(" | "), 0, 0);
    QCOMPARE(opened, (QStringList{QStringLiteral("UIWidgetsDialog"), QStringLiteral("OV_ImageViewerDialog"),
                                  QStringLiteral("SettingsDialog"), QStringLiteral("AboutItemvaultDialog"),
                                  QStringLiteral("SupportDialog"), QStringLiteral("AttributionsDialog"),
                                  QStringLiteral("ViewAssortmentDialog"), QStringLiteral("DialogEditAssortments"),
                                  QStringLiteral("EditSupplierDialog")}));
    // The list finished loading and counts the pool (empty on a new database).
    QVERIFY2(r.has(QStringLiteral("loaded")), qPrintable(r.output));
    QVERIFY2(r.of(QStringLiteral("count")).first().startsWith(QStringLiteral("Showing ")), qPrintable(r.output));
}

// One start-up's rows: the default client, the pool, the standard channel.
void checkPreparedDatabase(const QSqlDatabase &db)
{
    // Each table of single rows is counted twice: once in full and once with the expected values.
    // Both being 1 proves that the expected row is the only one, so a second start that added its
    // defaults again would show up as 2.
    QCOMPARE(count(db, QStringLiteral("Clients")), 1);
    QCOMPARE(count(db, QStringLiteral("Clients"), QStringLiteral("ClientId = 'DEFAULTCLIENT' AND DBVersion = 1")), 1);
    QCOMPARE(count(db, QStringLiteral("Assortments")), 1);
    QCOMPARE(count(db, QStringLiteral("Assortments"), QStringLiteral("AssortmentID = 'POOL' AND AssortmentName = 'Article pool'")), 1);
    QCOMPARE(count(db, QStringLiteral("PublishingChannels")), 1);
    QCOMPARE(count(db, QStringLiteral("PublishingChannels"),
                   QStringLiteral("Name = 'Orvelo' AND Description = 'standard Channel' AND Format = 'orvelo xml'")), 1);
    QVERIFY(count(db, QStringLiteral("LanguageList")) > 0);
}

// The connection name contains the file path, so homes get separate connections and the default
// connection is left alone. The result of open() is not reported; on a database that did not open,
// count() gives -1.
QSqlDatabase openSqlite(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check-") + file);
    db.setDatabaseName(file);
    db.open();
    return db;
}

} // namespace

class TestAppStartup : public QObject
{
    Q_OBJECT

private slots:
    void cancelEndsWithoutSplash()
    {
        Home home;
        // With no profile passed, the dialog reports SQLITE as its choice. A missing database file
        // then shows that cancelling came before any access to it.
        const StartResult r = start(home, {QStringLiteral("cancel")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.of(QStringLiteral("dialog")), QStringList{QStringLiteral("SQLITE")});
        QVERIFY(!r.has(QStringLiteral("splash")));
        QVERIFY(!r.has(QStringLiteral("title")));
        QVERIFY2(!QFile::exists(home.sqliteFile()), "cancel opened the database");
    }

    void refusedServerIsWrongLogin()
    {
        Home home;
        // Port 1 on the local machine normally has no listener, so the connection is refused at
        // once and no server is needed. The program still ends with 0, so the refusal shows in the
        // message. The driver reports a line break as the two characters "\n", which keeps an
        // event on one line.
        const StartResult r = start(home, QStringList{QStringLiteral("connect")}
            + profileArgs(QStringLiteral("MySQL"), QStringLiteral("127.0.0.1"), 1, QStringLiteral("iv"),
                          QStringLiteral("nobody"), QString::fromLatin1(kPassword)));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.has(QStringLiteral("title")));
        QVERIFY2(r.of(QStringLiteral("message")).contains(
                     QStringLiteral("Wrong login info | No database connection could be established with the "
                                    "provided login information.\\nPlease try again.")), qPrintable(r.output));
        QVERIFY(!r.output.contains(QString::fromLatin1(kPassword)));
    }

    void sqliteFirstAndSecondStart()
    {
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QSKIP("the embedded database starts in the sqlite run");
        Home home;
        // The first run creates the database and the second finds it in the same home; both must
        // look alike to the user. The rows are checked after the second run, so duplicates it
        // added would be found.
        for (int run = 0; run < 2; ++run) {
            const StartResult r = start(home, {QStringLiteral("connect")});
            QCOMPARE(r.of(QStringLiteral("dialog")), QStringList{QStringLiteral("SQLITE")});
            checkMainWindow(r);
        }
        {
            QSqlDatabase db = openSqlite(home.sqliteFile());
            checkPreparedDatabase(db);
        }
        const QString log = home.initLog();
        QVERIFY2(log.contains(QStringLiteral("Starting initialization of MainController...")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Detected SQL type: 'sqlite'")));
        QVERIFY(log.contains(QStringLiteral("Done initializing MainController")));
        QVERIFY(log.contains(QStringLiteral("[====>  END MainController Init  <====]")));
    }

    void newerDatabaseStops()
    {
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QSKIP("checked on the embedded database");
        Home home;
        checkMainWindow(start(home, {QStringLiteral("connect")}));
        {
            QSqlDatabase db = openSqlite(home.sqliteFile());
            QSqlQuery q(db);
            // A start leaves DBVersion at 1, so 2 stands for a newer database. The first start is
            // needed to create the file and the row changed here.
            QVERIFY(q.exec(QStringLiteral("UPDATE Clients SET DBVersion = 2")));
        }
        const StartResult r = start(home, {QStringLiteral("connect")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.has(QStringLiteral("title")));
        QVERIFY2(r.output.contains(QStringLiteral("Your DB is not compatible with the IV version!")), qPrintable(r.output));
        QVERIFY(!r.output.contains(QStringLiteral("Wrong login info")));
    }

    // Once a user linked to the client holds "Administration" the start asks
    // for a sign-in after the connect; three refused attempts end it as a
    // refused database login does.
    void signInAfterConnect_data()
    {
        QTest::addColumn<QStringList>("attempts");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("signedIn");
        // Each attempt is a pair of user name and password, and the pairs are joined into one flat
        // list: three attempts make six strings. The right pair writes ROOT while the stored name
        // is root, so the row also checks that case is ignored in user names.
        const QStringList wrong{QStringLiteral("root"), QStringLiteral("wrong")};
        const QStringList unknown{QStringLiteral("nobody"), QString::fromLatin1(kPassword)};
        const QStringList right{QStringLiteral("ROOT"), QString::fromLatin1(kPassword)};
        QTest::newRow("right after two refused") << wrong + unknown + right << 2 << true;
        // Three attempts fail but two refusals are expected: the third ends the program with its
        // own message instead of another "signin-refused" event.
        QTest::newRow("three refused") << wrong + unknown + wrong << 2 << false;
    }
    void signInAfterConnect()
    {
        QFETCH(QStringList, attempts);
        QFETCH(int, refusals);
        QFETCH(bool, signedIn);
        if (BackendFixture::backend() != BackendFixture::Sqlite)
            QSKIP("checked on the embedded database");
        Home home;
        // On a new database nobody holds rights, so this start must pass without a sign-in. It
        // also creates the tables and the Scope and Clients rows that the inserts below select
        // from.
        const StartResult first = start(home, {QStringLiteral("signin")});
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(!first.has(QStringLiteral("signin")), qPrintable(first.output));
        QCOMPARE(first.of(QStringLiteral("rights")), QStringList{QStringLiteral("Access rights are not set up")});
        {
            QSqlDatabase db = openSqlite(home.sqliteFile());
            // The rows build the chain that switches the sign-in on: user to group, group to the
            // "Administration" scope, and user to client. The ids are bound as 16 raw bytes.
            // exec() is expected to return an empty string, so an error text would appear in the
            // failed comparison.
            const QByteArray user = QUuid::createUuid().toRfc4122();
            const QByteArray group = QUuid::createUuid().toRfc4122();
            const QString form = OV_UserDefinition::hashPassword(QString::fromLatin1(kPassword), 1000);
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO Users (Id, UserName, Password, Vorname, Nachname, "
                                                             "Spitzname) VALUES (?, 'root', ?, '', '', '')"),
                                          {user, form}), QString());
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO UserGroups (Id, Name, Description) "
                                                             "VALUES (?, 'Admins', '')"), {group}), QString());
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO User_X_UserGroups (UserId, UserGroupsId) "
                                                             "VALUES (?, ?)"), {user, group}), QString());
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO UserGroups_X_Scope (UserGroupsId, ScopeId) "
                                                             "SELECT ?, Id FROM Scope WHERE Name = 'Administration'"),
                                          {group}), QString());
            QCOMPARE(BackendFixture::exec(db, QStringLiteral("INSERT INTO User_X_Clients (UserId, ClientsId) "
                                                             "SELECT ?, Id FROM Clients"), {user}), QString());
        }
        const StartResult r = start(home, QStringList{QStringLiteral("signin"), QStringLiteral("--signin")} + attempts);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.of(QStringLiteral("signin")), QStringList{QStringLiteral("Orvelo® Itemvault - Sign in")});
        QCOMPARE(r.of(QStringLiteral("signin-refused")),
                 QStringList(refusals, QStringLiteral("Unknown user name or wrong password.")));
        QVERIFY(!r.output.contains(QString::fromLatin1(kPassword)));
        if (signedIn) {
            // One "rights" event with an empty text is expected, in contrast to the first start,
            // which reported that rights are not set up.
            QCOMPARE(r.of(QStringLiteral("rights")), QStringList{QString()});
            QCOMPARE(r.of(QStringLiteral("action")), QStringList{QStringLiteral("actionUser enabled")});
            QVERIFY2(!r.has(QStringLiteral("message")), qPrintable(r.output));
        } else {
            QVERIFY(!r.has(QStringLiteral("title")));
            QCOMPARE(r.of(QStringLiteral("message")),
                     QStringList{QStringLiteral("Wrong login info | Not signed in: the program ends.")});
        }
    }

    void serverProfileStarts()
    {
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QSKIP("server profiles start in the mariadb and odbc runs");
        BackendFixture fixture;
        if (!fixture.setUp(QStringLiteral("ivstart"))) {
            IV_SKIP_OR_FAIL_IN_CI(fixture.problem());
        }
        Home home;
        const QStringList profile = serverProfile(fixture, qEnvironmentVariable("IV_MARIADB_PASSWORD"));
        for (int run = 0; run < 2; ++run)
            checkMainWindow(start(home, QStringList{QStringLiteral("connect")} + profile));
        {
            Orvelo_DB_Connection connection = fixture.open();
            checkPreparedDatabase(connection.database());
        }
        // The log names the MySQL type "qmysql", while the profile built by serverProfile() calls
        // it "MySQL"; for ODBC both say "SQL Server".
        const QString type = BackendFixture::backend() == BackendFixture::Odbc ? QStringLiteral("SQL Server")
                                                                               : QStringLiteral("qmysql");
        QVERIFY(home.initLog().contains(QStringLiteral("Detected SQL type: '") + type + QLatin1Char('\'')));
        // runChild() saved a profile with this password in the home, so this checks that no file
        // there holds it in readable form.
        QVERIFY(home.filesHolding(qgetenv("IV_MARIADB_PASSWORD")).isEmpty());
        fixture.tearDown();
    }

    void wrongPasswordAndCollation_data()
    {
        QTest::addColumn<bool>("wrongCollation");
        QTest::newRow("wrong password") << false;
        QTest::newRow("utf8mb4_general_ci database") << true;
    }
    void wrongPasswordAndCollation()
    {
        QFETCH(bool, wrongCollation);
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QSKIP("server logins in the mariadb and odbc runs");
        BackendFixture fixture;
        if (!fixture.setUp(QStringLiteral("ivlogin"))) {
            IV_SKIP_OR_FAIL_IN_CI(fixture.problem());
        }
        if (wrongCollation) {
            QSqlDatabase server = fixture.serverConnection();
            QVERIFY(BackendFixture::exec(server, QStringLiteral("ALTER DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci")
                                                     .arg(fixture.databaseName())).isEmpty());
        }
        Home home;
        // The collation case uses the right password, so that only the changed collation can stop
        // the start. The other case leaves the database as it was and changes only the password.
        const QString password = wrongCollation ? qEnvironmentVariable("IV_MARIADB_PASSWORD")
                                                : QString::fromLatin1(kPassword);
        const StartResult r = start(home, QStringList{QStringLiteral("connect")} + serverProfile(fixture, password));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.has(QStringLiteral("title")));
        const QStringList messages = r.of(QStringLiteral("message"));
        // Both cases end with the wrong-login message, which has to be the last one. For the
        // collation the first message must name the cause; it may be the same message.
        QVERIFY2(!messages.isEmpty() && messages.last().startsWith(QStringLiteral("Wrong login info | ")), qPrintable(r.output));
        if (wrongCollation)
            QVERIFY2(messages.first().contains(QStringLiteral("DB Collation has to be UTF8_bin")), qPrintable(r.output));
        QVERIFY(!r.output.contains(password));
        QVERIFY(home.filesHolding(password.toUtf8()).isEmpty());
        fixture.tearDown();
    }

    // The start-up fills the emptied language list while another program
    // holds the database (on SQLite its write lock, on a server a locking
    // read of the list). Held past the lock-wait setting, the start stops
    // with one message naming the other program and no main window, the list
    // stays empty; on SQLite the wait does not stop the event loop. Released
    // while the splash shows, the start completes with every language.
    void startWaitsForAnotherWriter_data()
    {
        QTest::addColumn<int>("waitSeconds");
        QTest::addColumn<bool>("released");
        QTest::newRow("held past the wait") << 2 << false;
        // A server start prepares its database for most of a minute: the
        // release is checked on the embedded database.
        if (BackendFixture::backend() == BackendFixture::Sqlite)
            QTest::newRow("released while waiting") << 60 << true;
    }
    void startWaitsForAnotherWriter()
    {
        QFETCH(int, waitSeconds);
        QFETCH(bool, released);
        const bool sqlite = BackendFixture::backend() == BackendFixture::Sqlite;
        BackendFixture fixture;
        // The server fixture is set up only for server runs; on SQLite the condition stops at its
        // first part.
        if (!sqlite && !fixture.setUp(QStringLiteral("ivwait"))) {
            IV_SKIP_OR_FAIL_IN_CI(fixture.problem());
        }
        Home home;
        const QStringList args = QStringList{QStringLiteral("connect")}
            + (sqlite ? QStringList() : serverProfile(fixture, qEnvironmentVariable("IV_MARIADB_PASSWORD")));
        // A full first start prepares the database. Emptying the language list afterwards gives
        // the next start something to write, and so a lock to wait for.
        checkMainWindow(start(home, args));
        Orvelo_DB_Connection server;
        QSqlDatabase db;
        if (sqlite) {
            db = openSqlite(home.sqliteFile());
        } else {
            server = fixture.open();
            db = server.database();
        }
        const int languages = count(db, QStringLiteral("LanguageList"));
        QVERIFY(languages > 0);
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM LanguageList")));
        {
            // This is the file the child reads through the XDG_CONFIG_HOME of its home. The block
            // matters: the QSettings destructor writes the value to disk before the child starts.
            QSettings settings(home.path() + QStringLiteral("/.config/ORVNetwork/Itemvault.conf"),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("Database/LockWaitSeconds"), waitSeconds);
        }
        if (sqlite) {
            // A plain BEGIN would take no lock until the first write; IMMEDIATE takes the write
            // lock now. On a server the locking read must sit in a transaction, since its locks
            // last until that ends.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
        } else {
            QVERIFY(db.transaction());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("SELECT COUNT(*) FROM LanguageList FOR UPDATE")));
        }
        // Ends the transaction the way it was begun: by SQL on SQLite, through the Qt call on a
        // server. It may run twice, as the results are ignored and a second rollback finds nothing
        // to undo.
        const auto release = [&db, sqlite] {
            if (sqlite)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            else
                db.rollback();
        };
        bool releasedWhileRunning = false;
        const StartResult r = start(home, args, [&](QProcess &child) {
            if (!released)
                return;
            // The splash shows while the lock is held; a while later the
            // start still waits.
            releasedWhileRunning = !child.waitForFinished(1500);
            release();
        });
        // Frees the lock in the row that held it throughout, before any check can leave the
        // function and before the list is counted.
        release();
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.has(QStringLiteral("splash")), qPrintable(r.output));
        if (released) {
            QVERIFY(releasedWhileRunning);
            checkMainWindow(r);
            QCOMPARE(count(db, QStringLiteral("LanguageList")), languages);
        } else {
            QVERIFY2(!r.has(QStringLiteral("title")), qPrintable(r.output));
            // The "2 s" repeats waitSeconds of the "held past the wait" row, the only one that
            // gets here; both have to be changed together.
            const QString cause = sqlite ? QStringLiteral("database is locked after waiting 2 s")
                                         : QStringLiteral("lock wait timeout exceeded after waiting 2 s");
            QCOMPARE(r.of(QStringLiteral("message")),
                     QStringList{QStringLiteral("Database in use | Another program is writing to the database (")
                                 + cause + QStringLiteral("). Try again when it has finished.")});
            QVERIFY2(!r.output.contains(QStringLiteral("INSERT INTO")), qPrintable(r.output));
            QCOMPARE(count(db, QStringLiteral("LanguageList")), 0);
            // The two seconds' wait ran beside the event loop.
            if (sqlite) {
                const QStringList stall = r.of(QStringLiteral("stall"));
                QVERIFY2(!stall.isEmpty() && stall.first().toInt() < 1000, qPrintable(r.output));
            }
        }
        if (sqlite)
            db.close();
        else
            fixture.tearDown();
    }

private:
    static QStringList serverProfile(const BackendFixture &fixture, const QString &password)
    {
        const QString type = BackendFixture::backend() == BackendFixture::Odbc ? QStringLiteral("SQL Server")
                                                                               : QStringLiteral("MySQL");
        return profileArgs(type, fixture.host(), fixture.port(), fixture.databaseName(),
                           qEnvironmentVariable("IV_MARIADB_USER"), password);
    }
};

namespace {

// --run <scenario> [--profile type host port database user password] [--shots folder]
int runChild(int argc, char *argv[])
{
    StartupScenario scenario;
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // args holds "--run" at 0 and the scenario at 1. value() gives an empty string for a missing
    // position, so short command lines are no error here.
    scenario.name = args.value(1);
    const int shots = args.indexOf(QStringLiteral("--shots"));
    if (shots >= 0)
        scenario.shotsFolder = args.value(shots + 1);
    const int s = args.indexOf(QStringLiteral("--signin"));
    // Collects values up to the next option. When "--signin" is missing s is -1, and the s >= 0
    // test keeps the loop from starting at 0.
    for (int i = s + 1; s >= 0 && i < args.size() && !args.at(i).startsWith(QStringLiteral("--")); ++i)
        scenario.signIn << args.at(i);
    const int p = args.indexOf(QStringLiteral("--profile"));
    if (p >= 0) {
        // The profile's fields come in another order than the arguments: the database (p + 4)
        // precedes host (p + 2) and port (p + 3).
        const OV_DbProfile profile{QStringLiteral("test"), args.value(p + 1), args.value(p + 4),
                                   args.value(p + 2), args.value(p + 3), args.value(p + 5), args.value(p + 6)};
        const OV_Result<> saved = OV_ProfileStore::save(profile);
        if (!saved) {
            std::printf("EVENT profile-refused %s\nEXIT -2\n", qPrintable(saved.error().message()));
            return 1;
        }
        // Making it the last profile is what lets the login dialog come up filled with these
        // values, so it must happen before mainApp().
        OV_ProfileStore::setLastProfile(profile.name);
        OV_OdbcDriverName::setForType(QStringLiteral("SQL Server"),
            qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode")));
    }
    installStartupDriver(scenario);
    // The program gets only its own name, ended by a null pointer as argv requires, so it does not
    // see the options meant for this driver.
    char *childArgv[] = {argv[0], nullptr};
    int childArgc = 1;
    const int code = mainApp(childArgc, childArgv);
    std::printf("EXIT %d\n", code);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Decided before QCoreApplication is created, because Qt allows one application object per
    // process and the child has to leave that place to the program.
    if (argc > 1 && qstrcmp(argv[1], "--run") == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    Itemvault::initialize();
    TestAppStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_startup.moc"
