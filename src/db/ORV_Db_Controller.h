#pragma once
// The one object per process that opens the database: it owns the main
// connection that every table object copies and every worker clones, sets
// the process-wide SQL dialect for the server behind it and reports failures
// through its signals (every error with the id -1).

#include "db/Orvelo_DB_Connection.h"
#include "db/Orvelo_Db_Creator.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class OV_ConnectionText;
class Orvelo_DB_BaseObject;

class ORV_Db_Controller : public QObject
{
    Q_OBJECT
public:
    // Tests and tools make controllers of their own; the programs use instance().
    explicit ORV_Db_Controller(QObject *parent = nullptr);

    static ORV_Db_Controller *instance();

    static QString sqliteFileName() { return QStringLiteral("orv_itemvlt.db.sqlite"); }
    // The local SQLite database: sqliteFileName() in the user's application
    // data folder.
    static QString defaultSqliteFile();

    // Connects by the form of the text: an ODBC text ("DRIVER=...", whatever
    // the driver) through connectSync, a SQLite text through openSqliteFile
    // (its file, or the default one), any other text through connectAsync.
    // The text is parsed here, once; the connection gets the parsed value.
    bool connectDatabase(const QString &settings);
    bool connectDatabase(const OV_ConnectionText &text);
    // Opens the URL text in the background; the outcome arrives through
    // databaseConnectFinished. Returns true.
    bool connectAsync(const QString &settings);
    bool connectAsync(const OV_ConnectionText &text);
    // Opens the ODBC text on the calling thread.
    bool connectSync(const QString &settings);
    bool connectSync(const OV_ConnectionText &text);
    // Opens the SQLite file (defaultSqliteFile() when empty), creating its folder.
    bool openSqliteFile(const QString &file = QString());
    // Connects without blocking the calling thread for the slow parts: a
    // worker opens a connection of its own (a server's connect, a SQLite
    // file's wait for another program's write lock) and closes it again;
    // then the connection of the calling thread opens, as connectDatabase
    // would. The outcome arrives as dbConnected, or as startRefused when
    // another program holds the database past the lock-wait time.
    void connectInBackground(const OV_ConnectionText &text);
    // Waits, on the calling thread's connection, until the SQLite database
    // takes a write (at most its busy timeout) and lets it go again: the
    // error when it did not, else an empty text. Servers lock rows, not the
    // database: nothing to wait for there.
    static QString awaitWriteTurn(Orvelo_DB_Connection &connection);

    // The class-system schema of the connections it opens (a profile's
    // "Schema"); Orvelo_DB_Connection::defaultSchemaName() unless set.
    void setSchemaName(const QString &schemaName) { m_schemaName = schemaName; }
    QString schemaName() const { return m_schemaName; }

    // The connection's database has a binary UTF-8 collation (or the server
    // has no collation to check).
    static bool checkCollation(const Orvelo_DB_Connection &connection);

    // Stores the text and emits error(code, text).
    void reportError(int code, const QString &text);

    Orvelo_DB_Connection &connection() { return m_connection; }
    // The clean stop: closes the main and the class-system database of the
    // connection every table object shares (SQLite files are complete then,
    // without their write-ahead logs).
    void closeConnection();
    const QUuid &clientId() const { return m_clientId; }
    QString clientCode() const { return m_clientCode; }
    bool calcDataStatus() const { return m_calcDataStatus; }
    void setCalcDataStatus(bool calcDataStatus) { m_calcDataStatus = calcDataStatus; }
    // The current client's main ECLASS version from its settings document,
    // as loaded at start-up.
    QString eClassMainVersion() const { return m_eClassMainVersion; }
    QString errorText() const { return m_lastError; }

    // ---- schema actions ----
    // Creates or upgrades the schema on the connection and writes the fixed
    // rows; the connection goes to the treated table objects either way.
    // Then runs the schema-ready steps; their errors are reported and do not
    // fail the call.
    bool createOrUpgradeSchema();
    // The same run in portions (one table, one index set or one
    // schema-ready step a call): beginSchemaUpgrade, then schemaUpgradeStep
    // until it returns false. A new begin drops a run not finished.
    void beginSchemaUpgrade();
    bool schemaUpgradeStep();
    // A step of the higher layers that fills the fresh or upgraded schema
    // (built-in data); returns an error text, empty on success. Steps run in
    // the order they were added; adding the same id again replaces it.
    using SchemaReadyStep = std::function<QString(ORV_Db_Controller &controller)>;
    static void setSchemaReadyStep(const QString &id, const SchemaReadyStep &step);
    // The connection dialog's "Create Tables": the schema run, then the
    // client load (whose result does not count).
    bool createTables();
    // The connection dialog's "Drop Tables".
    bool dropTables();
    // Gives the connection to every table object of the list and to the
    // classification attribute values' table object.
    void setConnection(const Orvelo_DB_Connection &connection);
    // The table objects of the last successful schema run.
    QList<Orvelo_DB_BaseObject *> tableObjects() const { return m_tableObjects; }

    // Loads the current client (the first Clients row), creating the
    // default client row when the table is empty.
    bool loadCurrentClient();
    static QString defaultClientCode() { return QStringLiteral("DEFAULTCLIENT"); }

Q_SIGNALS:
    void error(int id, QString message);
    void status(QString msg);
    void dbConnected(bool bOk);
    // connectInBackground stopped: another program holds the database
    // (the one-line message of OV_LockWait).
    void startRefused(QString message);

public Q_SLOTS:
    void databaseConnectFinished();

private:
    // The common end of every connect: install the open connection, or
    // report its error (the fallback text when it has none).
    bool finishConnect(const Orvelo_DB_Connection &connection, const QString &fallbackError);
    Orvelo_DB_Connection freshConnection() const;

    Orvelo_DB_Connection m_connection;
    QString m_schemaName = Orvelo_DB_Connection::defaultSchemaName();
    // The schema creator's run on the connection; its error reported on failure.
    bool runSchemaCreator(bool withFixedRows);
    void beginSchemaRun(bool withFixedRows);
    // One portion of the creator's run; false once it is over (the result
    // in m_schemaRunOk).
    bool runSchemaPortion();
    std::unique_ptr<Orvelo_Db_Creator> m_schemaRun;
    Orvelo_Db_Creator::RunState m_schemaRunState = Orvelo_Db_Creator::RunState::Done;
    bool m_schemaRunFixedRows = false;
    bool m_schemaRunOk = false;
    qsizetype m_nextReadyStep = 0;

    QString m_lastError;
    QList<Orvelo_DB_BaseObject *> m_tableObjects;
    QUuid m_clientId;
    QString m_clientCode;
    bool m_calcDataStatus = false;
    QString m_eClassMainVersion;
};
