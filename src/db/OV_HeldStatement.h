#pragma once
// A statement kept between calls, valid for one text on one connection, and
// the statements held before it (most recently used first) in one slot.

#include <QSqlError>
#include <QString>
#include <QVariant>

#include <memory>

class OV_NativeStatement;
class QSqlDatabase;
class QSqlQuery;

struct OV_HeldStatement
{
    OV_HeldStatement(const QString &sql, const QString &connectionName);
    ~OV_HeldStatement();

    QString sql;
    QString connectionName;
    // Qt's statement, or (for a held native read) the reader library's own.
    std::unique_ptr<QSqlQuery> query;
    std::unique_ptr<OV_NativeStatement> native;
    // The statement held before this one, most recently used first: reads
    // by key lists alternate between full chunks and a shorter last chunk,
    // updates between their sets of changed columns.
    std::unique_ptr<OV_HeldStatement> previous;

    bool holds(const QString &text, const QString &connection, bool own) const;
    // Whether the chain from this one holds text on connection in Qt's form.
    bool chainHolds(const QString &text, const QString &connection) const;
    // Makes slot hold sql prepared on db: a held statement of that text
    // (moved to the front), or a new one, keeping at most depth statements
    // of db's connection; own: one of the reader library (OV_NativeRows::
    // prepare) instead of a QSqlQuery. False when preparing failed; slot
    // then holds the failed statement alone (own: nothing).
    static bool hold(std::unique_ptr<OV_HeldStatement> &slot, const QString &sql, QSqlDatabase &db, bool reuse,
                     int depth = 2, bool own = false);
    // sql run with values (in the driver's form) bound by position, held in
    // slot for the next call of the same text: on SQLite prepared by the
    // library itself (Qt's prepare names each marker, and SQLite looks each
    // name up among all the others), else as a QSqlQuery. False when
    // preparing or running failed: error and failedSql then say what the
    // error record takes.
    static bool run(std::unique_ptr<OV_HeldStatement> &slot, const QString &sql, const QVariantList &values,
                    QSqlDatabase &db, bool reuse, QSqlError &error, QString &failedSql);

private:
    // A new statement of sql on db, or null when preparing failed (slot
    // then holds the failed one, as hold says).
    static std::unique_ptr<OV_HeldStatement> prepared(std::unique_ptr<OV_HeldStatement> &slot, const QString &sql,
                                                      QSqlDatabase &db, bool own);
};
