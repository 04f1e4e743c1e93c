#pragma once
// What depends on the Qt SQL driver rather than on the server behind it
// (the server's SQL text is OV_SqlDialect's): for ODBC the two differ.

#include "db/dialect/OV_SqlDialect.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct st_mysql;

class OV_SqlDriver
{
public:
    explicit OV_SqlDriver(const QString &qtDriverName = QString());

    QString name() const { return m_name; }
    bool isOdbc() const;
    // A prepared statement may be kept and executed again with new values.
    bool reusesPreparedStatements() const;
    // An open connection is checked with keepAliveQuery() before use and
    // reopened when that fails: the server drops idle client connections.
    bool checksConnectionBeforeUse() const;
    QString keepAliveQuery() const { return QStringLiteral("SELECT 1"); }
    // Whether db's socket is quiet: nothing to read and no hang-up. An idle
    // client session has nothing to read, so a session the server ended
    // (killed, timed out, restarted) shows here without a round trip; false
    // when the driver gives no socket to look at.
    static bool sessionSocketQuiet(const QSqlDatabase &db);
    // The MariaDB client handle beneath db's Qt MySQL driver; null for
    // other drivers and a closed connection.
    static st_mysql *mysqlHandle(const QSqlDatabase &db);
    // The most values one statement may bind through this driver; 0 when
    // only the server limits them.
    int maxBoundValues() const;
    // The most values a statement read by key lists should bind for speed;
    // 0 when the limits above are the only ones. Qt 6.4's SQLite driver
    // looks each positional value up by name among all of the statement's,
    // so binding grows with the square of their number.
    int efficientBoundValues() const;
    // The value to bind for a value of the data: Qt 6.4's ODBC driver counts
    // the terminating NUL of a bound text, which MariaDB then stores; text
    // to a MySQL server through ODBC goes as its UTF-8 bytes instead.
    // Qt's SQLite driver stores a date-time as its ISO text with
    // milliseconds, formatted on every execution: that text is bound here
    // instead (the same bytes), a time stamp repeated row after row
    // formatted once.
    QVariant bindValue(const QVariant &value, OV_SqlDialect::Kind server) const;
    // The value a column of the given type holds: Qt 6.4's MySQL driver
    // hands text of a binary collation (utf8mb4_bin) out as bytes.
    static QVariant readValue(const QVariant &value, QMetaType::Type columnType);
    // A transaction takes the write lock of the connection's main database
    // when it begins (SQLite): one that read first and writes later fails
    // at once, without waiting, once another program committed in between
    // (its snapshot is stale), while one that begins with the lock waits
    // for it.
    bool locksMainAtBegin() const { return m_sqlite; }

private:
    QString m_name;
    bool m_odbc = false;
    bool m_sqlite = false;
};
