#include "SchemaTestSupport.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/OV_DynamicDbObject.h"
#include "db/Orvelo_DB_BaseObject.h"
#include "db/Orvelo_Db_Creator.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_TableObjects.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QVariant>

namespace SchemaTestSupport {
namespace {

QString text(const QVariant &value)
{
    return OV_SqlDriver::readValue(value, QMetaType::QString).toString();
}

// Binds the values by position and returns column 0 of every row. If second is given, column 1 is
// appended to it in the same pass, so equal indexes in both lists belong to the same row. A failed
// query looks the same as one without rows.
QStringList firstColumn(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                        QStringList *second = nullptr)
{
    QSqlQuery query(db);
    query.prepare(sql);
    const OV_SqlDriver driver(db.driverName());
    // Only a QSqlDatabase is passed in, so the server kind is asked of a temporary fixture.
    const OV_SqlDialect::Kind server = BackendFixture().expectedKind();
    for (const QVariant &value : values)
        query.addBindValue(driver.bindValue(value, server));
    QStringList result;
    if (!query.exec())
        return result;
    while (query.next()) {
        result << text(query.value(0));
        if (second)
            *second << text(query.value(1));
    }
    return result;
}

// An empty result stands for the main database; indexes() turns it into databaseName().
QString schemaOf(const BackendFixture &fixture, bool classSystem)
{
    return classSystem ? fixture.schemaName() : QString();
}

} // namespace

QSet<QString> tables(const BackendFixture &fixture, Orvelo_DB_Connection &connection, bool classSystem)
{
    QSqlDatabase db = connection.database();
    QStringList names;
    if (fixture.backend() == BackendFixture::Sqlite) {
        // A schema name in front of sqlite_master is an identifier and cannot be bound, hence the
        // quoting. SQLite itself adds sqlite_sequence once a table uses AUTOINCREMENT, so the
        // query leaves it out.
        const QString schema = classSystem ? fixture.dialect().quote(fixture.schemaName())
                                           : QStringLiteral("main");
        names = firstColumn(db, QStringLiteral("SELECT name FROM ") + schema
                                    + QStringLiteral(".sqlite_master WHERE type='table' AND name<>'sqlite_sequence'"),
                            {});
    } else {
        names = firstColumn(db, QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA=?"),
                            {classSystem ? fixture.schemaName() : fixture.databaseName()});
    }
    return QSet<QString>(names.cbegin(), names.cend());
}

// Maps column names to lower-case types, so "VARCHAR(40)" and "varchar(40)" compare equal; the
// names keep their case. An unknown table gives an empty hash.
QHash<QString, QString> columns(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                                const QString &table, bool classSystem)
{
    QSqlDatabase db = connection.database();
    QStringList names;
    QStringList types;
    if (fixture.backend() == BackendFixture::Sqlite) {
        names = firstColumn(db, QStringLiteral("SELECT name,type FROM pragma_table_info(?,?)"),
                            {table, classSystem ? fixture.schemaName() : QStringLiteral("main")}, &types);
    } else {
        names = firstColumn(db, QStringLiteral("SELECT COLUMN_NAME,COLUMN_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                                               "WHERE TABLE_SCHEMA=? AND TABLE_NAME=?"),
                            {classSystem ? fixture.schemaName() : fixture.databaseName(), table}, &types);
    }
    QHash<QString, QString> result;
    for (qsizetype i = 0; i < names.size(); ++i)
        result.insert(names.at(i), types.at(i).toLower());
    return result;
}

// Includes the indexes the database makes by itself, such as PRIMARY on MariaDB; createdIndexes()
// filters those of keys.
QSet<QString> indexes(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                      const QString &table, bool classSystem)
{
    QSqlDatabase db = connection.database();
    QStringList names;
    if (fixture.backend() == BackendFixture::Sqlite) {
        names = firstColumn(db, QStringLiteral("SELECT name FROM pragma_index_list(?,?)"),
                            {table, classSystem ? fixture.schemaName() : QStringLiteral("main")});
    } else {
        // STATISTICS has one row per indexed column, so an index over two columns would be listed
        // twice without DISTINCT.
        names = firstColumn(db, QStringLiteral("SELECT DISTINCT INDEX_NAME FROM INFORMATION_SCHEMA.STATISTICS "
                                               "WHERE TABLE_SCHEMA=? AND TABLE_NAME=?"),
                            {schemaOf(fixture, classSystem).isEmpty() ? fixture.databaseName()
                                                                      : fixture.schemaName(),
                             table});
    }
    return QSet<QString>(names.cbegin(), names.cend());
}

QSet<QString> createdIndexes(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                             const QString &table, bool classSystem)
{
    QSqlDatabase db = connection.database();
    QStringList names;
    if (fixture.backend() == BackendFixture::Sqlite) {
        // Origin 'c' marks indexes made by CREATE INDEX; those behind UNIQUE and PRIMARY KEY
        // constraints have 'u' and 'pk'.
        names = firstColumn(db, QStringLiteral("SELECT name FROM pragma_index_list(?,?) WHERE origin='c'"),
                            {table, classSystem ? fixture.schemaName() : QStringLiteral("main")});
    } else {
        // InnoDB names the index it makes for a foreign key after the key.
        // Two plain reads: MariaDB 10.11 crashed on the correlated form of
        // this query (NOT EXISTS over REFERENTIAL_CONSTRAINTS) when prepared.
        const QVariantList where{classSystem ? fixture.schemaName() : fixture.databaseName(), table};
        names = firstColumn(db, QStringLiteral("SELECT DISTINCT INDEX_NAME FROM INFORMATION_SCHEMA.STATISTICS "
                                               "WHERE TABLE_SCHEMA=? AND TABLE_NAME=? AND INDEX_NAME<>'PRIMARY'"),
                            where);
        const QStringList keys = firstColumn(db, QStringLiteral("SELECT CONSTRAINT_NAME FROM INFORMATION_SCHEMA.REFERENTIAL_CONSTRAINTS "
                                                                "WHERE CONSTRAINT_SCHEMA=? AND TABLE_NAME=?"),
                                             where);
        // With the indexes idx_a and fk_b and a foreign key fk_b, only idx_a remains. A key
        // without an index of its name changes nothing.
        for (const QString &key : keys)
            names.removeAll(key);
    }
    return QSet<QString>(names.cbegin(), names.cend());
}

// Lists primary key columns that accept NULL. SQLite allows this for most key types unless NOT
// NULL is declared, whereas MySQL and MariaDB make key columns NOT NULL implicitly.
QStringList nullableKeyColumns(const BackendFixture &fixture, Orvelo_DB_Connection &connection,
                               const QString &table, bool classSystem)
{
    QSqlDatabase db = connection.database();
    if (fixture.backend() == BackendFixture::Sqlite) {
        // pk is the column's position in the key, counted from 1, and 0 outside the key. NOTNULL
        // is an SQLite keyword, so the column of that name needs quotes.
        return firstColumn(db, QStringLiteral("SELECT name FROM pragma_table_info(?,?) WHERE pk>0 AND \"notnull\"=0"),
                           {table, classSystem ? fixture.schemaName() : QStringLiteral("main")});
    }
    return firstColumn(db, QStringLiteral("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=? "
                                          "AND TABLE_NAME=? AND COLUMN_KEY='PRI' AND IS_NULLABLE='YES'"),
                       {classSystem ? fixture.schemaName() : fixture.databaseName(), table});
}

// Returns -1 when the count cannot be read, which keeps a missing table apart from an empty one
// (0). The table name carries no schema.
int rowCount(const BackendFixture &fixture, Orvelo_DB_Connection &connection, const QString &table)
{
    const QVariant count = BackendFixture::scalar(
        connection.database(), QStringLiteral("SELECT COUNT(*) FROM ") + fixture.dialect().quote(table));
    return count.isValid() ? count.toInt() : -1;
}

// A file that cannot be opened gives an empty list, the same as one without data lines.
QStringList dataLines(const QString &fileName)
{
    QFile file(QStringLiteral(IV_TEST_DATA_DIR "/") + fileName);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Trimming comes first, so an indented "# note" is skipped too. A # later in the line
        // stays part of the data.
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

// Works in two passes: all tables and their fields first, then all indexes, so no index is created
// before every table has its columns. The first failure ends the run, and what was created until
// then stays.
bool runOn(Orvelo_Db_Creator &creator, const QList<Orvelo_DB_BaseObject *> &tables)
{
    QList<Orvelo_DB_BaseObject *> all;
    for (Orvelo_DB_BaseObject *table : tables) {
        all << table;
        // A history table directly follows its owner and gets the same treatment: A with history
        // and B become A, A's history, B.
        if (qobject_cast<OV_DynamicDbObject *>(table) && table->tableDef().createHistory())
            all << table->historyObject();
    }
    for (Orvelo_DB_BaseObject *table : std::as_const(all)) {
        if (!creator.createTableIfMissing(table) || !creator.checkTableFields(table))
            return false;
    }
    for (Orvelo_DB_BaseObject *table : std::as_const(all)) {
        if (!creator.createIndex(table))
            return false;
    }
    return true;
}

// The result has five entries in a fixed order. An object that was not found stays in the list as
// a null pointer, so callers should check before use.
QList<Orvelo_DB_BaseObject *> availableTables(const Orvelo_DB_Connection &connection)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    // The definitions are loaded before getDbObject() looks up names below.
    manager->load();
    QList<Orvelo_DB_BaseObject *> result;
    for (const QString &name : {QStringLiteral("ConfigGroups"), QStringLiteral("ConfigItems")})
        result << OV_TableObjects::instance(name);
    for (const QString &name : {QStringLiteral("GroupSystem"), QStringLiteral("GroupSystemEntry"),
                                QStringLiteral("sys_class_system_tu_pr")})
        result << manager->getDbObject(name);
    for (Orvelo_DB_BaseObject *table : std::as_const(result)) {
        if (table)
            table->setConnection(connection);
    }
    return result;
}

// Returns an empty string on success, otherwise the connection's error. The dialect is set through
// a static call before opening; it is not tied to this connection and is not restored here.
QString openWithDialect(const BackendFixture &fixture, Orvelo_DB_Connection &connection)
{
    OV_SqlDialect::setSqlDialect(fixture.expectedKind());
    connection = fixture.open();
    return connection.isOpen() ? QString() : connection.lastError();
}

// The caller's connection is closed and replaced by an empty one before tearDown(), so it no
// longer holds the database when the fixture goes.
void closeAndTearDown(BackendFixture &fixture, Orvelo_DB_Connection &connection)
{
    connection.close();
    connection = Orvelo_DB_Connection();
    fixture.tearDown();
}

} // namespace SchemaTestSupport
