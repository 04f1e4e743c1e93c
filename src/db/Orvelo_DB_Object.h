#pragma once
// The persistence template: the typed operations of a table whose rows are
// items of class DbItem (OrveloItem or a subclass). Every operation runs the
// row operation of Orvelo_DB_BaseObject over the items.
//
// A table class derives from one instance, overrides defineTable() (its
// columns, keys, where definitions, indexes and foreign keys) and
// newTableObject() (so that clone() makes an object of the table class),
// and calls setTableName() with its table's name in its constructor.

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_BaseObject.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

template <class DbItem>
class Orvelo_DB_Object : public Orvelo_DB_BaseObject
{
public:
    using Orvelo_DB_BaseObject::deleteRecords;
    using ItemList = QList<DbItem>;

    explicit Orvelo_DB_Object(QObject *parent = nullptr)
        : Orvelo_DB_BaseObject(parent)
    {
    }

    // ---- virtual operations of the base ----
    bool updateItem(OrveloItem *item, int whereDefId) override
    {
        auto *row = dynamic_cast<DbItem *>(item);
        return row && updateByKey(row, whereDefId);
    }
    Orvelo_DB_Object<DbItem> *clone() const override
    {
        return static_cast<Orvelo_DB_Object<DbItem> *>(cloneInto(newTableObject()));
    }

    // ---- virtual operations of the template, in their fixed order ----
    // Row by row on the caller's query; duplicate rows are recorded in
    // failedRows() and skipped, any other failure ends the call.
    virtual bool insert(QSqlQuery &query, const QList<DbItem> &items, int whereDefId,
                        const KeyMap &keyMap)
    {
        return insertRows(query, rowsOf(items), whereDefId, keyMap);
    }
    // Deletes rows given as field values; the dynamic table object's. Other
    // tables delete nothing and say so.
    virtual bool deleteItems(int whereDefId, const QList<KeyMap> &rows)
    {
        Q_UNUSED(whereDefId);
        Q_UNUSED(rows);
        setLastError(QStringLiteral("Orvelo_DB_Object<DbItem>::deleteItems: table %1 does not delete rows by "
                                    "field values")
                         .arg(tableName()));
        return false;
    }
    virtual bool update(const QList<DbItem> &items, int whereDefId = -1,
                        const KeyMap &keyMap = KeyMap())
    {
        return update(updateSql(whereDefId), items, updateFieldIds(whereDefId), whereDefId, keyMap);
    }
    // Writes only the given columns of the items (one prepared UPDATE per
    // item, in one transaction): columns changed by others meanwhile keep
    // their values.
    bool updateColumns(const QList<DbItem> &items, const QList<int> &fieldIds, int whereDefId = -1)
    {
        clearLastError();
        QString sql;
        QList<int> written;
        if (!columnsUpdate(fieldIds, whereDefId, sql, written))
            return false;
        return update(sql, items, written, whereDefId, KeyMap());
    }
    // A new item (state 1) is inserted, told the driver's insert id (when
    // there is one) and set to state 0; any other item gets its changed
    // fields written and forgets their original values. No row with the
    // item's key is a failure.
    virtual bool updateByKey(DbItem *item, int whereDefId)
    {
        clearLastError();
        if (!item)
            return false;
        if (item->state() == OrveloItem::StateNew) {
            if (!insertItem(*item))
                return false;
            if (lastInsertId().isValid())
                item->reservedHook(lastInsertId());
            item->setState(OrveloItem::StateUnchanged, false);
            return true;
        }
        QString sql;
        QList<int> fieldIds;
        if (!changedFieldsUpdate(*item, whereDefId, sql, fieldIds))
            return false;
        if (!updateRows(sql, RowList{item}, fieldIds, whereDefId, KeyMap(), EachRowMatches))
            return false;
        item->clearOriginalValues();
        return true;
    }
    // A new default-constructed item; the caller owns it.
    virtual DbItem *newItem() const { return new DbItem(); }

    // ---- reading ----
    QList<DbItem> select(const QVariantList &values, int whereDefId = -1, int limit = -1,
                         int offset = -1, const QStringList &orderFields = QStringList(),
                         bool descending = false, const QList<OV_WhereElement> &filters = {})
    {
        QList<DbItem> items;
        select(items, values, whereDefId, limit, offset, orderFields, descending, filters);
        return items;
    }
    // Appends the rows to out; false (out unchanged) when the statement failed.
    bool select(QList<DbItem> &out, const QVariantList &values, int whereDefId = -1,
                int limit = -1, int offset = -1, const QStringList &orderFields = QStringList(),
                bool descending = false, const QList<OV_WhereElement> &filters = {})
    {
        return readInto(out, [&](const RowSink &sink) {
            return selectRows(values, whereDefId, limit, offset, orderFields, descending, filters, sink);
        });
    }
    // select of a page through selectPageRows.
    bool selectPage(QList<DbItem> &out, const QVariantList &values, int whereDefId, int limit,
                    const QStringList &orderFields, const QList<OV_WhereElement> &filters)
    {
        return readInto(out, [&](const RowSink &sink) {
            return selectPageRows(values, whereDefId, limit, -1, orderFields, false, filters, sink);
        });
    }
    // select reading only the named columns (see selectColumnRows).
    bool selectColumns(QList<DbItem> &out, const QStringList &columnNames, const QVariantList &values,
                       int whereDefId = -1)
    {
        return readInto(out, [&](const RowSink &sink) {
            return selectColumnRows(columnNames, values, whereDefId, sink);
        });
    }
    QList<DbItem> selectByValues(const QHash<QString, QVariantList> &values, int count,
                                 int whereDefId)
    {
        QList<DbItem> items;
        selectByValues(items, values, count, whereDefId);
        return items;
    }
    bool selectByValues(QList<DbItem> &out, const QHash<QString, QVariantList> &values, int count,
                        int whereDefId)
    {
        return readInto(out, [&](const RowSink &sink) {
            return selectRowsByValues(values, count, whereDefId, sink);
        });
    }

    // The rows whose linkColumn matches masterKey of the masters (see
    // selectRowsOfMasters).
    bool selectOfMasters(QList<DbItem> &out, const MasterRows &masters, const QString &masterKey,
                         const QString &linkColumn, int whereDefId)
    {
        return readInto(out, [&](const RowSink &sink) {
            return selectRowsOfMasters(masters, masterKey, linkColumn, whereDefId, sink);
        });
    }

    // ---- inserting ----
    bool insertPrep(QSqlQuery &query, const QList<DbItem> &items, int whereDefId,
                    const KeyMap &keyMap)
    {
        return insertPrepRows(query, rowsOf(items), whereDefId, keyMap);
    }
    bool insert(const QList<DbItem> &items, int whereDefId = -1, const KeyMap &keyMap = KeyMap())
    {
        return insertListRows(rowsOf(items), whereDefId, keyMap);
    }
    bool insertItem(const DbItem &item) { return insert(QList<DbItem>{item}, -1, KeyMap()); }
    bool insertMulti(int rowsPerStatement, const QList<DbItem> &items, int whereDefId = -1,
                     const KeyMap &keyMap = KeyMap())
    {
        return insertMultiRows(rowsPerStatement, rowsOf(items), whereDefId, keyMap);
    }
    bool insertMulti(const QList<DbItem> &items, int whereDefId = -1,
                     const KeyMap &keyMap = KeyMap())
    {
        return insertMultiRows(rowsOf(items), whereDefId, keyMap);
    }
    // The same for items held as const pointers; the items stay as they are.
    bool insertMulti(int rowsPerStatement, const QList<const DbItem *> &items, int whereDefId = -1,
                     const KeyMap &keyMap = KeyMap())
    {
        return insertMultiRows(rowsPerStatement, rowsOf(items), whereDefId, keyMap);
    }
    // Inserts the items and updates those that were already stored.
    bool insertOrUpdate(QSqlQuery &query, const QList<DbItem> &items, int whereDefId,
                        const KeyMap &keyMap)
    {
        const auto run = [&]() {
            if (insert(query, items, whereDefId, keyMap))
                return true;
            QList<int> duplicates;
            if (!duplicatesToUpdate(items.size(), duplicates))
                return false;
            QList<DbItem> existing;
            for (int row : std::as_const(duplicates))
                existing.append(items.at(row));
            return update(existing, whereDefId, keyMap);
        };
        return inTransaction(run);
    }
    bool insertOrUpdate(const QList<DbItem> &items, int whereDefId = -1,
                        const KeyMap &keyMap = KeyMap())
    {
        QSqlQuery query(connection().database());
        return insertOrUpdate(query, items, whereDefId, keyMap);
    }

    // ---- updating ----
    bool updateItem(const DbItem &item, int whereDefId, const KeyMap &overrides)
    {
        return update(QList<DbItem>{item}, whereDefId, overrides);
    }
    bool updateWithHistory(const QList<DbItem> &items, const QUuid &changeId,
                           const KeyMap &keyMap = KeyMap(), int whereDefId = -1)
    {
        return updateWithHistoryRows(rowsOf(items), changeId, keyMap, whereDefId);
    }
    bool updateWithHistory(const QList<const DbItem *> &entries, const QUuid &changeId,
                           const KeyMap &keyMap = KeyMap(), int whereDefId = -1)
    {
        return updateWithHistoryRows(rowsOf(entries), changeId, keyMap, whereDefId);
    }
    // The items' first history rows under changeId, then the items inserted.
    bool updateWithHistory(const QUuid &changeId, int rowsPerStatement, const QList<DbItem> &items,
                           int whereDefId = -1, const KeyMap &keyMap = KeyMap())
    {
        return insertWithHistoryRows(changeId, rowsPerStatement, rowsOf(items), whereDefId, keyMap);
    }
    // Items in state 1 inserted, in state 2 updated with history under one
    // new change id, in one transaction; other states are left out.
    bool saveItems(const QList<DbItem> &items, int *insertedCount = nullptr,
                   int *updatedCount = nullptr)
    {
        return saveRows(rowsOf(items), insertedCount, updatedCount);
    }

    // ---- deleting ----
    bool deleteRecords(const DbItem &item, int whereDefId = -1)
    {
        return deleteRow(item, whereDefId);
    }

    // ---- history and errors ----
    Orvelo_DB_Object<DbItem> *historyTable(bool createHistoryForeignKey)
    {
        return static_cast<Orvelo_DB_Object<DbItem> *>(historyObject(createHistoryForeignKey));
    }
    Orvelo_DB_Object<DbItem> *historyTable()
    {
        return static_cast<Orvelo_DB_Object<DbItem> *>(historyObject());
    }
    void reportSqlError(const QSqlQuery *query, const QString &prefix, const QList<DbItem> &items)
    {
        reportSqlErrorForItems(query, prefix, rowsOf(items));
    }

    static RowList rowsOf(const QList<const DbItem *> &items)
    {
        return RowList(items.cbegin(), items.cend());
    }
    static RowList rowsOf(const QList<DbItem> &items)
    {
        RowList rows;
        rows.reserve(items.size());
        for (const DbItem &item : items)
            rows.append(&item);
        return rows;
    }

protected:
    // One prepared UPDATE (updateSql or the text of an item's changed
    // columns) executed per item; true when every item succeeded.
    virtual bool update(const QString &sql, const QList<DbItem> &items, const QList<int> &fieldIds,
                        int whereDefId, const KeyMap &keyMap)
    {
        return updateRows(sql, rowsOf(items), fieldIds, whereDefId, keyMap);
    }
    Orvelo_DB_BaseObject *newPlainObject() const override { return new Orvelo_DB_Object<DbItem>(); }
    // Table classes return a new object of their own class.
    Orvelo_DB_BaseObject *newTableObject() const override { return new Orvelo_DB_Object<DbItem>(); }

private:
    // Reads rows straight into out (a copy of each would cost a copy of its
    // tree node and record); when the statement fails, out is as it was.
    template <typename Read>
    static bool readInto(QList<DbItem> &out, Read &&read)
    {
        const qsizetype before = out.size();
        const bool ok = read(sinkFor(out));
        if (!ok)
            out.erase(out.begin() + before, out.end());
        return ok;
    }
    static RowSink sinkFor(QList<DbItem> &items)
    {
        return RowSink{[&items]() -> OrveloItem * { return &items.emplaceBack(); },
                       OV_ItemClass::keepsBaseRowWrites<DbItem>()};
    }
};
