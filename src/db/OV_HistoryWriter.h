#pragma once
// The history of one table object: its history table object set up from
// the table's, history rows written under a change (before an update from
// them, an insert, or a delete), and the save of new and modified rows.

#include "db/Orvelo_DB_BaseObject.h"

class OV_HistoryWriter
{
public:
    using KeyMap = Orvelo_DB_BaseObject::KeyMap;
    using RowList = Orvelo_DB_BaseObject::RowList;

    explicit OV_HistoryWriter(Orvelo_DB_BaseObject &table) : m_table(table) {}

    // Gives history (a new plain table object) the history table of this
    // table, its connection and schema flag; its progress is the table's.
    void configureHistoryObject(Orvelo_DB_BaseObject *history, bool createHistoryForeignKey);

    // The operations of Orvelo_DB_BaseObject of the same names.
    bool writeHistoryRows(const RowList &rows, const QUuid &changeId, const KeyMap &keyMap, int whereDefId,
                          const QDateTime &changeDate);
    bool updateWithHistoryRows(const RowList &rows, const QUuid &changeId, const KeyMap &keyMap, int whereDefId,
                               const QList<int> &setFieldIds);
    bool insertWithHistoryRows(const QUuid &changeId, int rowsPerStatement, const RowList &rows, int whereDefId,
                               const KeyMap &keyMap);
    bool saveRows(const RowList &rows, int *insertedCount, int *updatedCount);

private:
    // writeHistoryRows; nullIds out: the history columns null in every row.
    bool writeHistoryRowsFor(const RowList &rows, const QUuid &changeId, const KeyMap &keyMap, int whereDefId,
                             const QDateTime &changeDate, QSet<int> *nullIds);
    // The own plain insert columns null in every row, from what the history
    // table found for the same rows (its key map adds only the change's
    // columns); the columns it does not write are looked at here.
    QSet<int> nullInsertFieldIdsFromHistory(const QSet<int> &historyNulls, const RowList &rows, int whereDefId,
                                            const KeyMap &keyMap);

    Orvelo_DB_BaseObject &m_table;
};
