/*
 * Builds the SQL text of one table's SELECT, INSERT, UPDATE and DELETE statements from its table
 * definition, with quoting, paging and hints left to the dialect. A whereDefId picks the columns,
 * joins, conditions and ordering; the select, insert and update methods start from selectFields.
 * Values are not written here but stand as "?" placeholders, so the methods returning field ids or
 * where elements must list them in the order in which the text methods write the placeholders. A
 * change to one side of such a pair needs the same change on the other.
 */
#include "db/OV_StatementBuilder.h"

#include "core/datadef/OV_OrderEntry.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/datadef/OV_TableJoin.h"
#include "db/OV_WhereOperator.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <algorithm>

namespace {

// Joins count copies of text: "?" three times with "," gives "?,?,?". A count of zero or less
// gives an empty string, so callers that need at least one copy raise the count first.
QString repeated(const QString &text, int count, const QString &separator)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(text);
    return parts.join(separator);
}

} // namespace

// Stands where a WHERE clause is missing in whereSql and deleteSql. Appended to an UPDATE or
// DELETE it makes text that does not parse as SQL, so the statement fails instead of changing the
// whole table. Replacing it with an empty string would remove that stop.
const QString OV_StatementBuilder::noWhereElements = QStringLiteral(" error: no where elements defined");

OV_StatementBuilder::OV_StatementBuilder(const OV_TableDef &tableDef, const QString &tableName,
                                         const QString &schema, const OV_SqlDialect &dialect)
    : m_tableDef(tableDef)
    , m_tableName(tableName)
    , m_schema(schema)
    , m_dialect(dialect)
{
}

// ---- names ----

QString OV_StatementBuilder::quotedPath(const QString &name) const
{
    // The parts are quoted one by one, so the dots stay separators: a.b becomes quoted a, a dot,
    // quoted b. Quoting the whole name at once would make it a single identifier containing a dot.
    const QStringList parts = name.split(QLatin1Char('.'));
    QStringList quoted;
    for (const QString &part : parts)
        quoted.append(m_dialect.quote(part));
    return quoted.join(QLatin1Char('.'));
}

// Gives schema and table name. A schema set on the builder wins and the name is then returned
// whole, dots included. Otherwise the first dot divides: "a.b.c" gives "a" and "b.c", while a name
// without a dot, or with one only at its start, comes back with an empty schema.
std::pair<QString, QString> OV_StatementBuilder::splitName(const QString &name) const
{
    if (!m_schema.isEmpty())
        return {m_schema, name};
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot > 0)
        return {name.left(dot), name.mid(dot + 1)};
    return {QString(), name};
}

QString OV_StatementBuilder::tableReference() const
{
    const auto [schema, table] = splitName(m_tableName);
    return m_dialect.qualified(schema, table);
}

// ---- columns per where definition ----

QList<OV_SqlField> OV_StatementBuilder::selectFields(int whereDefId) const
{
    // Falls back to the full field list only when whereDefId has no entry. An entry with an empty
    // list counts as defined and is returned empty.
    const QHash<int, QList<OV_SqlField>> &perWhere = m_tableDef.selectFieldsPerWhere();
    const auto it = perWhere.constFind(whereDefId);
    return it != perWhere.constEnd() ? it.value() : m_tableDef.fields();
}

// Ids of selectFields in the same order, so position i here belongs to column i of the select
// list. A column whose name is not among the definition's ids gets 0 and still keeps its place;
// leaving it out would shift the ones after it.
QList<int> OV_StatementBuilder::selectFieldIds(int whereDefId) const
{
    // The table definition keeps the computed list under whereDefId. The lambda may therefore
    // depend on nothing but the definition and that id, not on this builder's schema, table name
    // or dialect.
    return m_tableDef.cachedSelectFieldIndexes(whereDefId, [this, whereDefId]() {
        const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
        QList<int> result;
        for (const OV_SqlField &column : selectFields(whereDefId))
            result.append(ids.value(column.name(), 0));
        return result;
    });
}

// The auto-value flag is read from the primary key entry and not from the column passed in, which
// is matched by name only.
bool OV_StatementBuilder::isAutoValueKey(const OV_SqlField &column) const
{
    for (const OV_SqlField &key : std::as_const(m_tableDef.primaryKey())) {
        if (key.name() == column.name() && key.isAutoValue())
            return true;
    }
    return false;
}

// Drops the key columns whose value the database assigns. The column lists, value lists and id
// lists for INSERT and UPDATE all pass through here, which keeps them the same length and order.
QList<OV_SqlField> OV_StatementBuilder::writtenColumns(const QList<OV_SqlField> &columns) const
{
    QList<OV_SqlField> written;
    for (const OV_SqlField &column : columns) {
        if (!isAutoValueKey(column))
            written.append(column);
    }
    return written;
}

// Field ids in the order of the placeholders of one group of insertValueListSql. A plain column
// gives its own id; a column with a value expression gives the ids that expression uses, which may
// be several or none, so the list can differ in length from the column list.
QList<int> OV_StatementBuilder::insertFieldIds(int whereDefId) const
{
    return m_tableDef.cachedInsertFieldIds(whereDefId, [this, whereDefId]() {
        const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
        QList<int> result;
        for (const OV_SqlField &column : writtenColumns(selectFields(whereDefId))) {
            if (column.valueExpression().isEmpty())
                result.append(ids.value(column.name(), 0));
            else
                result.append(column.valueFieldIds());
        }
        return result;
    });
}

// Unlike insertFieldIds, this takes no notice of value expressions: updateSetListSql writes "=?"
// for a column whether or not it has one, so one id per written column is right.
QList<int> OV_StatementBuilder::updateFieldIds(int whereDefId) const
{
    return m_tableDef.cachedUpdateFieldIds(whereDefId, [this, whereDefId]() {
        const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
        QList<int> result;
        for (const OV_SqlField &column : writtenColumns(selectFields(whereDefId)))
            result.append(ids.value(column.name(), 0));
        return result;
    });
}

QList<OV_SqlField> OV_StatementBuilder::joinFields(int whereDefId) const
{
    QList<OV_SqlField> result;
    for (const OV_TableJoin &join : m_tableDef.joinsForWhere(whereDefId))
        result.append(join.fields());
    return result;
}

// Follows the order of joins and of fields within a join, the same order joinedColumnsSql writes.
// These ids come after those of selectFieldIds when a result row is read.
QList<int> OV_StatementBuilder::joinFieldIds(int whereDefId) const
{
    QList<int> result;
    for (const OV_TableJoin &join : m_tableDef.joinsForWhere(whereDefId))
        result.append(join.fieldIds());
    return result;
}

QList<OV_WhereElement> OV_StatementBuilder::joinWhereElements(int whereDefId) const
{
    QList<OV_WhereElement> result;
    for (const OV_TableJoin &join : m_tableDef.joinsForWhere(whereDefId))
        result.append(join.whereElements());
    return result;
}

QList<OV_WhereElement> OV_StatementBuilder::joinOnElements(int whereDefId) const
{
    QList<OV_WhereElement> result;
    for (const OV_TableJoin &join : m_tableDef.joinsForWhere(whereDefId))
        result.append(join.onElements());
    return result;
}

// ON elements of the joins come before their WHERE elements because joinSql stands before the
// WHERE clause in the statement. Swapping the two would bind values to the wrong placeholders.
QList<OV_WhereElement> OV_StatementBuilder::joinBoundElements(int whereDefId) const
{
    return joinOnElements(whereDefId) + joinWhereElements(whereDefId);
}

int OV_StatementBuilder::columnTypeByName(const QString &column) const
{
    const QHash<QString, OV_SqlField> &columns = m_tableDef.fieldsByName();
    const auto it = columns.constFind(column);
    return it != columns.constEnd() ? it->metaType().id() : int(QMetaType::UnknownType);
}

// Goes from id to name and from name to type. A miss at either step gives UnknownType, so a caller
// can't tell an unknown id from a name without a field.
int OV_StatementBuilder::columnType(int fieldId) const
{
    const QHash<int, QString> &names = m_tableDef.fieldNamesById();
    const auto it = names.constFind(fieldId);
    return it != names.constEnd() ? columnTypeByName(it.value()) : int(QMetaType::UnknownType);
}

// ---- SELECT ----

QString OV_StatementBuilder::probeSql() const
{
    // Reads at most one row and no column data. The last argument tells the dialect that the
    // statement has no ORDER BY, the same meaning it has in the other paging calls here.
    return QStringLiteral("SELECT 1 FROM ") + tableReference() + m_dialect.pagingClause(0, 1, false);
}

// Joins the parts in the order SQL demands: columns, table, hint, joins, WHERE, ORDER BY, paging.
// Given orderFields replace the definition's own ordering, and descending counts only with them.
// Placeholders come in the order join ON, join WHERE, own WHERE, filters, and values must be bound
// the same way.
QString OV_StatementBuilder::selectSql(int whereDefId, int limit, int offset,
                                       const QStringList &orderFields, bool descending,
                                       const QList<OV_WhereElement> &filters) const
{
    // The table prefix on the columns depends on whether join text exists, as a bare column name
    // could be ambiguous between joined tables.
    const QString joins = joinSql(whereDefId);
    QString text = QStringLiteral("SELECT ") + columnListSql(whereDefId, !joins.isEmpty())
                   + joinedColumnsSql(whereDefId) + QStringLiteral(" FROM ") + tableReference()
                   + descendingPageHintSql(whereDefId, limit, orderFields, descending);
    if (!joins.isEmpty())
        text += QLatin1Char(' ') + joins;
    text += whereWithFiltersSql(whereDefId, filters);
    const QString order = orderFields.isEmpty() ? orderBySql(whereDefId)
                                                : orderByFieldsSql(orderFields, descending);
    // A limit without an offset reads the first rows.
    const int from = offset < 0 && limit >= 0 ? 0 : offset;
    return text + order + m_dialect.pagingClause(from, limit, !order.isEmpty());
}

// Sorts and pages over row keys alone in an inner query, then fetches the full columns for just
// those rows. The placeholders all sit in the inner query, in the order selectSql has them, so the
// same values can be bound whichever form is returned.
QString OV_StatementBuilder::pageByRowKeysSql(int whereDefId, int limit, int offset,
                                              const QStringList &orderFields, bool descending,
                                              const QList<OV_WhereElement> &filters) const
{
    const QString rowKey = m_dialect.rowKeyColumn();
    const QList<OV_SqlField> columns = selectFields(whereDefId);
    // MAX has to see the whole filtered set, not the rows of one page, and a name with a dot
    // refers to another table that this statement does not select from. Either one rules out the
    // split.
    const bool plainColumns = std::all_of(columns.cbegin(), columns.cend(), [](const OV_SqlField &column) {
        return !column.aggregateMax() && !column.name().contains(QLatin1Char('.'));
    });
    // Without a row key, a limit or an explicit order there is nothing to gain from or to build
    // the inner query on, and joined columns are not handled by it. selectSql then answers with
    // the unchanged arguments.
    if (rowKey.isEmpty() || limit < 0 || orderFields.isEmpty() || !plainColumns || !joinSql(whereDefId).isEmpty())
        return selectSql(whereDefId, limit, offset, orderFields, descending, filters);
    const QString keys = m_dialect.quote(QStringLiteral("k"));
    const QString key = m_dialect.quote(QStringLiteral("r"));
    const QString table = tableReference();
    // The keys' rows come as the keys do: CROSS JOIN keeps them the outer loop.
    const QString sortedKeys = QStringLiteral("SELECT ") + rowKey + QStringLiteral(" AS ") + key
                               + QStringLiteral(" FROM ") + table
                               + descendingPageHintSql(whereDefId, limit, orderFields, descending)
                               + whereWithFiltersSql(whereDefId, filters) + orderByFieldsSql(orderFields, descending)
                               + m_dialect.pagingClause(offset < 0 ? 0 : offset, limit, true);
    // The outer query has no ORDER BY of its own and relies on the join order described above.
    // With table t the shape is SELECT t.a FROM (SELECT rowkey AS r FROM t ... ) AS k CROSS JOIN t
    // ON t.rowkey=k.r, names quoted where the dialect does so.
    return QStringLiteral("SELECT ") + columnListSql(columns, true) + QStringLiteral(" FROM (") + sortedKeys
           + QStringLiteral(") AS ") + keys + QStringLiteral(" CROSS JOIN ") + table + QStringLiteral(" ON ")
           + quotedPath(m_tableName) + QLatin1Char('.') + rowKey + QLatin1Char('=') + keys + QLatin1Char('.') + key;
}

// Looks for an index that can serve a descending page directly: the equality columns of the where
// definition first, then the first order field. Returns an empty string whenever the case doesn't
// fit, so callers append the result unconditionally. The filters passed to selectSql play no part
// in the choice.
QString OV_StatementBuilder::descendingPageHintSql(int whereDefId, int limit, const QStringList &orderFields,
                                                  bool descending) const
{
    if (!descending || limit < 0 || orderFields.isEmpty() || !m_tableDef.joinsForWhere(whereDefId).isEmpty())
        return QString();
    QStringList columns;
    for (const OV_WhereElement &element : m_tableDef.whereElements(whereDefId)) {
        // Only a plain "column = ?" joined by AND fixes one value of an index column. A literal, a
        // comparison with another column, an OR or a bracket ends the search for the whole
        // statement, not just for this element.
        const bool equality = element.filterOperator == OV_WhereElement::None
                              || element.filterOperator == OV_WhereElement::Equal;
        if (!equality || !element.literal.isEmpty() || !element.compareField.isEmpty() || element.orConnected
            || element.openBrackets != 0 || element.closeBrackets != 0)
            return QString();
        columns.append(element.fieldName);
    }
    if (columns.isEmpty())
        return QString();
    // Later order fields are ignored; the index needs to lead only to the first one.
    columns.append(orderFields.first());
    // A list object's definition may leave the indexes to the table's own.
    QList<OV_IndexDef> indexes = m_tableDef.indexList();
    if (indexes.isEmpty())
        indexes = OV_TableDefRegistry::value(splitName(m_tableName).second).indexList();
    for (const OV_IndexDef &index : std::as_const(indexes)) {
        // Compares the leading index columns in exact order. With conditions on A and B and order
        // by C the wanted list is A, B, C: an index on A, B, C, D matches, one on B, A, C does
        // not, and one on A, B is too short. The first match is taken.
        if (index.fieldNames().mid(0, columns.size()) == columns)
            return m_dialect.descendingPageIndexHint(index.name());
    }
    return QString();
}

// Like selectSql, but with the caller's columns, the definition's ordering and no filters. The two
// -1 arguments ask for no offset and no limit. Columns of the joins still follow the given ones.
QString OV_StatementBuilder::selectColumnsSql(const QList<OV_SqlField> &columns, int whereDefId) const
{
    const QString joins = joinSql(whereDefId);
    QString text = QStringLiteral("SELECT ") + columnListSql(columns, !joins.isEmpty())
                   + joinedColumnsSql(whereDefId) + QStringLiteral(" FROM ") + tableReference();
    if (!joins.isEmpty())
        text += QLatin1Char(' ') + joins;
    text += whereWithFiltersSql(whereDefId, {});
    const QString order = orderBySql(whereDefId);
    return text + order + m_dialect.pagingClause(-1, -1, !order.isEmpty());
}

QString OV_StatementBuilder::columnListSql(int whereDefId, bool withTablePrefix) const
{
    return columnListSql(selectFields(whereDefId), withTablePrefix);
}

// A name containing a dot already carries its table and gets no prefix even when withTablePrefix
// is set. The MAX form has no alias, so results are better read by position than by name.
QString OV_StatementBuilder::columnListSql(const QList<OV_SqlField> &selected, bool withTablePrefix) const
{
    const QString prefix = withTablePrefix ? quotedPath(m_tableName) + QLatin1Char('.') : QString();
    QStringList columns;
    for (const OV_SqlField &column : selected) {
        // A column of another table is named with its table ("table.column").
        const QString name = column.name().contains(QLatin1Char('.')) ? quotedPath(column.name())
                                                                       : prefix + m_dialect.quote(column.name());
        columns.append(column.aggregateMax() ? QStringLiteral("MAX(") + name + QLatin1Char(')') : name);
    }
    return columns.join(QLatin1Char(','));
}

// Starts with a comma when not empty, so it can follow columnListSql directly. The columns are
// named through the alias if the join has one, since the table's own name is not usable once
// aliased.
QString OV_StatementBuilder::joinedColumnsSql(int whereDefId) const
{
    QString text;
    for (const OV_TableJoin &join : m_tableDef.joinsForWhere(whereDefId)) {
        const QString table = quotedPath(join.aliasOrTableName());
        for (const OV_SqlField &column : join.fields())
            text += QLatin1Char(',') + table + QLatin1Char('.') + m_dialect.quote(column.name());
    }
    return text;
}

// Writes the joins one after another, each ending in a space that trimmed removes at the end. The
// join keyword must bring its own trailing space, because the table name is appended to it
// directly.
QString OV_StatementBuilder::joinSql(int whereDefId) const
{
    QString text;
    for (const OV_TableJoin &join : m_tableDef.joinsForWhere(whereDefId)) {
        if (join.tableName().isNull())
            continue;
        // A join without a source table starts from the builder's table; with one it can hang on a
        // table joined earlier, so the order of the joins matters.
        const QString source = quotedPath(join.sourceTable().isEmpty() ? m_tableName : join.sourceTable());
        const QString joined = quotedPath(join.aliasOrTableName());
        // A class-system table joins from the same class-system schema.
        const bool classTable = !m_schema.isEmpty() && join.tableName().startsWith(QLatin1String("sys_class_"));
        text += join.joinKeyword()
                + (classTable ? m_dialect.qualified(m_schema, join.tableName()) : quotedPath(join.tableName()));
        if (!join.alias().isEmpty())
            text += QStringLiteral(" AS ") + quotedPath(join.alias());
        text += QStringLiteral(" ON ") + source + QLatin1Char('.') + m_dialect.quote(join.field())
                + QStringLiteral(" = ") + joined + QLatin1Char('.') + m_dialect.quote(join.tableField())
                + QLatin1Char(' ');
        if (join.hasSecondCondition()) {
            text += QStringLiteral("AND ") + source + QLatin1Char('.') + m_dialect.quote(join.field2())
                    + QStringLiteral(" = ") + joined + QLatin1Char('.')
                    + m_dialect.quote(join.tableField2()) + QLatin1Char(' ');
        }
        // These follow the key comparison in the same ON clause, so even the first of them needs
        // its connecting word. Their placeholders come before those of the WHERE clause.
        for (const OV_WhereElement &element : join.onElements()) {
            text += element.orConnected ? QStringLiteral("OR ") : QStringLiteral("AND ");
            text += conditionSql(join.aliasOrTableName(), element) + QLatin1Char(' ');
        }
    }
    return text.trimmed();
}

// Conditions of the joins come first and the table's own last. Values must be bound in that order.
// The result is empty when there are none, and otherwise starts with " WHERE ".
QString OV_StatementBuilder::selectWhereSql(int whereDefId) const
{
    QString text;
    // Opens the clause on the first group that has elements. For a later group the text is already
    // longer than " WHERE ", so appendConditions puts the group's own AND or OR before its first
    // element.
    const auto append = [this, &text](const QString &table, const QList<OV_WhereElement> &elements) {
        if (elements.isEmpty())
            return;
        if (text.isEmpty())
            text = QStringLiteral(" WHERE ");
        appendConditions(text, table, elements);
    };
    for (const OV_TableJoin &join : m_tableDef.joinsForWhere(whereDefId))
        append(join.aliasOrTableName(), join.whereElements());
    append(m_tableName, m_tableDef.whereElements(whereDefId));
    return text;
}

QString OV_StatementBuilder::whereFromFiltersSql(const QList<OV_WhereElement> &filters) const
{
    if (filters.isEmpty())
        return QString();
    QString text = QStringLiteral(" WHERE ");
    appendConditions(text, m_tableName, filters);
    return text;
}

QString OV_StatementBuilder::whereWithFiltersSql(int whereDefId, const QList<OV_WhereElement> &filters) const
{
    const QString own = selectWhereSql(whereDefId);
    if (filters.isEmpty())
        return own;
    if (own.isEmpty())
        return whereFromFiltersSql(filters);
    // Each side bracketed: an OR on either side must not bind across the AND.
    QString added = QStringLiteral(" WHERE ");
    appendConditions(added, m_tableName, filters);
    // mid(7) cuts the leading " WHERE ", seven characters with both spaces, before bracketing.
    // From " WHERE a=? OR b=?" and " WHERE c=?" comes " WHERE (a=? OR b=?) AND (c=?)"; without
    // brackets the filter would apply only to b.
    return QStringLiteral(" WHERE (") + own.mid(7) + QStringLiteral(") AND (") + added.mid(7) + QLatin1Char(')');
}

// The id -1 takes the definition's general ordering. Another id takes only its own entry, and when
// it has none the result is unordered; the general ordering is not used as a fallback.
QString OV_StatementBuilder::orderBySql(int whereDefId) const
{
    const QList<OV_OrderEntry> entries = whereDefId == -1 ? m_tableDef.orderBy()
                                                          : m_tableDef.orderByPerWhere().value(whereDefId);
    if (entries.isEmpty())
        return QString();
    QStringList parts;
    for (const OV_OrderEntry &entry : entries)
        parts.append(quotedPath(entry.fieldName)
                     + (entry.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    return QStringLiteral(" ORDER BY ") + parts.join(QLatin1Char(','));
}

QString OV_StatementBuilder::orderByFieldsSql(const QStringList &orderFields, bool descending) const
{
    if (orderFields.isEmpty())
        return QString();
    QStringList parts;
    for (const QString &field : orderFields)
        parts.append(quotedPath(field) + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    return QStringLiteral(" ORDER BY ") + parts.join(QLatin1Char(','));
}

// Selects the rows whose keyColumns match one of rowCount values. Only where elements named in
// keyColumns become IN lists; the other elements keep their operator and one value. Joins are not
// written, so column names need no prefix.
QString OV_StatementBuilder::selectByValuesSql(const QStringList &keyColumns, int whereDefId,
                                               int rowCount) const
{
    return QStringLiteral("SELECT ") + columnListSql(whereDefId, false) + QStringLiteral(" FROM ")
           + tableReference() + whereInSql(m_tableDef.whereElements(whereDefId), keyColumns, rowCount)
           + orderBySql(whereDefId);
}

QString OV_StatementBuilder::selectOfMastersSql(int whereDefId, const QString &linkColumn,
                                                const QString &masterTable, const QString &masterKey,
                                                const QString &masterColumn) const
{
    return selectOfMastersSql(selectFields(whereDefId), linkColumn, masterTable, masterKey, masterColumn);
}

// Selects the rows of many masters in one statement: linkColumn is matched to masterKey, and the
// masters are narrowed by masterColumn. That last comparison holds the only placeholder, so
// exactly one value is bound. The where definition's conditions and ordering are not applied.
QString OV_StatementBuilder::selectOfMastersSql(const QList<OV_SqlField> &columns, const QString &linkColumn,
                                                const QString &masterTable, const QString &masterKey,
                                                const QString &masterColumn) const
{
    const QString master = QStringLiteral("mr");
    return QStringLiteral("SELECT ") + columnListSql(columns, true) + QStringLiteral(" FROM ") + tableReference()
           + QStringLiteral(" INNER JOIN ") + quotedPath(masterTable) + QLatin1Char(' ') + master
           + QStringLiteral(" ON ") + master + QLatin1Char('.') + m_dialect.quote(masterKey) + QStringLiteral(" = ")
           + quotedPath(m_tableName) + QLatin1Char('.') + m_dialect.quote(linkColumn) + QStringLiteral(" WHERE ")
           + master + QLatin1Char('.') + m_dialect.quote(masterColumn) + QStringLiteral(" = ?");
}

// ---- conditions ----

QString OV_StatementBuilder::conditionSql(const QString &table, const OV_WhereElement &element) const
{
    QString text = QString(qMax(0, element.openBrackets), QLatin1Char('(')) + quotedPath(table)
                   + QLatin1Char('.') + m_dialect.quote(element.fieldName);
    // A literal goes into the text as it stands after "=", and filterOperator is not consulted.
    // Like a compared column or an operator without a right side, it writes no placeholder, so
    // nothing may be bound for it.
    if (!element.literal.isEmpty()) {
        text += QLatin1Char('=') + element.literal;
    } else {
        text += OV_WhereOperator::sqlText(element.filterOperator, m_dialect);
        if (OV_WhereOperator::takesRightSide(element.filterOperator)) {
            if (element.compareField.isEmpty()) {
                text += QLatin1Char('?');
            } else {
                // Without a compareTable the other column belongs to the same table as the left
                // side, which for a join is its alias or table name.
                const QString other = element.compareTable.isEmpty() ? table : element.compareTable;
                text += quotedPath(other) + QLatin1Char('.') + m_dialect.quote(element.compareField);
            }
        }
    }
    return text + QString(qMax(0, element.closeBrackets), QLatin1Char(')'));
}

void OV_StatementBuilder::appendConditions(QString &text, const QString &table,
                                           const QList<OV_WhereElement> &elements) const
{
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const OV_WhereElement &element = elements.at(i);
        // The connecting word is left out only for the first element after a bare " WHERE ". The
        // test compares the exact text, so callers must open the clause with just that spelling,
        // spaces included; otherwise the clause would begin with " AND ".
        if (!(i == 0 && text == QLatin1String(" WHERE ")))
            text += element.orConnected ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        text += conditionSql(table, element);
    }
}

// For statements that change rows: no elements gives noWhereElements, whereas selectWhereSql gives
// an empty string and so reads the whole table.
QString OV_StatementBuilder::whereSql(int whereDefId) const
{
    const QList<OV_WhereElement> elements = m_tableDef.whereElementsIfDefined(whereDefId);
    if (elements.isEmpty())
        return noWhereElements;
    QString text = QStringLiteral(" WHERE ");
    appendConditions(text, m_tableName, elements);
    return text;
}

// Columns are written without a table name, so this suits statements on a single table. With
// inColumns holding Id and rowCount 3, an Id element becomes Id IN(?,?,?), quoted by the dialect.
// A rowCount below 1 still writes one placeholder, as an empty IN list is not valid in standard
// SQL.
QString OV_StatementBuilder::whereInSql(const QList<OV_WhereElement> &elements,
                                        const QStringList &inColumns, int rowCount) const
{
    if (elements.isEmpty())
        return QString();
    QStringList conditions;
    for (const OV_WhereElement &element : elements) {
        QString condition = m_dialect.quote(element.fieldName);
        if (inColumns.contains(element.fieldName)) {
            condition += QStringLiteral(" IN(") + repeated(QStringLiteral("?"), qMax(1, rowCount),
                                                           QStringLiteral(","))
                         + QLatin1Char(')');
        } else {
            condition += OV_WhereOperator::sqlText(element.filterOperator, m_dialect);
            if (OV_WhereOperator::takesRightSide(element.filterOperator))
                condition += QLatin1Char('?');
        }
        conditions.append(condition);
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// ---- INSERT, UPDATE, DELETE ----

QString OV_StatementBuilder::insertColumnListSql(int whereDefId) const
{
    QStringList names;
    for (const OV_SqlField &column : writtenColumns(selectFields(whereDefId)))
        names.append(m_dialect.quote(column.name()));
    return names.join(QLatin1Char(','));
}

// Runs over the same columns as insertColumnListSql, so names and values pair up by position. A
// value expression is written in place of the "?" and may contain placeholders of its own, whose
// ids insertFieldIds supplies.
QString OV_StatementBuilder::insertValueListSql(int whereDefId) const
{
    QStringList values;
    for (const OV_SqlField &column : writtenColumns(selectFields(whereDefId)))
        values.append(column.valueExpression().isEmpty() ? QStringLiteral("?") : column.valueExpression());
    return values.join(QLatin1Char(','));
}

// Two plain columns and rowCount 3 give (?,?),(?,?),(?,?), so the values of insertFieldIds are
// bound once per row, row after row.
QString OV_StatementBuilder::insertMultiSql(int whereDefId, int rowCount) const
{
    const QString group = QLatin1Char('(') + insertValueListSql(whereDefId) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + tableReference() + QStringLiteral(" (")
           + insertColumnListSql(whereDefId) + QStringLiteral(") VALUES ")
           + repeated(group, rowCount, QStringLiteral(","));
}

// Writes NULL as text for the columns in nullFieldIds, which saves their placeholders. The choice
// applies to the entire statement, so such a column must be null in each of its rows. With ids 1,
// 2, 3 and 2 null, a group is (?,NULL,?) and boundFieldIds receives 1, 3 for one row.
QString OV_StatementBuilder::insertMultiSql(int whereDefId, int rowCount, const QSet<int> &nullFieldIds,
                                            QList<int> *boundFieldIds) const
{
    const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
    QStringList values;
    QList<int> bound;
    for (const OV_SqlField &column : writtenColumns(selectFields(whereDefId))) {
        // Expressions are handled before the null check, so a column with one is never turned into
        // NULL by its own id.
        if (!column.valueExpression().isEmpty()) {
            values.append(column.valueExpression());
            bound.append(column.valueFieldIds());
            continue;
        }
        const int id = ids.value(column.name(), 0);
        if (nullFieldIds.contains(id)) {
            values.append(QStringLiteral("NULL"));
        } else {
            values.append(QStringLiteral("?"));
            bound.append(id);
        }
    }
    if (boundFieldIds)
        *boundFieldIds = bound;
    const QString group = QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + tableReference() + QStringLiteral(" (")
           + insertColumnListSql(whereDefId) + QStringLiteral(") VALUES ")
           + repeated(group, qMax(1, rowCount), QStringLiteral(","));
}

// The ids of columns written as a bare "?". Those with a value expression are left out, so this
// list can be shorter than the column list and must not be matched to it by position.
QList<int> OV_StatementBuilder::plainInsertFieldIds(int whereDefId) const
{
    const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
    QList<int> result;
    for (const OV_SqlField &column : writtenColumns(selectFields(whereDefId))) {
        if (column.valueExpression().isEmpty())
            result.append(ids.value(column.name(), 0));
    }
    return result;
}

QString OV_StatementBuilder::updateSetListSql(const QList<OV_SqlField> &columns) const
{
    QStringList parts;
    for (const OV_SqlField &column : writtenColumns(columns))
        parts.append(m_dialect.quote(column.name()) + QStringLiteral("=?"));
    return parts.join(QLatin1Char(','));
}

QString OV_StatementBuilder::updateSql(int whereDefId) const
{
    return updateColumnsSql(selectFields(whereDefId), whereDefId);
}

// The SET placeholders precede those of the WHERE clause: bind the column values first, then the
// condition values. A whereDefId without elements ends in the failing text of whereSql.
QString OV_StatementBuilder::updateColumnsSql(const QList<OV_SqlField> &columns, int whereDefId) const
{
    return QStringLiteral("UPDATE ") + tableReference() + QStringLiteral(" SET ")
           + updateSetListSql(columns) + whereSql(whereDefId);
}

QList<OV_WhereElement> OV_StatementBuilder::primaryKeyElements() const
{
    QList<OV_WhereElement> elements;
    for (const OV_SqlField &key : std::as_const(m_tableDef.primaryKey())) {
        if (!key.name().isEmpty())
            elements.append(OV_WhereElement(key.name(), OV_WhereElement::Equal));
    }
    return elements;
}

// The id -1 deletes by primary key; other ids use their where definition and ignore rowCount. With
// one key column, rowCount 1 gives a plain comparison with "?" and rowCount 3 gives IN(?,?,?).
// Without a named key column the statement is made to fail rather than empty the table.
QString OV_StatementBuilder::deleteSql(int whereDefId, int rowCount) const
{
    const QString head = QStringLiteral("DELETE FROM ") + tableReference();
    if (whereDefId != -1)
        return head + whereSql(whereDefId);
    const QList<OV_WhereElement> keys = primaryKeyElements();
    if (keys.isEmpty())
        return head + noWhereElements;
    if (rowCount >= 2) {
        QStringList names;
        for (const OV_WhereElement &key : keys)
            names.append(key.fieldName);
        return head + whereInSql(keys, names, rowCount);
    }
    QString where = QStringLiteral(" WHERE ");
    appendConditions(where, m_tableName, keys);
    return head + where;
}

QString OV_StatementBuilder::updateFromHistorySql(int whereDefId, const QString &historyTable,
                                                  const QList<int> &setFieldIds) const
{
    // The definition may name its own columns for matching history rows; without them the primary
    // key is used.
    QStringList matchColumns = m_tableDef.historyUpdateFields();
    if (matchColumns.isEmpty()) {
        for (const OV_WhereElement &key : primaryKeyElements())
            matchColumns.append(key.fieldName);
    }
    // A matched column that is not text already holds the history row's
    // value: setting it again would rewrite its indexes and, on SQLite, run
    // the foreign-key actions of every table that refers to it.
    QStringList setColumns;
    QStringList matchedSet;
    const QHash<QString, int> &ids = m_tableDef.fieldIdsByName();
    for (const OV_SqlField &column : writtenColumns(selectFields(whereDefId))) {
        // An empty setFieldIds means no restriction. The fallback -1, unlike the 0 used elsewhere,
        // keeps a column without an id from being taken for field 0.
        if (!setFieldIds.isEmpty() && !setFieldIds.contains(ids.value(column.name(), -1)))
            continue;
        // Text is set even when matched, because under a collation that ignores case "abc" matches
        // "ABC" and the stored value would still differ.
        const bool same = column.metaType().id() != QMetaType::QString && matchColumns.contains(column.name());
        (same ? matchedSet : setColumns).append(column.name());
    }
    // None of the requested ids is a written column, so the full set is used instead. The second
    // call passes no ids and thus can't come back here.
    if (setColumns.isEmpty() && matchedSet.isEmpty() && !setFieldIds.isEmpty())
        return updateFromHistorySql(whereDefId, historyTable);
    // Only matched columns are left, and an UPDATE needs at least one assignment, so they are set
    // after all.
    if (setColumns.isEmpty())
        setColumns = matchedSet;
    const auto [schema, table] = splitName(m_tableName);
    const auto [historySchema, history] = splitName(historyTable);
    return m_dialect.updateFromTableSql(schema, table, historySchema, history, setColumns,
                                        matchColumns, {QStringLiteral("ChangeId")});
}

// ---- statement size ----

int OV_StatementBuilder::rowsPerStatement(const OV_SqlDialect &dialect, const OV_SqlDriver &driver,
                                          int boundColumns)
{
    // The tighter of the dialect's own value count and the driver's limit on bound values decides.
    const int limit = qMin(dialect.valuesPerInsert(), dialect.boundValueLimit(driver));
    // Whole rows that fit, less one as a margin: a limit of 999 and 10 bound columns give 99 - 1 =
    // 98 rows, or 980 values. Zero columns count as one to avoid dividing by zero.
    int rows = limit / qMax(1, boundColumns) - 1;
    if (dialect.maxRowsPerInsert() > 0)
        rows = qMin(rows, dialect.maxRowsPerInsert());
    // With 600 columns and a limit of 999 the calculation gives 0; one row is still returned, so a
    // caller stepping by this number moves forward.
    return qMax(1, rows);
}
