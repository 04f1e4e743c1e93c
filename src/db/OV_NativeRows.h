#pragma once
// A SELECT's rows read through the database's client library beneath Qt's
// driver, on the driver's own connection (so in its transaction), for the
// drivers that have a reader here (SQLite, MySQL/MariaDB). Each value comes
// out as OV_SqlValueReader gives it from the QSqlQuery of the same
// statement, without Qt's row cache and a QVariant per cell in between.

#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <memory>

class OV_SqlValueReader;
class QSqlDatabase;
class QSqlQuery;

// A statement the reader's library prepared itself, for running again with
// OV_NativeRows::open; its owner keeps it no longer than the connection.
class OV_NativeStatement
{
public:
    virtual ~OV_NativeStatement() = default;
};

class OV_NativeRows
{
public:
    // Buffered: every row is with the client before the first (size known,
    // other statements may run on the connection between rows). Streamed:
    // rows come as they are read, where the library can (MariaDB): nothing
    // else runs on the connection until the reader is read to its end or
    // destroyed, size is -1, and an error on the way ends the rows with
    // error() set.
    enum class Reading { Buffered, Streamed };

    virtual ~OV_NativeRows() = default;

    // sql prepared and executed on db with values bound by position, before
    // its first row; null when db's driver has no reader here or the reader
    // takes the statement or a value differently from Qt's driver, and when
    // preparing or the first step fails (the caller's QSqlQuery then reads,
    // or reports the error as it does now). A statement the server ran and
    // failed is not for running again: failure then holds the error as Qt's
    // driver words it.
    static std::unique_ptr<OV_NativeRows> open(const QSqlDatabase &db, const QString &sql,
                                               const QVariantList &values, QSqlError *failure = nullptr,
                                               Reading reading = Reading::Buffered);
    // open with the statement of prepared (a QSqlQuery prepared on db and
    // kept by the caller) where the reader can run it again (SQLite): no
    // second prepare of the same text. The caller keeps prepared past the
    // reader. Else as open on prepared's text.
    static std::unique_ptr<OV_NativeRows> open(const QSqlDatabase &db, const QSqlQuery &prepared,
                                               const QVariantList &values, QSqlError *failure = nullptr);
    // sql prepared on db by the library itself where open can run such a
    // statement (SQLite: its markers stay positional, where Qt's prepare
    // names them and SQLite's parser looks each name up along all the
    // others); null for other drivers and when preparing fails.
    static std::unique_ptr<OV_NativeStatement> prepare(const QSqlDatabase &db, const QString &sql);
    // open with statement (from prepare on db); null as open, and when
    // statement belongs to another connection than db's.
    static std::unique_ptr<OV_NativeRows> open(const QSqlDatabase &db, const OV_NativeStatement &statement,
                                               const QVariantList &values);
    // statement (from prepare on db), one without rows such as an INSERT,
    // run to its end with values bound by position. False when nothing ran:
    // statement is not db's or a value is not bound here as Qt's driver binds
    // it (the caller runs the text through QSqlQuery). True when it ran;
    // failure then holds its error as Qt's driver words it (the statement's
    // changes undone), else it is left invalid.
    static bool run(const QSqlDatabase &db, const OV_NativeStatement &statement, const QVariantList &values,
                    QSqlError &failure);
    // The same with the values where they are (each outlives the call).
    static bool run(const QSqlDatabase &db, const OV_NativeStatement &statement,
                    const QList<const QVariant *> &values, QSqlError &failure);
    // Whether open may give a reader for db (its driver has one here).
    static bool reads(const QSqlDatabase &db);
    // Whether open on a prepared QSqlQuery runs its statement (no prepare).
    static bool runsPrepared(const QSqlDatabase &db);
    // false: open gives no reader, every statement goes through QSqlQuery
    // (tests compare the two paths).
    static void setAllowed(bool allowed);
    static bool allowed();

    // The next row; false at the end and on an error, as QSqlQuery::next.
    virtual bool next() = 0;
    // The error that ended streamed rows before their end, as Qt's driver
    // words it when it fetches the same rows; invalid otherwise.
    virtual QSqlError error() const;
    // The number of rows when the library knows it, else -1 (QSqlQuery::size).
    virtual int size() const { return -1; }
    virtual int columnCount() const = 0;
    // The item value of column (below columnCount) of the current row.
    virtual QVariant value(int column, OV_SqlValueReader &reader) = 0;
    // Whether column of the current row is null (value then gives the
    // reader's null of the column); false where the reader cannot tell
    // cheaply.
    virtual bool isNull(int column)
    {
        Q_UNUSED(column);
        return false;
    }
};
