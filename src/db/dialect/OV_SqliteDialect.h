#pragma once

#include "db/dialect/OV_SqlDialect.h"

// SQLite through QSQLITE. The class-system schema is a second database file
// attached to every connection under the schema's name.
class OV_SqliteDialect : public OV_SqlDialect
{
public:
    Kind kind() const override { return Sqlite; }
    QString name() const override { return QStringLiteral("SQLite"); }

    QChar identifierQuote() const override { return QLatin1Char('"'); }
    QString columnType(QMetaType::Type type, int length) const override;
    QString booleanLiteral(bool value) const override;
    QString autoIncrementKeyword() const override { return QStringLiteral("AUTOINCREMENT"); }

    QString pagingClause(int offset, int limit, bool hasOrderBy) const override;
    QString rowKeyColumn() const override { return QStringLiteral("rowid"); }
    QString updateFromTableSql(const QString &schema, const QString &table,
                               const QString &sourceSchema, const QString &source,
                               const QStringList &setColumns, const QStringList &matchColumns,
                               const QStringList &sourceFilterColumns) const override;
    QString withoutIndex(const QString &term) const override { return QLatin1Char('+') + term; }
    QString updateFromSelectSql(const QString &table, const QString &select, const QString &alias,
                                const QList<Assignment> &assignments, const QString &condition) const override;
    QString updateFromRowSql(const QString &table, const QStringList &columns, const QString &select,
                             const QString &condition) const override;

    // The documented SQLite limit (Debian's build allows 250000).
    int maxBoundValues() const override { return 32766; }
    QString charLength(const QString &expression) const override
    {
        return QStringLiteral("LENGTH(") + expression + QLatin1Char(')');
    }
    // Qt's driver turns every "?" into a named marker, which SQLite looks up
    // one by one: preparing grows with the square of the markers. Around a
    // thousand values per statement inserts fastest.
    int valuesPerInsert() const override { return 999; }
    bool bindsInListsSorted() const override { return true; }

    bool isDuplicateKeyError(const QSqlError &error) const override;
    QString collationQuery() const override { return QString(); }
    bool isAcceptedCollation(const QString &) const override { return true; }
    QString serverVersionQuery() const override { return QStringLiteral("SELECT sqlite_version()"); }
    QString createDatabaseSql(const QString &) const override { return QString(); }
    QList<Statement> createSchemaStatements(const QString &) const override { return {}; }
    // The schema's file beside the main file: "<main base name>.<schema>.sqlite".
    QString schemaDatabaseName(const QString &mainDatabase, const QString &schema) const override;
    QString connectOptions() const override;
    QList<Statement> sessionStatements(const QString &mainDatabase,
                                       const QString &schema) const override;
    // An 8 MiB page cache (the session's is 64 MiB).
    QList<Statement> longTransactionStatements() const override
    {
        return {{QStringLiteral("PRAGMA cache_size = -8192"), {}}};
    }
    // A 2 MiB page cache and the whole file mapped (up to the library's
    // bound), on the main file and the schema's.
    QList<Statement> readOnceStatements(const QString &schema) const override;
    // Both files' write-ahead logs written back into the files.
    QList<Statement> closingStatements(const QString &schema) const override;
    QString columnsQuery() const override;
    QString indexNamesQuery() const override;
    QString schemaColumnsQuery() const override;
    QString schemaIndexNamesQuery() const override;
    QStringList addColumnsSql(const QString &schema, const QString &table,
                              const QList<QSqlField> &columns) const override;
    // SQLite keeps text of any length in a varchar column: nothing to widen.
    QString modifyColumnSql(const QString &, const QString &, const QSqlField &) const override
    {
        return QString();
    }
    bool isInternalTable(const QString &table) const override;

protected:
    QString keyColumnSql(const Table &table, const QSqlField &field) const override;
    QString keyClause(const Table &table) const override;
    QString indexTarget(const QString &schema, const QString &table,
                        const QString &indexName) const override;

private:
    // The table's key is one auto-value integer column: SQLite writes it as
    // "INTEGER PRIMARY KEY AUTOINCREMENT" on the column itself.
    static bool hasAutoIncrementKey(const Table &table);
};
