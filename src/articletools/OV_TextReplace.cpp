/*
 * Counts and rewrites rows through SQL put together from registered table definitions. Both public
 * operations get their FROM and WHERE from fromWhere, which checks the names, turns each condition
 * into a marker with a converted value and ends with the term that limits the rows to the client.
 * replace first asks offers whether the column qualifies, then measures the outcome and updates
 * within one transaction scope. Markers are positional, so the order of the value lists must
 * follow the order of the markers in each statement.
 */
#include "articletools/OV_TextReplace.h"

#include "core/datadef/OV_Identifier.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TransactionScope.h"
#include "db/Orvelo_DB_Connection.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The column's field in the registered definition; null when it has none.
const OV_SqlField *textReplaceField(const OV_TableDef &def, const QString &column)
{
    for (const OV_SqlField &field : def.fields())
        if (field.name() == column)
            return &field;
    return nullptr;
}

// The column's type in the registered definition; 0 when it has none.
int textReplaceColumnType(const OV_TableDef &def, const QString &column)
{
    // The 0 doubles as "no such column": callers test the result as a truth value, and offers
    // compares it with the string type.
    const OV_SqlField *field = textReplaceField(def, column);
    return field ? field->type() : 0;
}

// How the table's rows reach the client: the condition with one marker for
// the client id, or empty when they do not.
QString textReplaceClientFilter(const OV_TableDef &def, const OV_SqlDialect &dialect)
{
    // The shortest path wins: a ClientId column is compared directly, an AssortmentId goes through
    // Assortments, an ArticleId through Article and then Assortments. With AssortmentId alone the
    // result reads AssortmentId IN (SELECT Id FROM Assortments WHERE ClientId = ?), names quoted.
    // Each form has exactly one marker, which is why fromWhere adds the client id once, whichever
    // form it gets.
    const auto q = [&dialect](const char *name) { return dialect.quote(QString::fromLatin1(name)); };
    const QString ofClient = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q("Id"), q("Assortments"), q("ClientId"));
    if (textReplaceColumnType(def, QStringLiteral("ClientId")))
        return q("ClientId") + QStringLiteral(" = ?");
    if (textReplaceColumnType(def, QStringLiteral("AssortmentId")))
        return QStringLiteral("%1 IN (%2)").arg(q("AssortmentId"), ofClient);
    if (textReplaceColumnType(def, QStringLiteral("ArticleId")))
        return QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE %4 IN (%5))")
            .arg(q("ArticleId"), q("Id"), q("Article"), q("AssortmentId"), ofClient);
    return QString();
}

// Binds by position, so the list must hold the values in the order in which their markers appear
// in the statement.
void textReplaceBind(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &value : values)
        query.addBindValue(value);
}

} // namespace

OV_TextReplace::OV_TextReplace(Orvelo_DB_Connection &connection, const QUuid &clientId)
    : m_connection(connection)
    , m_clientId(clientId)
{
}

// The names are checked before the registry is asked for the definition. The client filter is only
// tested for being empty, which depends on the table's columns and not on the dialect, so no
// connection is needed here.
bool OV_TextReplace::offers(const QString &table, const QString &column)
{
    if (!OV_Identifier::isPlain(table) || !OV_Identifier::isPlain(column) || !OV_TableDefRegistry::contains(table))
        return false;
    const OV_TableDef def = OV_TableDefRegistry::value(table);
    return textReplaceColumnType(def, column) == QMetaType::QString
        && !textReplaceClientFilter(def, OV_SqlDialect::sqlDialect()).isEmpty();
}

// The kind of failure travels as the error's integer code, and failureOf casts it back. An error
// made without this method would not give callers a meaningful Failure.
OV_Error OV_TextReplace::fail(Failure failure, const QString &error)
{
    return OV_ResultError(error, QString(), int(failure));
}

// Appends to values in step with the markers: the conditions in their given order, then the client
// id. Without conditions the client term stands alone, so a statement never reaches another
// client's rows. After a refusal values may already hold some entries and must not be used.
OV_Result<QString> OV_TextReplace::fromWhere(const QString &table, const QList<Condition> &conditions, QVariantList &values)
{
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const OV_SqlDriver driver(m_connection.driverName());
    if (!OV_Identifier::isPlain(table) || !OV_TableDefRegistry::contains(table)) {
        return fail(Failure::Refused, OV_Identifier::refusal(QStringLiteral("table"), table));
    }
    const OV_TableDef def = OV_TableDefRegistry::value(table);
    const QString client = textReplaceClientFilter(def, dialect);
    // A null client id is refused just like a table without a path to a client, before any SQL is
    // built.
    if (client.isEmpty() || m_clientId.isNull()) {
        return fail(Failure::Refused, QStringLiteral("table \"%1\" holds no rows of a client").arg(table));
    }
    QStringList terms;
    for (const Condition &condition : conditions) {
        const int type = textReplaceColumnType(def, condition.column);
        if (!type || !OV_Identifier::isPlain(condition.column)) {
            return fail(Failure::Refused, OV_Identifier::refusal(QStringLiteral("column"), condition.column));
        }
        terms << dialect.quote(condition.column) + QStringLiteral(" = ?");
        // The value is converted by the column's registered type, not by the type the caller's
        // variant happens to have.
        values << OV_SqlValue::toSql(condition.value, type, dialect, driver);
    }
    terms << client;
    values << OV_SqlValue::toSql(QVariant(m_clientId), QMetaType::QUuid, dialect, driver);
    return QStringLiteral(" FROM %1 WHERE %2").arg(dialect.quote(table), terms.join(QStringLiteral(" AND ")));
}

OV_Result<int> OV_TextReplace::count(const QString &table, const QList<Condition> &conditions)
{
    QVariantList values;
    const OV_Result<QString> from = fromWhere(table, conditions, values);
    if (!from)
        return from.error();
    QSqlQuery query(m_connection.database());
    if (!query.prepare(QStringLiteral("SELECT COUNT(*)") + from.value()))
        return fail(Failure::Prepare, query.lastError().text());
    // The only markers are those of the WHERE part, so the values go in just as fromWhere left
    // them.
    textReplaceBind(query, values);
    if (!query.exec() || !query.next())
        return fail(Failure::Execute, query.lastError().text());
    return query.value(0).toInt();
}

OV_Result<> OV_TextReplace::replace(const QString &table, const QString &column, const QList<Condition> &conditions,
                                    const QString &search, const QString &replacement)
{
    // This check goes beyond fromWhere, which accepts columns of any registered type in
    // conditions; the column to be rewritten must be a text column.
    if (!offers(table, column))
        return fail(Failure::Refused, OV_Identifier::refusal(QStringLiteral("column"), column));
    QVariantList values;
    const OV_Result<QString> fromPart = fromWhere(table, conditions, values);
    if (!fromPart)
        return fromPart.error();
    const QString &from = fromPart.value();
    const OV_SqlDialect &dialect = OV_SqlDialect::dialect(m_connection.dialectKind());
    const QString target = dialect.quote(column);
    // The WHERE part after " FROM <table>".
    const QString where = from.mid(from.indexOf(QStringLiteral(" WHERE ")));
    // Non-null texts (a null one would bind NULL and REPLACE would empty the
    // column), in the form the driver takes.
    const OV_SqlDriver driver(m_connection.driverName());
    const auto text = [&](const QString &value) {
        return OV_SqlValue::toSql(QVariant(value.isNull() ? QStringLiteral("") : value), QMetaType::QString,
                                  dialect, driver);
    };
    const QVariantList texts{text(search), text(replacement)};
    // Holds two markers, the search text first and the replacement second. The expression serves
    // both the length check and the UPDATE, so what is measured is what gets written.
    const QString replaced = QStringLiteral("REPLACE(%1, ?, ?)").arg(target);
    // Opened only after the names are accepted, so those refusals need no scope. From here on,
    // every early return calls scope.fail() first.
    OV_TransactionScope scope(m_connection);
    QSqlQuery query(m_connection.database());
    // No text may grow past the column's length.
    const OV_TableDef def = OV_TableDefRegistry::value(table);
    const OV_SqlField *field = textReplaceField(def, column);
    // A missing field or a length of zero or less gives 0, which skips the check below.
    const int length = field ? qMax(0, field->length()) : 0;
    if (length > 0) {
        // Lets the database compute the new lengths without writing. In a column of 10 characters,
        // "abcdefgh" with "abc" replaced by "abcdef" would have 8 - 3 + 6 = 11, so the row is
        // counted and the whole replacement is refused.
        if (!query.prepare(QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" AND ")
                           + dialect.charLength(replaced) + QStringLiteral(" > ") + QString::number(length))) {
            scope.fail();
            return fail(Failure::Prepare, query.lastError().text());
        }
        // Here the REPLACE stands behind the WHERE conditions, so its two texts are bound last.
        textReplaceBind(query, values + texts);
        if (!query.exec() || !query.next()) {
            const QString error = query.lastError().text();
            scope.fail();
            return fail(Failure::Execute, error);
        }
        if (const int tooLong = query.value(0).toInt(); tooLong > 0) {
            scope.fail();
            return fail(Failure::Refused,
                        QStringLiteral("The replacement would make %1 text(s) longer than the column's %2 "
                                       "characters; nothing was replaced.")
                            .arg(tooLong)
                            .arg(length));
        }
    }
    if (!query.prepare(QStringLiteral("UPDATE %1 SET %2 = %3").arg(dialect.quote(table), target, replaced) + where)) {
        scope.fail();
        return fail(Failure::Prepare, query.lastError().text());
    }
    // The reverse of the length check: SET comes before WHERE in an UPDATE, so the two texts are
    // bound first. Swapping the lists would put condition values into the REPLACE.
    textReplaceBind(query, texts + values);
    if (!query.exec()) {
        const QString error = query.lastError().text();
        scope.fail();
        return fail(Failure::Execute, error);
    }
    // A successful exec is not enough: if the scope does not end well, the caller gets an Execute
    // failure with the scope's own error text.
    if (!scope.end())
        return fail(Failure::Execute, scope.lastError());
    return {};
}
