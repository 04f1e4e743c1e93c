/*
 * Opens the database connection in a blocking, asynchronous or probing way and runs the schema and
 * client start-up on it. A successful connect goes through finishConnect, which stores the
 * connection, hands it to the shared dialect and table objects and then emits dbConnected. The
 * schema actions and loadCurrentClient work on that stored connection, so a connect has to come
 * first. Schema work is cut into portions that a caller can run one by one; the blocking variants
 * loop over the same portions.
 */
#include "db/ORV_Db_Controller.h"

#include "core/FileHelpers.h"
#include "core/Uuid.h"
#include "core/items/Orvelo_Client.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/OV_ClientSettingsDocument.h"
#include "db/OV_LockWait.h"
#include "db/OV_TableObjectFactory.h"
#include "db/tables/OV_TableObjects.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString generalConnectError()
{
    return QStringLiteral("General error - couldn't establish a connection to the database. "
                          "Maybe the database drivers are missing or invalid.");
}

} // namespace

ORV_Db_Controller::ORV_Db_Controller(QObject *parent)
    : QObject(parent)
{
}

ORV_Db_Controller *ORV_Db_Controller::instance()
{
    static ORV_Db_Controller *controller = new ORV_Db_Controller;
    return controller;
}

QString ORV_Db_Controller::defaultSqliteFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(sqliteFileName());
}

bool ORV_Db_Controller::connectDatabase(const QString &settings)
{
    return connectDatabase(OV_ConnectionText::parse(settings));
}

// The return value means different things: ODBC and SQLite are opened before this returns, so it
// tells whether that worked. The other forms, an invalid text included, go to connectAsync, where
// true only says that the attempt was started and the outcome follows as signals.
bool ORV_Db_Controller::connectDatabase(const OV_ConnectionText &text)
{
    switch (text.form()) {
    case OV_ConnectionText::Odbc:
        return connectSync(text);
    case OV_ConnectionText::Sqlite:
        return openSqliteFile(text.database());
    case OV_ConnectionText::MySql:
    case OV_ConnectionText::Invalid:
        break;
    }
    return connectAsync(text);
}

bool ORV_Db_Controller::connectAsync(const QString &settings)
{
    return connectAsync(OV_ConnectionText::parse(settings));
}

bool ORV_Db_Controller::connectAsync(const OV_ConnectionText &text)
{
    auto *watcher = new QFutureWatcher<Orvelo_DB_Connection>(this);
    // Connected before setFuture, so a task that finishes at once is not missed.
    connect(watcher, &QFutureWatcher<Orvelo_DB_Connection>::finished, this,
            &ORV_Db_Controller::databaseConnectFinished);
    Orvelo_DB_Connection fresh = freshConnection();
    watcher->setFuture(fresh.runConnectTask(text));
    return true;
}

void ORV_Db_Controller::databaseConnectFinished()
{
    // The watcher is taken from sender(), so this works only as a slot of such a watcher; a direct
    // call finds none and returns.
    auto *watcher = dynamic_cast<QFutureWatcher<Orvelo_DB_Connection> *>(sender());
    if (!watcher)
        return;
    // The watcher is still emitting its signal here, so its deletion has to wait for the event
    // loop.
    watcher->deleteLater();
    const QFuture<Orvelo_DB_Connection> future = watcher->future();
    // A cancelled or empty future has no result to read, so result() must not be reached in that
    // case.
    if (future.isCanceled() || future.resultCount() == 0) {
        reportError(-1, QStringLiteral("time out "));
        Q_EMIT dbConnected(false);
        return;
    }
    finishConnect(future.result(), generalConnectError());
}

bool ORV_Db_Controller::connectSync(const QString &settings)
{
    return connectSync(OV_ConnectionText::parse(settings));
}

bool ORV_Db_Controller::connectSync(const OV_ConnectionText &text)
{
    Orvelo_DB_Connection fresh = freshConnection();
    fresh.openWithSettings(text);
    return finishConnect(fresh, generalConnectError());
}

bool ORV_Db_Controller::openSqliteFile(const QString &file)
{
    const QString path = file.isEmpty() ? defaultSqliteFile() : file;
    // Comes before the open, because SQLite can create a missing database file but not the folder
    // it lies in.
    makeOwnerOnlyPath(QFileInfo(path).absolutePath());
    Orvelo_DB_Connection fresh = freshConnection();
    fresh.setDriverName(QStringLiteral("QSQLITE"));
    fresh.setDatabaseName(path);
    fresh.open();
    return finishConnect(fresh, generalConnectError());
}

namespace {

// What the worker of connectInBackground found out; its connection is
// closed again.
struct ConnectProbe
{
    bool opened = false;
    QString error;
    QString lockError;
};

} // namespace

// Tries the connection in a worker thread first, so that waiting for the server or for a lock does
// not block this object's thread. The probe is closed and the real connection is opened afterwards
// in the finished handler, since a Qt SQL connection may be used only in the thread that created
// it.
void ORV_Db_Controller::connectInBackground(const OV_ConnectionText &text)
{
    // An empty SQLite name is replaced by the default path once, so the probe and the later open
    // use the same file.
    OV_ConnectionText resolved = text;
    if (text.form() == OV_ConnectionText::Sqlite) {
        const QString path = text.database().isEmpty() ? defaultSqliteFile() : text.database();
        makeOwnerOnlyPath(QFileInfo(path).absolutePath());
        resolved = OV_ConnectionText::sqlite(path);
    }
    const Orvelo_DB_Connection shared = freshConnection();
    auto *watcher = new QFutureWatcher<ConnectProbe>(this);
    // Runs in this object's thread and tells three outcomes apart: a failed open reports an error
    // and dbConnected(false), a lock that was not obtained emits startRefused alone, and otherwise
    // the real connection is opened and finishConnect announces it.
    connect(watcher, &QFutureWatcher<ConnectProbe>::finished, this, [this, watcher, resolved] {
        watcher->deleteLater();
        const ConnectProbe probe = watcher->future().result();
        if (!probe.opened) {
            reportError(-1, probe.error.isEmpty() ? generalConnectError() : probe.error);
            Q_EMIT dbConnected(false);
        } else if (!probe.lockError.isEmpty()) {
            const QString message = OV_LockWait::messageFor(probe.lockError);
            Q_EMIT startRefused(message.isEmpty() ? probe.lockError : message);
        } else if (resolved.form() == OV_ConnectionText::Sqlite) {
            openSqliteFile(resolved.database());
        } else {
            Orvelo_DB_Connection fresh = freshConnection();
            fresh.openText(resolved);
            finishConnect(fresh, generalConnectError());
        }
    });
    watcher->setFuture(QtConcurrent::run([shared, resolved] {
        ConnectProbe probe;
        // The worker opens and closes its own connection object; only the plain probe data crosses
        // back to the other thread.
        Orvelo_DB_Connection own(shared);
        probe.opened = own.openText(resolved) && own.isOpen();
        if (!probe.opened) {
            probe.error = own.lastError();
        } else {
            probe.lockError = awaitWriteTurn(own);
        }
        own.close();
        return probe;
    }));
}

// BEGIN IMMEDIATE asks SQLite for the write lock at once instead of at the first write, waiting as
// long as the connection's busy timeout allows. The rollback gives the lock back without a change.
// An empty result means that writing is possible now or that the dialect needs no such test.
QString ORV_Db_Controller::awaitWriteTurn(Orvelo_DB_Connection &connection)
{
    if (connection.dialectKind() != OV_SqlDialect::Sqlite)
        return QString();
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return query.lastError().text();
    query.exec(QStringLiteral("ROLLBACK"));
    return QString();
}

Orvelo_DB_Connection ORV_Db_Controller::freshConnection() const
{
    Orvelo_DB_Connection connection;
    connection.setSchemaName(m_schemaName);
    return connection;
}

bool ORV_Db_Controller::finishConnect(const Orvelo_DB_Connection &connection,
                                      const QString &fallbackError)
{
    if (connection.isOpen()) {
        // Connection, dialect and table object factory are set before the signal, so slots of
        // dbConnected already work with the new connection. A failed attempt skips this and leaves
        // the former m_connection in place.
        m_connection = connection;
        OV_SqlDialect::setSqlDialect(m_connection.dialectKind());
        OV_TableObjectFactory::setConnection(m_connection);
        Q_EMIT dbConnected(true);
        return true;
    }
    const QString text = connection.lastError().isEmpty() ? fallbackError : connection.lastError();
    reportError(-1, text);
    Q_EMIT dbConnected(false);
    return false;
}

void ORV_Db_Controller::closeConnection()
{
    m_connection.close();
}

bool ORV_Db_Controller::checkCollation(const Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    // A dialect without a collation query has nothing to compare and is accepted.
    if (dialect.collationQuery().isEmpty())
        return true;
    return dialect.isAcceptedCollation(databaseCollation(connection));
}

void ORV_Db_Controller::reportError(int code, const QString &text)
{
    m_lastError = text;
    Q_EMIT error(code, text);
}

// ---- schema actions ----

bool ORV_Db_Controller::runSchemaCreator(bool withFixedRows)
{
    beginSchemaRun(withFixedRows);
    while (runSchemaPortion()) {
    }
    return m_schemaRunOk;
}

// Prepares a run without creating tables yet. A failure of beginTables is only remembered in the
// state; the next runSchemaPortion reports it and closes the run.
void ORV_Db_Controller::beginSchemaRun(bool withFixedRows)
{
    m_schemaRun = std::make_unique<Orvelo_Db_Creator>(m_connection);
    m_schemaRunFixedRows = withFixedRows;
    m_schemaRunOk = false;
    m_schemaRun->createDatabase();
    m_schemaRunState = m_schemaRun->beginTables() ? Orvelo_Db_Creator::RunState::More
                                                  : Orvelo_Db_Creator::RunState::Failed;
}

// Returns true while table steps remain. False means that the run is over, whether it succeeded or
// failed, so callers read m_schemaRunOk for the outcome.
bool ORV_Db_Controller::runSchemaPortion()
{
    if (!m_schemaRun)
        return false;
    if (m_schemaRunState == Orvelo_Db_Creator::RunState::More) {
        m_schemaRunState = m_schemaRun->runNextTableStep(&m_tableObjects);
        // When the last step is done or has failed, the same call goes on to the closing work
        // below.
        if (m_schemaRunState == Orvelo_Db_Creator::RunState::More)
            return true;
    }
    const bool ok = m_schemaRunState == Orvelo_Db_Creator::RunState::Done;
    // The table objects gathered by the steps get the connection before the default rows are
    // inserted.
    if (m_schemaRunFixedRows)
        setConnection(m_connection);
    if (!ok)
        reportError(-1, m_schemaRun->lastError());
    else if (m_schemaRunFixedRows)
        m_schemaRun->insertDefaultRows();
    m_schemaRunOk = ok;
    // An empty m_schemaRun marks the run as over; schemaUpgradeStep then turns to the schema-ready
    // steps. lastError() has to be read before this.
    m_schemaRun.reset();
    return false;
}

namespace {

QList<std::pair<QString, ORV_Db_Controller::SchemaReadyStep>> &schemaReadySteps()
{
    // Created at first use, so steps can be registered before a controller exists.
    static QList<std::pair<QString, ORV_Db_Controller::SchemaReadyStep>> steps;
    return steps;
}

} // namespace

// Registering an id again replaces its step at the old place, so it runs once and the order of the
// others is kept.
void ORV_Db_Controller::setSchemaReadyStep(const QString &id, const SchemaReadyStep &step)
{
    auto &steps = schemaReadySteps();
    for (auto &entry : steps) {
        if (entry.first == id) {
            entry.second = step;
            return;
        }
    }
    steps.append({id, step});
}

bool ORV_Db_Controller::createOrUpgradeSchema()
{
    beginSchemaUpgrade();
    while (schemaUpgradeStep()) {
    }
    return m_schemaRunOk;
}

void ORV_Db_Controller::beginSchemaUpgrade()
{
    beginSchemaRun(true);
    m_nextReadyStep = 0;
}

bool ORV_Db_Controller::schemaUpgradeStep()
{
    // The closing portion returns false, but after a successful run the caller must call again for
    // the schema-ready steps, hence the second operand. After a failed run both are false and the
    // loop ends.
    if (m_schemaRun)
        return runSchemaPortion() || m_schemaRunOk;
    // After a successful run: one schema-ready step a call.
    const auto &steps = schemaReadySteps();
    if (!m_schemaRunOk || m_nextReadyStep >= steps.size())
        return false;
    // The index moves on before the step runs. An error is reported, yet later steps still get
    // their turn and m_schemaRunOk stays as it is. With two steps the first call returns true and
    // the second false.
    const auto &entry = steps.at(m_nextReadyStep++);
    const QString error = entry.second ? entry.second(*this) : QString();
    if (!error.isEmpty())
        reportError(-1, error);
    return m_nextReadyStep < steps.size();
}

bool ORV_Db_Controller::createTables()
{
    if (!runSchemaCreator(false))
        return false;
    loadCurrentClient();
    return true;
}

bool ORV_Db_Controller::dropTables()
{
    Orvelo_Db_Creator creator(m_connection);
    if (creator.dropTables())
        return true;
    reportError(-1, creator.lastError());
    return false;
}

void ORV_Db_Controller::setConnection(const Orvelo_DB_Connection &connection)
{
    for (Orvelo_DB_BaseObject *table : std::as_const(m_tableObjects))
        table->setConnection(connection);
    if (Orvelo_DB_BaseObject *values = OV_TableObjects::instance(QStringLiteral("AttributesValues")))
        values->setConnection(connection);
}

// Takes the first stored client as the current one, or writes a default client if the table is
// empty.
bool ORV_Db_Controller::loadCurrentClient()
{
    const QString tableName = QStringLiteral("Clients");
    Orvelo_DB_BaseObject *clients = OV_TableObjects::instance(tableName);
    if (!clients) {
        reportError(-1, QStringLiteral("no table object for ") + tableName);
        return false;
    }
    clients->setConnection(m_connection);
    QList<OrveloItem> rows;
    // Gives the select a new row to fill on each call. The pointer is good only until the next
    // append, which may move the list's contents.
    const auto sink = [&rows]() -> OrveloItem * {
        rows.append(OrveloItem());
        return &rows.last();
    };
    if (!clients->selectRows(QVariantList(), -1, 1, 0, QStringList(), false, {}, sink)) {
        reportError(-1, clients->lastError());
        return false;
    }
    QUuid clientId;
    if (!rows.isEmpty()) {
        // A stored DEFAULTCLIENT row is not completed: the default name and
        // secret are empty and must not replace what the row holds.
        const OrveloItem &row = rows.first();
        m_calcDataStatus = row.value(Orvelo_Client::FieldCalcDataStatus).toBool();
        m_eClassMainVersion = OV_ClientSettingsDocument::mainVersion(row.value(Orvelo_Client::FieldClientSettings).toByteArray());
        clientId = OV_SqlDialect::variantToUuid(row.value(Orvelo_Client::FieldId));
    } else {
        clientId = createUuid(1);
        OrveloItem row;
        row.setValue(Orvelo_Client::FieldId, clientId);
        row.setValue(Orvelo_Client::FieldClientId, defaultClientCode());
        row.setValue(Orvelo_Client::FieldName, QStringLiteral("DefaultClient"));
        row.setValue(Orvelo_Client::FieldDescription, QStringLiteral("Default Client"));
        row.setValue(Orvelo_Client::FieldPrefix, QStringLiteral("DF"));
        row.setValue(Orvelo_Client::FieldEnvironment, QStringLiteral("PROD"));
        row.setValue(Orvelo_Client::FieldCalcDataStatus, false);
        row.setState(OrveloItem::StateNew, false);
        m_calcDataStatus = false;
        m_eClassMainVersion.clear();
        if (!clients->saveRows({&row}, nullptr, nullptr)) {
            reportError(-1, clients->lastError());
            return false;
        }
    }
    // Reached only after a row was read or saved, so a failed call leaves the former client id and
    // code in place.
    m_clientId = clientId;
    m_clientCode = defaultClientCode();
    return true;
}
