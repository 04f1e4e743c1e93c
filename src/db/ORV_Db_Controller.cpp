#include "db/ORV_Db_Controller.h"

#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QStandardPaths>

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
    const OV_ConnectionText text = OV_ConnectionText::parse(settings);
    switch (text.form()) {
    case OV_ConnectionText::Odbc:
        return connectSync(settings);
    case OV_ConnectionText::Sqlite:
        return openSqliteFile(text.database());
    case OV_ConnectionText::MySql:
    case OV_ConnectionText::Invalid:
        break;
    }
    return connectAsync(settings);
}

bool ORV_Db_Controller::connectAsync(const QString &settings)
{
    auto *watcher = new QFutureWatcher<Orvelo_DB_Connection>(this);
    connect(watcher, &QFutureWatcher<Orvelo_DB_Connection>::finished, this,
            &ORV_Db_Controller::databaseConnectFinished);
    Orvelo_DB_Connection fresh = freshConnection();
    watcher->setFuture(fresh.runConnectTask(settings));
    return true;
}

void ORV_Db_Controller::databaseConnectFinished()
{
    auto *watcher = dynamic_cast<QFutureWatcher<Orvelo_DB_Connection> *>(sender());
    if (!watcher)
        return;
    watcher->deleteLater();
    const QFuture<Orvelo_DB_Connection> future = watcher->future();
    if (future.isCanceled() || future.resultCount() == 0) {
        reportError(-1, QStringLiteral("time out "));
        return;
    }
    finishConnect(future.result(), generalConnectError());
}

bool ORV_Db_Controller::connectSync(const QString &settings)
{
    Orvelo_DB_Connection fresh = freshConnection();
    fresh.openWithSettings(settings);
    return finishConnect(fresh, generalConnectError());
}

bool ORV_Db_Controller::openSqliteFile(const QString &file)
{
    const QString path = file.isEmpty() ? defaultSqliteFile() : file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    Orvelo_DB_Connection fresh = freshConnection();
    fresh.setDriverName(QStringLiteral("QSQLITE"));
    fresh.setDatabaseName(path);
    fresh.open();
    return finishConnect(fresh, generalConnectError());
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
        m_connection = connection;
        OV_SqlDialect::setSqlDialect(m_connection.dialectKind());
        Q_EMIT dbConnected(true);
        return true;
    }
    const QString text = connection.lastError().isEmpty() ? fallbackError : connection.lastError();
    reportError(-1, text);
    Q_EMIT dbConnected(false);
    return false;
}

bool ORV_Db_Controller::checkCollation(const Orvelo_DB_Connection &connection)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(connection.dialectKind());
    if (dialect.collationQuery().isEmpty())
        return true;
    return dialect.isAcceptedCollation(databaseCollation(connection));
}

void ORV_Db_Controller::reportError(int code, const QString &text)
{
    m_lastError = text;
    Q_EMIT error(code, text);
}
