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

bool OV_SchemaInspector::readRows(const QString &sql, const QVariantList &bound, int width,
                                  QList<QStringList> &rows)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_error = query.lastError().text();
        return false;
    }
    const OV_SqlDriver driver(m_db.driverName());
    for (const QVariant &value : bound)
        query.addBindValue(driver.bindValue(value, m_dialect.kind()));
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        QStringList row;
        row.reserve(width);
        for (int i = 0; i < width; ++i)
            row.append(OV_SqlDriver::readValue(query.value(i), QMetaType::QString).toString());
        rows.append(row);
    }
    return true;
}

bool OV_SchemaInspector::readColumn(const QString &sql, const QVariantList &bound,
                                    QStringList &values, QStringList *seconds)
{
    QList<QStringList> rows;
    if (!readRows(sql, bound, seconds ? 2 : 1, rows))
        return false;
    for (const QStringList &row : std::as_const(rows)) {
        values.append(row.at(0));
        if (seconds)
            seconds->append(row.at(1));
    }
    return true;
}

void OV_SchemaInspector::setCaching(bool caching)
{
    m_caching = caching;
    m_cache.clear();
}

void OV_SchemaInspector::forgetTable(const QString &table)
{
    for (SchemaCache &cache : m_cache) {
        cache.columns.remove(table);
        cache.indexes.remove(table);
    }
}

bool OV_SchemaInspector::readSchema(const QString &schema, SchemaCache &cache)
{
    if (!refreshSqliteSchema(schema))
        return false;
    QList<QStringList> rows;
    if (!readRows(m_dialect.schemaColumnsQuery(), {schema}, 3, rows))
        return false;
    for (const QStringList &row : std::as_const(rows)) {
        cache.columns[row.at(0)].append({row.at(1), row.at(2)});
        // Every table read has its (maybe empty) index set.
        cache.indexes[row.at(0)];
    }
    rows.clear();
    if (!readRows(m_dialect.schemaIndexNamesQuery(), {schema}, 2, rows))
        return false;
    for (const QStringList &row : std::as_const(rows)) {
        const auto table = cache.indexes.find(row.at(0));
        if (table != cache.indexes.end())
            table->insert(row.at(1));
    }
    return true;
}

const OV_SchemaInspector::SchemaCache *OV_SchemaInspector::cachedSchema(const QString &schema)
{
    if (!m_caching)
        return nullptr;
    auto found = m_cache.find(schema);
    if (found == m_cache.end()) {
        // A catalogue that cannot be read is not tried again in the run.
        SchemaCache cache;
        cache.read = readSchema(schema, cache);
        found = m_cache.insert(schema, cache);
    }
    return found->read ? &found.value() : nullptr;
}

QString OV_SchemaInspector::tablesQuery(const QString &schema) const
{
    switch (m_dialect.kind()) {
    case OV_SqlDialect::Sqlite:
        return QStringLiteral("SELECT name FROM ")
               + m_dialect.quote(schema.isEmpty() ? QStringLiteral("main") : schema)
               + QStringLiteral(".sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    case OV_SqlDialect::SqlServer:
        return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE='BASE TABLE' "
                              "AND TABLE_SCHEMA=COALESCE(NULLIF(?,''),SCHEMA_NAME())");
    case OV_SqlDialect::MySql:
        break;
    }
    return QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE='BASE TABLE' "
                          "AND TABLE_SCHEMA=COALESCE(NULLIF(?,''),DATABASE())");
}

bool OV_SchemaInspector::tables(const QString &schema, QStringList &names)
{
    const QVariantList bound = m_dialect.kind() == OV_SqlDialect::Sqlite ? QVariantList()
                                                                          : QVariantList{schema};
    return readColumn(tablesQuery(schema), bound, names);
}

bool OV_SchemaInspector::refreshSqliteSchema(const QString &schema)
{
    if (m_dialect.kind() != OV_SqlDialect::Sqlite)
        return true;
    // SQLite's pragma functions read the schema this connection has cached;
    // a table or index another connection made (the class-system DDL runs
    // on its own) shows only after a statement that reads the catalogue.
    QStringList ignored;
    return readColumn(QStringLiteral("SELECT 1 FROM ") + m_dialect.quote(schema.isEmpty() ? QStringLiteral("main") : schema)
                          + QStringLiteral(".sqlite_master LIMIT 1"),
                      {}, ignored);
}

bool OV_SchemaInspector::columns(const QString &schema, const QString &table,
                                 QHash<QString, QString> &types)
{
    if (const SchemaCache *cache = cachedSchema(schema)) {
        const auto found = cache->columns.constFind(table);
        if (found != cache->columns.cend()) {
            for (const auto &column : found.value())
                types.insert(column.first, column.second);
            return true;
        }
    }
    if (!refreshSqliteSchema(schema))
        return false;
    QStringList names;
    QStringList typeTexts;
    if (!readColumn(m_dialect.columnsQuery(), {table, schema}, names, &typeTexts))
        return false;
    for (qsizetype i = 0; i < names.size(); ++i)
        types.insert(names.at(i), typeTexts.at(i));
    return true;
}

bool OV_SchemaInspector::indexNames(const QString &schema, const QString &table, QSet<QString> &names)
{
    if (const SchemaCache *cache = cachedSchema(schema)) {
        const auto found = cache->indexes.constFind(table);
        if (found != cache->indexes.cend()) {
            names.unite(found.value());
            return true;
        }
    }
    if (!refreshSqliteSchema(schema))
        return false;
    QStringList list;
    if (!readColumn(m_dialect.indexNamesQuery(), {table, schema}, list))
        return false;
    for (const QString &name : std::as_const(list))
        names.insert(name);
    return true;
}

bool OV_SchemaInspector::schemaExists(const QString &schema)
{
    QString sql;
    switch (m_dialect.kind()) {
    case OV_SqlDialect::Sqlite:
        return true;
    case OV_SqlDialect::SqlServer:
        sql = QStringLiteral("SELECT name FROM sys.schemas WHERE name=?");
        break;
    case OV_SqlDialect::MySql:
        sql = QStringLiteral("SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME=?");
        break;
    }
    QStringList found;
    return readColumn(sql, {schema}, found) && !found.isEmpty();
}
