#pragma once
// What the benchmarks share besides the timing: the row count and a MariaDB
// database of their own.

#include "db/ORV_Db_Controller.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>

#include <cstdio>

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
