#pragma once
// What the benchmarks share besides the timing: the row count and a MariaDB
// database of their own.

#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/OV_SqlValue.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantList>

#include <cstdio>
#include <functional>

// Statements with values bound as the connection's dialect and driver bind them.
class BenchSql
{
public:
    explicit BenchSql(Orvelo_DB_Connection &connection)
        : m_connection(connection)
        , m_dialect(OV_SqlDialect::dialect(connection.dialectKind()))
        , m_driver(connection.driverName())
    {
    }

    QString exec(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(m_connection.database());
        if (!query.prepare(sql))
            return query.lastError().text();
        for (const QVariant &v : values)
            query.addBindValue(m_driver.bindValue(OV_SqlValue::toSql(v, QMetaType::UnknownType, m_dialect, m_driver),
                                                  m_dialect.kind()));
        return query.exec() ? QString() : sql.left(60) + QStringLiteral(": ") + query.lastError().text();
    }
    QString quote(const QString &name) const { return m_dialect.quote(name); }

private:
    Orvelo_DB_Connection &m_connection;
    const OV_SqlDialect &m_dialect;
    OV_SqlDriver m_driver;
};

// The first argument, else BENCH_N, else the default.
// Connects (a server connection opens in the background), makes or upgrades
// the schema and loads the current client; prints the step that failed.
inline bool benchOpenDatabase(ORV_Db_Controller &controller, const QString &label, const OV_ConnectionText &text)
{
    const char *step = "connect";
    {
        QEventLoop wait;
        QObject::connect(&controller, &ORV_Db_Controller::dbConnected, &wait, &QEventLoop::quit);
        if (controller.connectDatabase(text) && !controller.connection().isOpen()) {
            QTimer::singleShot(30000, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    bool ready = controller.connection().isOpen();
    if (ready) {
        step = "schema";
        ready = controller.createOrUpgradeSchema();
    }
    if (ready) {
        step = "client";
        ready = controller.loadCurrentClient();
    }
    if (!ready)
        std::fprintf(stderr, "%s: %s failed: %s %s\n", qPrintable(label), step, qPrintable(controller.errorText()),
                     qPrintable(controller.connection().lastError()));
    return ready;
}

// Points HOME and the XDG folders at a folder of the benchmark's own, so
// that it and the programs it starts share settings, profiles and the
// embedded database there. Call before the application object exists.
inline void benchUseHome(const QTemporaryDir &home)
{
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
}

inline int benchRowCount(const QStringList &args, int defaultRows)
{
    if (args.size() > 1)
        return args.at(1).toInt();
    const int fromEnvironment = qEnvironmentVariableIntValue("BENCH_N");
    return fromEnvironment > 0 ? fromEnvironment : defaultRows;
}

// Creates (create) or drops the run's database "<prefix>_<pid>"; its name,
// or empty when that failed.
inline QString benchMariaDbDatabase(const QString &prefix, const QString &host, int port,
                                    const QString &user, const QString &password, bool create)
{
    const QString name = prefix + QStringLiteral("_%1").arg(QCoreApplication::applicationPid());
    bool ok = false;
    {
        QSqlDatabase server = QSqlDatabase::addDatabase("QMYSQL", "bench_server");
        server.setHostName(host);
        server.setPort(port);
        server.setUserName(user);
        server.setPassword(password);
        if (server.open()) {
            const OV_SqlDialect &dialect = OV_SqlDialect::dialect(OV_SqlDialect::MySql);
            QSqlQuery query(server);
            ok = create ? query.exec(dialect.createDatabaseSql(name))
                        : query.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + dialect.quote(name));
            if (!ok)
                std::fprintf(stderr, "mariadb: %s\n", qPrintable(query.lastError().text()));
        } else {
            std::fprintf(stderr, "mariadb: %s\n", qPrintable(server.lastError().text()));
        }
        server.close();
    }
    QSqlDatabase::removeDatabase("bench_server");
    return ok ? name : QString();
}

// Inserts rows (values in the order of columns) with prepared multi-row
// INSERTs; false after printing why it failed.
inline bool benchInsertRows(QSqlDatabase &db, const OV_SqlDialect &d, const QString &table, const QStringList &columns,
                            const QList<QVariantList> &rows)
{
    const int perStatement = qMax(1, 4000 / int(columns.size()));
    QStringList quoted;
    for (const QString &c : columns)
        quoted << d.quote(c);
    QString one = QStringLiteral("(");
    for (qsizetype c = 0; c < columns.size(); ++c)
        one += c == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    one += QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(d.quote(table), quoted.join(QLatin1Char(',')));
    auto sqlFor = [&head, &one](int k) {
        QString sql = head;
        for (int r = 0; r < k; ++r) {
            if (r > 0)
                sql += QLatin1Char(',');
            sql += one;
        }
        return sql;
    };
    QSqlQuery full(db);
    if (!full.prepare(sqlFor(perStatement))) {
        std::fprintf(stderr, "raw prepare: %s\n", qPrintable(full.lastError().text()));
        return false;
    }
    for (qsizetype from = 0; from < rows.size(); from += perStatement) {
        const int k = int(qMin<qsizetype>(perStatement, rows.size() - from));
        QSqlQuery partial(db);
        QSqlQuery &q = k == perStatement ? full : partial;
        if (k != perStatement && !q.prepare(sqlFor(k)))
            return false;
        int pos = 0;
        for (int r = 0; r < k; ++r) {
            for (const QVariant &v : rows.at(from + r))
                q.bindValue(pos++, v);
        }
        if (!q.exec()) {
            std::fprintf(stderr, "raw insert: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    return true;
}

// Whether BENCH_BACKENDS ("sqlite", "mariadb" or both, comma-separated;
// unset: all) picks the back end name.
inline bool benchWantsBackend(const char *name)
{
    const QStringList picked = qEnvironmentVariable("BENCH_BACKENDS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    return picked.isEmpty() || picked.contains(QLatin1String(name));
}

// Runs one benchmark on an embedded SQLite file and, when IV_MARIADB_HOST is
// set, on a MariaDB database of its own (named after prefix, dropped after).
// BENCH_BACKENDS picks some (benchWantsBackend).
inline bool benchOnEachBackend(const QString &prefix,
                               const std::function<bool(const QString &, const OV_ConnectionText &)> &run)
{
    bool ok = true;
    if (benchWantsBackend("sqlite")) {
        QTemporaryDir dir;
        ok = run(QStringLiteral("sqlite"), OV_ConnectionText::sqlite(dir.filePath(QStringLiteral("bench.sqlite"))));
    }
    if (!benchWantsBackend("mariadb"))
        return ok;
    const QString host = qEnvironmentVariable("IV_MARIADB_HOST");
    if (host.isEmpty()) {
        std::printf("mariadb: skipped (IV_MARIADB_HOST not set; scripts/mariadb-test-server.sh start)\n");
        return ok;
    }
    const int port = qEnvironmentVariableIntValue("IV_MARIADB_PORT");
    const QString user = qEnvironmentVariable("IV_MARIADB_USER");
    const QString password = qEnvironmentVariable("IV_MARIADB_PASSWORD");
    const QString database = benchMariaDbDatabase(prefix, host, port, user, password, true);
    if (database.isEmpty())
        return false;
    ok = run(QStringLiteral("mariadb"), OV_ConnectionText::mySql(host, port, database, user, password)) && ok;
    benchMariaDbDatabase(prefix, host, port, user, password, false);
    return ok;
}
