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

bool OV_SchemaInspector::readColumn(const QString &sql, const QVariantList &bound,
                                    QStringList &values, QStringList *seconds)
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
        values.append(OV_SqlDriver::readValue(query.value(0), QMetaType::QString).toString());
        if (seconds)
            seconds->append(OV_SqlDriver::readValue(query.value(1), QMetaType::QString).toString());
    }
    return true;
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
