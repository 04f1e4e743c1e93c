/*
 * Builds sample table descriptions and SQL texts, and runs statements so that dialect tests can
 * compare results as plain lists. The table functions only fill OV_SqlDialect::Table values;
 * nothing reaches a server until a test turns them into SQL and passes that to run(). The
 * statement builders take quoting and paging from the given dialect, and the reading helpers all
 * go through run(), which prepares, binds and executes. Errors travel as texts, where an empty
 * text means success. A last helper uses these pieces to compare the server's idea of a blank text
 * with the client's.
 */
#pragma once
// Representative tables and small SQL helpers shared by the dialect tests.

#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace DialectFixture {

// Describes one column. A length of -1 leaves the length open, and an invalid QVariant means no
// default, which differs from a default of false or 0.
inline QSqlField column(const QString &name, QMetaType::Type type, int length = -1,
                        bool required = false, const QVariant &defaultValue = QVariant(),
                        bool autoValue = false)
{
    QSqlField field(name, QMetaType(type));
    field.setLength(length);
    field.setRequiredStatus(required ? QSqlField::Required : QSqlField::Optional);
    field.setDefaultValue(defaultValue);
    field.setAutoValue(autoValue);
    return field;
}

inline OV_SqlDialect::Table articleTable()
{
    OV_SqlDialect::Table t;
    t.name = QStringLiteral("Article");
    t.keyColumns = {column(QStringLiteral("Id"), QMetaType::QUuid, -1, true)};
    t.columns = {column(QStringLiteral("EAN"), QMetaType::QString, 14)};
    return t;
}

// The key has the same type and length, text of 3, as Texts.LanguageCode, which refers to it.
inline OV_SqlDialect::Table languageTable()
{
    OV_SqlDialect::Table t;
    t.name = QStringLiteral("Languages");
    t.keyColumns = {column(QStringLiteral("Code"), QMetaType::QString, 3, true)};
    return t;
}

// An auto-increment key, defaults (bool true and false, an integer), a
// CASCADE / NO ACTION key and a RESTRICT / CASCADE key.
inline OV_SqlDialect::Table textsTable()
{
    OV_SqlDialect::Table t;
    t.name = QStringLiteral("Texts");
    // The invalid QVariant stands for "no default" and is there only to reach the last argument,
    // which makes the key auto-increment.
    t.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true, QVariant(), true)};
    t.columns = {column(QStringLiteral("ArticleId"), QMetaType::QUuid, -1, true),
                 column(QStringLiteral("Text"), QMetaType::QString, 255, true),
                 column(QStringLiteral("LanguageCode"), QMetaType::QString, 3),
                 column(QStringLiteral("Active"), QMetaType::Bool, -1, false, true),
                 column(QStringLiteral("Deleted"), QMetaType::Bool, -1, false, false),
                 column(QStringLiteral("Position"), QMetaType::Int, -1, false, 0),
                 column(QStringLiteral("Changed"), QMetaType::QDateTime)};
    OV_SqlDialect::ForeignKey article;
    article.name = QStringLiteral("Texts_fk_1");
    article.columns = {QStringLiteral("ArticleId")};
    article.referenceTable = QStringLiteral("Article");
    article.referenceColumns = {QStringLiteral("Id")};
    article.onDelete = OV_SqlDialect::Cascade;
    article.onUpdate = OV_SqlDialect::NoAction;
    OV_SqlDialect::ForeignKey language;
    language.name = QStringLiteral("Texts_fk_2");
    language.columns = {QStringLiteral("LanguageCode")};
    language.referenceTable = QStringLiteral("Languages");
    language.referenceColumns = {QStringLiteral("Code")};
    language.onDelete = OV_SqlDialect::Restrict;
    language.onUpdate = OV_SqlDialect::Cascade;
    // Both referenced tables, Article and Languages, have to exist before a server that checks
    // references can create this one.
    t.foreignKeys = {article, language};
    return t;
}

inline QSqlIndex textsIndex()
{
    QSqlIndex index(QStringLiteral("Texts"), QStringLiteral("Texts_idx"));
    index.append(column(QStringLiteral("ArticleId"), QMetaType::QUuid), false);
    // The second argument of QSqlIndex::append() means descending, so the index runs by ArticleId
    // ascending and then by Position descending.
    index.append(column(QStringLiteral("Position"), QMetaType::Int), true);
    return index;
}

// The history companion of a plain table: its columns, a change id in the key.
inline OV_SqlDialect::Table historyTable(const QString &name)
{
    // The name is built by appending, so "Texts" becomes "Textshistory". Id is a plain required
    // column here, not auto-increment: the same Id may occur once for each ChangeId.
    OV_SqlDialect::Table t;
    t.name = name + QStringLiteral("history");
    t.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true),
                    column(QStringLiteral("ChangeId"), QMetaType::QString, 36, true)};
    t.columns = {column(QStringLiteral("Text"), QMetaType::QString, 255),
                 column(QStringLiteral("Active"), QMetaType::Bool)};
    return t;
}

inline OV_SqlDialect::Table classTable(const QString &schema)
{
    OV_SqlDialect::Table t;
    t.schema = schema;
    t.name = QStringLiteral("sys_class_units");
    t.keyColumns = {column(QStringLiteral("Id"), QMetaType::QUuid, -1, true)};
    t.columns = {column(QStringLiteral("Name"), QMetaType::QString, 80)};
    // Asks for a CREATE that tolerates an existing table, so the statement can run repeatedly
    // against the same schema.
    t.ifNotExists = true;
    return t;
}

// Statements the tests fill and read their tables with, in the dialect's
// quoting (the product's statements come from OV_StatementBuilder).
using OrderColumn = std::pair<QString, bool>; // column, ascending

// Builds one INSERT for rowCount rows; rowCount must be at least 1. Columns Id and Text with the
// values ?,? and rowCount 2 end in VALUES (?,?),(?,?), so the caller binds four values, row by
// row. The entries of valueList go into the SQL unquoted, which allows expressions as well as
// placeholders.
inline QString insertStatement(const OV_SqlDialect &d, const QString &schema, const QString &table,
                          const QStringList &columns, const QStringList &valueList, int rowCount)
{
    QStringList quoted;
    for (const QString &c : columns)
        quoted << d.quote(c);
    const QString group = QLatin1Char('(') + valueList.join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + d.qualified(schema, table) + QStringLiteral(" (")
           + quoted.join(QLatin1Char(',')) + QStringLiteral(") VALUES ")
           + QStringList(rowCount, group).join(QLatin1Char(','));
}

// SELECT of the columns with the dialect's paging clause.
inline QString selectStatement(const OV_SqlDialect &d, const QString &schema, const QString &table,
                          const QStringList &columns, const QString &whereSql,
                          const QList<OrderColumn> &order, int offset = -1, int limit = -1)
{
    // No columns means SELECT *. whereSql is put directly behind the table name, so a condition
    // must bring its own leading blank and the word WHERE.
    QStringList quoted;
    for (const QString &c : columns)
        quoted << d.quote(c);
    QStringList orderParts;
    for (const OrderColumn &o : order)
        orderParts << d.quote(o.first) + (o.second ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    // The paging clause is told whether an ORDER BY exists, because some servers, such as SQL
    // Server with OFFSET, accept paging only after one.
    const QString orderText = order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderParts.join(QLatin1Char(','));
    return QStringLiteral("SELECT ") + (quoted.isEmpty() ? QStringLiteral("*") : quoted.join(QLatin1Char(',')))
           + QStringLiteral(" FROM ") + d.qualified(schema, table) + whereSql + orderText
           + d.pagingClause(offset, limit, !order.isEmpty());
}

// Deletes by key with one placeholder per key column; values are bound in the order of keyColumns.
// The keys Id and ChangeId give two conditions joined by AND. At least one key column is required,
// as WHERE is written in any case.
inline QString deleteStatement(const OV_SqlDialect &d, const QString &schema, const QString &table,
                          const QStringList &keyColumns)
{
    QStringList conditions;
    for (const QString &c : keyColumns)
        conditions << d.quote(c) + QStringLiteral("=?");
    return QStringLiteral("DELETE FROM ") + d.qualified(schema, table) + QStringLiteral(" WHERE ")
           + conditions.join(QStringLiteral(" AND "));
}

// Prepares and runs sql on db with values bound in order, in the form the
// connection's driver takes them; the error text or empty.
inline QString run(const QSqlDatabase &db, QSqlQuery &query, const QString &sql,
                   const QVariantList &values = {})
{
    // The SQL is appended to the error text, so a failed comparison in a test shows the statement
    // that caused it.
    if (!query.prepare(sql))
        return query.lastError().text() + QStringLiteral(" | ") + sql;
    const OV_SqlDriver driver(db.driverName());
    // The driver name alone does not settle the server, since ODBC reaches several kinds; the
    // database name, which holds the connection string there, is looked at too.
    const OV_SqlDialect::Kind server = OV_SqlDialect::chooseKind(db.driverName(), db.databaseName());
    // Values are bound by position from 0, after prepare(), since preparing a statement starts a
    // new set of bindings.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, driver.bindValue(values.at(i), server));
    if (!query.exec())
        return query.lastError().text() + QStringLiteral(" | ") + sql;
    return QString();
}

inline QString run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    // The query lives only for this call, so this overload suits statements whose rows nobody
    // reads.
    QSqlQuery query(db);
    return run(db, query, sql, values);
}

// First column of every row of a query.
inline QVariantList column0(const QSqlDatabase &db, const QString &sql,
                            const QVariantList &values = {}, QString *error = nullptr)
{
    QSqlQuery query(db);
    const QString failure = run(db, query, sql, values);
    // Written on success too, as an empty text. After a failure the query has no rows and the list
    // stays empty, so only this text tells an error from an empty result.
    if (error)
        *error = failure;
    QVariantList result;
    while (query.next())
        result << query.value(0);
    return result;
}

// column0() as texts: through ODBC to MariaDB text results arrive as bytes.
inline QStringList texts0(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                          QString *error = nullptr)
{
    QStringList result;
    // toString() turns a byte array into text as UTF-8. A NULL becomes an empty text and can't be
    // told from one afterwards.
    for (const QVariant &value : column0(db, sql, values, error))
        result << value.toString();
    return result;
}

// Every row of a query, its columns joined by blanks; columns before from
// left off. Through ODBC to MariaDB text results arrive as bytes.
inline QStringList rowTexts(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                            int from = 0, QString *error = nullptr)
{
    QSqlQuery query(db);
    const QString failure = run(db, query, sql, values);
    if (error)
        *error = failure;
    QStringList result;
    while (query.next()) {
        QStringList row;
        // With from = 1 the row "Texts Id 4" becomes "Id 4". Each row yields one entry even when
        // no column is left.
        for (int i = from; i < query.record().count(); ++i)
            row << query.value(i).toString();
        result << row.join(QLatin1Char(' '));
    }
    return result;
}

// The rows a whole-schema catalogue query (table first) gives for one
// table, the table left off: what the per-table query gives for it.
inline QStringList schemaRowsOf(const QSqlDatabase &db, const QString &sql, const QString &schema,
                                const QString &table)
{
    QStringList result;
    for (const QString &row : rowTexts(db, sql, {schema})) {
        // The table name ends at the first blank, so it must not contain one itself. For table
        // Texts the row "Texts Id 4" is kept as "Id 4". A failed query gives an empty list here,
        // as its error is not passed on.
        if (row.section(QLatin1Char(' '), 0, 0) == table)
            result << row.section(QLatin1Char(' '), 1);
    }
    return result;
}

// A text column holding NULL, empty, blank and non-blank texts, and the
// rows whose text withoutBlanks() makes equal to '': the server's rule
// against OV_SqlDialect::isBlank. Mismatches as "text: server|client", or
// the error.
inline QStringList blankRowsDisagree(const QSqlDatabase &db, const OV_SqlDialect &d)
{
    // The list position doubles as the row's Id. The first entry is a typed NULL; the second is an
    // empty but non-null QString, which keeps the two cases apart when they are bound.
    const QVariantList texts{QVariant(QMetaType(QMetaType::QString)), QString(QLatin1String("")),
                             QStringLiteral(" "), QStringLiteral("   "), QStringLiteral("\t"),
                             QStringLiteral(" \t \t"), QStringLiteral(" 4006381333962 "),
                             QStringLiteral("4006381333962\t"), QStringLiteral("-")};
    OV_SqlDialect::Table t;
    t.name = QStringLiteral("Blanks");
    t.keyColumns = {column(QStringLiteral("Id"), QMetaType::Int, -1, true)};
    t.columns = {column(QStringLiteral("Text"), QMetaType::QString, 40)};
    QString error = run(db, d.createTableSql(t));
    // Stops at the first error, including one from creating the table, and leaves that text for
    // the check below.
    for (int i = 0; i < texts.size() && error.isEmpty(); ++i)
        error = run(db, insertStatement(d, QString(), t.name, {"Id", "Text"}, {"?", "?"}, 1), {i, texts.at(i)});
    // COALESCE makes NULL count as an empty text. The client side does the same below, where
    // toString() on the NULL entry gives an empty string.
    const QString blank = d.withoutBlanks(QStringLiteral("COALESCE(") + d.quote(QStringLiteral("Text")) + QStringLiteral(",'')"))
                          + QStringLiteral(" = ?");
    const QVariantList found = error.isEmpty() ? column0(db, QStringLiteral("SELECT ") + d.quote(QStringLiteral("Id"))
                                                                 + QStringLiteral(" FROM ") + d.quote(t.name)
                                                                 + QStringLiteral(" WHERE ") + blank,
                                                             {QString(QLatin1String(""))}, &error)
                                               : QVariantList();
    // The error comes back as the only entry, so a caller that expects an empty list fails and
    // shows the reason.
    if (!error.isEmpty())
        return {error};
    QList<int> ids;
    for (const QVariant &id : found)
        ids << id.toInt();
    QStringList disagree;
    for (int i = 0; i < texts.size(); ++i) {
        // The server calls text i blank if the query returned Id i. Both flags print as 1 or 0: "'
        // ': 1|0" means the server took a single blank as blank and the client did not.
        const bool server = ids.contains(i);
        const bool client = OV_SqlDialect::isBlank(texts.at(i).toString());
        if (server != client)
            disagree << QStringLiteral("'%1': %2|%3").arg(texts.at(i).toString()).arg(server).arg(client);
    }
    return disagree;
}

} // namespace DialectFixture
