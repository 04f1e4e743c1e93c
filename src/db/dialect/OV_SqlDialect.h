#pragma once
// Everything that differs between the SQL servers the system writes text for:
// one subclass per server kind, one process-wide current dialect.
//
// Conventions of every builder here:
// - identifiers are always quoted with the dialect's quote, part by part for
//   schema-qualified names, a quote inside a name doubled;
// - values never stand in the text: every value is a positional "?";
// - a schema argument names the class-system schema; empty means the main
//   database.

#include <QList>
#include <QMetaType>
#include <QSqlField>
#include <QSqlIndex>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>


class OV_ConnectionText;
class OV_SqlDriver;
class QSqlDatabase;
class QSqlError;

class OV_SqlDialect
{
public:
    enum Kind { MySql, Sqlite, SqlServer };

    // Action numbers of the table definitions' foreign keys.
    enum ForeignKeyAction { NoAction = 0, Cascade = 1, Restrict = 2, SetNull = 3 };

    struct ForeignKey
    {
        QString name;
        QStringList columns;
        QString referenceTable;
        QStringList referenceColumns; // same order as columns
        int onDelete = NoAction;
        int onUpdate = NoAction;
    };

    struct Index
    {
        QSqlIndex index;
        bool unique = false;
    };

    struct Table
    {
        QString schema;
        QString name;
        QList<QSqlField> keyColumns; // primary key, in key order; unnamed ones are left out
        QList<QSqlField> columns;    // key columns among them are written once, with the keys
        QList<ForeignKey> foreignKeys;
        QList<Index> indexes;        // written into CREATE TABLE where indexesInCreateTable()
        bool ifNotExists = false;
    };

    // A statement with the values to bind to its "?" in order.
    struct Statement
    {
        QString sql;
        QVariantList values;
    };

    virtual ~OV_SqlDialect();

    // --- the process-wide dialect ------------------------------------------
    static const OV_SqlDialect &dialect(Kind kind);
    static const OV_SqlDialect &sqlDialect(); // MySQL until a connection sets one
    static void setSqlDialect(Kind kind);

    // The dialect for a connection: a text starting with "DRIVER=" is ODBC
    // whatever the Qt driver, and the server behind ODBC decides (the server
    // the driver reports, else the ODBC driver's name; SQL Server when
    // neither tells).
    static Kind chooseKind(const QString &qtDriverName, const OV_ConnectionText &text,
                           const QString &reportedServer = QString());
    // The same for a text not parsed yet.
    static Kind chooseKind(const QString &qtDriverName, const QString &connectionText,
                           const QString &reportedServer = QString());
    // The server an open connection reports: Qt's DBMS type, else the text
    // of "SELECT @@VERSION"; empty when neither answers.
    static QString reportedServer(const QSqlDatabase &db);

    virtual Kind kind() const = 0;
    virtual QString name() const = 0;

    // --- identifiers -----------------------------------------------------
    virtual QChar identifierQuote() const = 0;
    QString quote(const QString &identifier) const;
    QString qualified(const QString &schema, const QString &name) const;

    // --- column definitions ------------------------------------------------
    // Type text for a column of the given type and declared length; empty for
    // a type the schema does not use.
    virtual QString columnType(QMetaType::Type type, int length) const = 0;
    virtual QString booleanLiteral(bool value) const = 0;
    // " DEFAULT x" for a bool or integer default, empty otherwise.
    QString defaultClause(const QVariant &defaultValue) const;
    virtual QString autoIncrementKeyword() const = 0;
    virtual QString foreignKeyActionWord(int action) const;
    // The server refuses a foreign key with a cascading action (CASCADE, SET
    // NULL) that reaches a table a second time or in a cycle.
    virtual bool refusesMultipleCascadePaths() const { return false; }
    // Uuids are bound as 36-character text (else as 16 bytes).
    virtual bool uuidAsText() const { return false; }
    // CREATE TABLE names the table's indexes itself (one statement instead
    // of one per index: on InnoDB each CREATE INDEX is a table change).
    virtual bool indexesInCreateTable() const { return false; }
    // The server makes an index for a foreign key's columns itself.
    virtual bool indexesForeignKeys() const { return false; }
    // An IN list's values are best bound in ascending order: the database
    // files them into an index of its own, which takes an ascending value
    // without a search. The rows read do not depend on the list's order.
    virtual bool bindsInListsSorted() const { return false; }
    // The value bound for a uuid: its text without braces, or the 16 bytes
    // of RFC 4122.
    QVariant uuidValue(const QUuid &uuid) const;
    // A uuid column's value as a driver hands it back: 16 bytes, or text
    // with or without braces; the null uuid for anything else.
    static QUuid variantToUuid(const QVariant &value);
    // "quoted-name type[ not null][ DEFAULT x]".
    QString columnSql(const QSqlField &field, bool withDefault = true) const;

    // --- statements --------------------------------------------------------
    QString createTableSql(const Table &table) const;
    QString createIndexSql(const QString &schema, const QString &table, const QSqlIndex &index,
                           bool unique) const;
    QString dropTableSql(const QString &schema, const QString &table) const;
    // Tail of a SELECT reading one page. No text for a negative offset, or for
    // a negative limit (no limit) at offset 0.
    virtual QString pagingClause(int offset, int limit, bool hasOrderBy) const = 0;
    // Long lists (the article list of an assortment) are read in one query
    // rather than page by page.
    virtual bool readsListsUnpaged() const { return false; }
    // A column every table has that finds its row by itself (SQLite's
    // rowid); empty where there is none.
    virtual QString rowKeyColumn() const { return QString(); }
    // Text after a SELECT's table that makes the server read a descending
    // page through the named index; empty where the server seeks on its own.
    virtual QString descendingPageIndexHint(const QString &index) const
    {
        Q_UNUSED(index);
        return QString();
    }
    // UPDATE of the target from the rows of a source table: every setColumn
    // from the source, rows matched on matchColumns, and for each of
    // sourceFilterColumns a condition source.column=? (bound in order).
    // Empty without a match column: such an UPDATE would touch every row.
    virtual QString updateFromTableSql(const QString &schema, const QString &table,
                                       const QString &sourceSchema, const QString &source,
                                       const QStringList &setColumns,
                                       const QStringList &matchColumns,
                                       const QStringList &sourceFilterColumns) const = 0;
    // A column of an UPDATE and the expression it is set to.
    struct Assignment
    {
        QString column;
        QString expression;
    };
    // UPDATE of table from the rows of a select under alias, matched by
    // condition (which may name the table and the alias): each assignment
    // set. Values bound in the select come before those of the condition.
    virtual QString updateFromSelectSql(const QString &table, const QString &select, const QString &alias,
                                        const QList<Assignment> &assignments,
                                        const QString &condition) const = 0;
    // UPDATE of table setting columns together to the one row of select,
    // which may name the table's row, on the rows of condition (every row
    // when empty). Empty where the server takes no list of columns on the
    // left of SET.
    virtual QString updateFromRowSql(const QString & /*table*/, const QStringList & /*columns*/,
                                     const QString & /*select*/, const QString & /*condition*/) const
    {
        return QString();
    }
    // A column term of a condition the planner is not to look up through an
    // index (it scans the table in stored order instead); unchanged where
    // the server has no such form.
    virtual QString withoutIndex(const QString &term) const { return term; }
    // The number of characters of a text expression.
    virtual QString charLength(const QString &expression) const
    {
        return QStringLiteral("CHAR_LENGTH(") + expression + QLatin1Char(')');
    }
    // A text expression without its blanks (spaces and tabs) at either end:
    // a text of blanks only compares equal to ''.
    virtual QString withoutBlanks(const QString &expression) const;
    // The same rule on a value read: empty or blanks only.
    static bool isBlank(const QString &text);
    virtual bool supportsRegexp() const { return true; }
    // " REGEXP " / " NOT REGEXP " or the server's form; empty when unsupported.
    virtual QString regexpOperator(bool negated) const;

    // --- limits --------------------------------------------------------------
    // The most values one statement may bind on this server.
    virtual int maxBoundValues() const = 0;
    // The most values one statement may bind through the given driver.
    int boundValueLimit(const OV_SqlDriver &driver) const;
    // Keys one IN list of a statement binds beside otherValues further
    // values: within the driver's limit and at most maxKeysPerStatement
    // (Qt's SQLite driver names every "?" and SQLite matches each name
    // against those before it, so longer lists cost their square).
    static constexpr int maxKeysPerStatement = 1600;
    int keysPerStatement(const OV_SqlDriver &driver, int otherValues = 0) const;
    // Values a multi-row INSERT aims at (below the limit where larger
    // statements cost more than they save).
    virtual int valuesPerInsert() const { return maxBoundValues(); }
    virtual int maxRowsPerInsert() const { return 0; } // 0: no limit of its own

    // --- server --------------------------------------------------------------
    virtual bool isDuplicateKeyError(const QSqlError &error) const = 0;
    // Query of the database's collation, one bound value (the database name);
    // empty when the server has no collation to check.
    virtual QString collationQuery() const = 0;
    virtual bool isAcceptedCollation(const QString &collation) const = 0;
    virtual QString serverVersionQuery() const = 0;
    virtual QString createDatabaseSql(const QString &database) const = 0;
    // Statements that create the class-system schema (run on the main database).
    virtual QList<Statement> createSchemaStatements(const QString &schema) const = 0;
    // Database name of a separate connection to the class-system schema.
    virtual QString schemaDatabaseName(const QString &mainDatabase, const QString &schema) const = 0;
    // Qt connect options for the driver; empty when none.
    virtual QString connectOptions() const { return QString(); }
    // Statements to run on every newly opened connection.
    virtual QList<Statement> sessionStatements(const QString &mainDatabase,
                                               const QString &schema) const;
    // Statements for a connection that writes one long transaction: its
    // changed pages go to the journal past a few MiB instead of piling up in
    // its memory; none where the server keeps them.
    virtual QList<Statement> longTransactionStatements() const { return {}; }
    // Statements for a connection that reads an export's rows once over (the
    // export's own and its readers'): pages read past the file's mapping are
    // kept in a few MiB instead of the session's cache, whatever the size of
    // the data; none where the server keeps them.
    virtual QList<Statement> readOnceStatements(const QString &) const { return {}; }
    // Statements to run on a connection before it closes for good.
    virtual QList<Statement> closingStatements(const QString &) const { return {}; }
    // Column names and server types of a table; bound values: table, schema
    // (empty: the main database).
    virtual QString columnsQuery() const = 0;
    // Index names of a table; bound values as columnsQuery().
    virtual QString indexNamesQuery() const = 0;
    // The same for every table of a schema at once; bound value: schema
    // (empty: the main database). Rows: table, column, type in column order
    // of each table / table, index name.
    virtual QString schemaColumnsQuery() const = 0;
    virtual QString schemaIndexNamesQuery() const = 0;
    // Statements that add the columns to an existing table.
    virtual QStringList addColumnsSql(const QString &schema, const QString &table,
                                      const QList<QSqlField> &columns) const = 0;
    // Statement that redefines a column with a wider type; empty when the
    // server needs none.
    virtual QString modifyColumnSql(const QString &schema, const QString &table,
                                    const QSqlField &column) const = 0;
    // Tables of the server's own that the schema code leaves alone.
    virtual bool isInternalTable(const QString &table) const;

protected:
    OV_SqlDialect() = default;
    OV_SqlDialect(const OV_SqlDialect &) = delete;
    OV_SqlDialect &operator=(const OV_SqlDialect &) = delete;

    QString quotedList(const QStringList &names) const;
    // "(c1 ASC,c2 DESC)" of an index.
    QString indexColumnsSql(const QSqlIndex &index) const;
    virtual QString keyClause(const Table &table) const;
    QString foreignKeyClause(const ForeignKey &key) const;
    virtual QString keyColumnSql(const Table &table, const QSqlField &field) const;
    virtual QString foreignKeyName(const ForeignKey &key) const;
    virtual QString createTablePrefix(const Table &table) const;
    // "index ON table" of CREATE INDEX.
    virtual QString indexTarget(const QString &schema, const QString &table,
                                const QString &indexName) const;
    // SET list "c"=source."c",...; each target column qualified by
    // targetReference unless that is empty.
    QString setFromSourceSql(const QString &targetReference, const QString &sourceReference,
                             const QStringList &columns) const;
    // SET list "c"=expression,...; each column qualified by targetReference
    // unless that is empty.
    QString assignmentsSql(const QString &targetReference, const QList<Assignment> &assignments) const;
    // " WHERE target."k"=source."k" AND ... AND source."f"=?".
    QString matchSourceSql(const QString &targetReference, const QString &sourceReference,
                           const QStringList &matchColumns,
                           const QStringList &sourceFilterColumns) const;
    // The native error codes of an error: "1062", "2627;3621", ...
    static QStringList errorCodes(const QSqlError &error);
};
