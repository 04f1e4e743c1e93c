/*
 * Ties one table definition to one connection and hands the work on that table to short-lived
 * helpers. Statement texts come from OV_StatementBuilder and OV_DdlBuilder, rows are written
 * through OV_TableWriter and OV_HistoryWriter and read through OV_TableReader, with a new helper
 * for each call. What must outlast a call stays in the object: connection, definition, held
 * statements, failed rows, error record and history object. The table needs its name and
 * definition before statements are built, and a connection before they run. Operations that fail
 * return false or null and leave the reason in the error record.
 */
#include "db/Orvelo_DB_BaseObject.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OrveloItem.h"
#include "db/OV_DdlBuilder.h"
#include "db/OV_ErrorDetail.h"
#include "db/OV_HeldStatement.h"
#include "db/OV_HistoryWriter.h"
#include "db/OV_StatementBuilder.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TableReader.h"
#include "db/OV_TableWriter.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Naming a table and building its definition runs once per table, also when
// the first objects of a table are made on several threads at once.
QRecursiveMutex &definitionMutex()
{
    // Local to the function, so it is built on first use and is ready even for table objects made
    // during static initialisation. It is recursive because setTableName keeps it locked while
    // defineTable runs: a defineTable that names a further table comes back here on the same
    // thread and would otherwise block itself.
    static QRecursiveMutex mutex;
    return mutex;
}

} // namespace

Orvelo_DB_BaseObject::Orvelo_DB_BaseObject(QObject *parent)
    : QObject(parent)
{
}

Orvelo_DB_BaseObject::~Orvelo_DB_BaseObject() = default;

// ---- virtual operations ----

void Orvelo_DB_BaseObject::setCancelled(bool on)
{
    // Sets the flag and interrupts nothing by itself; work under way has to look at the flag.
    cancelled = on;
}

QString Orvelo_DB_BaseObject::tableName() const
{
    return m_tableName;
}

QString Orvelo_DB_BaseObject::createTableSql(const QString &driverName)
{
    ddlDriver = driverName.toUpper();
    return ddl().createTableSql();
}

QStringList Orvelo_DB_BaseObject::createIndexSql() const
{
    return ddl().createIndexSql();
}

QStringList Orvelo_DB_BaseObject::addIndexSql() const
{
    return ddl().addIndexSql();
}

QList<OV_IndexDef> Orvelo_DB_BaseObject::indexes() const
{
    return ddl().indexes();
}

void Orvelo_DB_BaseObject::setConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    // Held statements were prepared on the old connection and cannot run on the new one.
    resetPreparedQueries();
    // The history object exists only once it was asked for. If it does, it has to follow, or
    // history rows would go over the old connection, outside the transaction of the rows they
    // belong to.
    if (m_historyObject)
        m_historyObject->setConnection(connection);
}

QList<OV_SqlField> Orvelo_DB_BaseObject::fields() const
{
    return tableDefinition.fields();
}

// Saving is an update unless a subclass says otherwise. saveItemWithDetails goes through saveItem,
// so a class that overrides only saveItem changes both.
bool Orvelo_DB_BaseObject::saveItem(OrveloItem *item, int whereDefId)
{
    return updateItem(item, whereDefId);
}

bool Orvelo_DB_BaseObject::saveItemWithDetails(OrveloItem *item, int whereDefId)
{
    return saveItem(item, whereDefId);
}

const QList<OV_ForeignKeyDef> &Orvelo_DB_BaseObject::foreignKeys() const
{
    return tableDefinition.foreignKeys();
}

// Unlike fields(), this hands out a reference into the definition. Don't keep it across
// setTableName or setTableDefinition, which can replace the definition it points into.
const QList<OV_SqlField> &Orvelo_DB_BaseObject::fieldsRef() const
{
    return tableDefinition.fields();
}

QString Orvelo_DB_BaseObject::sqlType(const OV_SqlField &column) const
{
    return ddl().sqlType(column);
}

void Orvelo_DB_BaseObject::resetPreparedQueries()
{
    m_held.reset();
}

// Walks down the detail definitions and drops the held statements of each detail object found.
// This object's own statements stay; its caller resets them, as the loop does for the details. The
// recursion ends at definitions without details, so a detail list must not lead back to a
// definition above it.
void Orvelo_DB_BaseObject::propagateDefinition(const OV_DataDef &dataDef)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    for (const QString &name : dataDef.detailDataDefList()) {
        const OV_DataDef detail = manager->dataDef(name);
        // A detail without a table object is skipped together with its own details, since the walk
        // continues through the object.
        if (Orvelo_DB_BaseObject *object = manager->getDbObject(detail.tableName())) {
            object->propagateDefinition(detail);
            object->resetPreparedQueries();
        }
    }
}

int Orvelo_DB_BaseObject::defaultWhereDefinition() const
{
    return defaultWhereDef;
}

// Successful calls such as runHeld don't clear the text, so it tells something about a call only
// after that call has failed.
QString Orvelo_DB_BaseObject::lastError() const
{
    return m_lastError;
}

QString Orvelo_DB_BaseObject::lastErrorDetail() const
{
    return m_lastErrorDetail;
}

// Empty hook for subclasses. setTableName calls it for the first object of a definition, with the
// definition lock held, and the columns are added there.
void Orvelo_DB_BaseObject::defineTable()
{
}

// A table without built-in rows answers with a failure and not with silent success, so a caller
// that asks for them learns that nothing was written.
bool Orvelo_DB_BaseObject::fillBuiltinRows()
{
    m_lastError = tableName() + QStringLiteral(": no built-in rows to write");
    m_errorKind = OtherError;
    return false;
}

// ---- table, definition and registries ----

void Orvelo_DB_BaseObject::setTableName(const QString &name, const QString &definitionKey)
{
    m_tableName = name;
    // Several tables can share one definition: with the name "a2" and the key "a", statements
    // address a2 while the columns come from the definition registered under a. Without a key the
    // name serves as both.
    const QString key = definitionKey.isEmpty() ? name : definitionKey;
    // The lock is held from the lookup to the end of defineTable, so a second thread naming the
    // same table waits for the finished definition instead of picking up one with half its
    // columns.
    QMutexLocker lock(&definitionMutex());
    const OV_TableDef registered = OV_TableDefRegistry::findOrCreate(key);
    // The object already uses this definition, so naming the table again must not define it a
    // second time.
    if (tableDefinition.sharesDataWith(registered))
        return;
    tableDefinition = registered;
    // An empty table name marks a definition that has not been filled yet. The name is set before
    // defineTable runs, so a nested call for the same key finds it taken and does not start over.
    // As defineTable is virtual, the first naming must come from the subclass or later: during the
    // base constructor the empty version would run, and the definition would count as filled
    // without columns.
    if (tableDefinition.tableName().isEmpty()) {
        tableDefinition.setTableName(name);
        defineTable();
    }
}

// Adds a select column under its qualified name: name "id" with table "a" is stored as "a.id", and
// without a table as "id". The same text is the key to the field id, so lookups must use the
// qualified form.
void Orvelo_DB_BaseObject::addQualifiedSelectField(const QString &name, int type, int fieldId,
                                                   const QString &table, int whereDefId, bool aggregate)
{
    const QString column = table.isEmpty() ? name : table + QLatin1Char('.') + name;
    tableDefinition.addSelectField(whereDefId, OV_SqlField(column, type, aggregate));
    tableDefinition.fieldIdsByName().insert(column, fieldId);
    // Indexes worked out for the shorter column list no longer match once a column is added.
    tableDefinition.clearSelectFieldIndexes(whereDefId);
}

void Orvelo_DB_BaseObject::setTableDefinition(const OV_TableDef &tableDef)
{
    tableDefinition = tableDef;
    // A name given earlier wins, so an object can use a definition whose own table name is a
    // different one.
    if (m_tableName.isEmpty())
        m_tableName = tableDef.tableName();
}

void Orvelo_DB_BaseObject::registerTableObject()
{
    OV_TableObjectFactory::fileTableObject(tableName(), this);
}

Orvelo_DB_BaseObject *Orvelo_DB_BaseObject::registeredTableObject(const QString &tableName)
{
    return OV_TableObjectFactory::filedTableObject(tableName);
}

// Works by name and needs no object, so the name must be the one tableName() gave when the object
// was registered.
void Orvelo_DB_BaseObject::unregisterTableObject(const QString &tableName)
{
    OV_TableObjectFactory::unfileTableObject(tableName);
}

// This map and foreignKeyActionCodes are both built from foreignKeyActionModel, which keeps them
// inverse to each other. A new action is added to the model alone.
QHash<int, QString> Orvelo_DB_BaseObject::foreignKeyActionNames()
{
    QHash<int, QString> names;
    for (const auto &entry : foreignKeyActionModel())
        names.insert(entry.first, entry.second);
    return names;
}

QHash<QString, int> Orvelo_DB_BaseObject::foreignKeyActionCodes()
{
    QHash<QString, int> codes;
    for (const auto &entry : foreignKeyActionModel())
        codes.insert(entry.second, entry.first);
    return codes;
}

// A list and not a hash, because the order of the entries is kept: NoAction, Cascade, Restrict,
// SetNull.
QList<std::pair<int, QString>> Orvelo_DB_BaseObject::foreignKeyActionModel()
{
    QList<std::pair<int, QString>> entries;
    for (int action : {OV_ForeignKeyAction::NoAction, OV_ForeignKeyAction::Cascade,
                       OV_ForeignKeyAction::Restrict, OV_ForeignKeyAction::SetNull})
        entries.append({action, OV_ForeignKeyAction::wordForAction(action)});
    return entries;
}

// Fills copy, which must not be null, and returns the same pointer. The name and definition are
// assigned directly, so defineTable does not run again. Connection, held statements, error record
// and history object are not taken over; the copy needs setConnection before it can reach a
// database.
Orvelo_DB_BaseObject *Orvelo_DB_BaseObject::cloneInto(Orvelo_DB_BaseObject *copy) const
{
    copy->m_tableName = m_tableName;
    copy->tableDefinition = tableDefinition;
    copy->useEclassDatabase = useEclassDatabase;
    copy->dataDefId = dataDefId;
    return copy;
}

// ---- connection and dialect ----

QString Orvelo_DB_BaseObject::schema() const
{
    // Only objects marked for the class-system database qualify their tables with a schema; for
    // the others the empty text leaves the name unqualified.
    return useEclassDatabase ? m_connection.schemaName() : QString();
}

// Without an open connection the program's general dialect is used, so statement texts can be
// built before connecting. Such a text may differ from the one built once the connection is open,
// so don't carry it over.
const OV_SqlDialect &Orvelo_DB_BaseObject::dialect() const
{
    if (m_connection.isOpen())
        return OV_SqlDialect::dialect(m_connection.dialectKind());
    return OV_SqlDialect::sqlDialect();
}

OV_SqlDriver Orvelo_DB_BaseObject::driver() const
{
    return OV_SqlDriver(m_connection.driverName());
}

// Made anew on each call, so that a changed definition, table name, schema or dialect takes effect
// with the next statement. Code that asks for many columns in a row should keep one builder, as
// columnTypes does.
OV_StatementBuilder Orvelo_DB_BaseObject::statements() const
{
    return OV_StatementBuilder(tableDefinition, tableName(), schema(), dialect());
}

OV_DdlBuilder Orvelo_DB_BaseObject::ddl() const
{
    return OV_DdlBuilder(tableDefinition, tableName(), schema(), dialect());
}

// The form of a UUID depends on the dialect, so values bound by hand must pass through here to
// match the stored ones.
QVariant Orvelo_DB_BaseObject::uuidToSqlValue(const QUuid &uuid) const
{
    return dialect().uuidValue(uuid);
}

bool Orvelo_DB_BaseObject::databaseOpen()
{
    return openDatabase() != nullptr;
}

// Returns the connection's own database, which the caller must not delete, or null with the
// connection's error recorded. Callers that get null can simply return false.
QSqlDatabase *Orvelo_DB_BaseObject::openDatabase()
{
    QSqlDatabase &db = m_connection.database();
    if (db.isOpen())
        return &db;
    m_lastError = m_connection.lastError();
    m_errorKind = OtherError;
    return nullptr;
}

// Runs work in a transaction scope and returns true only if work succeeded and the scope's end
// kept the changes. Inside another scope nothing is committed yet: a true result then means not
// failed so far, and the outermost scope decides.
bool Orvelo_DB_BaseObject::inTransaction(const std::function<bool()> &work)
{
    OV_TransactionScope scope(m_connection);
    const bool done = work();
    if (!done)
        scope.fail();
    const bool kept = scope.end();
    // Reached when work succeeded but the commit failed, or when another scope had already failed
    // the shared transaction. If work itself failed, its own error stays, as it names the cause
    // better than the rollback would.
    if (done && !kept) {
        m_errorKind = OtherError;
        m_lastError = QStringLiteral("transaction failed: ") + scope.lastError();
    }
    return done && kept;
}

// ---- statement texts ----

QString Orvelo_DB_BaseObject::selectSql(int whereDefId, int limit, int offset,
                                        const QStringList &orderFields, bool descending,
                                        const QList<OV_WhereElement> &filters) const
{
    return statements().selectSql(whereDefId, limit, offset, orderFields, descending, filters);
}

QString Orvelo_DB_BaseObject::columnListSql(int whereDefId, bool withTablePrefix) const
{
    return statements().columnListSql(whereDefId, withTablePrefix);
}

QString Orvelo_DB_BaseObject::joinedColumnsSql(int whereDefId) const
{
    return statements().joinedColumnsSql(whereDefId);
}

QString Orvelo_DB_BaseObject::joinSql(int whereDefId) const
{
    return statements().joinSql(whereDefId);
}

QString Orvelo_DB_BaseObject::selectWhereSql(int whereDefId) const
{
    return statements().selectWhereSql(whereDefId);
}

QString Orvelo_DB_BaseObject::whereFromFiltersSql(const QList<OV_WhereElement> &filters) const
{
    return statements().whereFromFiltersSql(filters);
}

QString Orvelo_DB_BaseObject::whereConditionsSql(QString &text, const QString &table,
                                                 const QList<OV_WhereElement> &elements) const
{
    // The conditions are appended to the caller's text, so what it holds already stays in front.
    // The returned string is that same text after the change, not the new part alone.
    statements().appendConditions(text, table, elements);
    return text;
}

QString Orvelo_DB_BaseObject::whereSql(int whereDefId) const
{
    return statements().whereSql(whereDefId);
}

QString Orvelo_DB_BaseObject::whereInSql(const QList<OV_WhereElement> &elements,
                                         const QStringList &inColumns, int rowCount) const
{
    return statements().whereInSql(elements, inColumns, rowCount);
}

QString Orvelo_DB_BaseObject::orderBySql(int whereDefId) const
{
    return statements().orderBySql(whereDefId);
}

QString Orvelo_DB_BaseObject::selectByValuesSql(const QStringList &keyColumns, int whereDefId,
                                                int rowCount) const
{
    return statements().selectByValuesSql(keyColumns, whereDefId, rowCount);
}

QString Orvelo_DB_BaseObject::insertColumnListSql(int whereDefId) const
{
    return statements().insertColumnListSql(whereDefId);
}

QString Orvelo_DB_BaseObject::insertValueListSql(int whereDefId) const
{
    return statements().insertValueListSql(whereDefId);
}

// A single insert is the multi-row statement with one row, so both keep the same column order and
// values can be bound alike.
QString Orvelo_DB_BaseObject::insertSql(int whereDefId) const
{
    return statements().insertMultiSql(whereDefId, 1);
}

QString Orvelo_DB_BaseObject::insertMultiSql(int whereDefId, int rowCount) const
{
    return statements().insertMultiSql(whereDefId, rowCount);
}

QString Orvelo_DB_BaseObject::updateSetListSql(const QList<OV_SqlField> &columns) const
{
    return statements().updateSetListSql(columns);
}

QString Orvelo_DB_BaseObject::updateSetListSql(int whereDefId) const
{
    return updateSetListSql(selectFields(whereDefId));
}

QString Orvelo_DB_BaseObject::updateSql(int whereDefId) const
{
    return statements().updateSql(whereDefId);
}

QString Orvelo_DB_BaseObject::deleteSql(int whereDefId, int rowCount) const
{
    return statements().deleteSql(whereDefId, rowCount);
}

// The table "item" has its history in "itemhistory". updateFromHistorySql reads from this name, so
// an object writing history rows must use it too.
QString Orvelo_DB_BaseObject::historyTableName() const
{
    return tableName() + QStringLiteral("history");
}

QString Orvelo_DB_BaseObject::updateFromHistorySql(int whereDefId, const QList<int> &setFieldIds) const
{
    return statements().updateFromHistorySql(whereDefId, historyTableName(), setFieldIds);
}

// ---- column lists ----

QList<OV_SqlField> Orvelo_DB_BaseObject::selectFields(int whereDefId) const
{
    return statements().selectFields(whereDefId);
}

QList<int> Orvelo_DB_BaseObject::selectFieldIds(int whereDefId) const
{
    return statements().selectFieldIds(whereDefId);
}

QList<int> Orvelo_DB_BaseObject::insertFieldIds(int whereDefId) const
{
    return statements().insertFieldIds(whereDefId);
}

QList<int> Orvelo_DB_BaseObject::updateFieldIds(int whereDefId) const
{
    return statements().updateFieldIds(whereDefId);
}

QList<OV_SqlField> Orvelo_DB_BaseObject::joinFields(int whereDefId) const
{
    return statements().joinFields(whereDefId);
}

QList<int> Orvelo_DB_BaseObject::joinFieldIds(int whereDefId) const
{
    return statements().joinFieldIds(whereDefId);
}

QList<OV_WhereElement> Orvelo_DB_BaseObject::joinWhereElements(int whereDefId) const
{
    return statements().joinWhereElements(whereDefId);
}

// The limit depends on both the dialect and the driver, and on how many values each row binds: the
// more columns, the fewer rows fit in one statement.
int Orvelo_DB_BaseObject::rowsPerStatement(int boundColumns) const
{
    return OV_StatementBuilder::rowsPerStatement(dialect(), driver(), boundColumns);
}

// Counts all insert columns of the definition. A statement that binds fewer of them can ask
// rowsPerStatement with its own count.
int Orvelo_DB_BaseObject::rowsPerInsert(int whereDefId) const
{
    return rowsPerStatement(int(insertFieldIds(whereDefId).size()));
}

// The result runs parallel to fieldIds: the type at position i belongs to the id at position i,
// and an id given twice yields two entries. Binding code relies on that match of positions.
QList<QMetaType::Type> Orvelo_DB_BaseObject::columnTypes(const QList<int> &fieldIds) const
{
    const OV_StatementBuilder builder = statements();
    QList<QMetaType::Type> types;
    types.reserve(fieldIds.size());
    for (int id : fieldIds)
        types.append(static_cast<QMetaType::Type>(builder.columnType(id)));
    return types;
}

// ---- error recording ----

void Orvelo_DB_BaseObject::setSqlError(const QString &prefix, const QSqlQuery &query)
{
    setSqlError(prefix, query.lastError(), query.lastQuery());
}

// Builds texts such as "insert: UNIQUE constraint failed sql: INSERT ...", where the prefix brings
// its own separator. Callers should decide by m_errorKind and not by the text, which depends on
// driver and language.
void Orvelo_DB_BaseObject::setSqlError(const QString &prefix, const QSqlError &error, const QString &sql)
{
    // Each database reports a duplicate key in its own way, so the dialect judges the error. The
    // kind matters because a duplicate can be answered with an update, while other errors can't.
    m_errorKind = dialect().isDuplicateKeyError(error) ? DuplicateKey : OtherError;
    m_lastError = prefix + error.text() + QStringLiteral(" sql: ") + sql;
}

QString Orvelo_DB_BaseObject::rowsText(const RowList &rows) const
{
    return OV_ErrorDetail(tableDefinition).rowsText(rows);
}

// Adds the affected rows to the error record. With a null query the error recorded before stays
// and only the detail is set, for callers that recorded the failure themselves.
void Orvelo_DB_BaseObject::reportSqlErrorForItems(const QSqlQuery *query, const QString &prefix,
                                                  const RowList &rows)
{
    if (query)
        setSqlError(prefix, *query);
    m_lastErrorDetail = rowsText(rows);
}

// ---- binding and progress ----

void Orvelo_DB_BaseObject::emitProgress(int &sinceReport, int done)
{
    // Call it once per row with a counter that starts at 0. The counter is raised before the test,
    // so with an interval of 10 the signal comes on the 11th call, then on the 22nd. Rows after
    // the last signal are not reported here.
    if (++sinceReport > progressInterval) {
        emit itemsProcessed(done);
        sinceReport = 0;
    }
}

// ---- inserting, updating and deleting (see OV_TableWriter) ----

bool Orvelo_DB_BaseObject::insertRows(QSqlQuery &query, const RowList &rows, int whereDefId,
                                      const KeyMap &keyMap)
{
    // The writer lives for this call only and works on this object by reference. Errors and held
    // statements therefore remain here after it is gone, and calls in a row can share them.
    return OV_TableWriter(*this).insertRows(query, rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::insertPrepRows(QSqlQuery &query, const RowList &rows, int whereDefId,
                                          const KeyMap &keyMap)
{
    return OV_TableWriter(*this).insertPrepRows(query, rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::insertListRows(const RowList &rows, int whereDefId, const KeyMap &keyMap)
{
    return OV_TableWriter(*this).insertListRows(rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::insertMultiRows(const RowList &rows, int whereDefId, const KeyMap &keyMap)
{
    return OV_TableWriter(*this).insertMultiRows(rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::insertMultiRows(int rowsPerStatement, const RowList &rows,
                                           int whereDefId, const KeyMap &keyMap)
{
    return OV_TableWriter(*this).insertMultiRows(rowsPerStatement, rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::insertValueRows(const QList<int> &fieldIds, qsizetype rowCount, const ValueRowFill &fill)
{
    return OV_TableWriter(*this).insertValueRows(fieldIds, rowCount, fill);
}

bool Orvelo_DB_BaseObject::insertForKeys(int keyFieldId, const QString &sourceTable, const QString &sourceKey,
                                         const QList<int> &fieldIds, const QVariantList &values,
                                         const QList<QUuid> &keys)
{
    return OV_TableWriter(*this).insertForKeys(keyFieldId, sourceTable, sourceKey, fieldIds, values, keys);
}

bool Orvelo_DB_BaseObject::updateRows(const QString &sql, const RowList &rows,
                                      const QList<int> &fieldIds, int whereDefId,
                                      const KeyMap &overrides, RowMatch match)
{
    return OV_TableWriter(*this).updateRows(sql, rows, fieldIds, whereDefId, overrides, match);
}

bool Orvelo_DB_BaseObject::updateListRows(const RowList &rows, int whereDefId, const KeyMap &overrides)
{
    return OV_TableWriter(*this).updateListRows(rows, whereDefId, overrides);
}

bool Orvelo_DB_BaseObject::changedFieldsUpdate(const OrveloItem &item, int whereDefId, QString &sql,
                                               QList<int> &fieldIds)
{
    return OV_TableWriter(*this).changedFieldsUpdate(item, whereDefId, sql, fieldIds);
}

bool Orvelo_DB_BaseObject::columnsUpdate(const QList<int> &changed, int whereDefId, QString &sql,
                                         QList<int> &fieldIds)
{
    return OV_TableWriter(*this).columnsUpdate(changed, whereDefId, sql, fieldIds);
}

// Tells whether a failed insert can be finished by updates: true if at least one row failed and
// each failed row was a duplicate key. With 4 rows and duplicates at 1 and 3, rows becomes 1, 3.
// It reads the record of the last insert, so ask before another write changes it.
bool Orvelo_DB_BaseObject::duplicatesToUpdate(int rowCount, QList<int> &rows) const
{
    rows.clear();
    for (int i = 0; i < rowCount; ++i) {
        const auto failed = m_failedRows.constFind(i);
        if (failed == m_failedRows.constEnd())
            continue;
        // One row with another error rules out the whole repair. rows may already hold earlier
        // duplicates at this point, so use it only when the result is true.
        if (failed.value() != DuplicateKey)
            return false;
        rows.append(i);
    }
    // No failed row also gives false: there is nothing to update.
    return !rows.isEmpty();
}

bool Orvelo_DB_BaseObject::deleteRow(const OrveloItem &item, int whereDefId)
{
    return OV_TableWriter(*this).deleteRow(item, whereDefId);
}

bool Orvelo_DB_BaseObject::deleteRecords(int whereDefId, const KeyMap &values)
{
    return OV_TableWriter(*this).deleteRecords(whereDefId, values);
}

bool Orvelo_DB_BaseObject::deleteRecords(QSqlQuery &query, int whereDefId, const KeyMap &values)
{
    return OV_TableWriter(*this).deleteRecords(query, whereDefId, values);
}

// Runs sql through the statement kept in slot, which the caller passes again next time so that it
// can be reused. Whether a prepared statement may be used again is up to the driver. On failure
// the recorded text is the one reported back by the run, not simply the sql passed in.
bool Orvelo_DB_BaseObject::runHeld(std::unique_ptr<OV_HeldStatement> &slot, const QString &sql,
                                   const QVariantList &values, const QString &prefix)
{
    QSqlDatabase &db = m_connection.database();
    const bool reuse = driver().reusesPreparedStatements();
    QSqlError error;
    QString failedSql;
    if (OV_HeldStatement::run(slot, sql, values, db, reuse, error, failedSql))
        return true;
    setSqlError(prefix, error, failedSql);
    return false;
}

// ---- history (see OV_HistoryWriter) ----

Orvelo_DB_BaseObject *Orvelo_DB_BaseObject::historyObject(bool createHistoryForeignKey)
{
    // Made on first use and then kept, so the foreign key flag counts only on the first call;
    // later calls get the same object whatever they pass. This object owns it, and callers must
    // not delete it.
    if (!m_historyObject) {
        m_historyObject.reset(newPlainObject());
        OV_HistoryWriter(*this).configureHistoryObject(m_historyObject.get(), createHistoryForeignKey);
        // The setting may have been made before the history object existed, so it is handed over
        // here; later changes arrive through setHoldNativeStatements.
        m_historyObject->setHoldNativeStatements(m_holdNative);
    }
    return m_historyObject.get();
}

Orvelo_DB_BaseObject *Orvelo_DB_BaseObject::historyObject()
{
    return historyObject(tableDefinition.createHistoryForeignKey());
}

bool Orvelo_DB_BaseObject::writeHistoryRows(const RowList &rows, const QUuid &changeId,
                                            const KeyMap &keyMap, int whereDefId, const QDateTime &changeDate)
{
    return OV_HistoryWriter(*this).writeHistoryRows(rows, changeId, keyMap, whereDefId, changeDate);
}

bool Orvelo_DB_BaseObject::updateWithHistoryRows(const RowList &rows, const QUuid &changeId,
                                                 const KeyMap &keyMap, int whereDefId,
                                                 const QList<int> &setFieldIds)
{
    return OV_HistoryWriter(*this).updateWithHistoryRows(rows, changeId, keyMap, whereDefId, setFieldIds);
}

bool Orvelo_DB_BaseObject::insertWithHistoryRows(const QUuid &changeId, int rowsPerStatement,
                                                 const RowList &rows, int whereDefId,
                                                 const KeyMap &keyMap)
{
    return OV_HistoryWriter(*this).insertWithHistoryRows(changeId, rowsPerStatement, rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::saveRows(const RowList &rows, int *insertedCount, int *updatedCount)
{
    return OV_HistoryWriter(*this).saveRows(rows, insertedCount, updatedCount);
}

// ---- reading (see OV_TableReader) ----

bool Orvelo_DB_BaseObject::selectRows(const QVariantList &values, int whereDefId, int limit, int offset,
                                      const QStringList &orderFields, bool descending,
                                      const QList<OV_WhereElement> &filters, const RowSink &sink)
{
    // As with the writer, the reader exists for one call and leaves its outcome in this object.
    // Rows go to the sink, and the result tells only whether the reading succeeded.
    return OV_TableReader(*this).selectRows(values, whereDefId, limit, offset, orderFields, descending, filters,
                                            sink);
}

bool Orvelo_DB_BaseObject::selectPageRows(const QVariantList &values, int whereDefId, int limit, int offset,
                                          const QStringList &orderFields, bool descending,
                                          const QList<OV_WhereElement> &filters, const RowSink &sink)
{
    return OV_TableReader(*this).selectPageRows(values, whereDefId, limit, offset, orderFields, descending,
                                                filters, sink);
}

bool Orvelo_DB_BaseObject::selectRowsByValues(const QHash<QString, QVariantList> &values, int count,
                                              int whereDefId, const RowSink &sink)
{
    return OV_TableReader(*this).selectRowsByValues(values, count, whereDefId, sink);
}

bool Orvelo_DB_BaseObject::selectColumnRows(const QStringList &columnNames, const QVariantList &values,
                                            int whereDefId, const RowSink &sink)
{
    return OV_TableReader(*this).selectColumnRows(columnNames, values, whereDefId, sink);
}

// True only if the where definition amounts to "linkColumn = bound value" and nothing more. A
// second condition, a join or an ordering makes it false, because a read by the link column alone
// would then give other rows or another order.
bool Orvelo_DB_BaseObject::readsByLinkColumn(int whereDefId, const QString &linkColumn) const
{
    const QList<OV_WhereElement> elements = tableDefinition.whereElements(whereDefId);
    if (elements.size() != 1 || !tableDefinition.joinsForWhere(whereDefId).isEmpty()
        || !orderBySql(whereDefId).isEmpty())
        return false;
    const OV_WhereElement &element = elements.first();
    // The name must match exactly, so "a.parent" does not match "parent". A literal, a compared
    // column or a fixed value would mean the right side is not the caller's value. An element
    // without an operator counts as a comparison for equality.
    return element.fieldName == linkColumn && element.literal.isEmpty() && element.compareField.isEmpty()
           && !element.value.isValid() && element.openBrackets == 0 && element.closeBrackets == 0
           && (element.filterOperator == OV_WhereElement::None || element.filterOperator == OV_WhereElement::Equal);
}

bool Orvelo_DB_BaseObject::selectRowsOfMasters(const MasterRows &masters, const QString &masterKey,
                                               const QString &linkColumn, int whereDefId, const RowSink &sink)
{
    return OV_TableReader(*this).selectRowsOfMasters(masters, masterKey, linkColumn, whereDefId, sink);
}

bool Orvelo_DB_BaseObject::selectColumnRowsOfMasters(const QStringList &columnNames, const MasterRows &masters,
                                                     const QString &masterKey, const QString &linkColumn,
                                                     int whereDefId, const RowSink &sink)
{
    return OV_TableReader(*this).selectColumnRowsOfMasters(columnNames, masters, masterKey, linkColumn, whereDefId,
                                                           sink);
}

void Orvelo_DB_BaseObject::setHoldNativeStatements(bool on)
{
    // Held reads depend on the setting, so they go on a change in either direction. Setting the
    // same value again keeps them, which makes repeated calls cheap.
    if (on != m_holdNative) {
        m_held.resetReads();
        // Multi-row inserts hold the library's statements only while on.
        if (!on)
            m_held.insertMulti.reset();
    }
    m_holdNative = on;
    // The history rows of the rows written here follow them.
    if (m_historyObject)
        m_historyObject->setHoldNativeStatements(on);
}

bool Orvelo_DB_BaseObject::provenEmpty()
{
    return OV_TableReader(*this).provenEmpty();
}
