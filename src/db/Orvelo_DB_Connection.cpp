#include "db/Orvelo_DB_Connection.h"

#include "core/FileHelpers.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFutureInterface>
#include <QSharedData>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtConcurrentRun>

class Orvelo_DB_ConnectionData : public QSharedData
{
public:
    Orvelo_DB_ConnectionData() = default;
    // A copy names the same registered connections but owns none of them.
    Orvelo_DB_ConnectionData(const Orvelo_DB_ConnectionData &other)
        : QSharedData(other)
        , mainDb(other.mainDb)
        , eclassDb(other.eclassDb)
        , lastError(other.lastError)
        , driverName(other.driverName)
        , hostName(other.hostName)
        , port(other.port)
        , databaseName(other.databaseName)
        , schemaName(other.schemaName)
        , userName(other.userName)
        , password(other.password)
        , serverVersion(other.serverVersion)
        , state(other.state)
        , kind(other.kind)
        , odbcText(other.odbcText)
        , workStatements(other.workStatements)
    {
    }
    ~Orvelo_DB_ConnectionData()
    {
        if (ownsMain)
            mainDb.close();
        if (ownsEclass)
            eclassDb.close();
    }

    QSqlDatabase mainDb;
    QSqlDatabase eclassDb;
    QString lastError;
    QString driverName;
    QString hostName;
    int port = 0;
    QString databaseName;
    QString schemaName = Orvelo_DB_Connection::defaultSchemaName();
    QString userName;
    // Kept in memory only, to reopen the databases.
    QString password;
    QString serverVersion;
    int state = Orvelo_DB_Connection::Idle;
    OV_SqlDialect::Kind kind = OV_SqlDialect::MySql;
    // The ODBC text the main database was opened with (ODBC only).
    OV_ConnectionText odbcText;
    // Run by every session after the dialect's own (addSessionStatements).
    QList<OV_SqlDialect::Statement> workStatements;
    // This block registered the connection and closes it when it goes.
    bool ownsMain = false;
    bool ownsEclass = false;
    // When each database was last handed out (sessions checked before use).
    QElapsedTimer mainUsed;
    QElapsedTimer eclassUsed;
};

namespace {

QString newConnectionName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

const OV_SqlDialect &dialectOf(OV_SqlDialect::Kind kind)
{
    return OV_SqlDialect::dialect(kind);
}

// An SQLite database name that names a file (not memory, not a URI).
bool isDatabaseFile(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(":memory:") && !name.startsWith(QLatin1String("file:"));
}

// The database holds the users' password hashes: a new file is the
// owner's only (SQLite gives its -wal and -shm files the database file's
// rights). A missing folder stays missing: the open then fails.
void createOwnerOnly(const QString &path)
{
    if (QFileInfo::exists(path) || !QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// An existing database file and its companions lose the rights of the
// group and others.
void restrictDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (!restrictToOwner(file))
            qWarning().noquote() << "the rights of" << file << "could not be restricted to its owner";
    }
}

// A session used no longer ago than this, whose socket is quiet, is taken
// as standing without asking the server.
constexpr qint64 quietUseMs = 5000;

} // namespace

Orvelo_DB_Connection::Orvelo_DB_Connection()
    : d(new Orvelo_DB_ConnectionData)
{
}

Orvelo_DB_Connection::Orvelo_DB_Connection(const Orvelo_DB_Connection &other) = default;
Orvelo_DB_Connection &Orvelo_DB_Connection::operator=(const Orvelo_DB_Connection &other) = default;
Orvelo_DB_Connection::~Orvelo_DB_Connection() = default;

QString Orvelo_DB_Connection::driverName() const { return d->driverName; }
QString Orvelo_DB_Connection::databaseName() const { return d->databaseName; }
QString Orvelo_DB_Connection::schemaName() const { return d->schemaName; }
QString Orvelo_DB_Connection::hostName() const { return d->hostName; }
QString Orvelo_DB_Connection::userName() const { return d->userName; }
QString Orvelo_DB_Connection::lastError() const { return d->lastError; }
int Orvelo_DB_Connection::port() const { return d->port; }
int Orvelo_DB_Connection::state() const { return d->state; }
bool Orvelo_DB_Connection::isConnected() const { return d->state == Connected; }
bool Orvelo_DB_Connection::isOpen() const { return d->mainDb.isOpen(); }
OV_SqlDialect::Kind Orvelo_DB_Connection::dialectKind() const { return d->kind; }
QString Orvelo_DB_Connection::connectionName() const { return d->mainDb.connectionName(); }
QString Orvelo_DB_Connection::eclassConnectionName() const { return d->eclassDb.connectionName(); }

void Orvelo_DB_Connection::setDriverName(const QString &driverName) { d->driverName = driverName; }
void Orvelo_DB_Connection::setDatabaseName(const QString &databaseName) { d->databaseName = databaseName; }
void Orvelo_DB_Connection::setSchemaName(const QString &schemaName) { d->schemaName = schemaName; }
void Orvelo_DB_Connection::setHostName(const QString &hostName) { d->hostName = hostName; }
void Orvelo_DB_Connection::setPort(int port) { d->port = port; }
void Orvelo_DB_Connection::setUserName(const QString &userName) { d->userName = userName; }
void Orvelo_DB_Connection::setPassword(const QString &password) { d->password = password; }

QString Orvelo_DB_Connection::masked(const QString &text) const
{
    if (d->password.isEmpty())
        return text;
    QString result = text;
    return result.replace(d->password, QStringLiteral("***"));
}

void Orvelo_DB_Connection::setFailed(const QString &error)
{
    d->state = Failed;
    d->lastError = masked(error);
}

bool Orvelo_DB_Connection::driverAvailable() const
{
    if (QSqlDatabase::isDriverAvailable(d->driverName))
        return true;
    qDebug().noquote() << "driver not available:" << d->driverName;
    return false;
}

void Orvelo_DB_Connection::configure(QSqlDatabase &db, const QString &databaseName) const
{
    if (d->odbcText.form() == OV_ConnectionText::Odbc) {
        d->odbcText.withDatabase(databaseName).configure(db);
        return;
    }
    db.setHostName(d->hostName);
    db.setPort(d->port > 0 ? d->port : -1);
    db.setUserName(d->userName);
    db.setPassword(d->password);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(dialectOf(d->kind).connectOptions());
}

void Orvelo_DB_Connection::bindValues(QSqlQuery &query, const QVariantList &values) const
{
    const OV_SqlDriver driver(d->driverName);
    for (const QVariant &value : values)
        query.addBindValue(driver.bindValue(value, d->kind));
}

void Orvelo_DB_Connection::runSession(QSqlDatabase &db) const
{
    runStatements(db, dialectOf(d->kind).sessionStatements(d->databaseName, d->schemaName) + d->workStatements);
}

void Orvelo_DB_Connection::runStatements(QSqlDatabase &db, const QList<OV_SqlDialect::Statement> &statements) const
{
    for (const OV_SqlDialect::Statement &statement : statements) {
        QSqlQuery query(db);
        bool done = query.prepare(statement.sql);
        bindValues(query, statement.values);
        done = done && query.exec();
        if (!done)
            qWarning().noquote() << "session statement failed:" << statement.sql
                                 << masked(query.lastError().text());
    }
}

void Orvelo_DB_Connection::addSessionStatements(const QList<OV_SqlDialect::Statement> &statements)
{
    d->workStatements += statements;
    if (d->mainDb.isOpen())
        runStatements(d->mainDb, statements);
}

bool Orvelo_DB_Connection::openSession(QSqlDatabase &db) const
{
    if (!db.open())
        return false;
    runSession(db);
    OV_TransactionScope::connectionReopened(db);
    return true;
}

Orvelo_DB_Connection::OpenResult Orvelo_DB_Connection::openMain()
{
    const OV_ConnectionText &connectionText = d->odbcText;
    if (d->ownsMain)
        d->mainDb.close();
    d->kind = OV_SqlDialect::chooseKind(d->driverName, connectionText);
    d->mainDb = QSqlDatabase::addDatabase(d->driverName, newConnectionName());
    d->ownsMain = true;
    configure(d->mainDb, d->databaseName);
    const bool sqliteFile = d->kind == OV_SqlDialect::Sqlite && isDatabaseFile(d->databaseName);
    if (sqliteFile)
        createOwnerOnly(d->databaseName);
    if (!d->mainDb.open())
        return NotOpened;

    const OV_SqlDriver driver(d->driverName);
    if (driver.checksConnectionBeforeUse()) {
        bool alive = false;
        {
            QSqlQuery check(d->mainDb);
            alive = check.exec(driver.keepAliveQuery());
        }
        if (!alive) {
            d->mainDb.close();
            return CheckFailed;
        }
    }
    d->kind = OV_SqlDialect::chooseKind(d->driverName, connectionText,
                                        OV_SqlDialect::reportedServer(d->mainDb));
    runSession(d->mainDb);
    if (sqliteFile) {
        restrictDatabaseFiles(d->databaseName);
        if (!d->schemaName.isEmpty())
            restrictDatabaseFiles(dialectOf(d->kind).schemaDatabaseName(d->databaseName, d->schemaName));
    }
    return Opened;
}

void Orvelo_DB_Connection::setConnected()
{
    d->state = Connected;
    d->lastError.clear();
    d->serverVersion = serverVersion();
}

bool Orvelo_DB_Connection::open()
{
    if (!driverAvailable())
        return false;
    if (d->driverName != QLatin1String("QODBC"))
        d->odbcText = OV_ConnectionText();
    const OpenResult result = openMain();
    if (result == CheckFailed) {
        setFailed(QObject::tr("Database error occurred: can not connect to Database"));
        return false;
    }
    if (result == NotOpened) {
        setFailed(QStringLiteral("Database error occurred: ") + d->mainDb.lastError().text());
        return false;
    }
    if (!openEclass()) {
        // Half a connection is none: the class-system tables would fail later.
        d->mainDb.close();
        setFailed(QStringLiteral("Database error occurred: ") + d->eclassDb.lastError().text());
        return false;
    }
    setConnected();
    return true;
}

bool Orvelo_DB_Connection::openWithSettings(const QString &settings)
{
    return openWithSettings(OV_ConnectionText::parse(settings));
}

bool Orvelo_DB_Connection::openWithSettings(const OV_ConnectionText &text)
{
    d->driverName = QStringLiteral("QODBC");
    if (!driverAvailable())
        return false;
    if (text.form() != OV_ConnectionText::Odbc)
        return rejectText(text);
    d->odbcText = text;
    d->hostName = text.host();
    d->port = text.port();
    d->databaseName = text.database();
    d->userName = text.user();
    d->password = text.password();
    // The class-system database opens on first use, from these settings.
    if (d->ownsEclass)
        d->eclassDb.close();
    d->eclassDb = QSqlDatabase();
    d->ownsEclass = false;

    const OpenResult result = openMain();
    if (result != Opened) {
        const QString error = result == CheckFailed
                                  ? QObject::tr("Database error occurred: can not connect to Database")
                                  : d->mainDb.lastError().text();
        setFailed(error);
        qDebug().noquote() << "Driver : " << d->mainDb.driverName();
        qDebug().noquote() << "Error opening database: " << d->lastError;
        return false;
    }
    setConnected();
    return true;
}

bool Orvelo_DB_Connection::rejectText(const OV_ConnectionText &text)
{
    d->lastError = QStringLiteral("invalid dsn:") + text.masked();
    qDebug().noquote() << d->lastError;
    return false;
}

bool Orvelo_DB_Connection::setDsn(const QString &settings)
{
    return setDsn(OV_ConnectionText::parse(settings));
}

bool Orvelo_DB_Connection::setDsn(const OV_ConnectionText &text)
{
    if (text.form() != OV_ConnectionText::MySql)
        return rejectText(text);
    d->driverName = text.driver();
    d->hostName = text.host();
    d->port = text.port();
    d->databaseName = text.database();
    d->userName = text.user();
    d->password = text.password();
    return open();
}

bool Orvelo_DB_Connection::openText(const QString &settings)
{
    return openText(OV_ConnectionText::parse(settings));
}

bool Orvelo_DB_Connection::openText(const OV_ConnectionText &text)
{
    if (text.isBlank())
        return open();
    switch (text.form()) {
    case OV_ConnectionText::Odbc:
        return openWithSettings(text);
    case OV_ConnectionText::Sqlite:
        d->driverName = text.qtDriverName();
        if (!text.database().isEmpty())
            d->databaseName = text.database();
        return open();
    case OV_ConnectionText::MySql:
    case OV_ConnectionText::Invalid:
        break;
    }
    return setDsn(text);
}

bool Orvelo_DB_Connection::openEclass()
{
    if (!driverAvailable()) {
        d->lastError = QStringLiteral("Database error occurred: driver not available: ") + d->driverName;
        return false;
    }
    const OV_SqlDialect &dialect = dialectOf(d->kind);
    // A fresh database gets its class-system schema here; where the login
    // may not create it, it has to exist already and the open tells.
    if (d->mainDb.isOpen()) {
        for (const OV_SqlDialect::Statement &statement : dialect.createSchemaStatements(d->schemaName)) {
            QSqlQuery query(d->mainDb);
            query.prepare(statement.sql);
            bindValues(query, statement.values);
            query.exec();
        }
    }
    if (!d->ownsEclass || !d->eclassDb.isValid()) {
        d->eclassDb = QSqlDatabase::addDatabase(d->driverName, newConnectionName());
        d->ownsEclass = true;
    }
    d->eclassDb.close();
    configure(d->eclassDb, dialect.schemaDatabaseName(d->databaseName, d->schemaName));
    return openSession(d->eclassDb);
}

bool Orvelo_DB_Connection::isAlive(QSqlDatabase &db, QElapsedTimer &lastUse) const
{
    if (!db.isOpen())
        return false;
    const OV_SqlDriver driver(d->driverName);
    if (!driver.checksConnectionBeforeUse())
        return true;
    // A session the server ended shows on its socket; one left idle for
    // longer (a peer gone silently) is asked with a round trip.
    const bool recent = lastUse.isValid() && !lastUse.hasExpired(quietUseMs);
    lastUse.start();
    if (recent && OV_SqlDriver::sessionSocketQuiet(db))
        return true;
    {
        QSqlQuery check(db);
        if (check.exec(driver.keepAliveQuery()))
            return true;
    }
    db.close();
    lastUse.invalidate();
    return false;
}

QSqlDatabase &Orvelo_DB_Connection::database()
{
    if (!isAlive(d->mainDb, d->mainUsed) && !openSession(d->mainDb)) {
        d->lastError = masked(QStringLiteral("Database error occurred: ") + d->mainDb.lastError().text());
    }
    return d->mainDb;
}

QSqlDatabase &Orvelo_DB_Connection::eclassDatabase()
{
    if (!isAlive(d->eclassDb, d->eclassUsed) && !openEclass()) {
        if (d->eclassDb.isValid())
            d->lastError = masked(QStringLiteral("Database error occurred: ") + d->eclassDb.lastError().text());
    }
    return d->eclassDb;
}

void Orvelo_DB_Connection::close()
{
    // The class-system connection holds its file open too: a file whose
    // last handle stays open keeps its newest pages in the write-ahead log.
    if (d->mainDb.isOpen()) {
        const auto statements = dialectOf(d->kind).closingStatements(d->schemaName);
        for (const OV_SqlDialect::Statement &statement : statements) {
            QSqlQuery query(d->mainDb);
            if (!query.exec(statement.sql))
                qWarning().noquote() << "closing statement failed:" << statement.sql
                                     << masked(query.lastError().text());
        }
    }
    d->eclassDb.close();
    d->mainDb.close();
}

void Orvelo_DB_Connection::detach()
{
    d.detach();
}

QString Orvelo_DB_Connection::cloneInto(QSqlDatabase &db)
{
    const QString name = newConnectionName();
    db = QSqlDatabase::cloneDatabase(db, name);
    if (openSession(db))
        return name;
    // A clone that does not open is of no use to anyone: unregister it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return QString();
}

QString Orvelo_DB_Connection::cloneConnection()
{
    detach();
    const QString name = cloneInto(d->mainDb);
    d->ownsMain = !name.isEmpty();
    return name;
}

QString Orvelo_DB_Connection::cloneEclassConnection()
{
    detach();
    const QString name = cloneInto(d->eclassDb);
    d->ownsEclass = !name.isEmpty();
    return name;
}

QSqlQuery *Orvelo_DB_Connection::newQuery()
{
    QSqlDatabase &db = database();
    return db.isOpen() ? new QSqlQuery(db) : nullptr;
}

QString Orvelo_DB_Connection::serverVersion()
{
    const QString sql = dialectOf(d->kind).serverVersionQuery();
    QSqlQuery query(d->mainDb);
    if (sql.isEmpty() || !query.exec(sql) || !query.next())
        return QString();
    return OV_SqlDriver::readValue(query.value(0), QMetaType::QString).toString();
}

int Orvelo_DB_Connection::isDuplicateKeyError(const QString &nativeErrorCode) const
{
    const QSqlError error(QString(), QString(), QSqlError::StatementError, nativeErrorCode);
    return dialectOf(d->kind).isDuplicateKeyError(error) ? DuplicateKeyError : OtherError;
}

QFuture<Orvelo_DB_Connection> Orvelo_DB_Connection::runConnectTask(const QString &settings)
{
    return runConnectTask(OV_ConnectionText::parse(settings));
}

QFuture<Orvelo_DB_Connection> Orvelo_DB_Connection::runConnectTask(const OV_ConnectionText &text)
{
    if (d->state == Connecting) {
        QFutureInterface<Orvelo_DB_Connection> refused;
        refused.reportStarted();
        refused.reportCanceled();
        refused.reportFinished();
        return refused.future();
    }
    d->state = Connecting;
    const Orvelo_DB_Connection shared(*this);
    return QtConcurrent::run([shared, text]() {
        Orvelo_DB_Connection connection(shared);
        // A text that does not parse or a missing driver fails before the
        // state changes: the task still ends the connecting state.
        if (!connection.openText(text) && connection.d->state == Connecting)
            connection.d->state = Failed;
        return connection;
    });
}

QString databaseCollation(Orvelo_DB_Connection connection)
{
    const QString sql = OV_SqlDialect::dialect(connection.dialectKind()).collationQuery();
    QSqlDatabase &db = connection.database();
    if (sql.isEmpty())
        return QString();
    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        qDebug().noquote() << query.lastError().text();
        return QString();
    }
    const OV_SqlDriver driver(connection.driverName());
    query.addBindValue(driver.bindValue(connection.databaseName(), connection.dialectKind()));
    if (!query.exec()) {
        qDebug().noquote() << query.lastError().text();
        return QString();
    }
    QString collation;
    while (query.next())
        collation = OV_SqlDriver::readValue(query.value(0), QMetaType::QString).toString();
    return collation;
}
