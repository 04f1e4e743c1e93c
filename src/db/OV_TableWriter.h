#pragma once
// The writes of one table object: inserts (row by row on a prepared query,
// multi-row with the retry row by row, value rows, rows for keys), updates
// and deletes. The object's error record, held statements and progress
// signals serve.

#include "db/Orvelo_DB_BaseObject.h"

class OV_SqlDialect;
class OV_SqlDriver;
class OV_StatementBuilder;

class OV_TableWriter
{
public:
    using KeyMap = Orvelo_DB_BaseObject::KeyMap;
    using RowList = Orvelo_DB_BaseObject::RowList;
    using ValueRowFill = Orvelo_DB_BaseObject::ValueRowFill;
    using RowMatch = Orvelo_DB_BaseObject::RowMatch;

    explicit OV_TableWriter(Orvelo_DB_BaseObject &table) : m_table(table) {}

    // The operations of Orvelo_DB_BaseObject of the same names.
    bool insertRows(QSqlQuery &query, const RowList &rows, int whereDefId, const KeyMap &keyMap);
    bool insertPrepRows(QSqlQuery &query, const RowList &rows, int whereDefId, const KeyMap &keyMap);
    bool insertListRows(const RowList &rows, int whereDefId, const KeyMap &keyMap);
    bool insertMultiRows(int rowsPerStatement, const RowList &rows, int whereDefId, const KeyMap &keyMap);
    bool insertMultiRows(const RowList &rows, int whereDefId, const KeyMap &keyMap);
    bool insertValueRows(const QList<int> &fieldIds, qsizetype rowCount, const ValueRowFill &fill);
    bool insertForKeys(int keyFieldId, const QString &sourceTable, const QString &sourceKey,
                       const QList<int> &fieldIds, const QVariantList &values, const QList<QUuid> &keys);
    bool updateListRows(const RowList &rows, int whereDefId, const KeyMap &overrides);
    bool deleteRow(const OrveloItem &item, int whereDefId);
    bool deleteRecords(int whereDefId, const KeyMap &values);
    bool deleteRecords(QSqlQuery &query, int whereDefId, const KeyMap &values);
    bool changedFieldsUpdate(const OrveloItem &item, int whereDefId, QString &sql, QList<int> &fieldIds);
    bool columnsUpdate(const QList<int> &changed, int whereDefId, QString &sql, QList<int> &fieldIds);
    bool updateRows(const QString &sql, const RowList &rows, const QList<int> &fieldIds, int whereDefId,
                    const KeyMap &overrides, RowMatch match);

    // What the template's row operations put before their errors.
    static const QString &objectPrefix();
    // insertMultiRows; nullIds: the columns null in every row, when known
    // (else found here).
    bool insertMultiRowsWith(int rowsPerStatement, const RowList &rows, int whereDefId, const KeyMap &keyMap,
                             const QSet<int> *nullIds);
    // The plain insert columns null in every row (and not set by keyMap).
    QSet<int> nullInsertFieldIds(const RowList &rows, int whereDefId, const KeyMap &keyMap) const;
    // Those of the given columns.
    static QSet<int> nullFieldIdsAmong(const QList<int> &fieldIds, const RowList &rows, const KeyMap &keyMap);

private:
    // The columns a statement binds for each row: field ids, column types,
    // and the key-map values among them, in their bound form once for all
    // rows.
    struct RowBinding
    {
        QList<int> ids;
        QList<QMetaType::Type> types;
        QList<bool> fixed;        // per column: the key map sets it
        QVariantList fixedValues; // per column: the bound key-map value
    };
    OV_StatementBuilder statements() const;
    RowBinding rowBinding(const QList<int> &ids, const QList<QMetaType::Type> &types, const KeyMap &keyMap,
                          const OV_SqlDialect &dialect, const OV_SqlDriver &driver) const;
    // Binds row's values of the binding's columns (a key-map value in place
    // of the row's) from position offset on, in the forms of dialect and
    // driver.
    void bindRow(QSqlQuery &query, const OrveloItem &row, const RowBinding &binding, int offset,
                 const OV_SqlDialect &dialect, const OV_SqlDriver &driver) const;
    // The bound value of row's column (an index into the binding's columns).
    static QVariant boundValue(const OrveloItem &row, const RowBinding &binding, qsizetype column,
                               const OV_SqlDialect &dialect, const OV_SqlDriver &driver);
    // Inserts rows first to first + count - 1 with sql (their multi-row
    // statement) prepared by the database's library itself (OV_NativeRows),
    // held in held; false when they are left to Qt's path: no such
    // statement, a value bound otherwise there, or a failure (its changes
    // undone).
    bool insertNativeChunk(std::unique_ptr<OV_HeldStatement> &held, const QString &sql, const RowList &rows,
                           int first, int count, const RowBinding &binding, int &sinceReport);
    bool insertMultiChunks(int rowsPerStatement, const RowList &rows, int whereDefId, const KeyMap &keyMap,
                           const QSet<int> *nullIds = nullptr);
    bool retryRowByRow(const RowList &rows, int firstRow, int whereDefId, const KeyMap &keyMap);
    void reportInsertFailure(const QSqlQuery &query, const QString &prefix, const RowList &rows,
                             const QList<int> &boundIds, const KeyMap &keyMap, const QString &separator);

    Orvelo_DB_BaseObject &m_table;
};
