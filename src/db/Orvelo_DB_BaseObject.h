#pragma once
// The non-template core of every table object: the table name and its shared
// definition, the connection, the error record, the held statements
// (OV_HeldStatements), the statement texts (through OV_StatementBuilder and
// OV_DdlBuilder) and every row operation on rows given as item pointers:
// reads in OV_TableReader, inserts, updates and deletes in OV_TableWriter,
// history rows in OV_HistoryWriter. Orvelo_DB_Object<DbItem> adds the typed
// forms over lists of DbItem.
//
// A table object is used by one thread at a time; a worker uses its own
// objects (constructed or cloned) with a connection cloned for its thread.
// The table definition is shared by all objects of a table, in every thread.

#include "core/datadef/OV_ForeignKeyDef.h"
#include "core/datadef/OV_IndexDef.h"
#include "core/datadef/OV_SqlField.h"
#include "core/datadef/OV_TableDef.h"
#include "core/datadef/OV_WhereElement.h"
#include "db/OV_HeldStatements.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class OrveloItem;
class OV_DataDef;
class OV_DdlBuilder;
class OV_SqlDialect;
class OV_SqlDriver;
class OV_StatementBuilder;
class QSqlError;
class QSqlQuery;

class Orvelo_DB_BaseObject : public QObject
{
    Q_OBJECT
public:
    // Field id -> value bound in every row instead of the item's own value.
    using KeyMap = QHash<int, QVariant>;
    // The rows of a write, read through OrveloItem's virtual value().
    using RowList = QList<const OrveloItem *>;
    // Appends a new default item to the caller's typed list and returns it.
    struct RowSink
    {
        template<class Next>
            requires std::is_invocable_r_v<OrveloItem *, const Next &>
        RowSink(Next next, bool baseRowWrites = false)
            : next(std::move(next)), baseRowWrites(baseRowWrites)
        {
        }
        OrveloItem *operator()() const { return next(); }

        std::function<OrveloItem *()> next;
        // The items' class keeps the base row writes
        // (OV_ItemClass::keepsBaseRowWrites): rows fill them by setReadRow.
        bool baseRowWrites = false;
    };

    // Kinds of a recorded failure (errorKind()).
    enum ErrorKind { NoError = 0, OtherError = 1, DuplicateKey = 2 };

    // History columns and the where definition of one change.
    static constexpr int changeIdFieldId = 257;
    static constexpr int changeDateFieldId = 258;
    static constexpr int changeWhereDefId = 257;

    explicit Orvelo_DB_BaseObject(QObject *parent = nullptr);
    ~Orvelo_DB_BaseObject() override;

    // ---- virtual operations, in their fixed order ----
    virtual void setCancelled(bool cancelled);
    virtual QString tableName() const;
    // Stores the driver name (upper case); the text follows dialect().
    virtual QString createTableSql(const QString &driverName);
    virtual QStringList createIndexSql() const;
    // One statement per index of indexes(), for a table that exists.
    QStringList addIndexSql() const;
    // The table's indexes: the declared ones and those its foreign keys need.
    QList<OV_IndexDef> indexes() const;
    // Shares the given connection; also the history object's. Held
    // statements are dropped (they belong to the old connection).
    virtual void setConnection(const Orvelo_DB_Connection &connection);
    virtual QList<OV_SqlField> fields() const;
    // Saves one item by key (the template: updateByKey).
    virtual bool updateItem(OrveloItem *item, int whereDefId) = 0;
    virtual bool saveItem(OrveloItem *item, int whereDefId);
    virtual bool saveItemWithDetails(OrveloItem *item, int whereDefId);
    virtual const QList<OV_ForeignKeyDef> &foreignKeys() const;
    virtual const QList<OV_SqlField> &fieldsRef() const;
    virtual QString sqlType(const OV_SqlField &column) const;
    virtual void resetPreparedQueries();
    virtual void propagateDefinition(const OV_DataDef &dataDef);
    virtual int defaultWhereDefinition() const;
    // A new object of the same table class on the same table, keeping the
    // class-system flag; no connection (the caller gives one). Caller owns it.
    virtual Orvelo_DB_BaseObject *clone() const = 0;
    virtual QString lastError() const;
    virtual QString lastErrorDetail() const;
    virtual void defineTable();
    // Writes the table's built-in rows when the table is empty (the schema
    // creator calls it once the tables exist). Tables with built-in rows
    // override it; this one reports that the table has none.
    virtual bool fillBuiltinRows();

    // ---- table, definition and registries ----
    // Names the table and binds the object to the definition registered under
    // definitionKey (the name when empty), registering an empty one when
    // missing; the first object of a table fills it through defineTable().
    void setTableName(const QString &name, const QString &definitionKey = QString());
    // Binds the object to the given definition (the registry is not touched);
    // an object without a table name takes the definition's.
    void setTableDefinition(const OV_TableDef &tableDef);
    OV_TableDef tableDef() const { return tableDefinition; }
    // Appends a column to the select list of a where definition (creating
    // the list): the column of another table when table is given (written
    // "table"."name", filed under "table.name"), else the plain column; a set
    // aggregate flag selects MAX(column). The name maps to fieldId.
    void addQualifiedSelectField(const QString &name, int type, int fieldId, const QString &table,
                                 int whereDefId, bool aggregate);
    // Files this object as the table object of its table name.
    void registerTableObject();
    // The registered table object of a table, or none.
    static Orvelo_DB_BaseObject *registeredTableObject(const QString &tableName);
    static void unregisterTableObject(const QString &tableName);

    // Foreign-key actions: code -> word ("NO ACTION", "CASCADE", "RESTRICT",
    // "SET NULL"), the reverse, and (code, word) in code order for a choice
    // box. (The DDL words per server are the dialect's.)
    static QHash<int, QString> foreignKeyActionNames();
    static QHash<QString, int> foreignKeyActionCodes();
    static QList<std::pair<int, QString>> foreignKeyActionModel();

    int defaultWhereDefId() const { return defaultWhereDefinition(); }
    bool isCancelled() const { return cancelled; }
    int progressIntervalRows() const { return progressInterval; }
    void setProgressInterval(int rows) { progressInterval = rows; }
    // The table lives in the connection's class-system schema.
    bool usesEclassDatabase() const { return useEclassDatabase; }
    void setUseEclassDatabase(bool on) { useEclassDatabase = on; }
    // Data definition given to every item a read makes (none when null).
    QString dataDefinitionId() const { return dataDefId; }
    void setDataDefId(const QString &id) { dataDefId = id; }
    // The driver name stored by createTableSql.
    QString ddlDriverName() const { return ddlDriver; }

    // ---- connection, dialect and error record ----
    const Orvelo_DB_Connection &connection() const { return m_connection; }
    Orvelo_DB_Connection &connection() { return m_connection; }
    // The schema that qualifies the table (the class-system schema), or empty.
    QString schema() const;
    // The dialect of the connection's server once it is open, else the
    // process-wide one.
    const OV_SqlDialect &dialect() const;
    // 2 duplicate key, 1 any other failure, 0 before the first failure.
    int errorKind() const { return m_errorKind; }
    int lastErrorKind() const { return m_errorKind; }
    // Row index -> error kind of the rows the last row-by-row insert failed.
    QHash<int, int> failedRows() const { return m_failedRows; }
    QHash<int, int> rowErrors() const { return m_failedRows; }
    // The id the driver reported for the last row inserted row by row
    // (invalid when it reported none).
    QVariant lastInsertId() const { return m_lastInsertId; }

    // ---- statement texts (see OV_StatementBuilder) ----
    QString selectSql(int whereDefId, int limit = -1, int offset = -1,
                      const QStringList &orderFields = QStringList(), bool descending = false,
                      const QList<OV_WhereElement> &filters = {}) const;
    QString columnListSql(int whereDefId, bool withTablePrefix) const;
    QString joinedColumnsSql(int whereDefId) const;
    QString joinColumnsSql(int whereDefId) const { return joinedColumnsSql(whereDefId); }
    QString joinSql(int whereDefId) const;
    QString selectWhereSql(int whereDefId) const;
    QString whereFromDefinitionSql(int whereDefId) const { return selectWhereSql(whereDefId); }
    QString whereFromFiltersSql(const QList<OV_WhereElement> &filters) const;
    // Appends the conditions to text (also returned).
    QString whereConditionsSql(QString &text, const QString &table,
                               const QList<OV_WhereElement> &elements) const;
    QString whereSql(int whereDefId) const;
    QString whereInSql(const QList<OV_WhereElement> &elements, const QStringList &inColumns,
                       int rowCount) const;
    QString orderBySql(int whereDefId) const;
    QString selectByValuesSql(const QStringList &keyColumns, int whereDefId, int rowCount) const;
    QString insertColumnListSql(int whereDefId) const;
    QString insertValueListSql(int whereDefId) const;
    QString insertSql(int whereDefId) const;
    QString insertMultiSql(int whereDefId, int rowCount) const;
    QString updateSetListSql(const QList<OV_SqlField> &columns) const;
    QString updateSetListSql(int whereDefId) const;
    QString updateSetSql(const QList<OV_SqlField> &columns) const { return updateSetListSql(columns); }
    QString updateSql(int whereDefId) const;
    QString deleteSql(int whereDefId, int rowCount = 0) const;
    QString updateFromHistorySql(int whereDefId, const QList<int> &setFieldIds = {}) const;
    QString historyTableName() const;

    // ---- column lists per where definition ----
    QList<OV_SqlField> selectFields(int whereDefId) const;
    QList<int> selectFieldIds(int whereDefId) const;
    QList<int> selectFieldIndexes(int whereDefId) const { return selectFieldIds(whereDefId); }
    QList<int> insertFieldIds(int whereDefId) const;
    QList<int> updateFieldIds(int whereDefId) const;
    QList<OV_SqlField> joinFields(int whereDefId) const;
    QList<int> joinFieldIds(int whereDefId) const;
    QList<int> joinColumnIds(int whereDefId) const { return joinFieldIds(whereDefId); }
    QList<OV_WhereElement> joinWhereElements(int whereDefId) const;

    // Rows one multi-row statement carries when each binds boundColumns
    // values: the dialect's limit ÷ boundColumns − 1, within its row cap, at
    // least 1.
    int rowsPerStatement(int boundColumns) const;
    // rowsPerStatement for the insert columns of whereDefId.
    int rowsPerInsert(int whereDefId) const;

    // The value bound for a uuid in this object's dialect.
    QVariant uuidToSqlValue(const QUuid &uuid) const;

    // ---- error recording ----
    // errorKind from the statement's error; last error = prefix, driver
    // text, " sql: ", statement text.
    void setSqlError(const QString &prefix, const QSqlQuery &query);
    void setSqlError(const QString &prefix, const QSqlError &error, const QString &sql);
    // setSqlError when query is set; the detail becomes the rows as text
    // (secret columns masked).
    void reportSqlErrorForItems(const QSqlQuery *query, const QString &prefix, const RowList &rows);
    // The rows as text by the table's columns, secret columns masked.
    QString rowsText(const RowList &rows) const;

    // ---- row operations (the template's typed forms call these) ----
    // Row by row on the caller's query (prepared here).
    bool insertRows(QSqlQuery &query, const RowList &rows, int whereDefId, const KeyMap &keyMap);
    // The loop of insertRows on an already prepared query.
    bool insertPrepRows(QSqlQuery &query, const RowList &rows, int whereDefId, const KeyMap &keyMap);
    // insertRows on a fresh query; a failure becomes driver text, CR LF, statement.
    bool insertListRows(const RowList &rows, int whereDefId, const KeyMap &keyMap);
    // Multi-row INSERTs of rowsPerStatement rows (-1: all in one), in one
    // transaction scope.
    bool insertMultiRows(int rowsPerStatement, const RowList &rows, int whereDefId,
                         const KeyMap &keyMap);
    bool insertMultiRows(const RowList &rows, int whereDefId, const KeyMap &keyMap);
    // Fills values[0 .. columns) with one row's values, in the order of the
    // columns given to insertValueRows.
    using ValueRowFill = std::function<void(qsizetype row, QVariant *values)>;
    // Inserts rowCount rows of the given columns (the others stay NULL)
    // without items: multi-row INSERTs of rowsPerValueStatement rows (fewer
    // where the dialect's limit says so), one prepared statement per slice
    // size; one transaction scope.
    bool insertValueRows(const QList<int> &fieldIds, qsizetype rowCount, const ValueRowFill &fill);
    static constexpr int rowsPerValueStatement = 1000;
    // Update statements held per object, one per set of changed columns.
    static constexpr int updatesHeld = 64;
    // One row per key found in sourceTable's column sourceKey (keys not
    // there are left out): keyFieldId takes the key, the columns fieldIds
    // the same values in every row, the others stay NULL. Only the keys are
    // bound per row ("INSERT ... SELECT ... WHERE key IN (...)"), in chunks
    // the dialect allows; one transaction scope.
    bool insertForKeys(int keyFieldId, const QString &sourceTable, const QString &sourceKey,
                       const QList<int> &fieldIds, const QVariantList &values, const QList<QUuid> &keys);
    bool updateListRows(const RowList &rows, int whereDefId, const KeyMap &overrides);
    // History rows under changeId, then the table updated from them (only
    // the columns of setFieldIds when given); one transaction scope.
    bool updateWithHistoryRows(const RowList &rows, const QUuid &changeId, const KeyMap &keyMap,
                               int whereDefId, const QList<int> &setFieldIds = {});
    // History rows under changeId, then the rows inserted; one transaction scope.
    bool insertWithHistoryRows(const QUuid &changeId, int rowsPerStatement, const RowList &rows,
                               int whereDefId, const KeyMap &keyMap);
    // New rows inserted, modified rows updated with history; one transaction scope.
    bool saveRows(const RowList &rows, int *insertedCount, int *updatedCount);
    bool deleteRow(const OrveloItem &item, int whereDefId);
    bool deleteRecords(int whereDefId, const KeyMap &values);
    bool deleteRecords(QSqlQuery &query, int whereDefId, const KeyMap &values);
    bool selectRows(const QVariantList &values, int whereDefId, int limit, int offset,
                    const QStringList &orderFields, bool descending,
                    const QList<OV_WhereElement> &filters, const RowSink &sink);
    // selectRows of a page (a limit and orderFields): the same rows in the
    // same order, sorted by their row keys where the dialect has them (see
    // OV_StatementBuilder::pageByRowKeysSql).
    bool selectPageRows(const QVariantList &values, int whereDefId, int limit, int offset,
                        const QStringList &orderFields, bool descending,
                        const QList<OV_WhereElement> &filters, const RowSink &sink);
    bool selectRowsByValues(const QHash<QString, QVariantList> &values, int count, int whereDefId,
                            const RowSink &sink);
    // Whether reads by value lists hold statements the reader's library
    // prepared itself (SQLite; see OV_NativeRows::prepare), not Qt's, and
    // selects (selectRows, selectColumnRows) hold theirs likewise. Only
    // for an object dropped before its connection closes: Qt's driver does
    // not finalize such statements, and an open one keeps SQLite from
    // closing. Detail table objects an OV_DynamicDbObject makes later take it,
    // and the history object takes it always; switched off, the object holds
    // none of the library's statements for its reads and multi-row inserts.
    void setHoldNativeStatements(bool on);
    bool holdsNativeStatements() const { return m_holdNative; }
    // The rows of the masters chosen by one column value of their table.
    struct MasterRows
    {
        QString table;
        QString column; // the column compared with value
        QVariant value;
        QHash<int, QString> keyColumns; // master field id -> its column
    };
    // True when whereDefId reads by linkColumn alone (one plain condition,
    // no joins, no order): selectRowsOfMasters then reads the same rows as
    // a select by the masters' key values.
    bool readsByLinkColumn(int whereDefId, const QString &linkColumn) const;
    // The rows of whereDefId's columns whose linkColumn equals masterKey of
    // one of the masters, through one join.
    bool selectRowsOfMasters(const MasterRows &masters, const QString &masterKey, const QString &linkColumn,
                             int whereDefId, const RowSink &sink);
    // selectRowsOfMasters reading only the named columns (checked as
    // selectColumnRows checks them); the items get no other values.
    bool selectColumnRowsOfMasters(const QStringList &columnNames, const MasterRows &masters,
                                   const QString &masterKey, const QString &linkColumn, int whereDefId,
                                   const RowSink &sink);
    // selectRows without paging or filters that reads only the named columns
    // (and the where definition's joined columns): the items get no other
    // values. Each name must be a plain identifier naming a column of the
    // where definition's select list; otherwise nothing is read (false, last
    // error names the column).
    bool selectColumnRows(const QStringList &columnNames, const QVariantList &values, int whereDefId,
                          const RowSink &sink);
    // A one-row probe found the table empty (false when it cannot tell).
    bool provenEmpty();

    // ---- history ----
    // The history table object, made on first use (the flag then decides
    // whether it gets foreign keys); owned by this object.
    Orvelo_DB_BaseObject *historyObject(bool createHistoryForeignKey);
    Orvelo_DB_BaseObject *historyObject();
    // Copies rows into the history table under one change (changeDate null: now),
    // e.g. before they are deleted.
    bool writeHistoryRows(const RowList &rows, const QUuid &changeId, const KeyMap &keyMap = {},
                          int whereDefId = -1, const QDateTime &changeDate = QDateTime());

Q_SIGNALS:
    void itemsToProcess(int numItems);
    void itemsProcessed(int numItems);
    void progressInfo(QString progresInfoText);

protected:
    // A new, unnamed table object of the template itself (the history object).
    virtual Orvelo_DB_BaseObject *newPlainObject() const = 0;
    // A new, unnamed object of this object's table class (clone()).
    virtual Orvelo_DB_BaseObject *newTableObject() const = 0;
    // The common steps of clone(): same table, class-system flag kept.
    Orvelo_DB_BaseObject *cloneInto(Orvelo_DB_BaseObject *copy) const;
    // The UPDATE of an item's changed fields and the ids it sets; false
    // (with the reason as last error, empty when nothing changed) when
    // there is nothing to write or a field is no column.
    bool changedFieldsUpdate(const OrveloItem &item, int whereDefId, QString &sql,
                             QList<int> &fieldIds);
    // The same for the given field ids, in their order.
    bool columnsUpdate(const QList<int> &changed, int whereDefId, QString &sql, QList<int> &fieldIds);
    // Whether an UPDATE that matched no row fails (an item saved by its key)
    // or counts as done (a list written over rows that may be gone).
    enum RowMatch { AnyRows, EachRowMatches };
    // One prepared UPDATE (a text of this object's builder) executed per
    // row; true when every row succeeded.
    bool updateRows(const QString &sql, const RowList &rows, const QList<int> &fieldIds,
                    int whereDefId, const KeyMap &overrides, RowMatch match = AnyRows);
    // After a failed row-by-row insert of rowCount rows: the rows that failed
    // as duplicates; false when a row failed otherwise or none was a duplicate.
    bool duplicatesToUpdate(int rowCount, QList<int> &rows) const;
    // Runs work inside a transaction scope on the connection; a false
    // result marks the scope failed.
    bool inTransaction(const std::function<bool()> &work);
    void clearLastError() { m_lastError.clear(); }
    void setLastError(const QString &text) { m_lastError = text; }
    void setLastErrorDetail(const QString &text) { m_lastErrorDetail = text; }

    int progressInterval = 2000;
    bool useEclassDatabase = false;
    OV_TableDef tableDefinition;
    int defaultWhereDef = -1;
    bool cancelled = false;
    QString dataDefId;
    QString ddlDriver;

private:
    // The parts that read, write and keep history on the object's state.
    friend class OV_TableReader;
    friend class OV_TableWriter;
    friend class OV_HistoryWriter;

    OV_StatementBuilder statements() const;
    OV_DdlBuilder ddl() const;
    OV_SqlDriver driver() const;
    bool databaseOpen();
    // The main database once checked (and reopened when needed); none, with
    // the error set, when it is not open.
    QSqlDatabase *openDatabase();
    QList<QMetaType::Type> columnTypes(const QList<int> &fieldIds) const;
    // OV_HeldStatement::run; false with the error set (after prefix).
    bool runHeld(std::unique_ptr<OV_HeldStatement> &slot, const QString &sql, const QVariantList &values,
                 const QString &prefix);
    void emitProgress(int &sinceReport, int done);

    QString m_tableName;
    Orvelo_DB_Connection m_connection;
    QHash<int, int> m_failedRows;
    QString m_lastError;
    QString m_lastErrorDetail;
    QVariant m_lastInsertId;
    int m_errorKind = NoError;
    std::unique_ptr<Orvelo_DB_BaseObject> m_historyObject;
    bool m_holdNative = false; // see setHoldNativeStatements
    OV_HeldStatements m_held;
};
