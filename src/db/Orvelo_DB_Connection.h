#pragma once
// The handle through which everything reaches the SQL database: the main
// database and the class-system ("eClass") database, the settings they were
// opened with, the last connection error and a connection state.
//
// Copies share one data block explicitly: every setter and every open writes
// into it and all copies see the change. cloneConnection() and
// cloneEclassConnection() first give the handle a private copy of the block
// and then a connection of its own for the calling thread.
//
// A worker thread takes a copy of the main handle, clones it, runs its
// statements on the clone and, once every query and table object that uses
// the clone is gone, removes the clone's name with
// QSqlDatabase::removeDatabase().
//
// SQLite: the class-system tables live in a second file beside the main file,
// attached to every main connection under the schema name (again after each
// clone or reopen) and opened by the class-system connection, which attaches
// it under the schema name too, so that qualified names work on both. Both
// files run in WAL mode with a busy timeout.

#include "db/dialect/OV_SqlDialect.h"

#include <QExplicitlySharedDataPointer>
#include <QFuture>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class OV_ConnectionText;
class Orvelo_DB_ConnectionData;
class QElapsedTimer;
class QSqlQuery;

class Orvelo_DB_Connection
{
public:
    enum ConnectionState { Idle = 0, Connecting = 1, Connected = 2, Failed = 3 };
    enum ErrorKind { OtherError = 1, DuplicateKeyError = 2 };

    static QString defaultSchemaName() { return QStringLiteral("itemvlt_ECLASS_Schema"); }

    Orvelo_DB_Connection();
    Orvelo_DB_Connection(const Orvelo_DB_Connection &other);
    Orvelo_DB_Connection &operator=(const Orvelo_DB_Connection &other);
    ~Orvelo_DB_Connection();

    QString driverName() const;
    QString databaseName() const;
    QString schemaName() const;
    QString hostName() const;
    QString userName() const;
    QString lastError() const;
    int port() const;
    int state() const;
    bool isConnected() const;
    // The main database is open.
    bool isOpen() const;
    // The SQL dialect of the server behind the connection; known once opened.
    OV_SqlDialect::Kind dialectKind() const;
    QString connectionName() const;
    QString eclassConnectionName() const;
    bool sharesDataWith(const Orvelo_DB_Connection &other) const { return d == other.d; }

    void setDriverName(const QString &driverName);
    // For SQLite the database file.
    void setDatabaseName(const QString &databaseName);
    void setSchemaName(const QString &schemaName);
    void setHostName(const QString &hostName);
    void setPort(int port);
    void setUserName(const QString &userName);
    void setPassword(const QString &password);

    // Reads a URL text ("qmysql://user:password@host:port/database") into
    // the settings and opens them.
    bool setDsn(const OV_ConnectionText &text);
    // Opens the main and the class-system database from the settings.
    bool open();
    // Opens the main database from an ODBC connection text; the class-system
    // database opens on first use.
    bool openWithSettings(const OV_ConnectionText &text);
    // Opens whatever a connection text names: an ODBC text ("DRIVER=..."),
    // a SQLite text, a URL text; the settings as they are when blank.
    bool openText(const OV_ConnectionText &text);
    // The same for a text not parsed yet: parsed once here.
    bool setDsn(const QString &settings);
    bool openWithSettings(const QString &settings);
    bool openText(const QString &settings);

    // The main database, checked and reopened when needed. A reopen during a
    // transaction fails that transaction (OV_TransactionScope).
    QSqlDatabase &database();
    // The same for the class-system database.
    QSqlDatabase &eclassDatabase();
    // Closes the main and the class-system database (SQLite: after writing
    // the write-ahead logs back into the files); both reopen on next use.
    void close();

    // A private copy of the data and a new connection of the main database
    // for the calling thread; its name, empty when it does not open.
    QString cloneConnection();
    QString cloneEclassConnection();
    // Statements that this handle's sessions run after the dialect's own: on
    // the open main database now and on every reopen or clone. For a cloned
    // handle that serves one kind of work (its data is private then).
    void addSessionStatements(const QList<OV_SqlDialect::Statement> &statements);

    // A new query on the main database (the caller owns it); none when the
    // database is not open.
    QSqlQuery *newQuery();
    QString serverVersion();
    // DuplicateKeyError when the server's native error code means a
    // duplicate key, OtherError otherwise.
    int isDuplicateKeyError(const QString &nativeErrorCode) const;

    // Opens a copy of this handle (openText) on the global thread pool; the
    // future's result is that copy. A connect already running gives a
    // finished, cancelled future and starts nothing.
    QFuture<Orvelo_DB_Connection> runConnectTask(const OV_ConnectionText &text);
    QFuture<Orvelo_DB_Connection> runConnectTask(const QString &settings);

private:
    enum OpenResult { Opened, NotOpened, CheckFailed };

    void detach();
    QString masked(const QString &text) const;
    void setFailed(const QString &error);
    void setConnected();
    bool rejectText(const OV_ConnectionText &text);
    bool driverAvailable() const;
    void configure(QSqlDatabase &db, const QString &databaseName) const;
    void bindValues(QSqlQuery &query, const QVariantList &values) const;
    // Statements every new session runs (SQLite: pragmas and the attach).
    void runSession(QSqlDatabase &db) const;
    void runStatements(QSqlDatabase &db, const QList<OV_SqlDialect::Statement> &statements) const;
    bool openSession(QSqlDatabase &db) const;
    OpenResult openMain();
    bool openEclass();
    // Open and, where the driver asks for it, answering; closed otherwise.
    // lastUse: when db was last handed out, restarted here.
    bool isAlive(QSqlDatabase &db, QElapsedTimer &lastUse) const;
    QString cloneInto(QSqlDatabase &db);

    QExplicitlySharedDataPointer<Orvelo_DB_ConnectionData> d;
};

// The collation of the connection's main database as the server reports it;
// empty when the server has none to check or the query fails.
QString databaseCollation(Orvelo_DB_Connection connection);
