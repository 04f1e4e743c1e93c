#pragma once
// Reads of the rows that hang off group-system entries (texts, documents,
// group-map rows) by lists of entry ids, split so that no statement binds
// more values than the connection's dialect allows.

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QString>
#include <QVariantList>

class OV_GroupSystemEntry;
class OrveloItem;
template <class T> class Orvelo_DB_Object;

namespace OV_GroupSystemRows {

// The rows of table whose GroupSystemEntryId is one of entryIds.
OV_Result<QList<OrveloItem>> selectByEntryIds(const QString &table, const Orvelo_DB_Connection &connection,
                                              const QVariantList &entryIds);

// values in parts of the dialect's keys per statement beside otherValues.
QList<QVariantList> chunks(const QVariantList &values, const Orvelo_DB_Connection &connection,
                           int otherValues = 0);

// Updates the entries' rows through rows (a GroupSystemEntry table object)
// as plain rows: a copy of a tree node would take over its children.
OV_Result<> updateEntries(Orvelo_DB_Object<OrveloItem> &rows, const QList<OV_GroupSystemEntry *> &entries);

} // namespace OV_GroupSystemRows
