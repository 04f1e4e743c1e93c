#pragma once
// A HOME of its own for console runs: the user's settings store (with the
// database profiles, passwords enciphered) and data folder (the embedded
// default database) below a temporary folder, shared by this process and
// the program it starts.

#include "db/Orvelo_DB_Connection.h"
#include "db/profiles/OV_ProfileStore.h"

#include "TestTimeouts.h"
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct CmdRun
{
    bool finished = false;
    int exitCode = -1;
    // The low 8 bits of the code, as a shell's $? shows them.
    int shellCode = -1;
    QString out;
    QString err;
};

class ConsoleHome
{
public:
    ConsoleHome();
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QProcessEnvironment environment() const;
    // The SQLite file a "SQLITE" profile opens.
    QString defaultSqliteFile() const;

    // Stores a profile through the desktop's store.
    bool saveProfile(const OV_DbProfile &profile) const;
    // Writes the keys as they stand (e.g. a kind the store does not offer).
    void writeRawProfile(const QString &name, const QString &kind, const QString &host, const QString &port) const;
    // The ODBC driver of a profile kind, in the store.
    void setOdbcDriver(const QString &kind, const QString &driver) const;
    // The run's MariaDB ODBC driver as the driver of the kind, in the store.
    void useTestOdbcDriver(const QString &kind = QStringLiteral("SQL Server")) const;
    // The whole settings file as stored.
    QByteArray settingsFile() const;

    // Runs the built program, or a copy of it at program.
    // baseTimeoutMs is scaled by IV_TEST_TIMEOUT_SCALE.
    CmdRun run(const QStringList &arguments, const QString &program = QString(),
               int baseTimeoutMs = IvTest::programWaitMs) const;
    // The first start on the stored profile, which builds the schema.
    CmdRun firstStart(const QString &profile) const;

private:
    QTemporaryDir m_dir;
};

class BackendFixture;

// A stored profile named name for the back end of this run: the embedded
// default for SQLite, else the fixture's server under the MySQL kind or the
// given ODBC kind.
OV_DbProfile consoleProfile(const BackendFixture &fixture, const QString &name,
                            const QString &odbcKind = QStringLiteral("SQL Server"));
// The database the program works on in this run.
Orvelo_DB_Connection openConsoleDatabase(const BackendFixture &fixture, const ConsoleHome &home);

// A TCP port on 127.0.0.1 that nobody listens on.
int closedPort();
