/*
 * Asks the server's catalogue through one helper, readRows, which prepares a statement, binds its
 * values and returns the rows as texts. Column and index questions first try a per-schema cache,
 * filled in bulk by readSchema; when it has no entry for the table, they query the server for that
 * table alone. SQLite differs throughout: schema names are quoted into the statement, and a
 * catalogue read comes before the column and index queries. Server errors come back as the
 * result's error, except that a failed bulk read only turns the cache off for that schema.
 */
#include "db/OV_SchemaInspector.h"

#include "db/dialect/OV_SqlDriver.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

OV_SchemaInspector::OV_SchemaInspector(const QSqlDatabase &db, const OV_SqlDialect &dialect)
    : m_db(db)
    , m_dialect(dialect)
{
}

// The values are bound by position, so bound must follow the order of the markers in sql. Each row
// gets exactly width texts, so callers may index up to width - 1 unchecked.
OV_Result<QList<QStringList>> OV_SchemaInspector::readRows(const QString &sql, const QVariantList &bound, int width)
{
    QSqlQuery query(m_db);
    // Rows are read once in order, so the driver need not keep earlier ones; Qt wants this set
    // before the statement is executed.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return OV_ResultError(query.lastError().text());
    const OV_SqlDriver driver(m_db.driverName());
    for (const QVariant &value : bound)
        query.addBindValue(driver.bindValue(value, m_dialect.kind()));
    if (!query.exec())
        return OV_ResultError(query.lastError().text());
    QList<QStringList> rows;
    while (query.next()) {
        QStringList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row.append(OV_SqlDriver::readValue(query.value(i), QMetaType::QString).toString());
        rows.append(row);
    }
    return rows;
}

namespace {

// The first text of every row.
QStringList schemaFirstColumn(const QList<QStringList> &rows)
{
    QStringList values;
    values.reserve(rows.size());
    for (const QStringList &row : rows)
        values.append(row.at(0));
    return values;
}

} // namespace

void OV_SchemaInspector::setCaching(bool caching)
{
    // Clears in both directions: switching on again while already on drops the old snapshot, and
    // schemas whose read had failed get another try.
    m_caching = caching;
    m_cache.clear();
}

void OV_SchemaInspector::forgetTable(const QString &table)
{
    // Removing the entry, rather than emptying it, is what sends the next question to the server.
    // The answer is not stored again, so the table is queried on each question until setCaching
    // clears the cache.
    for (SchemaCache &cache : m_cache) {
        cache.columns.remove(table);
        cache.indexes.remove(table);
    }
}

OV_Result<> OV_SchemaInspector::readSchema(const QString &schema, SchemaCache &cache)
{
    // Must come before both bulk queries, for the reason given in refreshSqliteSchema.
    if (OV_Result<> refreshed = refreshSqliteSchema(schema); !refreshed)
        return refreshed;
    const OV_Result<QList<QStringList>> columns = readRows(m_dialect.schemaColumnsQuery(), {schema}, 3);
    if (!columns)
        return columns.error();
    for (const QStringList &row : columns.value()) {
        // Rows are table, column, type. Appending keeps the server's order, so columns() resolves
        // duplicate names as its direct query does: the later one wins.
        cache.columns[row.at(0)].append({row.at(1), row.at(2)});
        // Every table read has its (maybe empty) index set.
        cache.indexes[row.at(0)];
    }
    const OV_Result<QList<QStringList>> indexes = readRows(m_dialect.schemaIndexNamesQuery(), {schema}, 2);
    if (!indexes)
        return indexes.error();
    for (const QStringList &row : indexes.value()) {
        // Looks up without creating: an index whose table gave no column rows is dropped, so that
        // table stays unknown to the cache and is asked for on its own.
        const auto table = cache.indexes.find(row.at(0));
        if (table != cache.indexes.end())
            table->insert(row.at(1));
    }
    return {};
}

// The pointer leads into m_cache, so use it at once: a later insert, setCaching or destruction can
// invalidate it.
const OV_SchemaInspector::SchemaCache *OV_SchemaInspector::cachedSchema(const QString &schema)
{
    if (!m_caching)
        return nullptr;
    auto found = m_cache.find(schema);
    if (found == m_cache.end()) {
        // A catalogue that cannot be read is not tried again in the run.
        SchemaCache cache;
        // A failure halfway can leave some tables filled in; read stays false then, and the
        // partial content is never handed out.
        cache.read = readSchema(schema, cache).ok();
        found = m_cache.insert(schema, cache);
    }
    return found->read ? &found.value() : nullptr;
}

QString OV_SchemaInspector::tablesQuery(const QString &schema) const
{
    switch (m_dialect.kind()) {
    case OV_SqlDialect::Sqlite:
        // A schema name is an identifier here and cannot be bound, so it is quoted into the text.
        // The escaped underscore matches only itself; as a plain LIKE wildcard it would also hide
        // a user table such as "sqlite3data".
        return QStringLiteral("SELECT name FROM ")
               + m_dialect.quote(schema.isEmpty() ? QStringLiteral("main") : schema)
               + QStringLiteral(".sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    case OV_SqlDialect::SqlServer:
        // An empty schema becomes NULL through NULLIF, and COALESCE then picks the connection's
        // default schema, so one statement with one marker serves both cases.
        return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE='BASE TABLE' "
                              "AND TABLE_SCHEMA=COALESCE(NULLIF(?,''),SCHEMA_NAME())");
    case OV_SqlDialect::MySql:
        break;
    }
    return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE='BASE TABLE' "
                          "AND TABLE_SCHEMA=COALESCE(NULLIF(?,''),DATABASE())");
}

OV_Result<QStringList> OV_SchemaInspector::tables(const QString &schema)
{
    // The SQLite statement has no marker, so nothing may be bound to it; the other two have
    // exactly one.
    const QVariantList bound = m_dialect.kind() == OV_SqlDialect::Sqlite ? QVariantList()
                                                                          : QVariantList{schema};
    const OV_Result<QList<QStringList>> rows = readRows(tablesQuery(schema), bound, 1);
    if (!rows)
        return rows.error();
    return schemaFirstColumn(rows.value());
}

OV_Result<> OV_SchemaInspector::refreshSqliteSchema(const QString &schema)
{
    if (m_dialect.kind() != OV_SqlDialect::Sqlite)
        return {};
    // SQLite's pragma functions read the schema this connection has cached;
    // a table or index another connection made (the class-system DDL runs
    // on its own) shows only after a statement that reads the catalogue.
    const OV_Result<QList<QStringList>> read = readRows(
        QStringLiteral("SELECT 1 FROM ") + m_dialect.quote(schema.isEmpty() ? QStringLiteral("main") : schema)
            + QStringLiteral(".sqlite_master LIMIT 1"),
        {}, 1);
    // Only failure matters here. An empty catalogue yields no row and still counts as a successful
    // refresh.
    if (!read)
        return read.error();
    return {};
}

OV_Result<QHash<QString, QString>> OV_SchemaInspector::columns(const QString &schema, const QString &table)
{
    QHash<QString, QString> types;
    if (const SchemaCache *cache = cachedSchema(schema)) {
        // A miss does not mean that the table is absent: it may have been forgotten or created
        // since the bulk read, so the server decides below.
        const auto found = cache->columns.constFind(table);
        if (found != cache->columns.cend()) {
            for (const auto &column : found.value())
                types.insert(column.first, column.second);
            return types;
        }
    }
    if (OV_Result<> refreshed = refreshSqliteSchema(schema); !refreshed)
        return refreshed.error();
    // The table is bound before the schema, in the order of the dialect's markers. No rows give an
    // empty hash, not an error.
    const OV_Result<QList<QStringList>> rows = readRows(m_dialect.columnsQuery(), {table, schema}, 2);
    if (!rows)
        return rows.error();
    for (const QStringList &row : rows.value())
        types.insert(row.at(0), row.at(1));
    return types;
}

OV_Result<QSet<QString>> OV_SchemaInspector::indexNames(const QString &schema, const QString &table)
{
    if (const SchemaCache *cache = cachedSchema(schema)) {
        // An entry holding an empty set is a real answer, a table without indexes, and is returned
        // without a query.
        const auto found = cache->indexes.constFind(table);
        if (found != cache->indexes.cend())
            return found.value();
    }
    if (OV_Result<> refreshed = refreshSqliteSchema(schema); !refreshed)
        return refreshed.error();
    const OV_Result<QList<QStringList>> rows = readRows(m_dialect.indexNamesQuery(), {table, schema}, 1);
    if (!rows)
        return rows.error();
    QSet<QString> names;
    for (const QStringList &row : rows.value())
        names.insert(row.at(0));
    return names;
}

OV_Result<bool> OV_SchemaInspector::schemaExists(const QString &schema)
{
    QString sql;
    switch (m_dialect.kind()) {
    case OV_SqlDialect::Sqlite:
        // Answered without a query, so sql is filled for the other two kinds only.
        return true;
    case OV_SqlDialect::SqlServer:
        sql = QStringLiteral("SELECT name FROM sys.schemas WHERE name=?");
        break;
    case OV_SqlDialect::MySql:
        sql = QStringLiteral("SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME=?");
        break;
    }
    const OV_Result<QList<QStringList>> rows = readRows(sql, {schema}, 1);
    if (!rows)
        return rows.error();
    // The name itself is not needed: one row means that the schema exists.
    return !rows.value().isEmpty();
}
