/*
 * Runs a table object's SELECT statements and hands each row to a sink as a new item. The texts
 * come from the statement builder; loadRows binds and runs them, except for selectRowsByValues and
 * provenEmpty, which run their own. Rows come from the database's own reader where it serves the
 * connection, else from a QSqlQuery, and both ways end in readRowsOf. The lists of columns and
 * field ids run parallel and must follow the statement's select list position by position. Errors,
 * the cancel flag, progress and held statements live in the table object.
 */
#include "db/OV_TableReader.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_Identifier.h"
#include "core/items/OV_DefinitionLookup.h"
#include "core/items/OrveloItem.h"
#include "db/OV_HeldStatement.h"
#include "db/OV_InListMemo.h"
#include "db/OV_NativeRows.h"
#include "db/OV_SqlValue.h"
#include "db/OV_SqlValueReader.h"
#include "db/OV_StatementBuilder.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QScopedValueRollback>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace {

int placeholderCount(const QString &sql)
{
    return int(sql.count(QLatin1Char('?')));
}

// A QSqlQuery's rows as readRowsOf reads them.
struct QueryRows
{
    // Held by reference, so the query must outlive this adapter. isNull answers false for every
    // cell, which sends each one through the value reader instead of the null shortcut in
    // readRowsOf.
    QSqlQuery &query;
    bool next() { return query.next(); }
    QVariant value(int column, OV_SqlValueReader &reader) { return reader.read(query, column); }
    bool isNull(int) const { return false; }
};

// Each row of rows (a QSqlQuery's or an OV_NativeRows) into a new item from
// sink; stop() is asked before each row (true ends the reading, false is
// returned), progress(sinceReport, done) told of each.
template<class Rows, class Stop, class Progress>
bool readRowsOf(Rows &rows, const QList<OV_SqlField> &columns, const QList<int> &ids, const QString &dataDefId,
                const Stop &stop, const Progress &progress, const Orvelo_DB_BaseObject::RowSink &sink)
{
    OV_SqlValueReader reader(columns);
    // Values are kept sorted by field id: written in that order they append.
    QList<int> order(columns.size());
    // order holds select-list positions sorted by field id: ids 7, 3, 5 give order 1, 2, 0. The
    // sort is stable, so columns that share an id keep their select-list order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&ids](int a, int b) { return ids.at(a) < ids.at(b); });
    // Items that keep the base row writes take each row at once, with the
    // definition looked up once.
    const OV_DataDef dataDef = sink.baseRowWrites && !dataDefId.isNull() ? OV_DefinitionLookup::byName(dataDefId)
                                                                         : OV_DataDef();
    QList<int> orderedIds;
    QVariantList row;
    // Per entry of row: its column's null, when that does not depend on the
    // cell (an invalid entry of row then stands for it).
    QVariantList nulls;
    if (sink.baseRowWrites) {
        orderedIds.reserve(order.size());
        nulls.reserve(order.size());
        // orderedIds, nulls and row are indexed by sorted position, while k stays the column's
        // place in the select list, which the reader and rows expect.
        for (int k : std::as_const(order)) {
            orderedIds.append(ids.at(k));
            const QVariant *null = reader.nullValue(k);
            nulls.append(null ? *null : QVariant());
        }
        row.resize(order.size());
    }
    const OrveloItem::RowShape shape(sink.baseRowWrites && !dataDefId.isNull() ? &dataDef : nullptr, orderedIds,
                                     nulls);
    int sinceReport = 0;
    int read = 0;
    while (rows.next()) {
        // Asked after the row was fetched, so the row at hand is dropped when the reading stops;
        // items already taken from the sink stay with the caller.
        if (stop())
            return false;
        progress(sinceReport, read + 1);
        ++read;
        OrveloItem *item = sink();
        if (sink.baseRowWrites) {
            // Most cells of wide tables are null: such a cell is left
            // invalid (setReadRow takes the values it keeps, leaving them
            // so), no null copied.
            QVariant *cells = row.data();
            for (qsizetype j = 0; j < order.size(); ++j) {
                const int k = order.at(j);
                // row is reused for every record, so a null cell must clear what an earlier record
                // may have left there. A column whose null depends on the cell has an invalid
                // entry in nulls and is always read in full.
                if (Qt5Compat::isValid(nulls.at(j)) && rows.isNull(k)) {
                    if (Qt5Compat::isValid(cells[j]))
                        cells[j] = QVariant();
                    continue;
                }
                cells[j] = rows.value(k, reader);
            }
            item->setReadRow(shape, row);
            continue;
        }
        if (!dataDefId.isNull())
            item->setDataDef(dataDefId);
        item->reserveValues(item->values().size() + columns.size());
        for (int k : std::as_const(order))
            item->setValue(ids.at(k), rows.value(k, reader));
    }
    return true;
}

} // namespace

OV_StatementBuilder OV_TableReader::statements() const
{
    return m_table.statements();
}

bool OV_TableReader::selectRows(const QVariantList &values, int whereDefId, int limit, int offset,
                                const QStringList &orderFields, bool descending,
                                const QList<OV_WhereElement> &filters, const RowSink &sink)
{
    // The check comes first and ends the call on a refusal, because loadRows clears the last error
    // and would wipe the text that explains it.
    return filtersKnown(whereDefId, filters)
           && loadRows(statements().selectSql(whereDefId, limit, offset, orderFields, descending, filters),
                       whereDefId, values, filters, sink);
}

bool OV_TableReader::selectPageRows(const QVariantList &values, int whereDefId, int limit, int offset,
                                    const QStringList &orderFields, bool descending,
                                    const QList<OV_WhereElement> &filters, const RowSink &sink)
{
    return filtersKnown(whereDefId, filters)
           && loadRows(statements().pageByRowKeysSql(whereDefId, limit, offset, orderFields, descending, filters),
                       whereDefId, values, filters, sink);
}

// Lets a filter name only columns of the table's definition or of whereDefId's select list, since
// these names become part of the statement's text. Without filters there is nothing to refuse. A
// refusal sets the error kind and text, and the statement is not run.
bool OV_TableReader::filtersKnown(int whereDefId, const QList<OV_WhereElement> &filters)
{
    const QHash<QString, OV_SqlField> &columns = m_table.tableDefinition.fieldsByName();
    QSet<QString> selected;
    if (!filters.isEmpty()) {
        for (const OV_SqlField &column : statements().selectFields(whereDefId))
            selected.insert(column.name());
    }
    const auto known = [&](const QString &name) { return columns.contains(name) || selected.contains(name); };
    for (const OV_WhereElement &filter : filters) {
        // Filters come from searches and paging: columns of the table or of
        // the statement's select list, compared with values only.
        if (!known(filter.fieldName) || !filter.literal.isEmpty()
            || (!filter.compareField.isEmpty() && !known(filter.compareField))) {
            m_table.m_errorKind = Orvelo_DB_BaseObject::OtherError;
            m_table.m_lastError = QStringLiteral("select error -a3:filter on %1 is no condition on a column of %2")
                              .arg(filter.fieldName, m_table.tableName());
            return false;
        }
    }
    return true;
}

// Binds by position, so the order must be that of the markers: join conditions, the definition's
// own conditions, then filters. A condition with its own value binds that and uses up none of the
// caller's. Take three conditions, the second with its own value 3: caller values 5, 8 bind 5, 3,
// 8, while 5 alone binds 5, 3, 3, because the value bound last is repeated. Surplus caller values
// are ignored.
void OV_TableReader::bindSelectValues(QSqlQuery &query, int whereDefId, const QVariantList &values,
                                      const QList<OV_WhereElement> &filters) const
{
    const OV_StatementBuilder builder = statements();
    const OV_SqlDialect &d = m_table.dialect();
    const OV_SqlDriver drv = m_table.driver();
    int position = 0;
    const auto bind = [&](const QVariant &value, int type) {
        query.bindValue(position++, OV_SqlValue::toSql(value, type, d, drv), QSql::In);
    };
    const QList<OV_WhereElement> joined = builder.joinBoundElements(whereDefId);
    const QList<OV_WhereElement> elements = joined + m_table.tableDefinition.whereElements(whereDefId);
    qsizetype next = 0;
    QVariant last;
    // A caller value per marker; when they run out, the value bound last.
    const auto callerValue = [&]() {
        if (next < values.size())
            last = values.at(next++);
        return last;
    };
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const OV_WhereElement &element = elements.at(i);
        // Join conditions are bound without a column type; the lookup by name knows only this
        // table's columns.
        const int type = i < joined.size() ? int(QMetaType::UnknownType)
                                           : builder.columnTypeByName(element.fieldName);
        if (!element.literal.isEmpty()) {
            for (int m = placeholderCount(element.literal); m > 0; --m)
                bind(callerValue(), QMetaType::UnknownType);
        } else if (!element.hasPlaceholder()) {
            continue;
        } else if (element.value.isValid()) {
            last = element.value;
            bind(element.value, type);
        } else {
            bind(callerValue(), type);
        }
    }
    // The filters follow the where definition's own conditions.
    for (const OV_WhereElement &filter : filters) {
        // A filter brings its own value, so it never draws on the caller's list, even when its
        // value is invalid.
        if (filter.hasPlaceholder())
            bind(filter.value, builder.columnTypeByName(filter.fieldName));
    }
}

bool OV_TableReader::readRows(QSqlQuery &query, const QList<OV_SqlField> &columns,
                              const QList<int> &ids, bool honourCancel, const RowSink &sink)
{
    QueryRows rows{query};
    return readRowsOf(
        rows, columns, ids, m_table.dataDefId, [&] { return honourCancel && m_table.cancelled; },
        [this](int &sinceReport, int done) { m_table.emitProgress(sinceReport, done); }, sink);
}

// Returns false when the caller has to read with a QSqlQuery instead, and true when the matter is
// settled here: rows read, reading cancelled, or an error. Only an error sets failed, so the
// caller must start it as false. held may be null, which means the statement is not kept for
// another run.
bool OV_TableReader::readNativeRows(const QString &sql, const QVariantList &values,
                                    const QList<OV_SqlField> &columns, const QList<int> &ids,
                                    bool honourCancel, const RowSink &sink, const QString &errorPrefix,
                                    bool *failed, std::unique_ptr<OV_HeldStatement> *held)
{
    // Every row is read before anything else runs on the connection: the
    // rows may come as the server sends them.
    QSqlError failure;
    QSqlDatabase &db = m_table.m_connection.database();
    std::unique_ptr<OV_NativeRows> native;
    // A held statement of the text runs again; one that failed to prepare
    // is not kept (the caller's own prepare reports it). A read started
    // while another one reads here holds none: held statements stay put.
    if (held && !m_table.m_held.readingHeld && OV_NativeRows::runsPrepared(db)) {
        constexpr int depth = 4;
        if (!OV_HeldStatement::hold(*held, sql, db, true, depth, m_table.m_holdNative))
            held->reset();
        else if ((*held)->native)
            native = OV_NativeRows::open(db, *(*held)->native, values);
        else
            native = OV_NativeRows::open(db, *(*held)->query, values, &failure);
    }
    const bool readsHeld = native != nullptr;
    // Reached without a held statement, or when the held one yielded no reader. A recorded failure
    // rules this second attempt out, because the statement may already have run.
    if (!native && !failure.isValid())
        native = OV_NativeRows::open(db, sql, values, &failure, OV_NativeRows::Reading::Streamed);
    bool &reading = m_table.m_held.readingHeld;
    // The flag stays set while rows are read, so a read started from the sink cannot replace the
    // statement these rows come from. It returns to its former value on every way out, and a
    // nested read leaves it set for the outer one.
    const QScopedValueRollback<bool> readingHeld(reading, reading || readsHeld);
    const auto fail = [&](const QSqlError &error) {
        // Not run a second time: it may have run inside the caller's transaction.
        m_table.setSqlError(errorPrefix, error, sql);
        *failed = true;
        return true;
    };
    if (failure.isValid())
        return fail(failure);
    // With fewer result columns than expected, the positions could not be matched to field ids.
    if (!native || native->columnCount() < columns.size())
        return false;
    emit m_table.itemsToProcess(native->size());
    if (readRowsOf(
            *native, columns, ids, m_table.dataDefId, [&] { return honourCancel && m_table.cancelled; },
            [this](int &sinceReport, int done) { m_table.emitProgress(sinceReport, done); }, sink)) {
        // The loop ends the same way after the last row and after an error between rows, so the
        // error has to be asked for. Rows delivered before it are already in the sink.
        if (native->error().isValid())
            return fail(native->error());
        emit m_table.itemsProcessed(native->size());
    }
    return true;
}

bool OV_TableReader::loadRows(const QString &sql, int whereDefId, const QVariantList &values,
                              const QList<OV_WhereElement> &filters, const RowSink &sink)
{
    const OV_StatementBuilder builder = statements();
    return loadRows(sql, whereDefId, values, filters,
                    builder.selectFields(whereDefId) + builder.joinFields(whereDefId),
                    builder.selectFieldIds(whereDefId) + builder.joinFieldIds(whereDefId), sink);
}

// Takes the database's own reader first and the QSqlQuery way when that one declines. Returns
// false on an error with the text in the table object. A cancelled read still returns true, but
// itemsProcessed is not emitted, so callers that care must look at the cancel flag.
bool OV_TableReader::loadRows(const QString &sql, int whereDefId, const QVariantList &values,
                              const QList<OV_WhereElement> &filters, const QList<OV_SqlField> &columns,
                              const QList<int> &ids, const RowSink &sink)
{
    m_table.m_lastError.clear();
    const QString prefix = QStringLiteral("select error -a3:");
    if (!m_table.databaseOpen()) {
        m_table.m_lastError = prefix + m_table.m_lastError;
        return false;
    }
    QSqlDatabase &db = m_table.m_connection.database();
    if (OV_NativeRows::reads(db)) {
        // The values by position, bound to a query not prepared.
        QSqlQuery binder(db);
        // binder never runs; it only collects the converted values, so both ways of reading share
        // one binding order.
        bindSelectValues(binder, whereDefId, values, filters);
        bool failed = false;
        if (readNativeRows(sql, binder.boundValues(), columns, ids, true, sink, prefix, &failed,
                           m_table.m_holdNative ? &m_table.m_held.rows : nullptr))
            return !failed;
    }
    QSqlQuery query(db);
    // Has to be set before the query runs to take effect; the rows are read once from front to
    // back, so none need to be cached.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        m_table.setSqlError(prefix, query);
        return false;
    }
    bindSelectValues(query, whereDefId, values, filters);
    if (!query.exec()) {
        m_table.setSqlError(prefix, query);
        return false;
    }
    emit m_table.itemsToProcess(query.size());
    if (readRows(query, columns, ids, true, sink))
        emit m_table.itemsProcessed(query.size());
    return true;
}

// Appends to columns and ids in the order asked for, so both must come in empty. A name must be a
// plain identifier, stand in whereDefId's select list and have a field id; the first that fails
// refuses the whole request. Repeats are dropped: a, b, a reads a and b. A request that leaves no
// column is an error.
bool OV_TableReader::chosenColumns(const QStringList &columnNames, int whereDefId, QList<OV_SqlField> &columns,
                                   QList<int> &ids)
{
    const QList<OV_SqlField> available = statements().selectFields(whereDefId);
    const QHash<QString, int> &fieldIds = m_table.tableDefinition.fieldIdsByName();
    QSet<QString> taken;
    for (const QString &name : columnNames) {
        const auto found = std::find_if(available.cbegin(), available.cend(),
                                        [&name](const OV_SqlField &column) { return column.name() == name; });
        if (!OV_Identifier::isPlain(name) || found == available.cend() || !fieldIds.contains(name)) {
            m_table.m_errorKind = Orvelo_DB_BaseObject::OtherError;
            m_table.m_lastError = QStringLiteral("select error -a3:")
                          + (OV_Identifier::isPlain(name)
                                 ? QStringLiteral("no column %1 in %2").arg(name, m_table.tableName())
                                 : OV_Identifier::refusal(QStringLiteral("column"), name));
            return false;
        }
        if (taken.contains(name))
            continue;
        taken.insert(name);
        columns.append(*found);
        ids.append(fieldIds.value(name));
    }
    if (columns.isEmpty()) {
        m_table.m_errorKind = Orvelo_DB_BaseObject::OtherError;
        m_table.m_lastError = QStringLiteral("select error -a3:no column to read from %1").arg(m_table.tableName());
        return false;
    }
    return true;
}

bool OV_TableReader::selectColumnRows(const QStringList &columnNames, const QVariantList &values,
                                      int whereDefId, const RowSink &sink)
{
    QList<OV_SqlField> columns;
    QList<int> ids;
    if (!chosenColumns(columnNames, whereDefId, columns, ids))
        return false;
    const OV_StatementBuilder builder = statements();
    const QString sql = builder.selectColumnsSql(columns, whereDefId);
    // Joined columns follow the chosen ones in the statement, so both lists are extended in that
    // order.
    return loadRows(sql, whereDefId, values, {}, columns + builder.joinFields(whereDefId),
                    ids + builder.joinFieldIds(whereDefId), sink);
}

bool OV_TableReader::selectColumnRowsOfMasters(const QStringList &columnNames, const MasterRows &masters,
                                               const QString &masterKey, const QString &linkColumn,
                                               int whereDefId, const RowSink &sink)
{
    QList<OV_SqlField> columns;
    QList<int> ids;
    if (!chosenColumns(columnNames, whereDefId, columns, ids))
        return false;
    const QString sql = statements().selectOfMastersSql(columns, linkColumn, masters.table, masterKey, masters.column);
    // The master value is bound through whereDefId's conditions, which also decide the type it is
    // converted to.
    return loadRows(sql, whereDefId, {masters.value}, {}, columns, ids, sink);
}

bool OV_TableReader::selectRowsOfMasters(const MasterRows &masters, const QString &masterKey,
                                         const QString &linkColumn, int whereDefId, const RowSink &sink)
{
    const QString sql = statements().selectOfMastersSql(whereDefId, linkColumn, masters.table, masterKey,
                                                        masters.column);
    return loadRows(sql, whereDefId, {masters.value}, {}, sink);
}

// Only true is a statement about the table. False means that it holds a row or that the probe
// could not run, so it must not be taken as proof of rows.
bool OV_TableReader::provenEmpty()
{
    if (!m_table.databaseOpen())
        return false;
    QSqlQuery query(m_table.m_connection.database());
    query.setForwardOnly(true);
    if (!query.exec(statements().probeSql()))
        return false;
    return !query.next();
}

// Columns with more than one value become IN lists of count markers, the others plain comparisons,
// so each longer list must hold exactly count values. With a = 1, 2, 3, b = 9 and count 3, a
// definition on a, then b binds 1, 2, 3, 9. The cancel flag is not looked at here.
bool OV_TableReader::selectRowsByValues(const QHash<QString, QVariantList> &values, int count,
                                        int whereDefId, const RowSink &sink)
{
    m_table.m_lastError.clear();
    if (!m_table.databaseOpen())
        return false;
    QStringList inColumns;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().size() > 1)
            inColumns.append(it.key());
    }
    // A QHash has no fixed order; sorting keeps the statement's text the same for the same
    // columns, so the held statement can be found again by its text.
    std::sort(inColumns.begin(), inColumns.end());
    const OV_StatementBuilder builder = statements();
    const QString sql = builder.selectByValuesSql(inColumns, whereDefId, count);
    const OV_SqlDialect &d = m_table.dialect();
    const OV_SqlDriver drv = m_table.driver();
    // The values by position, in the order of the where definition's markers.
    const QList<OV_WhereElement> elements = m_table.tableDefinition.whereElements(whereDefId);
    qsizetype boundCount = 0;
    for (const OV_WhereElement &element : elements)
        boundCount += values.value(element.fieldName).size();
    QVariantList bound;
    bound.reserve(boundCount);
    for (const OV_WhereElement &element : elements) {
        const auto list = values.constFind(element.fieldName);
        if (list == values.constEnd())
            continue;
        OV_InListMemo::append(bound, list.value(), builder.columnTypeByName(element.fieldName), d, drv);
    }
    QSqlDatabase &db = m_table.m_connection.database();
    // The database's own reader needs no statement held: Qt's prepare of a
    // long IN list costs more than the library's.
    bool failed = false;
    if (OV_NativeRows::reads(db)
        && readNativeRows(sql, bound, builder.selectFields(whereDefId), builder.selectFieldIds(whereDefId), false,
                          sink, QStringLiteral("select error -a2 :"), &failed, &m_table.m_held.values))
        return !failed;
    if (!OV_HeldStatement::hold(m_table.m_held.values, sql, db, drv.reusesPreparedStatements())) {
        // The error is taken from the held query before reset() destroys it.
        m_table.setSqlError(QStringLiteral("select error - a1 :"), *m_table.m_held.values->query);
        m_table.m_held.values.reset();
        return false;
    }
    QSqlQuery &query = *m_table.m_held.values->query;
    for (qsizetype i = 0; i < bound.size(); ++i)
        query.bindValue(int(i), bound.at(i), QSql::In);
    if (!query.exec()) {
        m_table.setSqlError(QStringLiteral("select error -a2 :"), query);
        return false;
    }
    emit m_table.itemsToProcess(query.size());
    readRows(query, builder.selectFields(whereDefId), builder.selectFieldIds(whereDefId), false, sink);
    emit m_table.itemsProcessed(query.size());
    // Frees the result while the prepared statement stays held for the next call.
    query.finish();
    return true;
}
