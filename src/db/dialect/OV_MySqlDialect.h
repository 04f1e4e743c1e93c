#pragma once

#include "db/dialect/OV_SqlDialect.h"

// MySQL and MariaDB, through QMYSQL or through ODBC.
class OV_MySqlDialect : public OV_SqlDialect
{
public:
    Kind kind() const override { return MySql; }
    QString name() const override { return QStringLiteral("MySQL"); }

    QChar identifierQuote() const override { return QLatin1Char('`'); }
    QString columnType(QMetaType::Type type, int length) const override;
    QString booleanLiteral(bool value) const override;
    QString autoIncrementKeyword() const override { return QStringLiteral("AUTO_INCREMENT"); }
    bool indexesInCreateTable() const override { return true; }
    bool indexesForeignKeys() const override { return true; }

    QString pagingClause(int offset, int limit, bool hasOrderBy) const override;
    // With an equality on the index's first columns the server reads a
    // descending page backwards from the end of those rows (every row above
    // the page again, each fetched), not from the page's start.
    QString descendingPageIndexHint(const QString &index) const override
    {
        return QStringLiteral(" FORCE INDEX (") + quote(index) + QLatin1Char(')');
    }
    QString updateFromTableSql(const QString &schema, const QString &table,
                               const QString &sourceSchema, const QString &source,
                               const QStringList &setColumns, const QStringList &matchColumns,
                               const QStringList &sourceFilterColumns) const override;
    QString updateFromSelectSql(const QString &table, const QString &select, const QString &alias,
                                const QList<Assignment> &assignments, const QString &condition) const override;

    // CHAR() alone makes a binary string, which would make the whole
    // expression compare as bytes.
    QString withoutBlanks(const QString &expression) const override
    {
        return QStringLiteral("TRIM(REPLACE(") + expression + QStringLiteral(", CHAR(9 USING utf8mb4), ' '))");
    }

    int maxBoundValues() const override { return 60000; }
    // A statement near the limit runs to megabytes of text (NULL for every
    // unbound column of every row), which client and server parse anew for
    // each prepare; a few thousand values insert fastest.
    int valuesPerInsert() const override { return 4000; }

    bool isDuplicateKeyError(const QSqlError &error) const override;
    // An UPDATE reports the rows it matched, also those it left as they
    // were: none means no row had the key.
    QString connectOptions() const override { return QStringLiteral("CLIENT_FOUND_ROWS"); }
    QList<Statement> sessionStatements(const QString &mainDatabase, const QString &schema) const override;
    QString collationQuery() const override;
    bool isAcceptedCollation(const QString &collation) const override;
    QString serverVersionQuery() const override { return QStringLiteral("SELECT VERSION()"); }
    QString createDatabaseSql(const QString &database) const override;
    QList<Statement> createSchemaStatements(const QString &schema) const override;
    QString schemaDatabaseName(const QString &mainDatabase, const QString &schema) const override;
    QString columnsQuery() const override;
    QString indexNamesQuery() const override;
    QString schemaColumnsQuery() const override;
    QString schemaIndexNamesQuery() const override;
    QStringList addColumnsSql(const QString &schema, const QString &table,
                              const QList<QSqlField> &columns) const override;
    QString modifyColumnSql(const QString &schema, const QString &table,
                            const QSqlField &column) const override;

protected:
    QString foreignKeyName(const ForeignKey &key) const override;
};
