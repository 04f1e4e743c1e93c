/*
 * Builds the Transact-SQL text for table and column definitions, paging, joined updates, catalog
 * lookups and database setup, and tells duplicate-key failures from other errors. The methods
 * shown keep no state and run nothing: they return text or statements for the caller to execute,
 * with an empty result meaning there is nothing to run. Names reach the text in two forms: quoted
 * identifiers where a statement addresses an object, and string literals where a name is compared
 * as data or passed to a server function. An empty schema stands for the connection's default
 * schema, which the catalog queries and the table-exists check resolve through SCHEMA_NAME().
 */
#include "db/dialect/OV_SqlServerDialect.h"

#include <QSqlError>

// Doubling each apostrophe keeps the name inside its literal: a'b becomes N'a''b'. The N prefix
// makes it Unicode, so characters outside the server's code page survive. Use this where a name is
// data; as an identifier it needs quote() instead.
QString OV_SqlServerDialect::nameLiteral(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("N'") + inner + QLatin1Char('\'');
}

QString OV_SqlServerDialect::columnType(QMetaType::Type type, int length) const
{
    switch (type) {
    case QMetaType::Bool:
        return QStringLiteral("bit");
    case QMetaType::Int:
        return QStringLiteral("integer");
    case QMetaType::LongLong:
        return QStringLiteral("bigint");
    case QMetaType::Double:
        // Holds twelve digits before the point and six after it, so further decimals of a double
        // are rounded away on storing.
        return QStringLiteral("decimal(18,6)");
    // 4000 is the largest length nvarchar(n) accepts. A length of 255 gives nvarchar(255), while
    // 0, a negative length or 5000 gives nvarchar(max).
    case QMetaType::QString:
        // nvarchar: the accepted binary collations are not UTF-8, varchar
        // would lose every character outside the code page.
        return length > 0 && length <= 4000 ? QStringLiteral("nvarchar(%1)").arg(length)
                                            : QStringLiteral("nvarchar(max)");
    case QMetaType::QByteArray:
        return QStringLiteral("VARBINARY(MAX)");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QTime:
        return QStringLiteral("time(3)");
    case QMetaType::QDateTime:
        return QStringLiteral("datetime2(3)");
    case QMetaType::QUuid:
        return QStringLiteral("uniqueidentifier");
    default:
        return QString();
    }
}

QString OV_SqlServerDialect::booleanLiteral(bool value) const
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString OV_SqlServerDialect::foreignKeyActionWord(int action) const
{
    // SQL Server has no RESTRICT; NO ACTION refuses the change the same way.
    if (action == Restrict)
        return QStringLiteral("NO ACTION");
    return OV_SqlDialect::foreignKeyActionWord(action);
}

QString OV_SqlServerDialect::createTablePrefix(const Table &table) const
{
    // The IF governs just the statement that follows it, so the caller must append the table
    // definition directly to this prefix. The schema and table names are literals here because
    // they are compared with catalog values.
    if (!table.ifNotExists)
        return QStringLiteral("CREATE TABLE ");
    const QString schema = table.schema.isEmpty() ? QStringLiteral("SCHEMA_NAME()")
                                                  : nameLiteral(table.schema);
    return QStringLiteral("IF NOT EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA=")
           + schema + QStringLiteral(" AND TABLE_NAME=") + nameLiteral(table.name)
           + QStringLiteral(") CREATE TABLE ");
}

QString OV_SqlServerDialect::pagingClause(int offset, int limit, bool hasOrderBy) const
{
    // Offset 40 with limit 20 gives " OFFSET 40 ROWS FETCH NEXT 20 ROWS ONLY"; offset 40 with a
    // negative limit skips 40 rows and reads all the rest. Without an ORDER BY of the caller's,
    // the constant sort satisfies the syntax but promises no row order between pages.
    if (offset < 0 || (limit < 0 && offset == 0))
        return QString();
    // OFFSET ... FETCH needs an ORDER BY.
    QString text = hasOrderBy ? QString() : QStringLiteral(" ORDER BY (SELECT NULL)");
    text += QStringLiteral(" OFFSET ") + QString::number(offset) + QStringLiteral(" ROWS");
    if (limit >= 0)
        text += QStringLiteral(" FETCH NEXT ") + QString::number(limit) + QStringLiteral(" ROWS ONLY");
    return text;
}

QString OV_SqlServerDialect::updateFromTableSql(const QString &schema, const QString &table,
                                                const QString &sourceSchema, const QString &source,
                                                const QStringList &setColumns,
                                                const QStringList &matchColumns,
                                                const QStringList &sourceFilterColumns) const
{
    if (matchColumns.isEmpty())
        return QString();
    const QString target = qualified(schema, table);
    const QString from = qualified(sourceSchema, source);
    // The target is named again in FROM beside the source, and the WHERE built by matchSourceSql()
    // joins the two; without it every target row would pair with every source row. Match columns
    // should identify one source row, since SQL Server takes an arbitrary one when several match.
    return QStringLiteral("UPDATE ") + target + QStringLiteral(" SET ")
           + setFromSourceSql(QString(), from, setColumns) + QStringLiteral(" FROM ") + target
           + QLatin1Char(',') + from + matchSourceSql(target, from, matchColumns, sourceFilterColumns);
}

QString OV_SqlServerDialect::updateFromSelectSql(const QString &table, const QString &select, const QString &alias,
                                                 const QList<Assignment> &assignments, const QString &condition) const
{
    const QString target = quote(table);
    // Placeholders bind in text order: those in assignment expressions first, then the select's,
    // then the condition's. WHERE is always written, so the condition must not be empty. The table
    // is quoted as a single name, without a schema.
    return QStringLiteral("UPDATE ") + target + QStringLiteral(" SET ") + assignmentsSql(QString(), assignments)
           + QStringLiteral(" FROM ") + target + QStringLiteral(",(") + select + QStringLiteral(") ") + quote(alias)
           + QStringLiteral(" WHERE ") + condition;
}

bool OV_SqlServerDialect::isDuplicateKeyError(const QSqlError &error) const
{
    // 2627: PRIMARY KEY or UNIQUE constraint, 2601: unique index. Qt 6.4's
    // ODBC driver reports only the last message's code, which for both is
    // 3621 "The statement has been terminated."; 3621 follows other errors
    // too, so it counts only when the messages name a duplicate key.
    const QStringList codes = errorCodes(error);
    // Codes such as "2627;3621" are settled here, without looking at the message text.
    if (codes.contains(QLatin1String("2627")) || codes.contains(QLatin1String("2601")))
        return true;
    return codes.contains(QLatin1String("3621"))
           && error.databaseText().contains(QLatin1String("duplicate key"), Qt::CaseInsensitive);
}

QString OV_SqlServerDialect::collationQuery() const
{
    return QStringLiteral("SELECT collation_name FROM sys.databases WHERE name=?");
}

bool OV_SqlServerDialect::isAcceptedCollation(const QString &collation) const
{
    // Only the suffix counts: Latin1_General_100_BIN2 passes, while Latin1_General_CI_AS, a name
    // ending in _UTF8 and an empty name are refused.
    const QString name = collation.trimmed().toUpper();
    return name.endsWith(QLatin1String("_BIN")) || name.endsWith(QLatin1String("_BIN2"));
}

QString OV_SqlServerDialect::createDatabaseSql(const QString &database) const
{
    // DB_ID is NULL for an unknown database, so an existing one is left alone and keeps its
    // collation. The collation given to a new one satisfies isAcceptedCollation().
    return QStringLiteral("IF DB_ID(") + nameLiteral(database) + QStringLiteral(") IS NULL CREATE DATABASE ")
           + quote(database) + QStringLiteral(" COLLATE Latin1_General_100_BIN2");
}

QList<OV_SqlDialect::Statement> OV_SqlServerDialect::createSchemaStatements(const QString &schema) const
{
    // CREATE SCHEMA must open its batch, hence EXEC.
    const QString create = QStringLiteral("CREATE SCHEMA ") + quote(schema);
    // The name is escaped twice, first as an identifier and then with the whole CREATE statement
    // as a literal, so an apostrophe in it arrives intact inside EXEC.
    return {Statement{QStringLiteral("IF SCHEMA_ID(") + nameLiteral(schema)
                          + QStringLiteral(") IS NULL EXEC(") + nameLiteral(create) + QLatin1Char(')'),
                      {}}};
}

QString OV_SqlServerDialect::columnsQuery() const
{
    // DATA_TYPE carries no length: SQL Server columns are never widened.
    return QStringLiteral("SELECT COLUMN_NAME,DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                          "WHERE TABLE_NAME=? AND TABLE_SCHEMA=COALESCE(NULLIF(?,''),SCHEMA_NAME()) "
                          "ORDER BY ORDINAL_POSITION");
}

QString OV_SqlServerDialect::indexNamesQuery() const
{
    // A table without a clustered index has a catalog row with no name, which the last condition
    // drops. NULLIF turns an empty schema into NULL, and COALESCE then puts the default schema in
    // its place.
    return QStringLiteral("SELECT i.name FROM sys.indexes i JOIN sys.tables t ON t.object_id=i.object_id "
                          "WHERE t.name=? AND SCHEMA_NAME(t.schema_id)=COALESCE(NULLIF(?,''),SCHEMA_NAME()) "
                          "AND i.name IS NOT NULL");
}

QString OV_SqlServerDialect::schemaColumnsQuery() const
{
    return QStringLiteral("SELECT TABLE_NAME,COLUMN_NAME,DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS "
                          "WHERE TABLE_SCHEMA=COALESCE(NULLIF(?,''),SCHEMA_NAME()) "
                          "ORDER BY TABLE_NAME,ORDINAL_POSITION");
}

QString OV_SqlServerDialect::schemaIndexNamesQuery() const
{
    return QStringLiteral("SELECT t.name,i.name FROM sys.indexes i JOIN sys.tables t ON t.object_id=i.object_id "
                          "WHERE SCHEMA_NAME(t.schema_id)=COALESCE(NULLIF(?,''),SCHEMA_NAME()) "
                          "AND i.name IS NOT NULL");
}

QStringList OV_SqlServerDialect::addColumnsSql(const QString &schema, const QString &table,
                                               const QList<QSqlField> &columns) const
{
    if (columns.isEmpty())
        return {};
    QStringList parts;
    for (const QSqlField &column : columns)
        parts << columnSql(column);
    // One ALTER TABLE carries all the columns after a single ADD, so they are added together or
    // not at all. The default stays in each definition because a not-null column needs one when
    // the table already has rows.
    return {QStringLiteral("ALTER TABLE ") + qualified(schema, table) + QStringLiteral(" ADD ")
            + parts.join(QLatin1Char(','))};
}

QString OV_SqlServerDialect::modifyColumnSql(const QString &schema, const QString &table,
                                             const QSqlField &column) const
{
    // ALTER COLUMN takes no DEFAULT.
    return QStringLiteral("ALTER TABLE ") + qualified(schema, table)
           + QStringLiteral(" ALTER COLUMN ") + columnSql(column, false);
}
