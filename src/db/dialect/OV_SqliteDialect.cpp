#include "db/dialect/OV_SqliteDialect.h"

#include "db/OV_LockWait.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

QString OV_SqliteDialect::columnType(QMetaType::Type type, int length) const
{
    switch (type) {
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("integer");
    case QMetaType::Double:
        return QStringLiteral("DOUBLE");
    case QMetaType::QString:
        return length > 0 ? QStringLiteral("varchar(%1)").arg(length) : QStringLiteral("text");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QTime:
        return QStringLiteral("time");
    case QMetaType::QDateTime:
        return QStringLiteral("datetime");
    case QMetaType::QUuid:
        return QStringLiteral("BINARY(16)");
    default:
        return QString();
    }
}

QString OV_SqliteDialect::booleanLiteral(bool value) const
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool OV_SqliteDialect::hasAutoIncrementKey(const Table &table)
{
    const QSqlField *key = nullptr;
    for (const QSqlField &column : table.keyColumns) {
        if (column.name().isEmpty())
            continue;
        if (key)
            return false;
        key = &column;
    }
    if (!key || !key->isAutoValue())
        return false;
    const int type = key->metaType().id();
    return type == QMetaType::Int || type == QMetaType::LongLong;
}

QString OV_SqliteDialect::keyColumnSql(const Table &table, const QSqlField &field) const
{
    // An auto value needs the column to be the whole key; in a composite key
    // SQLite has none, and the column is written plainly.
    if (hasAutoIncrementKey(table))
        return columnSql(field) + QStringLiteral(" PRIMARY KEY ") + autoIncrementKeyword();
    return columnSql(field);
}

QString OV_SqliteDialect::keyClause(const Table &table) const
{
    return hasAutoIncrementKey(table) ? QString() : OV_SqlDialect::keyClause(table);
}

QString OV_SqliteDialect::indexTarget(const QString &schema, const QString &table,
                                      const QString &indexName) const
{
    // SQLite names the schema on the index; the table stays unqualified.
    return qualified(schema, indexName) + QStringLiteral(" ON ") + quote(table);
}

QString OV_SqliteDialect::pagingClause(int offset, int limit, bool) const
{
    if (offset < 0 || (limit < 0 && offset == 0))
        return QString();
    return QStringLiteral(" LIMIT ") + QString::number(limit < 0 ? -1 : limit)
           + QStringLiteral(" OFFSET ") + QString::number(offset);
}

QString OV_SqliteDialect::updateFromTableSql(const QString &schema, const QString &table,
                                             const QString &sourceSchema, const QString &source,
                                             const QStringList &setColumns,
                                             const QStringList &matchColumns,
                                             const QStringList &sourceFilterColumns) const
{
    if (matchColumns.isEmpty())
        return QString();
    // SQLite takes no qualified column on the left of SET.
    const QString target = qualified(schema, table);
    const QString from = qualified(sourceSchema, source);
    return QStringLiteral("UPDATE ") + target + QStringLiteral(" SET ")
           + setFromSourceSql(QString(), from, setColumns) + QStringLiteral(" FROM ") + from
           + matchSourceSql(target, from, matchColumns, sourceFilterColumns);
}

QString OV_SqliteDialect::updateFromSelectSql(const QString &table, const QString &select, const QString &alias,
                                              const QList<Assignment> &assignments, const QString &condition) const
{
    // UPDATE ... FROM (SQLite 3.33): no qualified column on the left of SET.
    return QStringLiteral("UPDATE ") + quote(table) + QStringLiteral(" SET ") + assignmentsSql(QString(), assignments)
           + QStringLiteral(" FROM (") + select + QStringLiteral(") ") + quote(alias) + QStringLiteral(" WHERE ")
           + condition;
}

QString OV_SqliteDialect::updateFromRowSql(const QString &table, const QStringList &columns, const QString &select,
                                           const QString &condition) const
{
    // A row value on the left of SET (SQLite 3.15).
    QString text = QStringLiteral("UPDATE ") + quote(table) + QStringLiteral(" SET (") + quotedList(columns)
                   + QStringLiteral(")=(") + select + QLatin1Char(')');
    if (!condition.isEmpty())
        text += QStringLiteral(" WHERE ") + condition;
    return text;
}

bool OV_SqliteDialect::isDuplicateKeyError(const QSqlError &error) const
{
    // Extended result codes: SQLITE_CONSTRAINT_UNIQUE and _PRIMARYKEY.
    const QStringList codes = errorCodes(error);
    return codes.contains(QLatin1String("2067")) || codes.contains(QLatin1String("1555"));
}

QString OV_SqliteDialect::schemaDatabaseName(const QString &mainDatabase, const QString &schema) const
{
    if (mainDatabase.isEmpty() || mainDatabase == QLatin1String(":memory:"))
        return QStringLiteral(":memory:");
    // The schema name comes from settings: keep it to one plain file name.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    QString fileSafe = schema;
    fileSafe.replace(unsafe, QStringLiteral("_"));
    const QFileInfo main(mainDatabase);
    return main.dir().filePath(main.completeBaseName() + QLatin1Char('.') + fileSafe
                               + QStringLiteral(".sqlite"));
}

QString OV_SqliteDialect::connectOptions() const
{
    // A write waits this long for the lock of another program's transaction.
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_ENABLE_REGEXP").arg(qint64(OV_LockWait::seconds()) * 1000);
}

QList<OV_SqlDialect::Statement> OV_SqliteDialect::sessionStatements(const QString &mainDatabase,
                                                                    const QString &schema) const
{
    // Statement journals in memory: a multi-row INSERT inside a transaction
    // keeps the pages it changes in one, which otherwise spills to a temporary
    // file past 64 KiB; a large import wrote most of its bytes there.
    // A 64 MiB page cache and reads through a 256 MiB mapping: with the
    // default 2 MiB cache a large import or export spent a third of its time
    // rereading index pages from the operating system.
    QList<Statement> statements{{QStringLiteral("PRAGMA foreign_keys = ON"), {}},
                                {QStringLiteral("PRAGMA temp_store = MEMORY"), {}}};
    const auto perDatabase = [&statements](const QString &prefix) {
        for (const char *setting : {"cache_size = -65536", "mmap_size = 268435456",
                                    "journal_mode=WAL"})
            statements << Statement{QStringLiteral("PRAGMA ") + prefix
                                        + QLatin1String(setting),
                                    {}};
    };
    perDatabase(QString());
    if (!schema.isEmpty()) {
        statements << Statement{QStringLiteral("ATTACH DATABASE ? AS ") + quote(schema),
                                {schemaDatabaseName(mainDatabase, schema)}};
        perDatabase(quote(schema) + QLatin1Char('.'));
    }
    return statements;
}

QList<OV_SqlDialect::Statement> OV_SqliteDialect::readOnceStatements(const QString &schema) const
{
    // Mapped pages are the file's, not the program's memory; what the mapping
    // does not reach (pages in the write-ahead log) passes through the cache.
    QList<Statement> statements;
    const auto perDatabase = [&statements](const QString &prefix) {
        for (const char *setting : {"cache_size = -2048", "mmap_size = 2147418112"})
            statements << Statement{QStringLiteral("PRAGMA ") + prefix + QLatin1String(setting), {}};
    };
    perDatabase(QString());
    if (!schema.isEmpty())
        perDatabase(quote(schema) + QLatin1Char('.'));
    return statements;
}

QList<OV_SqlDialect::Statement> OV_SqliteDialect::closingStatements(const QString &schema) const
{
    // The checkpoint does not wait for another program's write lock: that
    // program checkpoints when it ends.
    QList<Statement> statements{{QStringLiteral("PRAGMA busy_timeout = 0"), {}},
                                {QStringLiteral("PRAGMA main.wal_checkpoint(TRUNCATE)"), {}}};
    if (!schema.isEmpty()) {
        statements << Statement{QStringLiteral("PRAGMA ") + quote(schema)
                                    + QStringLiteral(".wal_checkpoint(TRUNCATE)"),
                                {}};
    }
    return statements;
}

QString OV_SqliteDialect::columnsQuery() const
{
    return QStringLiteral(
        "SELECT name,type FROM pragma_table_info(?,COALESCE(NULLIF(?,''),'main')) ORDER BY cid");
}

QString OV_SqliteDialect::indexNamesQuery() const
{
    return QStringLiteral("SELECT name FROM pragma_index_list(?,COALESCE(NULLIF(?,''),'main'))");
}

namespace {

// Rows of a pragma over every ordinary table of the schema bound (its own
// sqlite_ tables left out).
QString overSchemaTables(const QString &columns, const QString &pragma)
{
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM pragma_table_list t JOIN ") + pragma
           + QStringLiteral(" WHERE t.schema=COALESCE(NULLIF(?,''),'main') AND t.type='table' "
                            "AND t.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
}

} // namespace

QString OV_SqliteDialect::schemaColumnsQuery() const
{
    return overSchemaTables(QStringLiteral("t.name,c.name,c.type"),
                            QStringLiteral("pragma_table_info(t.name,t.schema) c"))
           + QStringLiteral(" ORDER BY t.name,c.cid");
}

QString OV_SqliteDialect::schemaIndexNamesQuery() const
{
    return overSchemaTables(QStringLiteral("t.name,i.name"), QStringLiteral("pragma_index_list(t.name,t.schema) i"));
}

QStringList OV_SqliteDialect::addColumnsSql(const QString &schema, const QString &table,
                                            const QList<QSqlField> &columns) const
{
    // One column per statement: SQLite's ALTER TABLE adds no list.
    QStringList statements;
    for (const QSqlField &column : columns) {
        statements << QStringLiteral("ALTER TABLE ") + qualified(schema, table)
                          + QStringLiteral(" ADD COLUMN ") + columnSql(column);
    }
    return statements;
}

bool OV_SqliteDialect::isInternalTable(const QString &table) const
{
    return table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}
