#pragma once
// What the benchmarks share besides the timing: the row count and a MariaDB
// database of their own.

#include "db/dialect/OV_SqlDialect.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>

// The first argument, else BENCH_N, else the default.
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
