/*
 * Writes rows into one table: single-row and multi-row inserts, inserts driven by the keys of
 * another table, updates and deletes. Statement texts come from an OV_StatementBuilder, values
 * pass through OV_SqlValue on their way to the markers, and errors, progress signals and held
 * statements live in the table object that m_table refers to. The multi-row insert falls from
 * SQLite's native statements to a QSqlQuery and, in single insert mode, to one row at a time.
 * Marker order ties the parts together: a RowBinding must list its field ids in the order in which
 * the statement text names its columns.
 */
#include "db/OV_TableWriter.h"

#include "core/QtCompat.h"
#include "core/items/OrveloItem.h"
#include "core/items/Orvelo_Artikel.h"
#include "db/OV_BoundValues.h"
#include "db/OV_ErrorDetail.h"
#include "db/OV_HeldStatement.h"
#include "db/OV_NativeRows.h"
#include "db/OV_SingleInsertMode.h"
#include "db/OV_SqlValue.h"
#include "db/OV_StatementBuilder.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleStatements.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <typeinfo>

namespace {

using enum Orvelo_DB_BaseObject::ErrorKind;

// Stands between the driver's message and the statement text in the error insertListRows leaves.
const QString queryLineEnd = QStringLiteral("\r\n");

// Whether row's value(int) is the value it stores: its class keeps
// OrveloItem's (an article, a plain item such as a detail row).
bool readsStoredValues(const OrveloItem &row)
{
    // typeid compares the exact dynamic class, so a class derived from one of the two is not
    // matched. Its rows are then asked through value(int), which costs time but keeps whatever
    // that class computes there.
    const std::type_info &type = typeid(row);
    return type == typeid(OrveloItem) || type == typeid(Orvelo_Artikel);
}

// Whether SQLite's binding of value in a column of columnType is value
// itself (OV_SqlValue::toSql gives it back unchanged on SQLite): one that
// is not null, of a type bound as it is, outside a UUID column.
bool bindsOnSqliteAsStored(const QVariant &value, QMetaType::Type columnType)
{
    // The column decides here and not the value: a string that a text column takes as it is may
    // still need converting for a UUID column.
    if (columnType == QMetaType::QUuid)
        return false;
    // Leaving a type out of this list is harmless, as its values take the way through
    // OV_SqlValue::toSql. Adding one is right only if toSql returns that type unchanged on SQLite,
    // because insertNativeChunk then binds the row's own value without converting it.
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QDate:
        // A null value of a listed type, such as a null QString, goes through the conversion as
        // well.
        return !Qt5Compat::isNull(value);
    default:
        return false;
    }
}

} // namespace

// Built once, at the first call, and returned by reference; the start of most error texts of this
// class.
const QString &OV_TableWriter::objectPrefix()
{
    static const QString prefix = QStringLiteral("Orvelo_DB_Object<DbItem>::");
    return prefix;
}

OV_StatementBuilder OV_TableWriter::statements() const
{
    return m_table.statements();
}

// Records a failed multi-row insert for the given rows and appends a block built from the bound
// values. These are read from query itself, so the caller must pass the statement that failed,
// still alive and with its values bound.
void OV_TableWriter::reportInsertFailure(const QSqlQuery &query, const QString &prefix,
                                         const RowList &rows, const QList<int> &boundIds,
                                         const KeyMap &keyMap, const QString &separator)
{
    m_table.reportSqlErrorForItems(&query, prefix, rows);
    m_table.m_lastErrorDetail
        += OV_ErrorDetail(m_table.tableDefinition).insertBlock(boundIds, keyMap, query.boundValues(), separator);
}

// Prepares what stays the same for all rows of one insert or update. Values from the key map are
// converted here once and win over the row's own value; other columns get an empty placeholder, so
// that the lists stay parallel to ids and one index serves them all.
OV_TableWriter::RowBinding OV_TableWriter::rowBinding(const QList<int> &ids, const QList<QMetaType::Type> &types,
                                                      const KeyMap &keyMap, const OV_SqlDialect &d,
                                                      const OV_SqlDriver &drv) const
{
    RowBinding binding{ids, types, {}, {}};
    binding.fixed.reserve(ids.size());
    binding.fixedValues.reserve(ids.size());
    for (qsizetype j = 0; j < ids.size(); ++j) {
        const auto fixed = keyMap.constFind(ids.at(j));
        // Being in the map is what counts, not having a value: a null entry still fixes its column
        // to null for every row.
        const bool isFixed = fixed != keyMap.constEnd();
        binding.fixed.append(isFixed);
        binding.fixedValues.append(isFixed ? OV_SqlValue::toSql(fixed.value(), types.at(j), d, drv) : QVariant());
    }
    return binding;
}

// The value for one marker: the fixed one if the key map names the column, else the row's value
// converted for the column's type. column is an index into the binding, not a field id.
QVariant OV_TableWriter::boundValue(const OrveloItem &row, const RowBinding &binding, qsizetype column,
                                    const OV_SqlDialect &d, const OV_SqlDriver &drv)
{
    if (binding.fixed.at(column))
        return binding.fixedValues.at(column);
    return OV_SqlValue::toSql(row.value(binding.ids.at(column)), binding.types.at(column), d, drv);
}

// Binds one row to consecutive markers starting at offset. With 3 columns, the row at position 2
// of a multi-row statement has offset 6 and fills markers 6, 7 and 8.
void OV_TableWriter::bindRow(QSqlQuery &query, const OrveloItem &row, const RowBinding &binding, int offset,
                             const OV_SqlDialect &d, const OV_SqlDriver &drv) const
{
    const qsizetype n = binding.ids.size();
    OV_BoundValues values(query);
    for (qsizetype j = 0; j < n; ++j)
        values.bind(offset + int(j), boundValue(row, binding, j, d, drv));
}

// Inserts count rows from first through SQLite's native statement. False records no error and only
// means that the chunk was not written this way; insertMultiChunks then sends the same rows
// through a QSqlQuery, which reports a failure if it meets one too.
bool OV_TableWriter::insertNativeChunk(std::unique_ptr<OV_HeldStatement> &held, const QString &sql,
                                       const RowList &rows, int first, int count, const RowBinding &binding,
                                       int &sinceReport)
{
    QSqlDatabase &db = m_table.m_connection.database();
    // Rows of two shapes may take turns in one table (an import's pool
    // articles and their references), each with its full and its shorter
    // last statement.
    constexpr int heldInserts = 4;
    if (!OV_HeldStatement::hold(held, sql, db, true, heldInserts, true))
        return false;
    const OV_SqlDialect &d = m_table.dialect();
    const OV_SqlDriver drv = m_table.driver();
    const qsizetype k = binding.ids.size();
    // The values bound where they are: the key map's, and the stored values
    // SQLite takes as they are; the others converted into converted, whose
    // room is reserved in full (its values do not move).
    QVariantList converted;
    converted.reserve(qsizetype(count) * k);
    QList<const QVariant *> values;
    values.reserve(qsizetype(count) * k);
    // Collects the pointers row by row in column order, the order of the statement's markers. The
    // total is count times k, so 100 rows of 5 columns give 500 pointers.
    for (int r = first; r < first + count; ++r) {
        const OrveloItem &row = *rows.at(r);
        const OV_ValueMap *stored = readsStoredValues(row) ? &row.values() : nullptr;
        for (qsizetype j = 0; j < k; ++j) {
            if (binding.fixed.at(j)) {
                values.append(&binding.fixedValues.at(j));
                continue;
            }
            // A column the row does not store, or stores as null or in a type that needs
            // converting, drops out of this branch and is converted below.
            if (stored) {
                const auto found = stored->constFind(binding.ids.at(j));
                if (found != stored->constEnd() && bindsOnSqliteAsStored(found.value(), binding.types.at(j))) {
                    // Points into the row's own map, so the rows must stay unchanged until the
                    // statement has run.
                    values.append(&found.value());
                    continue;
                }
            }
            converted.append(boundValue(row, binding, j, d, drv));
            values.append(&converted.constLast());
        }
    }
    // Two outcomes end here: the statement could not be run natively, or it ran and failed. By
    // default SQLite undoes what a failed INSERT had written, which is what lets the caller run
    // the same rows again.
    QSqlError failure;
    if (!OV_NativeRows::run(db, *held->native, values, failure) || failure.isValid())
        return false;
    // Progress is counted only after success; otherwise a chunk repeated through the QSqlQuery
    // would be counted twice.
    for (int r = first; r < first + count; ++r)
        m_table.emitProgress(sinceReport, r);
    return true;
}

// Prepares the one-row insert without leaving out null columns, because insertPrepRows binds the
// full list of insertFieldIds.
bool OV_TableWriter::insertRows(QSqlQuery &query, const RowList &rows, int whereDefId,
                                const KeyMap &keyMap)
{
    if (!query.prepare(statements().insertMultiSql(whereDefId, 1))) {
        m_table.setSqlError(objectPrefix() + QStringLiteral("insert (prepare) : error "), query);
        return false;
    }
    return insertPrepRows(query, rows, whereDefId, keyMap);
}

// Runs a prepared one-row insert for each row. query must have been prepared from
// insertMultiSql(whereDefId, 1), or the markers do not match the ids bound here. Duplicates are
// passed over, while another error stops the loop and fails the transaction. With five rows of
// which row 2 is a duplicate, the other four go in, m_failedRows holds 2 with DuplicateKey, and
// the result is still false.
bool OV_TableWriter::insertPrepRows(QSqlQuery &query, const RowList &rows, int whereDefId,
                                    const KeyMap &keyMap)
{
    const QList<int> ids = statements().insertFieldIds(whereDefId);
    const OV_SqlDialect &d = m_table.dialect();
    const OV_SqlDriver drv = m_table.driver();
    const RowBinding binding = rowBinding(ids, m_table.columnTypes(ids), keyMap, d, drv);
    const int n = int(rows.size());
    emit m_table.itemsToProcess(n);
    // Duplicates are skipped and recorded, so that insertOrUpdate can update
    // them; they do not fail the transaction.
    OV_TransactionScope scope(m_table.m_connection);
    QHash<int, int> failed;
    int sinceReport = 0;
    // Cleared first, so that no id of an earlier call remains when no row goes in or the driver
    // has no insert ids. Afterwards it is the id of the last row that went in.
    m_table.m_lastInsertId.clear();
    // A driver without insert ids (QODBC on MariaDB) warns at each ask.
    const bool insertIds = query.driver() && query.driver()->hasFeature(QSqlDriver::LastInsertId);
    for (int i = 0; i < n; ++i) {
        m_table.emitProgress(sinceReport, i);
        bindRow(query, *rows.at(i), binding, 0, d, drv);
        if (query.exec()) {
            if (insertIds)
                m_table.m_lastInsertId = query.lastInsertId();
            continue;
        }
        // The dialect tells the two kinds apart, since each server reports a duplicate key in its
        // own way.
        const int kind = d.isDuplicateKeyError(query.lastError()) ? DuplicateKey : OtherError;
        failed.insert(i, kind);
        // Stays set when later rows succeed, so a call that only skipped duplicates ends with
        // DuplicateKey here.
        m_table.m_errorKind = kind;
        if (kind == DuplicateKey)
            continue;
        m_table.reportSqlErrorForItems(&query, objectPrefix() + QStringLiteral("insertPrep: error "), rows);
        m_table.m_failedRows = failed;
        scope.fail();
        emit m_table.itemsProcessed(n);
        return false;
    }
    // Set before the transaction ends, so the skipped rows are on record even when the end of the
    // transaction fails.
    m_table.m_failedRows = failed;
    emit m_table.itemsProcessed(n);
    if (!scope.end()) {
        m_table.m_errorKind = OtherError;
        m_table.m_lastError = QStringLiteral("transaction failed: ") + scope.lastError();
        return false;
    }
    // False with a finished transaction means skipped duplicates; the caller tells this from a
    // real failure by m_errorKind and m_failedRows.
    return failed.isEmpty();
}

// Inserts one row per statement and puts the driver's message together with the statement text
// into m_lastError on failure.
bool OV_TableWriter::insertListRows(const RowList &rows, int whereDefId, const KeyMap &keyMap)
{
    m_table.m_lastError.clear();
    if (!m_table.databaseOpen())
        return false;
    QSqlQuery query(m_table.m_connection.database());
    if (insertRows(query, rows, whereDefId, keyMap))
        return true;
    // The query knows only its last run. If a duplicate was skipped and a later row went in, there
    // is no valid error here and m_lastError stays as insertRows left it; the duplicate is found
    // in m_failedRows.
    if (query.lastError().isValid())
        m_table.m_lastError = query.lastError().text() + queryLineEnd + query.lastQuery();
    return false;
}

bool OV_TableWriter::insertMultiRows(const RowList &rows, int whereDefId, const KeyMap &keyMap)
{
    // -1 asks for as many rows per statement as the dialect's limits allow.
    return insertMultiRows(-1, rows, whereDefId, keyMap);
}

bool OV_TableWriter::insertMultiRows(int rowsPerStatement, const RowList &rows,
                                     int whereDefId, const KeyMap &keyMap)
{
    return insertMultiRowsWith(rowsPerStatement, rows, whereDefId, keyMap, nullptr);
}

// The common entry of the multi-row inserts. nullIds may name the columns that are null in all
// rows if the caller already knows them; with nullptr they are worked out from the rows. A wrong
// set loses data, because the columns in it are written as NULL without looking at the rows.
bool OV_TableWriter::insertMultiRowsWith(int rowsPerStatement, const RowList &rows, int whereDefId,
                                         const KeyMap &keyMap, const QSet<int> *nullIds)
{
    m_table.m_lastError.clear();
    // An empty list succeeds without touching the connection, but still announces 0 items to
    // listeners.
    if (rows.isEmpty()) {
        emit m_table.itemsToProcess(0);
        return true;
    }
    if (!m_table.databaseOpen())
        return false;
    return m_table.inTransaction(
        [&]() { return insertMultiChunks(rowsPerStatement, rows, whereDefId, keyMap, nullIds); });
}

// Inserts the rows from firstRow to the end one by one, after a multi-row statement failed. The
// chunks before firstRow are already in and must not be sent again. True only if all remaining
// rows went in, so one duplicate among them makes the whole retry count as failed.
bool OV_TableWriter::retryRowByRow(const RowList &rows, int firstRow, int whereDefId,
                                   const KeyMap &keyMap)
{
    QSqlQuery query(m_table.m_connection.database());
    return insertRows(query, rows.mid(firstRow), whereDefId, keyMap);
}

QSet<int> OV_TableWriter::nullInsertFieldIds(const RowList &rows, int whereDefId, const KeyMap &keyMap) const
{
    return nullFieldIdsAmong(statements().plainInsertFieldIds(whereDefId), rows, keyMap);
}

// Starts with all columns not set by the key map and strikes out each one for which some row has a
// value. With columns 1, 2 and 3 and a single row that sets only 2, columns 1 and 3 remain and are
// written as NULL.
QSet<int> OV_TableWriter::nullFieldIdsAmong(const QList<int> &fieldIds, const RowList &rows,
                                            const KeyMap &keyMap)
{
    // The columns without a value in any row; a key-map value counts for
    // every row (a null one keeps its column null in all of them).
    QList<int> nullByKeyMap;
    // Columns the key map sets to a real value go into neither list, so they are not in the result
    // and stay bound.
    QList<int> open;
    for (int id : fieldIds) {
        const auto fixed = keyMap.constFind(id);
        if (fixed == keyMap.constEnd())
            open.append(id);
        else if (Qt5Compat::isNull(fixed.value()))
            nullByKeyMap.append(id);
    }
    QSet<int> result(open.cbegin(), open.cend());
    // Ends as soon as no candidate is left; with rows that fill all columns this is after the
    // first one.
    for (const OrveloItem *row : rows) {
        if (result.isEmpty())
            break;
        // A row that reads what it stores: its set values (a few of the
        // table's columns) are walked instead of asking for each column.
        if (readsStoredValues(*row)) {
            // The map may hold ids that are no candidates, such as key-map columns; removing an id
            // the set does not have does nothing.
            const OV_ValueMap &values = row->values();
            for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
                if (!Qt5Compat::isNull(it.value()))
                    result.remove(it.key());
            }
            continue;
        }
        // erase returns the next position, so the iterator moves on by itself only when the column
        // is kept.
        for (auto it = result.begin(); it != result.end();) {
            if (Qt5Compat::isNull(row->value(*it)))
                ++it;
            else
                it = result.erase(it);
        }
    }
    // Added after the rows were walked, because a row's own value for such a column must not
    // remove it: the key map overrides the row.
    for (int id : std::as_const(nullByKeyMap))
        result.insert(id);
    return result;
}

// Splits the rows into full chunks of one statement text and one shorter rest. Each part is tried
// natively first where the driver allows it, then through a held QSqlQuery, and after a failure
// row by row if single insert mode is on. It expects an open database and rows that are not empty,
// both checked by insertMultiRowsWith, which also supplies the transaction.
bool OV_TableWriter::insertMultiChunks(int rowsPerStatement, const RowList &rows,
                                       int whereDefId, const KeyMap &keyMap, const QSet<int> *knownNullIds)
{
    if (statements().insertFieldIds(whereDefId).isEmpty()) {
        m_table.m_errorKind = OtherError;
        m_table.m_lastError = objectPrefix()
                              + QStringLiteral("insertMulti: table %1 has no column to insert")
                                    .arg(m_table.tableName());
        return false;
    }
    // Columns null in every row are written as NULL instead of being bound:
    // fewer values per row, more rows per statement, and one statement text
    // for all calls with rows of the same shape.
    const QSet<int> nullIds = knownNullIds ? *knownNullIds : nullInsertFieldIds(rows, whereDefId, keyMap);
    const OV_StatementBuilder builder = statements();
    QList<int> ids; // bound per row
    // Called only for the ids it fills in; the text is not used. They are the columns that keep a
    // marker once the null ones are left out, in marker order.
    builder.insertMultiSql(whereDefId, 1, nullIds, &ids);
    // Can be 0 when all columns are null in all rows; the limit below is then asked for as if
    // there were one column.
    const int k = int(ids.size());
    const int n = int(rows.size());
    // Never more rows than the dialect's limits allow; -1: as many as they allow.
    const int limit = m_table.rowsPerStatement(qMax(1, k));
    const int perStatement = rowsPerStatement > 0 ? qMin(rowsPerStatement, limit) : limit;
    // Integer division leaves only whole chunks: 2500 rows at 1000 per statement give full = 2000
    // and a rest of 500, while 700 rows give full = 0 and go entirely through the rest.
    const int full = perStatement * (n / perStatement);
    const OV_SqlDialect &d = m_table.dialect();
    const OV_SqlDriver drv = m_table.driver();
    const RowBinding binding = rowBinding(ids, m_table.columnTypes(ids), keyMap, d, drv);
    const bool reuse = drv.reusesPreparedStatements();
    QSqlDatabase &db = m_table.m_connection.database();
    // A reference to the table's slot and not a copy, so what is held or reset here is what the
    // next call finds.
    std::unique_ptr<OV_HeldStatement> &held = m_table.m_held.insertMulti;
    emit m_table.itemsToProcess(n);
    int sinceReport = 0;

    // SQLite: the library's own statements with positional markers, Qt's
    // path for a chunk they leave (which then meets and reports its error).
    // Held past this call only by a table that holds native statements
    // (Qt's driver does not finalize them when the connection closes).
    const bool native = reuse && OV_NativeRows::runsPrepared(db);
    std::unique_ptr<OV_HeldStatement> ownStatements;
    // With m_holdNative set this is the same slot that held refers to; otherwise it is the local
    // pointer, whose statements end with this call.
    std::unique_ptr<OV_HeldStatement> &nativeHeld = m_table.m_holdNative ? m_table.m_held.insertMulti : ownStatements;
    const QString sql = full > 0 ? builder.insertMultiSql(whereDefId, perStatement, nullIds, nullptr) : QString();
    int first = 0;
    // Stops at the first chunk the native way leaves and does not advance first for it, so the
    // block below begins with exactly that chunk and also takes all full chunks after it.
    while (native && first < full
           && insertNativeChunk(nativeHeld, sql, rows, first, perStatement, binding, sinceReport))
        first += perStatement;
    if (first < full) {
        if (!OV_HeldStatement::hold(held, sql, db, reuse)) {
            m_table.reportSqlErrorForItems(held->query.get(),
                                           objectPrefix() + QStringLiteral("insertMulti -2 prepare"), rows);
            held.reset();
            return false;
        }
        QSqlQuery &query = *held->query;
        for (; first < full; first += perStatement) {
            // A driver that does not reuse statements needs a new prepare per chunk, except for
            // the first, which hold has just prepared. The native loop runs only with reuse, so in
            // this case first starts at 0.
            if (!reuse && first > 0 && !query.prepare(sql)) {
                m_table.reportSqlErrorForItems(&query, objectPrefix() + QStringLiteral("insertMulti -2 prepare"),
                                               rows);
                return false;
            }
            for (int r = 0; r < perStatement; ++r) {
                m_table.emitProgress(sinceReport, first + r);
                // The marker offset counts from the start of the chunk while the row index counts
                // from the start of the list: in the chunk starting at 1000 with k = 4, row 1002
                // is bound from marker 8.
                bindRow(query, *rows.at(first + r), binding, r * k, d, drv);
            }
            if (query.exec())
                continue;
            // The retry covers everything from this chunk to the end of the list, not just the
            // chunk. If it succeeds there is nothing left to do, so the call returns without going
            // to the rest.
            if (singleInsertMode() && retryRowByRow(rows, first, whereDefId, keyMap)) {
                emit m_table.itemsProcessed(n);
                return true;
            }
            reportInsertFailure(query, objectPrefix() + QStringLiteral("insertMulti - 2: error "),
                                rows.mid(first, perStatement), ids, keyMap, QStringLiteral(","));
            return false;
        }
    }

    // Less than perStatement and possibly 0, when the full chunks took all rows.
    const int rest = n - full;
    if (rest > 0) {
        // Held beside the full chunks' statement: calls of one size (a
        // batch) share it, and SQLite prepares its named markers slowly.
        const QString restSql = builder.insertMultiSql(whereDefId, rest, nullIds, nullptr);
        if (native && insertNativeChunk(nativeHeld, restSql, rows, full, rest, binding, sinceReport)) {
            emit m_table.itemsProcessed(n);
            return true;
        }
        if (!OV_HeldStatement::hold(held, restSql, db, reuse)) {
            m_table.setSqlError(objectPrefix() + QStringLiteral("insert (prepare) : error "), *held->query);
            held.reset();
            return false;
        }
        QSqlQuery &query = *held->query;
        // Markers start again at 0 for this statement, hence a - full: with full = 2000, row 2000
        // is bound from marker 0.
        for (int a = full; a < n; ++a) {
            m_table.emitProgress(sinceReport, a);
            bindRow(query, *rows.at(a), binding, (a - full) * k, d, drv);
        }
        if (!query.exec()) {
            // A failed statement is not held: the driver may have dropped it.
            const std::unique_ptr<OV_HeldStatement> failed = std::move(held);
            // The slot is already empty during the retry, while failed keeps the query and its
            // bound values alive for the report below.
            if (singleInsertMode() && retryRowByRow(rows, full, whereDefId, keyMap)) {
                emit m_table.itemsProcessed(n);
                return true;
            }
            reportInsertFailure(*failed->query, objectPrefix() + QStringLiteral("insertMulti - 4: error "),
                                rows.mid(full), ids, keyMap, QStringLiteral(";"));
            return false;
        }
    }
    emit m_table.itemsProcessed(n);
    return true;
}

// Inserts rows that exist only as values: fill writes row number i into a buffer in the order of
// fieldIds, and the values are reordered here for the statement. Columns not named in fieldIds are
// written as NULL. Column errors are found before the first row is asked for.
bool OV_TableWriter::insertValueRows(const QList<int> &fieldIds, qsizetype rowCount, const ValueRowFill &fill)
{
    m_table.m_lastError.clear();
    if (rowCount <= 0)
        return true;
    if (fieldIds.isEmpty()) {
        m_table.m_errorKind = OtherError;
        m_table.m_lastError = objectPrefix()
                              + QStringLiteral("insertValueRows: no column given for table %1")
                                    .arg(m_table.tableName());
        return false;
    }
    if (!m_table.databaseOpen())
        return false;
    const OV_StatementBuilder builder = statements();
    QSet<int> nullIds;
    // All other insertable columns are declared null, which leaves markers for the given ones
    // only.
    for (int id : builder.plainInsertFieldIds(-1)) {
        if (!fieldIds.contains(id))
            nullIds.insert(id);
    }
    // The statement binds its columns in table order: where each one is in
    // the caller's row.
    QList<int> bound;
    builder.insertMultiSql(-1, 1, nullIds, &bound);
    const int k = int(fieldIds.size());
    // Maps marker position to position in the caller's row. With fieldIds 7, 3 and a table that
    // has 3 before 7, bound is 3, 7 and from becomes 1, 0.
    QList<int> from;
    from.reserve(bound.size());
    for (int id : std::as_const(bound)) {
        const qsizetype at = fieldIds.indexOf(id);
        // Refuses a marker for a column the caller did not give, and two markers that would read
        // the same place in its row.
        if (at < 0 || from.contains(int(at))) {
            m_table.m_errorKind = OtherError;
            m_table.m_lastError = objectPrefix()
                                  + QStringLiteral("insertValueRows: table %1 cannot take the given columns")
                                        .arg(m_table.tableName());
            return false;
        }
        from.append(int(at));
    }
    // Catches ids that got no marker of their own: an unknown column, or one given twice. With
    // fieldIds 3, 3 and one marker for column 3, from has one entry while k is 2.
    if (from.size() != k) {
        m_table.m_errorKind = OtherError;
        m_table.m_lastError = objectPrefix()
                              + QStringLiteral("insertValueRows: table %1 lacks a given column")
                                    .arg(m_table.tableName());
        return false;
    }
    // At most rowsPerValueStatement rows a statement: larger ones cost the
    // client more per value than they save in round trips.
    const int perStatement = int(
        qMin<qsizetype>(qMin(m_table.rowsPerStatement(k), Orvelo_DB_BaseObject::rowsPerValueStatement), rowCount));
    const OV_SqlDialect &d = m_table.dialect();
    const OV_SqlDriver drv = m_table.driver();
    // In the caller's order like the row buffer, so both are indexed with from.at(j) and not with
    // the marker position j.
    const QList<QMetaType::Type> types = m_table.columnTypes(fieldIds);
    // One buffer serves all rows and is not cleared between them: fill has to write all k values
    // each time, or a value of the previous row is inserted again.
    QVariantList row(k);
    QVariantList values;
    // One text for the statements of perStatement rows; only the last one
    // may have fewer.
    QString text;
    int textRows = 0;
    const QString prefix = objectPrefix() + QStringLiteral("insertValueRows: error ");
    return m_table.inTransaction([&]() {
        for (qsizetype first = 0; first < rowCount; first += perStatement) {
            const int rows = int(qMin<qsizetype>(perStatement, rowCount - first));
            // With 250 rows and 100 per statement the sizes are 100, 100 and 50, so the text is
            // built twice.
            if (rows != textRows) {
                text = builder.insertMultiSql(-1, rows, nullIds, nullptr);
                textRows = rows;
            }
            values.clear();
            values.reserve(qsizetype(rows) * k);
            for (int r = 0; r < rows; ++r) {
                fill(first + r, row.data());
                for (int j = 0; j < k; ++j) {
                    const int c = from.at(j);
                    values.append(OV_SqlValue::toSql(row.at(c), types.at(c), d, drv));
                }
            }
            if (!m_table.runHeld(m_table.m_held.boundRows, text, values, prefix))
                return false;
        }
        return true;
    });
}

// Inserts one row for each row of sourceTable whose sourceKey is among keys, with that key in
// keyFieldId and the same fixed values in the other columns. The rows come from a SELECT, so a key
// that sourceTable does not have inserts nothing and is not reported as an error.
bool OV_TableWriter::insertForKeys(int keyFieldId, const QString &sourceTable, const QString &sourceKey,
                                   const QList<int> &fieldIds, const QVariantList &values,
                                   const QList<QUuid> &keys)
{
    m_table.m_lastError.clear();
    if (keys.isEmpty())
        return true;
    const QHash<int, QString> &names = m_table.tableDef().fieldNamesById();
    // Checked before any SQL is built: fieldIds and values belong together by position, and each
    // id must be a column of this table because its name goes into the text.
    if (fieldIds.size() != values.size() || !names.contains(keyFieldId)
        || std::any_of(fieldIds.cbegin(), fieldIds.cend(), [&names](int id) { return !names.contains(id); })) {
        m_table.m_errorKind = OtherError;
        m_table.m_lastError = objectPrefix()
                              + QStringLiteral("insertForKeys: table %1 lacks a given column")
                                    .arg(m_table.tableName());
        return false;
    }
    if (!m_table.databaseOpen())
        return false;
    const OV_StatementBuilder builder = statements();
    OV_ArticleStatements sql(m_table);
    const QString source = builder.quotedPath(sourceTable);
    const QString key = source + QLatin1Char('.') + sql.quote(sourceKey);
    QString columns = sql.quote(names.value(keyFieldId));
    QString selected = key;
    QVariantList fixed;
    // Column list, markers and values grow together, so the n-th marker after the key belongs to
    // the n-th field id.
    for (qsizetype i = 0; i < fieldIds.size(); ++i) {
        columns += QStringLiteral(", ") + sql.quote(names.value(fieldIds.at(i)));
        selected += QStringLiteral(", ?");
        fixed.append(sql.value(values.at(i), builder.columnType(fieldIds.at(i))));
    }
    // The only open place is the marker list of IN, filled in per chunk. The fixed markers stand
    // before it in the text, which sets the binding order further down.
    const QString text = QStringLiteral("INSERT INTO ") + builder.tableReference() + QStringLiteral(" (") + columns
                         + QStringLiteral(") SELECT ") + selected + QStringLiteral(" FROM ") + source
                         + QStringLiteral(" WHERE ") + key + QStringLiteral(" IN (%1)");
    const QString prefix = objectPrefix() + QStringLiteral("insertForKeys: error ");
    // The fixed values take markers in each statement too, so their number goes into how many keys
    // fit.
    const int perStatement = sql.idsPerStatement(int(fixed.size()));
    const OV_SqlDriver drv = m_table.driver();
    const OV_SqlDialect::Kind server = m_table.dialect().kind();
    // Calls with chunks of one size (an export's slices) share a prepared
    // statement.
    return m_table.inTransaction([&]() {
        for (qsizetype first = 0; first < keys.size(); first += perStatement) {
            const qsizetype count = qMin<qsizetype>(perStatement, keys.size() - first);
            // Fixed values first, then the keys, as the markers stand in the text: 2 fixed values
            // and 3 keys bind 5 values, with the keys at positions 2 to 4.
            QVariantList bound;
            bound.reserve(fixed.size() + count);
            for (const QVariant &value : std::as_const(fixed))
                bound.append(drv.bindValue(value, server));
            for (qsizetype i = first; i < first + count; ++i)
                bound.append(drv.bindValue(sql.uuid(keys.at(i)), server));
            const QString statement = text.arg(OV_ArticleStatements::markers(int(count)));
            if (!m_table.runHeld(m_table.m_held.forKeys, statement, bound, prefix))
                return false;
        }
        return true;
    });
}

// Runs one update statement for each row. sql must have its SET markers in the order of fieldIds,
// followed by the markers of the where definition in the order of bindFieldIds. overrides replace
// row values in the SET part only. A failed row does not end the loop: the others are still tried
// and the result is false at the end.
bool OV_TableWriter::updateRows(const QString &sql, const RowList &rows,
                                const QList<int> &fieldIds, int whereDefId,
                                const KeyMap &overrides, RowMatch match)
{
    // One check of the connection: on MariaDB each check is a round trip.
    QSqlDatabase *open = m_table.openDatabase();
    if (!open)
        return false;
    QSqlDatabase &db = *open;
    const OV_SqlDriver drv = m_table.driver();
    const bool reuse = drv.reusesPreparedStatements();
    // A statement held from an earlier call may have lost its session (the
    // connection reopened): such a failure is retried once on a new one.
    std::unique_ptr<OV_HeldStatement> &updates = m_table.m_held.updates;
    // Asked before prepare, which puts the statement into the chain itself; afterwards an old
    // statement could not be told from a new one.
    bool held = reuse && updates && updates->chainHolds(sql, db.connectionName());
    const auto prepare = [&]() {
        if (OV_HeldStatement::hold(updates, sql, db, reuse, Orvelo_DB_BaseObject::updatesHeld))
            return true;
        m_table.setSqlError(objectPrefix() + QStringLiteral("update: error "), *updates->query);
        updates.reset();
        return false;
    };
    if (!prepare())
        return false;
    const QList<int> whereIds = m_table.tableDefinition.bindFieldIds(whereDefId);
    const QList<QMetaType::Type> whereTypes = m_table.columnTypes(whereIds);
    // The where values follow the SET values: with two written columns and one key, markers 0 and
    // 1 are set and marker 2 finds the row.
    const int offset = int(fieldIds.size());
    const OV_SqlDialect &d = m_table.dialect();
    const RowBinding binding = rowBinding(fieldIds, m_table.columnTypes(fieldIds), overrides, d, drv);
    // Takes the query from updates at each call instead of keeping a reference, because the retry
    // below replaces the held statement.
    const auto run = [&](const OrveloItem &row) {
        QSqlQuery &query = *updates->query;
        bindRow(query, row, binding, 0, d, drv);
        for (qsizetype k = 0; k < whereIds.size(); ++k) {
            // The original value is used so that a row whose key was changed is still found under
            // its old key, while the new key is written by the SET part.
            query.bindValue(offset + int(k),
                            OV_SqlValue::toSql(row.originalValue(whereIds.at(k)), whereTypes.at(k), d, drv),
                            QSql::In);
        }
        return query.exec();
    };
    const auto work = [&]() {
        const int step = int(rows.size()) / 100;
        int counted = 0;
        int percent = 0;
        emit m_table.itemsToProcess(100);
        bool allDone = true;
        for (const OrveloItem *row : rows) {
            if (step > 0 && ++counted == step) {
                emit m_table.itemsProcessed(++percent);
                counted = 0;
            }
            bool done = run(*row);
            // held is cleared before the second attempt, so there is no third; a failure that
            // comes back is reported like any other.
            if (!done && held) {
                held = false;
                updates.reset();
                if (!prepare())
                    return false;
                done = run(*row);
            }
            // Once the first row has run, the statement is known to work in this session, and
            // later failures are taken as errors of their rows.
            held = false;
            if (!done) {
                m_table.reportSqlErrorForItems(updates->query.get(), QStringLiteral("update error : "), RowList{row});
                // Only for callers that ask for EachRowMatches; with AnyRows an update that finds
                // no row counts as done.
                allDone = false;
            } else if (match == Orvelo_DB_BaseObject::EachRowMatches && updates->query->numRowsAffected() == 0) {
                // The driver counts matched rows (see the connect options):
                // none means the key is gone, not that the values were equal.
                m_table.reportSqlErrorForItems(nullptr, QString(), RowList{row});
                const QString noRow
                    = Orvelo_DB_BaseObject::tr("update: no row of table %1 has the key of the item (deleted meanwhile?)");
                m_table.m_lastError = noRow.arg(m_table.tableDefinition.tableName());
                m_table.m_errorKind = OtherError;
                allDone = false;
            }
        }
        return allDone;
    };
    // One statement is atomic on its own: a single row needs no transaction
    // of its own (inside a caller's scope it is part of that one).
    return rows.size() == 1 ? work() : m_table.inTransaction(work);
}

// Writes all updatable columns of each row. The text and the ids come from the same builder and
// the same where definition, which keeps markers and values in step.
bool OV_TableWriter::updateListRows(const RowList &rows, int whereDefId, const KeyMap &overrides)
{
    const OV_StatementBuilder builder = statements();
    return updateRows(builder.updateSql(whereDefId), rows, builder.updateFieldIds(whereDefId), whereDefId, overrides,
                      Orvelo_DB_BaseObject::AnyRows);
}

// The fields with a recorded original value are the changed ones. Sorting their ids gives the same
// text for the same set of fields, whatever order the keys come in, so that updateRows can find
// its held statement again.
bool OV_TableWriter::changedFieldsUpdate(const OrveloItem &item, int whereDefId, QString &sql,
                                         QList<int> &fieldIds)
{
    QList<int> changed = item.originalValues().keys();
    std::sort(changed.begin(), changed.end());
    return columnsUpdate(changed, whereDefId, sql, fieldIds);
}

// Builds the update for the given columns and fills fieldIds in marker order. False has two
// meanings: an id without a column sets m_lastError, while nothing left to write leaves
// m_lastError untouched, so a caller has to look at it to tell them apart.
bool OV_TableWriter::columnsUpdate(const QList<int> &changed, int whereDefId, QString &sql,
                                   QList<int> &fieldIds)
{
    const OV_StatementBuilder builder = statements();
    const QHash<int, QString> &names = m_table.tableDefinition.fieldNamesById();
    const QHash<QString, OV_SqlField> &columns = m_table.tableDefinition.fieldsByName();
    QList<OV_SqlField> written;
    fieldIds.clear();
    for (int id : std::as_const(changed)) {
        const auto column = columns.constFind(names.value(id));
        if (column == columns.constEnd()) {
            m_table.m_lastError = Orvelo_DB_BaseObject::tr("(error: %3) Table %1 has no fieldname for key : %2 ")
                                      .arg(m_table.tableDefinition.tableName(), QString::number(id),
                                           QString::number(10020));
            return false;
        }
        // An auto-value key is never written; its old value finds the row.
        if (builder.isAutoValueKey(column.value()))
            continue;
        // Both lists grow together; a skipped column must be missing from both, or all later
        // values would land one marker too far.
        written.append(column.value());
        fieldIds.append(id);
    }
    if (written.isEmpty())
        return false;
    sql = builder.updateColumnsSql(written, whereDefId);
    return true;
}

// Deletes by the item's current values, unlike updateRows, which finds its row by the original
// ones. A where definition of -1 stands for the primary key.
bool OV_TableWriter::deleteRow(const OrveloItem &item, int whereDefId)
{
    const QList<int> ids = whereDefId == -1 ? m_table.tableDefinition.primaryKeyFieldIds()
                                            : m_table.tableDefinition.bindFieldIds(whereDefId);
    KeyMap values;
    for (int id : ids)
        values.insert(id, item.value(id));
    return deleteRecords(whereDefId, values);
}

// Prepares the delete and leaves the checks and the binding to the overload below.
bool OV_TableWriter::deleteRecords(int whereDefId, const KeyMap &values)
{
    m_table.m_lastError.clear();
    if (!m_table.databaseOpen())
        return false;
    QSqlQuery query(m_table.m_connection.database());
    if (!query.prepare(statements().deleteSql(whereDefId, 0))) {
        m_table.setSqlError(objectPrefix() + QStringLiteral("deleteRecords: error "), query);
        return false;
    }
    return deleteRecords(query, whereDefId, values);
}

// Binds and runs a delete that was prepared from deleteSql with the same whereDefId; another
// definition would put the values at the wrong markers. values may hold more ids than needed, as
// only those of the definition are looked up.
bool OV_TableWriter::deleteRecords(QSqlQuery &query, int whereDefId, const KeyMap &values)
{
    m_table.m_lastError.clear();
    const QList<int> ids = whereDefId == -1 ? m_table.tableDefinition.primaryKeyFieldIds()
                                            : m_table.tableDefinition.bindFieldIds(whereDefId);
    // A delete binds at least one key value: without one it would delete
    // every row its conditions leave.
    if (ids.isEmpty()) {
        m_table.setSqlError(objectPrefix() + QStringLiteral("deleteRecords:  sql delete without where"), query);
        return false;
    }
    const QList<QMetaType::Type> types = m_table.columnTypes(ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto value = values.constFind(ids.at(i));
        // A missing key value is refused instead of being bound as null. A null that is present in
        // the map counts as given and is bound.
        if (value == values.constEnd()) {
            m_table.setSqlError(objectPrefix() + QStringLiteral("deleteRecords:  missing where item"), query);
            return false;
        }
        query.bindValue(int(i), OV_SqlValue::toSql(value.value(), types.at(i), m_table.dialect(), m_table.driver()),
                        QSql::In);
    }
    if (!query.exec()) {
        m_table.setSqlError(QStringLiteral("delete error : "), query);
        return false;
    }
    // Means that the statement ran, not that a row was there: the number of deleted rows is not
    // looked at.
    return true;
}
