/*
 * Answers, in SQL Server's terms, the questions the base dialect leaves to each database: how
 * names are quoted, how a statement is spelled, which limits apply. Fixed answers are given
 * inline, longer statement texts are only declared. The class adds no data members and its
 * overrides are const, so an answer depends on the arguments rather than on earlier calls.
 */
#pragma once

#include "db/dialect/OV_SqlDialect.h"

// Microsoft SQL Server through ODBC. The class-system schema is a schema
// inside the main database.
class OV_SqlServerDialect : public OV_SqlDialect
{
public:
    Kind kind() const override { return SqlServer; }
    QString name() const override { return QStringLiteral("SQL Server"); }

    // Double quotes delimit names only while QUOTED_IDENTIFIER is ON, which ODBC connections have
    // by default; with it OFF the server reads "Name" as a string.
    QChar identifierQuote() const override { return QLatin1Char('"'); }
    QString columnType(QMetaType::Type type, int length) const override;
    QString booleanLiteral(bool value) const override;
    QString autoIncrementKeyword() const override { return QStringLiteral("IDENTITY(1,1)"); }
    QString foreignKeyActionWord(int action) const override;
    // The server rejects a foreign key whose cascades could reach one table by two routes, or in a
    // cycle, when the key is created.
    bool refusesMultipleCascadePaths() const override { return true; }
    bool uuidAsText() const override { return true; }

    // T-SQL accepts OFFSET ... FETCH only after an ORDER BY, a condition SQLite's LIMIT does not
    // have; hence the flag matters here.
    QString pagingClause(int offset, int limit, bool hasOrderBy) const override;
    bool readsListsUnpaged() const override { return true; }
    QString updateFromTableSql(const QString &schema, const QString &table,
                               const QString &sourceSchema, const QString &source,
                               const QStringList &setColumns, const QStringList &matchColumns,
                               const QStringList &sourceFilterColumns) const override;
    QString updateFromSelectSql(const QString &table, const QString &select, const QString &alias,
                                const QList<Assignment> &assignments, const QString &condition) const override;
    bool supportsRegexp() const override { return false; }
    // The empty operator goes with supportsRegexp() being false: ask that first, since an empty
    // operator between two operands is no valid SQL.
    QString regexpOperator(bool) const override { return QString(); }

    // TRIM arrived in SQL Server 2017; LTRIM(RTRIM()) is older.
    QString withoutBlanks(const QString &expression) const override
    {
        // Tabs become spaces before the trim, as LTRIM and RTRIM remove spaces only. A tab, "A", a
        // tab, "B" and a space thus give "A B": the inner tab stays as a space.
        return QStringLiteral("LTRIM(RTRIM(REPLACE(") + expression + QStringLiteral(", CHAR(9), ' ')))");
    }
    int maxBoundValues() const override { return 2100; }
    QString charLength(const QString &expression) const override
    {
        return QStringLiteral("LEN(") + expression + QLatin1Char(')');
    }
    // The server's bound for one VALUES list. The 2100 parameters often end a statement sooner: 2
    // bound columns allow 1000 rows, 3 columns only 700 and 30 columns 70.
    int maxRowsPerInsert() const override { return 1000; }

    bool isDuplicateKeyError(const QSqlError &error) const override;
    QString collationQuery() const override;
    bool isAcceptedCollation(const QString &collation) const override;
    QString serverVersionQuery() const override { return QStringLiteral("SELECT @@VERSION"); }
    QString createDatabaseSql(const QString &database) const override;
    QList<Statement> createSchemaStatements(const QString &schema) const override;
    QString schemaDatabaseName(const QString &mainDatabase, const QString &) const override
    {
        return mainDatabase;
    }
    QString columnsQuery() const override;
    QString indexNamesQuery() const override;
    QString schemaColumnsQuery() const override;
    QString schemaIndexNamesQuery() const override;
    QStringList addColumnsSql(const QString &schema, const QString &table,
                              const QList<QSqlField> &columns) const override;
    QString modifyColumnSql(const QString &schema, const QString &table,
                            const QSqlField &column) const override;

protected:
    QString createTablePrefix(const Table &table) const override;

private:
    // N'...' literal of a name, for the catalog look-ups of the DDL.
    static QString nameLiteral(const QString &name);
};
