#include "db/Orvelo_DB_BaseObject.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_Identifier.h"

#include "core/datadef/OV_DataDef.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ForeignKeyAction.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OV_DefinitionLookup.h"
#include "core/items/OrveloItem.h"
#include "db/OV_BoundValues.h"
#include "db/OV_DdlBuilder.h"
#include "db/OV_ErrorDetail.h"
#include "db/OV_HeldStatement.h"
#include "db/OV_NativeRows.h"
#include "db/OV_SingleInsertMode.h"
#include "db/OV_SqlValue.h"
#include "db/OV_SqlValueReader.h"
#include "db/OV_StatementBuilder.h"
#include "db/OV_TableReader.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleStatements.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QScopedValueRollback>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString queryLineEnd = QStringLiteral("\r\n");
const QString objectPrefix = QStringLiteral("Orvelo_DB_Object<DbItem>::");

// Naming a table and building its definition runs once per table, also when
// the first objects of a table are made on several threads at once.
QRecursiveMutex &definitionMutex()
{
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
    resetPreparedQueries();
    if (m_historyObject)
        m_historyObject->setConnection(connection);
}

QList<OV_SqlField> Orvelo_DB_BaseObject::fields() const
{
    return tableDefinition.fields();
}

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

void Orvelo_DB_BaseObject::propagateDefinition(const OV_DataDef &dataDef)
{
    OV_DataObjectManager *manager = OV_DataObjectManager::instance();
    for (const QString &name : dataDef.detailDataDefList()) {
        const OV_DataDef detail = manager->dataDef(name);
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

QString Orvelo_DB_BaseObject::lastError() const
{
    return m_lastError;
}

QString Orvelo_DB_BaseObject::lastErrorDetail() const
{
    return m_lastErrorDetail;
}

void Orvelo_DB_BaseObject::defineTable()
{
}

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
    const QString key = definitionKey.isEmpty() ? name : definitionKey;
    QMutexLocker lock(&definitionMutex());
    const OV_TableDef registered = OV_TableDefRegistry::findOrCreate(key);
    if (tableDefinition.sharesDataWith(registered))
        return;
    tableDefinition = registered;
    if (tableDefinition.tableName().isEmpty()) {
        tableDefinition.setTableName(name);
        defineTable();
    }
}

void Orvelo_DB_BaseObject::addQualifiedSelectField(const QString &name, int type, int fieldId,
                                                   const QString &table, int whereDefId, bool aggregate)
{
    const QString column = table.isEmpty() ? name : table + QLatin1Char('.') + name;
    tableDefinition.addSelectField(whereDefId, OV_SqlField(column, type, aggregate));
    tableDefinition.fieldIdsByName().insert(column, fieldId);
    tableDefinition.clearSelectFieldIndexes(whereDefId);
}

void Orvelo_DB_BaseObject::setTableDefinition(const OV_TableDef &tableDef)
{
    tableDefinition = tableDef;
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

void Orvelo_DB_BaseObject::unregisterTableObject(const QString &tableName)
{
    OV_TableObjectFactory::unfileTableObject(tableName);
}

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

QList<std::pair<int, QString>> Orvelo_DB_BaseObject::foreignKeyActionModel()
{
    QList<std::pair<int, QString>> entries;
    for (int action : {OV_ForeignKeyAction::NoAction, OV_ForeignKeyAction::Cascade,
                       OV_ForeignKeyAction::Restrict, OV_ForeignKeyAction::SetNull})
        entries.append({action, OV_ForeignKeyAction::wordForAction(action)});
    return entries;
}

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
    return useEclassDatabase ? m_connection.schemaName() : QString();
}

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

OV_StatementBuilder Orvelo_DB_BaseObject::statements() const
{
    return OV_StatementBuilder(tableDefinition, tableName(), schema(), dialect());
}

OV_DdlBuilder Orvelo_DB_BaseObject::ddl() const
{
    return OV_DdlBuilder(tableDefinition, tableName(), schema(), dialect());
}

QVariant Orvelo_DB_BaseObject::uuidToSqlValue(const QUuid &uuid) const
{
    return dialect().uuidValue(uuid);
}

bool Orvelo_DB_BaseObject::databaseOpen()
{
    return openDatabase() != nullptr;
}

QSqlDatabase *Orvelo_DB_BaseObject::openDatabase()
{
    QSqlDatabase &db = m_connection.database();
    if (db.isOpen())
        return &db;
    m_lastError = m_connection.lastError();
    m_errorKind = OtherError;
    return nullptr;
}

bool Orvelo_DB_BaseObject::inTransaction(const std::function<bool()> &work)
{
    OV_TransactionScope scope(m_connection);
    const bool done = work();
    if (!done)
        scope.fail();
    const bool kept = scope.end();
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

int Orvelo_DB_BaseObject::rowsPerStatement(int boundColumns) const
{
    return OV_StatementBuilder::rowsPerStatement(dialect(), driver(), boundColumns);
}

int Orvelo_DB_BaseObject::rowsPerInsert(int whereDefId) const
{
    return rowsPerStatement(int(insertFieldIds(whereDefId).size()));
}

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

void Orvelo_DB_BaseObject::setSqlError(const QString &prefix, const QSqlError &error, const QString &sql)
{
    m_errorKind = dialect().isDuplicateKeyError(error) ? DuplicateKey : OtherError;
    m_lastError = prefix + error.text() + QStringLiteral(" sql: ") + sql;
}

QString Orvelo_DB_BaseObject::rowsText(const RowList &rows) const
{
    return OV_ErrorDetail(tableDefinition).rowsText(rows);
}

void Orvelo_DB_BaseObject::reportSqlErrorForItems(const QSqlQuery *query, const QString &prefix,
                                                  const RowList &rows)
{
    if (query)
        setSqlError(prefix, *query);
    m_lastErrorDetail = rowsText(rows);
}

void Orvelo_DB_BaseObject::reportInsertFailure(const QSqlQuery &query, const QString &prefix,
                                               const RowList &rows, const QList<int> &boundIds,
                                               const KeyMap &keyMap, const QString &separator)
{
    reportSqlErrorForItems(&query, prefix, rows);
    m_lastErrorDetail += OV_ErrorDetail(tableDefinition).insertBlock(boundIds, keyMap, query.boundValues(), separator);
}

// ---- binding and progress ----

Orvelo_DB_BaseObject::RowBinding Orvelo_DB_BaseObject::rowBinding(const QList<int> &ids,
                                                                 const QList<QMetaType::Type> &types,
                                                                 const KeyMap &keyMap, const OV_SqlDialect &d,
                                                                 const OV_SqlDriver &drv) const
{
    RowBinding binding{ids, types, {}, {}};
    binding.fixed.reserve(ids.size());
    binding.fixedValues.reserve(ids.size());
    for (qsizetype j = 0; j < ids.size(); ++j) {
        const auto fixed = keyMap.constFind(ids.at(j));
        const bool isFixed = fixed != keyMap.constEnd();
        binding.fixed.append(isFixed);
        binding.fixedValues.append(isFixed ? OV_SqlValue::toSql(fixed.value(), types.at(j), d, drv) : QVariant());
    }
    return binding;
}

void Orvelo_DB_BaseObject::bindRow(QSqlQuery &query, const OrveloItem &row, const RowBinding &binding, int offset,
                                   const OV_SqlDialect &d, const OV_SqlDriver &drv) const
{
    const qsizetype n = binding.ids.size();
    OV_BoundValues values(query);
    for (qsizetype j = 0; j < n; ++j) {
        if (binding.fixed.at(j))
            values.bind(offset + int(j), binding.fixedValues.at(j));
        else
            values.bind(offset + int(j), OV_SqlValue::toSql(row.value(binding.ids.at(j)), binding.types.at(j), d, drv));
    }
}

void Orvelo_DB_BaseObject::emitProgress(int &sinceReport, int done)
{
    if (++sinceReport > progressInterval) {
        emit itemsProcessed(done);
        sinceReport = 0;
    }
}

// ---- inserting ----

bool Orvelo_DB_BaseObject::insertRows(QSqlQuery &query, const RowList &rows, int whereDefId,
                                      const KeyMap &keyMap)
{
    if (!query.prepare(insertSql(whereDefId))) {
        setSqlError(objectPrefix + QStringLiteral("insert (prepare) : error "), query);
        return false;
    }
    return insertPrepRows(query, rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::insertPrepRows(QSqlQuery &query, const RowList &rows, int whereDefId,
                                          const KeyMap &keyMap)
{
    const QList<int> ids = insertFieldIds(whereDefId);
    const OV_SqlDialect &d = dialect();
    const OV_SqlDriver drv = driver();
    const RowBinding binding = rowBinding(ids, columnTypes(ids), keyMap, d, drv);
    const int n = int(rows.size());
    emit itemsToProcess(n);
    // Duplicates are skipped and recorded, so that insertOrUpdate can update
    // them; they do not fail the transaction.
    OV_TransactionScope scope(m_connection);
    QHash<int, int> failed;
    int sinceReport = 0;
    m_lastInsertId.clear();
    // A driver without insert ids (QODBC on MariaDB) warns at each ask.
    const bool insertIds = query.driver() && query.driver()->hasFeature(QSqlDriver::LastInsertId);
    for (int i = 0; i < n; ++i) {
        emitProgress(sinceReport, i);
        bindRow(query, *rows.at(i), binding, 0, d, drv);
        if (query.exec()) {
            if (insertIds)
                m_lastInsertId = query.lastInsertId();
            continue;
        }
        const int kind = d.isDuplicateKeyError(query.lastError()) ? DuplicateKey : OtherError;
        failed.insert(i, kind);
        m_errorKind = kind;
        if (kind == DuplicateKey)
            continue;
        reportSqlErrorForItems(&query, objectPrefix + QStringLiteral("insertPrep: error "), rows);
        m_failedRows = failed;
        scope.fail();
        emit itemsProcessed(n);
        return false;
    }
    m_failedRows = failed;
    emit itemsProcessed(n);
    if (!scope.end()) {
        m_errorKind = OtherError;
        m_lastError = QStringLiteral("transaction failed: ") + scope.lastError();
        return false;
    }
    return failed.isEmpty();
}

bool Orvelo_DB_BaseObject::insertListRows(const RowList &rows, int whereDefId, const KeyMap &keyMap)
{
    m_lastError.clear();
    if (!databaseOpen())
        return false;
    QSqlQuery query(m_connection.database());
    if (insertRows(query, rows, whereDefId, keyMap))
        return true;
    if (query.lastError().isValid())
        m_lastError = query.lastError().text() + queryLineEnd + query.lastQuery();
    return false;
}

bool Orvelo_DB_BaseObject::insertMultiRows(const RowList &rows, int whereDefId, const KeyMap &keyMap)
{
    return insertMultiRows(-1, rows, whereDefId, keyMap);
}

bool Orvelo_DB_BaseObject::insertMultiRows(int rowsPerStatement, const RowList &rows,
                                           int whereDefId, const KeyMap &keyMap)
{
    return insertMultiRowsWith(rowsPerStatement, rows, whereDefId, keyMap, nullptr);
}

bool Orvelo_DB_BaseObject::insertMultiRowsWith(int rowsPerStatement, const RowList &rows, int whereDefId,
                                               const KeyMap &keyMap, const QSet<int> *nullIds)
{
    m_lastError.clear();
    if (rows.isEmpty()) {
        emit itemsToProcess(0);
        return true;
    }
    if (!databaseOpen())
        return false;
    return inTransaction([&]() { return insertMultiChunks(rowsPerStatement, rows, whereDefId, keyMap, nullIds); });
}

bool Orvelo_DB_BaseObject::retryRowByRow(const RowList &rows, int firstRow, int whereDefId,
                                         const KeyMap &keyMap)
{
    QSqlQuery query(m_connection.database());
    return insertRows(query, rows.mid(firstRow), whereDefId, keyMap);
}

QSet<int> Orvelo_DB_BaseObject::nullInsertFieldIds(const RowList &rows, int whereDefId, const KeyMap &keyMap) const
{
    return nullFieldIdsAmong(statements().plainInsertFieldIds(whereDefId), rows, keyMap);
}

QSet<int> Orvelo_DB_BaseObject::nullInsertFieldIdsFromHistory(const QSet<int> &historyNulls, const RowList &rows,
                                                              int whereDefId, const KeyMap &keyMap)
{
    const QList<int> historyColumns = historyObject()->statements().plainInsertFieldIds(whereDefId);
    const QSet<int> known(historyColumns.cbegin(), historyColumns.cend());
    QSet<int> result;
    QList<int> unknown;
    for (int id : statements().plainInsertFieldIds(whereDefId)) {
        if (!known.contains(id) || id == changeIdFieldId || id == changeDateFieldId)
            unknown.append(id);
        else if (historyNulls.contains(id))
            result.insert(id);
    }
    if (!unknown.isEmpty())
        result.unite(nullFieldIdsAmong(unknown, rows, keyMap));
    return result;
}

QSet<int> Orvelo_DB_BaseObject::nullFieldIdsAmong(const QList<int> &fieldIds, const RowList &rows,
                                                  const KeyMap &keyMap)
{
    // The columns without a value in any row; a key-map value counts for
    // every row (a null one keeps its column null in all of them).
    QList<int> nullByKeyMap;
    QList<int> open;
    for (int id : fieldIds) {
        const auto fixed = keyMap.constFind(id);
        if (fixed == keyMap.constEnd())
            open.append(id);
        else if (Qt5Compat::isNull(fixed.value()))
            nullByKeyMap.append(id);
    }
    for (const OrveloItem *row : rows) {
        if (open.isEmpty())
            break;
        for (qsizetype j = 0; j < open.size();) {
            if (Qt5Compat::isNull(row->value(open.at(j)))) {
                ++j;
                continue;
            }
            open[j] = open.last();
            open.removeLast();
        }
    }
    QSet<int> result(open.cbegin(), open.cend());
    for (int id : std::as_const(nullByKeyMap))
        result.insert(id);
    return result;
}

bool Orvelo_DB_BaseObject::insertMultiChunks(int rowsPerStatement, const RowList &rows,
                                             int whereDefId, const KeyMap &keyMap, const QSet<int> *knownNullIds)
{
    if (insertFieldIds(whereDefId).isEmpty()) {
        m_errorKind = OtherError;
        m_lastError = objectPrefix + QStringLiteral("insertMulti: table %1 has no column to insert")
                                         .arg(tableName());
        return false;
    }
    // Columns null in every row are written as NULL instead of being bound:
    // fewer values per row, more rows per statement, and one statement text
    // for all calls with rows of the same shape.
    const QSet<int> nullIds = knownNullIds ? *knownNullIds : nullInsertFieldIds(rows, whereDefId, keyMap);
    const OV_StatementBuilder builder = statements();
    QList<int> ids; // bound per row
    builder.insertMultiSql(whereDefId, 1, nullIds, &ids);
    const int k = int(ids.size());
    const int n = int(rows.size());
    // Never more rows than the dialect's limits allow; -1: as many as they allow.
    const int limit = this->rowsPerStatement(qMax(1, k));
    const int perStatement = rowsPerStatement > 0 ? qMin(rowsPerStatement, limit) : limit;
    const int full = perStatement * (n / perStatement);
    const OV_SqlDialect &d = dialect();
    const OV_SqlDriver drv = driver();
    const RowBinding binding = rowBinding(ids, columnTypes(ids), keyMap, d, drv);
    const bool reuse = drv.reusesPreparedStatements();
    QSqlDatabase &db = m_connection.database();
    emit itemsToProcess(n);
    int sinceReport = 0;

    if (full > 0) {
        const QString sql = builder.insertMultiSql(whereDefId, perStatement, nullIds, nullptr);
        if (!OV_HeldStatement::hold(m_held.insertMulti, sql, db, reuse)) {
            reportSqlErrorForItems(m_held.insertMulti->query.get(),
                                   objectPrefix + QStringLiteral("insertMulti -2 prepare"), rows);
            m_held.insertMulti.reset();
            return false;
        }
        QSqlQuery &query = *m_held.insertMulti->query;
        for (int first = 0; first < full; first += perStatement) {
            if (!reuse && first > 0 && !query.prepare(sql)) {
                reportSqlErrorForItems(&query, objectPrefix + QStringLiteral("insertMulti -2 prepare"), rows);
                return false;
            }
            for (int r = 0; r < perStatement; ++r) {
                emitProgress(sinceReport, first + r);
                bindRow(query, *rows.at(first + r), binding, r * k, d, drv);
            }
            if (query.exec())
                continue;
            if (singleInsertMode() && retryRowByRow(rows, first, whereDefId, keyMap)) {
                emit itemsProcessed(n);
                return true;
            }
            reportInsertFailure(query, objectPrefix + QStringLiteral("insertMulti - 2: error "),
                                rows.mid(first, perStatement), ids, keyMap, QStringLiteral(","));
            return false;
        }
    }

    const int rest = n - full;
    if (rest > 0) {
        // Held beside the full chunks' statement: calls of one size (a
        // batch) share it, and SQLite prepares its named markers slowly.
        if (!OV_HeldStatement::hold(m_held.insertMulti, builder.insertMultiSql(whereDefId, rest, nullIds, nullptr), db, reuse)) {
            setSqlError(objectPrefix + QStringLiteral("insert (prepare) : error "), *m_held.insertMulti->query);
            m_held.insertMulti.reset();
            return false;
        }
        QSqlQuery &query = *m_held.insertMulti->query;
        for (int a = full; a < n; ++a) {
            emitProgress(sinceReport, a);
            bindRow(query, *rows.at(a), binding, (a - full) * k, d, drv);
        }
        if (!query.exec()) {
            // A failed statement is not held: the driver may have dropped it.
            const std::unique_ptr<OV_HeldStatement> failed = std::move(m_held.insertMulti);
            if (singleInsertMode() && retryRowByRow(rows, full, whereDefId, keyMap)) {
                emit itemsProcessed(n);
                return true;
            }
            reportInsertFailure(*failed->query, objectPrefix + QStringLiteral("insertMulti - 4: error "),
                                rows.mid(full), ids, keyMap, QStringLiteral(";"));
            return false;
        }
    }
    emit itemsProcessed(n);
    return true;
}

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

bool Orvelo_DB_BaseObject::insertValueRows(const QList<int> &fieldIds, qsizetype rowCount, const ValueRowFill &fill)
{
    m_lastError.clear();
    if (rowCount <= 0)
        return true;
    if (fieldIds.isEmpty()) {
        m_errorKind = OtherError;
        m_lastError = objectPrefix + QStringLiteral("insertValueRows: no column given for table %1").arg(tableName());
        return false;
    }
    if (!databaseOpen())
        return false;
    const OV_StatementBuilder builder = statements();
    QSet<int> nullIds;
    for (int id : builder.plainInsertFieldIds(-1)) {
        if (!fieldIds.contains(id))
            nullIds.insert(id);
    }
    // The statement binds its columns in table order: where each one is in
    // the caller's row.
    QList<int> bound;
    builder.insertMultiSql(-1, 1, nullIds, &bound);
    const int k = int(fieldIds.size());
    QList<int> from;
    from.reserve(bound.size());
    for (int id : std::as_const(bound)) {
        const qsizetype at = fieldIds.indexOf(id);
        if (at < 0 || from.contains(int(at))) {
            m_errorKind = OtherError;
            m_lastError = objectPrefix + QStringLiteral("insertValueRows: table %1 cannot take the given columns")
                                             .arg(tableName());
            return false;
        }
        from.append(int(at));
    }
    if (from.size() != k) {
        m_errorKind = OtherError;
        m_lastError = objectPrefix + QStringLiteral("insertValueRows: table %1 lacks a given column").arg(tableName());
        return false;
    }
    // At most rowsPerValueStatement rows a statement: larger ones cost the
    // client more per value than they save in round trips.
    const int perStatement = int(qMin<qsizetype>(qMin(rowsPerStatement(k), rowsPerValueStatement), rowCount));
    const OV_SqlDialect &d = dialect();
    const OV_SqlDriver drv = driver();
    const QList<QMetaType::Type> types = columnTypes(fieldIds);
    QVariantList row(k);
    QVariantList values;
    // One text for the statements of perStatement rows; only the last one
    // may have fewer.
    QString text;
    int textRows = 0;
    const QString prefix = objectPrefix + QStringLiteral("insertValueRows: error ");
    return inTransaction([&]() {
        for (qsizetype first = 0; first < rowCount; first += perStatement) {
            const int rows = int(qMin<qsizetype>(perStatement, rowCount - first));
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
            if (!runHeld(m_held.boundRows, text, values, prefix))
                return false;
        }
        return true;
    });
}

bool Orvelo_DB_BaseObject::insertForKeys(int keyFieldId, const QString &sourceTable, const QString &sourceKey,
                                         const QList<int> &fieldIds, const QVariantList &values,
                                         const QList<QUuid> &keys)
{
    m_lastError.clear();
    if (keys.isEmpty())
        return true;
    const QHash<int, QString> &names = tableDef().fieldNamesById();
    if (fieldIds.size() != values.size() || !names.contains(keyFieldId)
        || std::any_of(fieldIds.cbegin(), fieldIds.cend(), [&names](int id) { return !names.contains(id); })) {
        m_errorKind = OtherError;
        m_lastError = objectPrefix + QStringLiteral("insertForKeys: table %1 lacks a given column").arg(tableName());
        return false;
    }
    if (!databaseOpen())
        return false;
    const OV_StatementBuilder builder = statements();
    OV_ArticleStatements sql(*this);
    const QString source = builder.quotedPath(sourceTable);
    const QString key = source + QLatin1Char('.') + sql.quote(sourceKey);
    QString columns = sql.quote(names.value(keyFieldId));
    QString selected = key;
    QVariantList fixed;
    for (qsizetype i = 0; i < fieldIds.size(); ++i) {
        columns += QStringLiteral(", ") + sql.quote(names.value(fieldIds.at(i)));
        selected += QStringLiteral(", ?");
        fixed.append(sql.value(values.at(i), builder.columnType(fieldIds.at(i))));
    }
    const QString text = QStringLiteral("INSERT INTO ") + builder.tableReference() + QStringLiteral(" (") + columns
                         + QStringLiteral(") SELECT ") + selected + QStringLiteral(" FROM ") + source
                         + QStringLiteral(" WHERE ") + key + QStringLiteral(" IN (%1)");
    const QString prefix = objectPrefix + QStringLiteral("insertForKeys: error ");
    const int perStatement = sql.idsPerStatement(int(fixed.size()));
    const OV_SqlDriver drv = driver();
    const OV_SqlDialect::Kind server = dialect().kind();
    // Calls with chunks of one size (an export's slices) share a prepared
    // statement.
    return inTransaction([&]() {
        for (qsizetype first = 0; first < keys.size(); first += perStatement) {
            const qsizetype count = qMin<qsizetype>(perStatement, keys.size() - first);
            QVariantList bound;
            bound.reserve(fixed.size() + count);
            for (const QVariant &value : std::as_const(fixed))
                bound.append(drv.bindValue(value, server));
            for (qsizetype i = first; i < first + count; ++i)
                bound.append(drv.bindValue(sql.uuid(keys.at(i)), server));
            if (!runHeld(m_held.forKeys, text.arg(OV_ArticleStatements::markers(int(count))), bound, prefix))
                return false;
        }
        return true;
    });
}

// ---- updating ----

bool Orvelo_DB_BaseObject::updateRows(const QString &sql, const RowList &rows,
                                      const QList<int> &fieldIds, int whereDefId,
                                      const KeyMap &overrides, RowMatch match)
{
    // One check of the connection: on MariaDB each check is a round trip.
    QSqlDatabase *open = openDatabase();
    if (!open)
        return false;
    QSqlDatabase &db = *open;
    const OV_SqlDriver drv = driver();
    const bool reuse = drv.reusesPreparedStatements();
    // A statement held from an earlier call may have lost its session (the
    // connection reopened): such a failure is retried once on a new one.
    bool held = reuse && m_held.updates && m_held.updates->chainHolds(sql, db.connectionName());
    const auto prepare = [&]() {
        if (OV_HeldStatement::hold(m_held.updates, sql, db, reuse, updatesHeld))
            return true;
        setSqlError(objectPrefix + QStringLiteral("update: error "), *m_held.updates->query);
        m_held.updates.reset();
        return false;
    };
    if (!prepare())
        return false;
    const QList<int> whereIds = tableDefinition.bindFieldIds(whereDefId);
    const QList<QMetaType::Type> whereTypes = columnTypes(whereIds);
    const int offset = int(fieldIds.size());
    const OV_SqlDialect &d = dialect();
    const RowBinding binding = rowBinding(fieldIds, columnTypes(fieldIds), overrides, d, drv);
    const auto run = [&](const OrveloItem &row) {
        QSqlQuery &query = *m_held.updates->query;
        bindRow(query, row, binding, 0, d, drv);
        for (qsizetype k = 0; k < whereIds.size(); ++k) {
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
        emit itemsToProcess(100);
        bool allDone = true;
        for (const OrveloItem *row : rows) {
            if (step > 0 && ++counted == step) {
                emit itemsProcessed(++percent);
                counted = 0;
            }
            bool done = run(*row);
            if (!done && held) {
                held = false;
                m_held.updates.reset();
                if (!prepare())
                    return false;
                done = run(*row);
            }
            held = false;
            if (!done) {
                reportSqlErrorForItems(m_held.updates->query.get(), QStringLiteral("update error : "), RowList{row});
                allDone = false;
            } else if (match == EachRowMatches && m_held.updates->query->numRowsAffected() == 0) {
                // The driver counts matched rows (see the connect options):
                // none means the key is gone, not that the values were equal.
                reportSqlErrorForItems(nullptr, QString(), RowList{row});
                m_lastError = tr("update: no row of table %1 has the key of the item (deleted meanwhile?)")
                                  .arg(tableDefinition.tableName());
                m_errorKind = OtherError;
                allDone = false;
            }
        }
        return allDone;
    };
    // One statement is atomic on its own: a single row needs no transaction
    // of its own (inside a caller's scope it is part of that one).
    return rows.size() == 1 ? work() : inTransaction(work);
}

bool Orvelo_DB_BaseObject::updateListRows(const RowList &rows, int whereDefId, const KeyMap &overrides)
{
    return updateRows(updateSql(whereDefId), rows, updateFieldIds(whereDefId), whereDefId, overrides);
}

bool Orvelo_DB_BaseObject::changedFieldsUpdate(const OrveloItem &item, int whereDefId, QString &sql,
                                               QList<int> &fieldIds)
{
    QList<int> changed = item.originalValues().keys();
    std::sort(changed.begin(), changed.end());
    return columnsUpdate(changed, whereDefId, sql, fieldIds);
}

bool Orvelo_DB_BaseObject::columnsUpdate(const QList<int> &changed, int whereDefId, QString &sql,
                                         QList<int> &fieldIds)
{
    const OV_StatementBuilder builder = statements();
    const QHash<int, QString> &names = tableDefinition.fieldNamesById();
    const QHash<QString, OV_SqlField> &columns = tableDefinition.fieldsByName();
    QList<OV_SqlField> written;
    fieldIds.clear();
    for (int id : std::as_const(changed)) {
        const auto column = columns.constFind(names.value(id));
        if (column == columns.constEnd()) {
            m_lastError = tr("(error: %3) Table %1 has no fieldname for key : %2 ")
                              .arg(tableDefinition.tableName(), QString::number(id), QString::number(10020));
            return false;
        }
        // An auto-value key is never written; its old value finds the row.
        if (builder.isAutoValueKey(column.value()))
            continue;
        written.append(column.value());
        fieldIds.append(id);
    }
    if (written.isEmpty())
        return false;
    sql = builder.updateColumnsSql(written, whereDefId);
    return true;
}

bool Orvelo_DB_BaseObject::duplicatesToUpdate(int rowCount, QList<int> &rows) const
{
    rows.clear();
    for (int i = 0; i < rowCount; ++i) {
        const auto failed = m_failedRows.constFind(i);
        if (failed == m_failedRows.constEnd())
            continue;
        if (failed.value() != DuplicateKey)
            return false;
        rows.append(i);
    }
    return !rows.isEmpty();
}

// ---- history ----

Orvelo_DB_BaseObject *Orvelo_DB_BaseObject::historyObject(bool createHistoryForeignKey)
{
    if (!m_historyObject) {
        m_historyObject.reset(newPlainObject());
        configureHistoryObject(m_historyObject.get(), createHistoryForeignKey);
    }
    return m_historyObject.get();
}

Orvelo_DB_BaseObject *Orvelo_DB_BaseObject::historyObject()
{
    return historyObject(tableDefinition.createHistoryForeignKey());
}

void Orvelo_DB_BaseObject::configureHistoryObject(Orvelo_DB_BaseObject *history,
                                                  bool createHistoryForeignKey)
{
    history->m_tableName = historyTableName();
    history->ddlDriver = ddlDriver;
    history->m_connection = m_connection;
    history->useEclassDatabase = useEclassDatabase;
    history->tableDefinition = OV_DdlBuilder::historyDefinition(tableDefinition, tableName(),
                                                               createHistoryForeignKey);
    connect(history, &Orvelo_DB_BaseObject::itemsToProcess, this, &Orvelo_DB_BaseObject::itemsToProcess);
    connect(history, &Orvelo_DB_BaseObject::itemsProcessed, this, &Orvelo_DB_BaseObject::itemsProcessed);
}

bool Orvelo_DB_BaseObject::writeHistoryRows(const RowList &rows, const QUuid &changeId,
                                            const KeyMap &keyMap, int whereDefId, const QDateTime &changeDate)
{
    return writeHistoryRowsFor(rows, changeId, keyMap, whereDefId, changeDate, nullptr);
}

bool Orvelo_DB_BaseObject::writeHistoryRowsFor(const RowList &rows, const QUuid &changeId, const KeyMap &keyMap,
                                               int whereDefId, const QDateTime &changeDate, QSet<int> *nullIds)
{
    Orvelo_DB_BaseObject *history = historyObject();
    KeyMap values = keyMap;
    values.insert(changeIdFieldId, uuidToSqlValue(changeId));
    values.insert(changeDateFieldId, changeDate.isNull() ? QDateTime::currentDateTime() : changeDate);
    const QSet<int> nulls = history->nullInsertFieldIds(rows, whereDefId, values);
    if (nullIds)
        *nullIds = nulls;
    if (history->insertMultiRowsWith(-1, rows, whereDefId, values, &nulls))
        return true;
    m_errorKind = history->errorKind();
    m_lastErrorDetail = history->lastErrorDetail();
    m_lastError = objectPrefix + QStringLiteral("updateWithHistory - ") + history->lastError();
    return false;
}

bool Orvelo_DB_BaseObject::updateWithHistoryRows(const RowList &rows, const QUuid &changeId,
                                                 const KeyMap &keyMap, int whereDefId,
                                                 const QList<int> &setFieldIds)
{
    m_lastError.clear();
    if (rows.isEmpty())
        return true;
    if (!databaseOpen())
        return false;
    return inTransaction([&]() {
        if (!writeHistoryRows(rows, changeId, keyMap, whereDefId))
            return false;
        const QString sql = updateFromHistorySql(whereDefId, setFieldIds);
        if (sql.isEmpty()) {
            m_errorKind = OtherError;
            m_lastError = objectPrefix
                          + QStringLiteral("updateWithHistory: table %1 has no column to match its history rows")
                                .arg(tableName());
            return false;
        }
        QSqlQuery query(m_connection.database());
        if (!query.prepare(sql)) {
            reportSqlErrorForItems(&query, objectPrefix + QStringLiteral("updateWithHistory prepare"), rows);
            return false;
        }
        query.bindValue(0, OV_SqlValue::toSql(changeId, QMetaType::QUuid, dialect(), driver()), QSql::In);
        if (!query.exec()) {
            reportSqlErrorForItems(&query,
                                   objectPrefix + QStringLiteral("updateWithHistory update from history"), rows);
            return false;
        }
        return true;
    });
}

bool Orvelo_DB_BaseObject::insertWithHistoryRows(const QUuid &changeId, int rowsPerStatement,
                                                 const RowList &rows, int whereDefId,
                                                 const KeyMap &keyMap)
{
    if (!databaseOpen())
        return false;
    return inTransaction([&]() {
        // The null columns are found once, for the history rows, and serve both tables.
        QSet<int> historyNulls;
        if (!writeHistoryRowsFor(rows, changeId, keyMap, whereDefId, QDateTime(), &historyNulls))
            return false;
        const QSet<int> nulls = nullInsertFieldIdsFromHistory(historyNulls, rows, whereDefId, keyMap);
        return insertMultiRowsWith(rowsPerStatement, rows, whereDefId, keyMap, &nulls);
    });
}

bool Orvelo_DB_BaseObject::saveRows(const RowList &rows, int *insertedCount, int *updatedCount)
{
    RowList added;
    RowList modified;
    for (const OrveloItem *row : rows) {
        if (row->state() == OrveloItem::StateNew)
            added.append(row);
        else if (row->state() == OrveloItem::StateModified)
            modified.append(row);
    }
    if (insertedCount)
        *insertedCount = int(added.size());
    if (updatedCount)
        *updatedCount = int(modified.size());
    if (added.isEmpty() && modified.isEmpty())
        return true;
    if (!databaseOpen())
        return false;
    return inTransaction([&]() {
        return insertMultiRows(-1, added, -1, KeyMap())
               && updateWithHistoryRows(modified, QUuid::createUuid(), KeyMap(), -1);
    });
}

// ---- deleting ----

bool Orvelo_DB_BaseObject::deleteRow(const OrveloItem &item, int whereDefId)
{
    const QList<int> ids = whereDefId == -1 ? tableDefinition.primaryKeyFieldIds()
                                            : tableDefinition.bindFieldIds(whereDefId);
    KeyMap values;
    for (int id : ids)
        values.insert(id, item.value(id));
    return deleteRecords(whereDefId, values);
}

bool Orvelo_DB_BaseObject::deleteRecords(int whereDefId, const KeyMap &values)
{
    m_lastError.clear();
    if (!databaseOpen())
        return false;
    QSqlQuery query(m_connection.database());
    if (!query.prepare(deleteSql(whereDefId, 0))) {
        setSqlError(objectPrefix + QStringLiteral("deleteRecords: error "), query);
        return false;
    }
    return deleteRecords(query, whereDefId, values);
}

bool Orvelo_DB_BaseObject::deleteRecords(QSqlQuery &query, int whereDefId, const KeyMap &values)
{
    m_lastError.clear();
    const QList<int> ids = whereDefId == -1 ? tableDefinition.primaryKeyFieldIds()
                                            : tableDefinition.bindFieldIds(whereDefId);
    // A delete binds at least one key value: without one it would delete
    // every row its conditions leave.
    if (ids.isEmpty()) {
        setSqlError(objectPrefix + QStringLiteral("deleteRecords:  sql delete without where"), query);
        return false;
    }
    const QList<QMetaType::Type> types = columnTypes(ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto value = values.constFind(ids.at(i));
        if (value == values.constEnd()) {
            setSqlError(objectPrefix + QStringLiteral("deleteRecords:  missing where item"), query);
            return false;
        }
        query.bindValue(int(i), OV_SqlValue::toSql(value.value(), types.at(i), dialect(), driver()), QSql::In);
    }
    if (!query.exec()) {
        setSqlError(QStringLiteral("delete error : "), query);
        return false;
    }
    return true;
}

// ---- reading (see OV_TableReader) ----

bool Orvelo_DB_BaseObject::selectRows(const QVariantList &values, int whereDefId, int limit, int offset,
                                      const QStringList &orderFields, bool descending,
                                      const QList<OV_WhereElement> &filters, const RowSink &sink)
{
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

bool Orvelo_DB_BaseObject::readsByLinkColumn(int whereDefId, const QString &linkColumn) const
{
    const QList<OV_WhereElement> elements = tableDefinition.whereElements(whereDefId);
    if (elements.size() != 1 || !tableDefinition.joinsForWhere(whereDefId).isEmpty()
        || !orderBySql(whereDefId).isEmpty())
        return false;
    const OV_WhereElement &element = elements.first();
    return element.fieldName == linkColumn && element.literal.isEmpty() && element.compareField.isEmpty()
           && !element.value.isValid() && element.openBrackets == 0 && element.closeBrackets == 0
           && (element.filterOperator == OV_WhereElement::None || element.filterOperator == OV_WhereElement::Equal);
}

bool Orvelo_DB_BaseObject::selectRowsOfMasters(const MasterRows &masters, const QString &masterKey,
                                               const QString &linkColumn, int whereDefId, const RowSink &sink)
{
    return OV_TableReader(*this).selectRowsOfMasters(masters, masterKey, linkColumn, whereDefId, sink);
}

void Orvelo_DB_BaseObject::setHoldNativeStatements(bool on)
{
    if (on != m_holdNative)
        m_held.resetReads();
    m_holdNative = on;
}

bool Orvelo_DB_BaseObject::provenEmpty()
{
    return OV_TableReader(*this).provenEmpty();
}
