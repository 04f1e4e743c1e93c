/*
 * Creates a throw-away database on the back end named in the environment and hands out connections
 * to it. setUp() stores the names and login data that connectionText(), open() and the server
 * connections read, so it has to run first; tearDown() does nothing unless setUp() succeeded.
 * exec() and scalar() run the SQL and report failures through their return value. openWithSchema()
 * chains the data model, setUp(), the connection and the table creation.
 */
#include "BackendFixture.h"

#include "ArticleGenerator.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// The process id and a random number below 2^24, written in hex, keep parallel and repeated runs
// on one server apart. Prefix "a", process 4711 and random number 255 give "ivc_a_4711_ff".
QString uniqueName(const QString &prefix)
{
    return QStringLiteral("ivc_%1_%2_%3")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->bounded(1 << 24), 0, 16);
}

} // namespace

// Reads the environment at each call, so the variable has to keep its value between setUp() and
// tearDown(). Case is ignored; an unset or unknown value ends as Sqlite.
BackendFixture::Backend BackendFixture::backend()
{
    const QString name = qEnvironmentVariable("IV_TEST_BACKEND", QStringLiteral("sqlite")).toLower();
    if (name == QLatin1String("mariadb"))
        return MariaDb;
    if (name == QLatin1String("odbc"))
        return Odbc;
    return Sqlite;
}

// MariaDb and Odbc share one dialect because both reach a MariaDB server; they differ only in the
// Qt driver.
OV_SqlDialect::Kind BackendFixture::expectedKind() const
{
    return backend() == Sqlite ? OV_SqlDialect::Sqlite : OV_SqlDialect::MySql;
}

QString BackendFixture::qtDriverName() const
{
    switch (backend()) {
    case Sqlite:
        return QStringLiteral("QSQLITE");
    case MariaDb:
        return QStringLiteral("QMYSQL");
    case Odbc:
        break;
    }
    return QStringLiteral("QODBC");
}

// Returns false so that setUp() can record the reason and leave in one statement.
bool BackendFixture::notReady(const QString &problem)
{
    m_problem = problem;
    m_ready = false;
    return false;
}

bool BackendFixture::setUp(const QString &prefix)
{
    const QString name = uniqueName(prefix);
    m_schema = name + QStringLiteral("_cls");
    // SQLite needs only the folder and a file name, so this branch ends before any server setting
    // is read.
    if (backend() == Sqlite) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return notReady(QStringLiteral("no temporary folder"));
        m_database = m_dir->filePath(QStringLiteral("orv_itemvlt.db.sqlite"));
        m_ready = true;
        return true;
    }

    m_host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (m_host.isEmpty())
        return notReady(QStringLiteral("IV_MARIADB_HOST is not set: run eval \"$(scripts/mariadb-test-server.sh start)\""));
    m_port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
    m_user = qEnvironmentVariable("IV_MARIADB_USER");
    m_password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
    m_odbcDriver = qEnvironmentVariable("IV_MARIADB_ODBC_DRIVER", QStringLiteral("MariaDB Unicode"));
    if (!QSqlDatabase::isDriverAvailable(qtDriverName()))
        return notReady(QStringLiteral("Qt SQL driver %1 is missing").arg(qtDriverName()));

    m_database = name;
    QSqlDatabase server = serverConnection();
    // The error comes from the connection if it did not open, otherwise from the CREATE statement.
    // Only m_database is created here, not m_schema.
    const QString error = server.isOpen() ? exec(server, dialect().createDatabaseSql(m_database))
                                          : server.lastError().text();
    drop(server);
    if (!error.isEmpty())
        return notReady(QStringLiteral("cannot create the test database: ") + error);
    m_ready = true;
    return true;
}

void BackendFixture::tearDown()
{
    if (!m_ready)
        return;
    // Cleared first, so a second call returns at once.
    m_ready = false;
    if (backend() == Sqlite) {
        // Destroying the QTemporaryDir deletes the folder together with the database file.
        m_dir.reset();
        return;
    }
    QSqlDatabase server = serverConnection();
    // IF EXISTS is needed because setUp() does not create m_schema, and a test may end before
    // anything else does.
    for (const QString &database : {m_database, m_schema})
        exec(server, QStringLiteral("DROP DATABASE IF EXISTS ") + dialect().quote(database));
    drop(server);
}

QString BackendFixture::connectionText() const
{
    return connectionText(m_user, m_password);
}

QString BackendFixture::connectionText(const QString &user, const QString &password) const
{
    switch (backend()) {
    case Sqlite:
        return OV_ConnectionText::sqlite(m_database).toString();
    case MariaDb:
        return OV_ConnectionText::mySql(m_host, m_port, m_database, user, password).toString();
    case Odbc:
        break;
    }
    return OV_ConnectionText::odbc(m_odbcDriver, m_host, m_port, m_database, user, password).toString();
}

// A failed open is not reported here; the caller has to ask isOpen(), as openWithSchema() does.
Orvelo_DB_Connection BackendFixture::open() const
{
    Orvelo_DB_Connection connection;
    connection.setSchemaName(m_schema);
    connection.openText(connectionText());
    return connection;
}

QSqlDatabase BackendFixture::addServerConnection(const QString &host, const QString &user,
                                                 const QString &password, const QString &options) const
{
    // addDatabase() replaces a connection of the same name, hence a UUID for each one. The driver
    // is QMYSQL in an ODBC run too. The handle is returned even when open() fails, so callers look
    // at isOpen() or at the error of their first statement.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"),
                                                QUuid::createUuid().toString(QUuid::WithoutBraces));
    db.setHostName(host);
    db.setPort(m_port);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(options);
    db.open();
    return db;
}

QSqlDatabase BackendFixture::serverConnection() const
{
    return addServerConnection(m_host, m_user, m_password, QString());
}

// CONNECTION_ID() names the session that asks, so it has to run on the connection to be ended,
// while the KILL comes from a second one.
QString BackendFixture::killSession(Orvelo_DB_Connection &connection) const
{
    const qlonglong id = scalar(connection.database(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
    QSqlDatabase server = serverConnection();
    const QString error = exec(server, QStringLiteral("KILL CONNECTION %1").arg(id));
    drop(server);
    return error;
}

QSqlDatabase BackendFixture::accountAdminConnection() const
{
    // Root logs in by the server's socket only; without it the test user
    // serves, when the server gave it the grant option.
    const QString socket = qEnvironmentVariable("IV_MARIADB_SOCKET");
    if (!socket.isEmpty()) {
        QSqlDatabase root = addServerConnection(QStringLiteral("localhost"), QStringLiteral("root"), QString(),
                                                QStringLiteral("UNIX_SOCKET=") + socket);
        if (root.isOpen())
            return root;
        // Without this the failed attempt would stay registered under its UUID.
        drop(root);
    }
    return serverConnection();
}

// removeDatabase() expects that no handle uses the connection any more. The name is therefore
// copied first and db replaced by an empty handle; other copies of db and its queries must be gone
// by then too.
void BackendFixture::drop(QSqlDatabase &db)
{
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

namespace {

// Values are bound by position, so their order must match the placeholders. The server kind is
// taken from db itself, not from backend(), because the value conversion depends on both driver
// and server.
void bindAll(QSqlQuery &query, const QSqlDatabase &db, const QVariantList &values)
{
    const OV_SqlDriver driver(db.driverName());
    const OV_SqlDialect::Kind server = OV_SqlDialect::chooseKind(db.driverName(), QString(),
                                                                 OV_SqlDialect::reportedServer(db));
    for (const QVariant &value : values)
        query.addBindValue(driver.bindValue(value, server));
}

} // namespace

QString BackendFixture::refuseWrites(const QSqlDatabase &db, const QString &table, const QString &kind, bool on)
{
    // Table and kind make up the name, so switching off finds the trigger made with the same
    // arguments: "Article" and "INSERT" give ivRefuseArticleINSERT. Each kind needs a call of its
    // own.
    const QString trigger = QStringLiteral("ivRefuse") + table + kind;
    if (!on)
        return exec(db, QStringLiteral("DROP TRIGGER ") + trigger);
    return exec(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 ").arg(trigger, kind, table)
                        + (backend() == Sqlite
                               ? QStringLiteral("BEGIN SELECT RAISE(ABORT, 'write refused'); END")
                               : QStringLiteral("FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'write refused'")));
}

QString BackendFixture::exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    bindAll(query, db, values);
    // After a failed prepare() the statement is not run, so lastError() still holds the reason
    // from prepare().
    ok = ok && query.exec();
    return ok ? QString() : query.lastError().text() + QStringLiteral(" sql: ") + sql;
}

// A failed statement and an empty result both give an invalid QVariant; exec() is the one that
// tells the reason.
QVariant BackendFixture::scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    query.prepare(sql);
    bindAll(query, db, values);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// Stops at the first step that fails. From setUp() on the test database exists and isReady() is
// true, so tearDown() is due even when a later step returns an error.
QString BackendFixture::openWithSchema(const QString &prefix, Orvelo_DB_Connection *connection,
                                       QList<Orvelo_DB_BaseObject *> *tables)
{
    const QString model = ArticleGenerator::loadModel();
    if (!model.isEmpty())
        return model;
    if (!setUp(prefix))
        return problem();
    OV_SqlDialect::setSqlDialect(expectedKind());
    *connection = open();
    if (!connection->isOpen())
        return QStringLiteral("no connection: ") + connection->lastError();
    Orvelo_Db_Creator creator(*connection);
    creator.createDatabase();
    if (!creator.createTables(tables))
        return QStringLiteral("schema: ") + creator.lastError();
    // createTables() fills the list, so the tables can be bound to the connection only after it.
    for (Orvelo_DB_BaseObject *table : std::as_const(*tables))
        table->setConnection(*connection);
    return QString();
}
