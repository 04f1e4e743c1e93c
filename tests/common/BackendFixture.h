#pragma once
// The database back end a run of the database tests runs against
// (IV_TEST_BACKEND = sqlite | mariadb | odbc) and a test database of its own
// on it: a temporary SQLite file, or a MariaDB database (reached through
// QMYSQL or through the MariaDB ODBC driver) created for the test class and
// dropped after it. Every test database has a class-system schema name of
// its own.
//
// MariaDB settings come from scripts/mariadb-test-server.sh (IV_MARIADB_HOST,
// _PORT, _USER, _PASSWORD, _SOCKET; IV_MARIADB_ODBC_DRIVER). Without them a
// MariaDB or ODBC run skips, or fails when CI=true (SkipGuard.h).

#include "SkipGuard.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

class Orvelo_DB_BaseObject;

class BackendFixture
{
public:
    enum Backend { Sqlite, MariaDb, Odbc };

    static Backend backend();

    // Sets the fixture up, opens its database and creates the whole schema
    // with the article model loaded; the table objects are bound to the
    // connection. The problem text, empty on success.
    QString openWithSchema(const QString &prefix, Orvelo_DB_Connection *connection,
                           QList<Orvelo_DB_BaseObject *> *tables);
    static bool inCi() { return IvTest::inCi(); }

    // Creates the test database; false (problem() tells why) when the back
    // end cannot run here.
    bool setUp(const QString &prefix);
    void tearDown();
    bool isReady() const { return m_ready; }
    QString problem() const { return m_problem; }

    // The main database (for SQLite its file) and the class-system schema.
    QString databaseName() const { return m_database; }
    QString schemaName() const { return m_schema; }
    OV_SqlDialect::Kind expectedKind() const;
    const OV_SqlDialect &dialect() const { return OV_SqlDialect::dialect(expectedKind()); }
    QString qtDriverName() const;
    QString classTable(const QString &table) const { return dialect().qualified(m_schema, table); }

    // The profile text of the test database, as the given login.
    QString connectionText() const;
    QString connectionText(const QString &user, const QString &password) const;
    // A new handle opened on the test database.
    Orvelo_DB_Connection open() const;

    // MariaDB: a connection of the test user without database, and one that
    // may create logins and grant them (root over the server's socket).
    QSqlDatabase serverConnection() const;
    QSqlDatabase accountAdminConnection() const;
    // MariaDB: ends the server session behind connection's main database
    // from another connection, as a server restart or an idle time-out
    // would. Error text or empty.
    QString killSession(Orvelo_DB_Connection &connection) const;
    QString host() const { return m_host; }
    int port() const { return m_port; }

    // Closes the database and removes its name.
    static void drop(QSqlDatabase &db);
    // Error text of the statement; empty when it ran.
    static QString exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    // On (off): a trigger that refuses every kind ("INSERT", "UPDATE",
    // "DELETE") of write to the table on the run's back end is created
    // (dropped). Error text or empty.
    static QString refuseWrites(const QSqlDatabase &db, const QString &table, const QString &kind, bool on);
    // First value of the first row; invalid when there is none.
    static QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

private:
    QSqlDatabase addServerConnection(const QString &host, const QString &user,
                                     const QString &password, const QString &options) const;
    bool notReady(const QString &problem);

    bool m_ready = false;
    QString m_problem;
    QString m_database;
    QString m_schema;
    QString m_host;
    int m_port = 0;
    QString m_user;
    QString m_password;
    QString m_odbcDriver;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Skips the test when the back end is missing here; fails it in CI.
#define IV_REQUIRE_BACKEND(fixture)                                                                \
    do {                                                                                           \
        if (!(fixture).isReady())                                                                  \
            IV_SKIP_OR_FAIL_IN_CI((fixture).problem());                                            \
    } while (false)
