#pragma once
// Writes the history rows of the rows of a tracked table that a condition
// selects, in one INSERT ... SELECT: the rows' columns with the change id and
// date. Run before a delete it keeps what is deleted; run after an update it
// records the new values, as the table objects' updates with history do.
// A statement is prepared once per condition text and reused by later copies
// with the same condition.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

#include <map>
#include <memory>

class QSqlQuery;

class Orvelo_DB_BaseObject;

class OV_HistoryCopy
{
public:
    // table: the tracked table's object (its connection is used).
    explicit OV_HistoryCopy(Orvelo_DB_BaseObject &table);
    ~OV_HistoryCopy();

    // where: " WHERE ..." with "?" for values (in the driver's form).
    // The rows written (-1 when the driver cannot tell).
    OV_Result<int> copy(const QString &where, const QVariantList &values, const QUuid &changeId,
                        const QDateTime &changeDate);

private:
    Orvelo_DB_BaseObject &m_table;
    QString m_insertHead;  // INSERT INTO history (...) SELECT
    QStringList m_select;  // the select list, "?" for the change columns
    QList<int> m_changeOrder; // change field ids in the order of their "?"
    std::map<QString, std::unique_ptr<QSqlQuery>> m_prepared; // by condition
};
