/*
 * Builds an isolated home in a temporary folder and runs the console program inside it. The
 * constructor redirects this process's own settings there, and the child's environment names the
 * same folders, so a profile stored here is what the program reads. Tests therefore create the
 * home first, store a profile, then start the program. The free functions choose the profile and
 * the database connection by the back end of the run, and both must agree on which database that
 * is.
 */
#include "ConsoleHome.h"

#include "BackendFixture.h"
#include "db/dialect/OV_ConnectionText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>

ConsoleHome::ConsoleHome()
{
    for (const char *sub : {"config", "data", "cache", "runtime"}) {
        const QString folder = path() + QLatin1Char('/') + QLatin1String(sub);
        QDir().mkpath(folder);
        // XDG requires the runtime folder to be accessible to its owner only, and Qt checks this;
        // the other three get the same mode.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // In-process runs keep their data below this folder as well.
    qputenv("HOME", QFile::encodeName(path()));
    QStandardPaths::setTestModeEnabled(true);
    // Affects only QSettings objects created afterwards. The folder equals the child's
    // XDG_CONFIG_HOME, which is what makes both processes share one settings file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path() + QStringLiteral("/config"));
}

QProcessEnvironment ConsoleHome::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path() + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path() + QStringLiteral("/runtime"));
    // Logging settings inherited from the developer's shell would change the standard error text
    // that a run captures.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    return env;
}

QString ConsoleHome::defaultSqliteFile() const
{
    // Lies below the XDG_DATA_HOME given to the child; the path is only composed here, nothing is
    // created.
    return path() + QStringLiteral("/data/ORVNetwork/Itemvault/orv_itemvlt.db.sqlite");
}

bool ConsoleHome::saveProfile(const OV_DbProfile &profile) const
{
    return OV_ProfileStore::save(profile).ok();
}

void ConsoleHome::writeRawProfile(const QString &name, const QString &kind, const QString &host,
                                  const QString &port) const
{
    QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    // The groups nest: for the name "x" the host is stored under Profiles/x/Host. No password key
    // is written.
    settings.beginGroup(QStringLiteral("Profiles"));
    settings.beginGroup(name);
    settings.setValue(QStringLiteral("Database"), kind);
    settings.setValue(QStringLiteral("Host"), host);
    settings.setValue(QStringLiteral("Port"), port);
    settings.setValue(QStringLiteral("Schema"), QStringLiteral("iv"));
    settings.setValue(QStringLiteral("Username"), QStringLiteral("iv"));
    settings.sync();
}

void ConsoleHome::setOdbcDriver(const QString &kind, const QString &driver) const
{
    QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    settings.setValue(QStringLiteral("OdbcDrivers/") + kind, driver);
    settings.sync();
}

void ConsoleHome::useTestOdbcDriver(const QString &kind) const
{
    // The fallback applies only when the variable is unset; one set to an empty value gives an
    // empty driver name.
    setOdbcDriver(kind, qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode")));
}

CmdRun ConsoleHome::firstStart(const QString &profile) const
{
    // The empty program name selects the built one. Creating the schema takes longer, hence a base
    // wait of 300 s instead of 120 s.
    return run({QStringLiteral("noaction"), QStringLiteral("p"), profile}, QString(), IvTest::firstStartWaitMs);
}

QByteArray ConsoleHome::settingsFile() const
{
    // The QSettings object serves only to find the file name. A file that cannot be opened gives
    // an empty array.
    QFile file(QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CmdRun ConsoleHome::run(const QStringList &arguments, const QString &program, int baseTimeoutMs) const
{
    CmdRun result;
    QProcess child;
    child.setProcessEnvironment(environment());
    child.setWorkingDirectory(path());
    child.start(program.isEmpty() ? QStringLiteral(IV_CMD_PROGRAM) : program, arguments);
    // False for a failed start, a timeout and a crash alike. With a scale of 2 the default wait of
    // 120000 ms becomes 240000 ms.
    result.finished = child.waitForStarted() && child.waitForFinished(IvTest::scaledTimeout(baseTimeoutMs))
        && child.exitStatus() == QProcess::NormalExit;
    if (!result.finished) {
        child.kill();
        // Waits for the killed child to end, so that the exit code and output read below are
        // final.
        child.waitForFinished();
    }
    result.exitCode = child.exitCode();
    // The mask turns 256 into 0 and -1 into 255.
    result.shellCode = child.exitCode() & 0xff;
    result.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(child.readAllStandardError());
    return result;
}

int closedPort()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port; closing the server releases it again. A result of 0
    // means that listening failed.
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int port = server.serverPort();
    server.close();
    return port;
}

OV_DbProfile consoleProfile(const BackendFixture &fixture, const QString &name, const QString &odbcKind)
{
    OV_DbProfile p;
    p.name = name;
    // The embedded database needs no server data, so only the name and type are set. The profile
    // is returned unsaved.
    if (BackendFixture::backend() == BackendFixture::Sqlite) {
        p.type = QStringLiteral("SQLITE");
        return p;
    }
    // MariaDB takes the native kind and ignores odbcKind; any other server back end uses odbcKind
    // with the same credentials.
    p.type = BackendFixture::backend() == BackendFixture::MariaDb ? QStringLiteral("MySQL") : odbcKind;
    p.host = fixture.host();
    p.port = QString::number(fixture.port());
    p.schema = fixture.databaseName();
    p.user = qEnvironmentVariable("IV_MARIADB_USER");
    p.password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
    return p;
}

Orvelo_DB_Connection openConsoleDatabase(const BackendFixture &fixture, const ConsoleHome &home)
{
    Orvelo_DB_Connection connection;
    // Mirrors the choice in consoleProfile: the file inside the home for SQLite, else the
    // fixture's own database.
    if (BackendFixture::backend() == BackendFixture::Sqlite)
        connection.openText(OV_ConnectionText::sqlite(home.defaultSqliteFile()).toString());
    else
        connection = fixture.open();
    return connection;
}
