#pragma once
// Helpers the table test fixtures share: creating a table from its table
// object, counting rows, class-system table names, times to whole seconds.

#include "BackendFixture.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QList>
#include <QVariantList>
#include <utility>

class OV_SqlDialect;
class Orvelo_DB_BaseObject;

namespace TableTestSupport {

// Runs the table's CREATE TABLE and index statements; the first error or empty.
QString createTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db);
// The same, with the error prefixed by the table name.
QString createNamedTable(Orvelo_DB_BaseObject &table, QSqlDatabase &db);
// True for the tables that live in the class-system schema.
bool isClassTable(const QString &table);
// " WHERE <condition>", or empty for an empty condition.
QString whereClause(const QString &condition);
// SELECT COUNT(*) FROM <sqlTable><tail>, tail as given (e.g. a WHERE clause).
int countRows(QSqlDatabase &db, const QString &sqlTable, const QString &tail = QString(),
              const QVariantList &values = {});
// The current time to whole seconds.
QDateTime nowToSeconds();

using RowValues = QList<std::pair<QString, QVariant>>;
// Values in the form the dialect and driver bind them.
QVariantList sqlValues(const QVariantList &values, const OV_SqlDialect &dialect, const QString &driverName);
// INSERTs rows of the same columns into sqlTable (already quoted), 200 rows
// a statement (a round trip a row takes minutes over ODBC); error or empty.
QString insertRows(QSqlDatabase &db, const OV_SqlDialect &dialect, const QString &sqlTable,
                   const QList<RowValues> &rows);

} // namespace TableTestSupport

// IV_REQUIRE_NO_PROBLEM(problem) (SkipGuard.h) skips the test, or in CI fails
// it, when a fixture could not be set up.
