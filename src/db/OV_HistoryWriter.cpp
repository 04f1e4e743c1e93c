/*
 * Writes history rows together with the changes they record. An update goes by way of the history:
 * the new rows are written there under a change id, and one UPDATE then takes them over into the
 * table. An insert also writes the history first and reuses what that showed about null columns.
 * saveRows sorts rows by state, inserting new ones plainly and sending modified ones through the
 * history update. A failed history insert is reported through the error fields of m_table.
 */
#include "db/OV_HistoryWriter.h"

#include "core/items/OrveloItem.h"
#include "db/OV_DdlBuilder.h"
#include "db/OV_SqlValue.h"
#include "db/OV_StatementBuilder.h"
#include "db/OV_TableWriter.h"
#include "db/dialect/OV_SqlDriver.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>

QSet<int> OV_HistoryWriter::nullInsertFieldIdsFromHistory(const QSet<int> &historyNulls, const RowList &rows,
                                                          int whereDefId, const KeyMap &keyMap)
{
    const QList<int> historyColumns = m_table.historyObject()->statements().plainInsertFieldIds(whereDefId);
    const QSet<int> known(historyColumns.cbegin(), historyColumns.cend());
    QSet<int> result;
    QList<int> unknown;
    // Columns the history also writes take its answer without another pass over the rows. With own
    // columns 1, 2, 3, history columns 1, 2 and history null 2, column 2 goes to result and column
    // 3 to unknown.
    for (int id : m_table.statements().plainInsertFieldIds(whereDefId)) {
        // The history gets its change id and date from writeHistoryRowsFor, so its answer for
        // these two says nothing about the own table.
        if (!known.contains(id) || id == Orvelo_DB_BaseObject::changeIdFieldId
            || id == Orvelo_DB_BaseObject::changeDateFieldId)
            unknown.append(id);
        else if (historyNulls.contains(id))
            result.insert(id);
    }
    if (!unknown.isEmpty())
        result.unite(OV_TableWriter::nullFieldIdsAmong(unknown, rows, keyMap));
    return result;
}

void OV_HistoryWriter::configureHistoryObject(Orvelo_DB_BaseObject *history,
                                              bool createHistoryForeignKey)
{
    // The history object uses the connection of the table, so its inserts belong to the
    // transaction opened on m_table.
    history->m_tableName = m_table.historyTableName();
    history->ddlDriver = m_table.ddlDriver;
    history->m_connection = m_table.m_connection;
    history->useEclassDatabase = m_table.useEclassDatabase;
    history->tableDefinition = OV_DdlBuilder::historyDefinition(m_table.tableDefinition, m_table.tableName(),
                                                               createHistoryForeignKey);
    // Signals are chained to signals, so listeners of the table also hear the progress of history
    // inserts. Qt ends the link when either object is destroyed.
    QObject::connect(history, &Orvelo_DB_BaseObject::itemsToProcess, &m_table,
                     &Orvelo_DB_BaseObject::itemsToProcess);
    QObject::connect(history, &Orvelo_DB_BaseObject::itemsProcessed, &m_table,
                     &Orvelo_DB_BaseObject::itemsProcessed);
}

bool OV_HistoryWriter::writeHistoryRows(const RowList &rows, const QUuid &changeId,
                                        const KeyMap &keyMap, int whereDefId, const QDateTime &changeDate)
{
    return writeHistoryRowsFor(rows, changeId, keyMap, whereDefId, changeDate, nullptr);
}

bool OV_HistoryWriter::writeHistoryRowsFor(const RowList &rows, const QUuid &changeId, const KeyMap &keyMap,
                                           int whereDefId, const QDateTime &changeDate, QSet<int> *nullIds)
{
    const QString &prefix = OV_TableWriter::objectPrefix();
    Orvelo_DB_BaseObject *history = m_table.historyObject();
    // A copy, so the caller's map stays without the change's columns. Entries it already has for
    // them are replaced.
    KeyMap values = keyMap;
    values.insert(Orvelo_DB_BaseObject::changeIdFieldId, m_table.uuidToSqlValue(changeId));
    // A null date means now. It is taken once per call, so all rows of the call carry the same
    // time.
    values.insert(Orvelo_DB_BaseObject::changeDateFieldId,
                  changeDate.isNull() ? QDateTime::currentDateTime() : changeDate);
    // Uses the same map as the insert below, including the change's values. The caller gets the
    // result even if that insert then fails.
    const QSet<int> nulls = OV_TableWriter(*history).nullInsertFieldIds(rows, whereDefId, values);
    if (nullIds)
        *nullIds = nulls;
    if (OV_TableWriter(*history).insertMultiRowsWith(-1, rows, whereDefId, values, &nulls))
        return true;
    // The failure is recorded in the history object, but callers ask the table, so kind, detail
    // and text are carried over.
    m_table.m_errorKind = history->errorKind();
    m_table.m_lastErrorDetail = history->lastErrorDetail();
    m_table.m_lastError = prefix + QStringLiteral("updateWithHistory - ") + history->lastError();
    return false;
}

bool OV_HistoryWriter::updateWithHistoryRows(const RowList &rows, const QUuid &changeId,
                                             const KeyMap &keyMap, int whereDefId,
                                             const QList<int> &setFieldIds)
{
    m_table.m_lastError.clear();
    // Comes before the database is opened or a transaction begins. saveRows relies on it when
    // there are only new rows.
    if (rows.isEmpty())
        return true;
    if (!m_table.databaseOpen())
        return false;
    const QString &prefix = OV_TableWriter::objectPrefix();
    return m_table.inTransaction([&]() {
        // Must come before the UPDATE, which reads its new values from these rows. The null date
        // makes them carry the current time.
        if (!writeHistoryRows(rows, changeId, keyMap, whereDefId, QDateTime()))
            return false;
        const QString sql
            = m_table.statements().updateFromHistorySql(whereDefId, m_table.historyTableName(), setFieldIds);
        // An empty text is treated as a failure, not as nothing to do: otherwise history rows
        // would record an update that never ran. No SQL error exists here, so kind and text are
        // set by hand.
        if (sql.isEmpty()) {
            m_table.m_errorKind = Orvelo_DB_BaseObject::OtherError;
            const QString noMatch
                = QStringLiteral("updateWithHistory: table %1 has no column to match its history rows");
            m_table.m_lastError = prefix + noMatch.arg(m_table.tableName());
            return false;
        }
        QSqlQuery query(m_table.m_connection.database());
        if (!query.prepare(sql)) {
            m_table.reportSqlErrorForItems(&query, prefix + QStringLiteral("updateWithHistory prepare"), rows);
            return false;
        }
        // The change id is the only value bound; it ties the UPDATE to the history rows written
        // just before.
        query.bindValue(0, OV_SqlValue::toSql(changeId, QMetaType::QUuid, m_table.dialect(), m_table.driver()),
                        QSql::In);
        if (!query.exec()) {
            m_table.reportSqlErrorForItems(&query, prefix + QStringLiteral("updateWithHistory update from history"),
                                           rows);
            return false;
        }
        return true;
    });
}

bool OV_HistoryWriter::insertWithHistoryRows(const QUuid &changeId, int rowsPerStatement,
                                             const RowList &rows, int whereDefId,
                                             const KeyMap &keyMap)
{
    if (!m_table.databaseOpen())
        return false;
    return m_table.inTransaction([&]() {
        // The null columns are found once, for the history rows, and serve both tables.
        QSet<int> historyNulls;
        if (!writeHistoryRowsFor(rows, changeId, keyMap, whereDefId, QDateTime(), &historyNulls))
            return false;
        const QSet<int> nulls = nullInsertFieldIdsFromHistory(historyNulls, rows, whereDefId, keyMap);
        // rowsPerStatement applies to the table's own insert only; the history insert above is
        // given -1.
        return OV_TableWriter(m_table).insertMultiRowsWith(rowsPerStatement, rows, whereDefId, keyMap, &nulls);
    });
}

bool OV_HistoryWriter::saveRows(const RowList &rows, int *insertedCount, int *updatedCount)
{
    RowList added;
    RowList modified;
    // Rows in other states enter neither list, so they are neither written nor counted.
    for (const OrveloItem *row : rows) {
        if (row->state() == OrveloItem::StateNew)
            added.append(row);
        else if (row->state() == OrveloItem::StateModified)
            modified.append(row);
    }
    // The counts are set before anything is written: they say how many rows were chosen, and they
    // keep these values if the save fails.
    if (insertedCount)
        *insertedCount = int(added.size());
    if (updatedCount)
        *updatedCount = int(modified.size());
    if (added.isEmpty() && modified.isEmpty())
        return true;
    if (!m_table.databaseOpen())
        return false;
    // A failed insert skips the updates. updateWithHistoryRows calls inTransaction again inside
    // this one, so inTransaction has to allow nesting. All modified rows share one new change id,
    // while new rows get no history here.
    return m_table.inTransaction([&]() {
        return OV_TableWriter(m_table).insertMultiRows(-1, added, -1, KeyMap())
               && updateWithHistoryRows(modified, QUuid::createUuid(), KeyMap(), -1, {});
    });
}
