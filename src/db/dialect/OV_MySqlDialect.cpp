#include "db/dialect/OV_MySqlDialect.h"

#include "db/OV_LockWait.h"

#include <QSqlError>

QString OV_MySqlDialect::columnType(QMetaType::Type type, int length) const
{
    switch (type) {
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::Int:
        return QStringLiteral("integer");
    case QMetaType::LongLong:
        return QStringLiteral("bigint");
    case QMetaType::Double:
        return QStringLiteral("DOUBLE");
    case QMetaType::QString:
        return length > 0 ? QStringLiteral("varchar(%1)").arg(length) : QStringLiteral("longtext");
    case QMetaType::QByteArray:
        return length <= 64 ? QStringLiteral("BLOB") : QStringLiteral("MEDIUMBLOB");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QTime:
        return QStringLiteral("time(3)");
    case QMetaType::QDateTime:
        return QStringLiteral("datetime(3)");
    case QMetaType::QUuid:
        return QStringLiteral("BINARY(16)");
    default:
        return QString();
    }
}

QString OV_MySqlDialect::booleanLiteral(bool value) const
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString OV_MySqlDialect::foreignKeyName(const ForeignKey &key) const
{
    if (key.name.isEmpty())
        return QString();
    return QStringLiteral("CONSTRAINT ") + quote(key.name) + QLatin1Char(' ');
}

QString OV_MySqlDialect::pagingClause(int offset, int limit, bool) const
{
    if (offset < 0 || (limit < 0 && offset == 0))
        return QString();
    // MySQL has no OFFSET without LIMIT: the largest row count stands for "all".
    const QString rows = limit < 0 ? QStringLiteral("18446744073709551615") : QString::number(limit);
    return QStringLiteral(" LIMIT ") + rows + QStringLiteral(" OFFSET ") + QString::number(offset);
}

QString OV_MySqlDialect::updateFromTableSql(const QString &schema, const QString &table,
                                            const QString &sourceSchema, const QString &source,
                                            const QStringList &setColumns,
                                            const QStringList &matchColumns,
                                            const QStringList &sourceFilterColumns) const
{
    if (matchColumns.isEmpty())
        return QString();
    const QString target = qualified(schema, table);
    const QString from = qualified(sourceSchema, source);
    return QStringLiteral("UPDATE ") + target + QLatin1Char(',') + from + QStringLiteral(" SET ")
           + setFromSourceSql(target, from, setColumns)
           + matchSourceSql(target, from, matchColumns, sourceFilterColumns);
}

QString OV_MySqlDialect::updateFromSelectSql(const QString &table, const QString &select, const QString &alias,
                                             const QList<Assignment> &assignments, const QString &condition) const
{
    // A multi-table UPDATE: the select is a derived table.
    const QString target = quote(table);
    return QStringLiteral("UPDATE ") + target + QStringLiteral(",(") + select + QStringLiteral(") ") + quote(alias)
           + QStringLiteral(" SET ") + assignmentsSql(target, assignments) + QStringLiteral(" WHERE ") + condition;
}

bool OV_MySqlDialect::isDuplicateKeyError(const QSqlError &error) const
{
    return errorCodes(error).contains(QLatin1String("1062"));
}

QList<OV_SqlDialect::Statement> OV_MySqlDialect::sessionStatements(const QString &, const QString &) const
{
    // A row lock another session holds is waited for this long.
    return {{QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(OV_LockWait::seconds()), {}}};
}

QString OV_MySqlDialect::collationQuery() const
{
    return QStringLiteral(
        "SELECT DEFAULT_COLLATION_NAME FROM INFORMATION_SCHEMA.SCHEMATA WHERE SCHEMA_NAME=?");
}

bool OV_MySqlDialect::isAcceptedCollation(const QString &collation) const
{
    const QString name = collation.trimmed().toLower();
    return name == QLatin1String("utf8_bin") || name == QLatin1String("utf8mb4_bin")
           || name == QLatin1String("utf8mb3_bin");
}

QString OV_MySqlDialect::createDatabaseSql(const QString &database) const
{
    return QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + quote(database)
           + QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_bin");
}

QList<OV_SqlDialect::Statement> OV_MySqlDialect::createSchemaStatements(const QString &schema) const
{
    return {Statement{createDatabaseSql(schema), {}}};
}

QString OV_MySqlDialect::schemaDatabaseName(const QString &, const QString &schema) const
{
    return schema;
}

QString OV_MySqlDialect::columnsQuery() const
{
    return QStringLiteral("SELECT COLUMN_NAME,COLUMN_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                          "WHERE TABLE_NAME=? AND TABLE_SCHEMA=COALESCE(NULLIF(?,''),DATABASE()) "
                          "ORDER BY ORDINAL_POSITION");
}

QString OV_MySqlDialect::indexNamesQuery() const
{
    return QStringLiteral("SELECT DISTINCT INDEX_NAME FROM INFORMATION_SCHEMA.STATISTICS "
                          "WHERE TABLE_NAME=? AND TABLE_SCHEMA=COALESCE(NULLIF(?,''),DATABASE())");
}

QString OV_MySqlDialect::schemaColumnsQuery() const
{
    return QStringLiteral("SELECT TABLE_NAME,COLUMN_NAME,COLUMN_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                          "WHERE TABLE_SCHEMA=COALESCE(NULLIF(?,''),DATABASE()) "
                          "ORDER BY TABLE_NAME,ORDINAL_POSITION");
}

QString OV_MySqlDialect::schemaIndexNamesQuery() const
{
    return QStringLiteral("SELECT DISTINCT TABLE_NAME,INDEX_NAME FROM INFORMATION_SCHEMA.STATISTICS "
                          "WHERE TABLE_SCHEMA=COALESCE(NULLIF(?,''),DATABASE())");
}

QStringList OV_MySqlDialect::addColumnsSql(const QString &schema, const QString &table,
                                           const QList<QSqlField> &columns) const
{
    if (columns.isEmpty())
        return {};
    QStringList parts;
    for (const QSqlField &column : columns)
        parts << columnSql(column);
    return {QStringLiteral("ALTER TABLE ") + qualified(schema, table) + QStringLiteral(" ADD (")
            + parts.join(QLatin1Char(',')) + QLatin1Char(')')};
}

QString OV_MySqlDialect::modifyColumnSql(const QString &schema, const QString &table,
                                         const QSqlField &column) const
{
    return QStringLiteral("ALTER TABLE ") + qualified(schema, table)
           + QStringLiteral(" MODIFY COLUMN ") + columnSql(column);
}
