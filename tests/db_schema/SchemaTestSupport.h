#pragma once
// Reading back what a schema run left in a test database, through the
// server's catalogue (not through the code under test), and the committed
// lists of expected tables and indexes.

#include "BackendFixture.h"
#include "db/Orvelo_DB_Connection.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Orvelo_DB_BaseObject;
class Orvelo_Db_Creator;

namespace SchemaTestSupport {

// Tables of the main database, or of the class-system schema when classSystem.
QSet<QString> tables(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                     bool classSystem = false);
// Column name -> server type of a table (main database, or the schema).
QHash<QString, QString> columns(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                                const QString &table, bool classSystem = false);
QSet<QString> indexes(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                      const QString &table, bool classSystem = false);
// The indexes the schema made on a table: those the server makes itself
// (primary keys, SQLite's unique constraints, MariaDB's indexes for foreign
// keys) left out.
QSet<QString> createdIndexes(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                             const QString &table, bool classSystem = false);
// Primary-key columns of a table that accept NULL.
QStringList nullableKeyColumns(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                               const QString &table, bool classSystem = false);
// Row count of a table of the main database; -1 when the count fails.
int rowCount(const BackendFixture &fixture, Orvelo_DB_Connection &connection, const QString &table);

// The dialect of the fixture's back end set and a connection of it opened
// into connection; the connection's error, empty when it is open.
QString openWithDialect(const BackendFixture &fixture, Orvelo_DB_Connection &connection);
// The connection closed and let go, then the test database dropped.
void closeAndTearDown(BackendFixture &fixture, Orvelo_DB_Connection &connection);

// Lines of a file of tests/db_schema/data without comments and blank lines.
QStringList dataLines(const QString &fileName);

// The tables that a run of the creator on these objects creates or upgrades:
// each table, the history companion of a declared table that asks for one, then
// the indexes of each. False at the first failing step.
bool runOn(Orvelo_Db_Creator &creator, const QList<Orvelo_DB_BaseObject *> &tables);

// The process-wide table objects of tables that exist whoever else has
// finished: the configuration tables and two declared tables with history
// (one referencing the other), and a declared class-system table.
QList<Orvelo_DB_BaseObject *> availableTables(const Orvelo_DB_Connection &connection);

} // namespace SchemaTestSupport
