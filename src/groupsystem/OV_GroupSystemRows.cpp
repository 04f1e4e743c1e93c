/*
 * Reads rows for lists of entry ids of any length by running one statement per part and collecting
 * the results, and writes entries back as plain rows. No transaction is opened here; that is left
 * to the caller.
 */
#include "groupsystem/OV_GroupSystemRows.h"

#include "core/items/OV_GroupSystemEntry.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "db/tables/OV_ArticleStatements.h"

#include <QCoreApplication>

namespace OV_GroupSystemRows {

// With room for 100 keys, 250 ids come back as parts of 100, 100 and 50. A statement that binds
// further values must count them in otherValues, or it can exceed the limit.
QList<QVariantList> chunks(const QVariantList &values, const Orvelo_DB_Connection &connection,
                           int otherValues)
{
    const int perStatement = OV_SqlDialect::dialect(connection.dialectKind())
                                 .keysPerStatement(OV_SqlDriver(connection.driverName()), otherValues);
    return OV_ArticleStatements::chunks(values, perStatement);
}

OV_Result<QList<OrveloItem>> selectByEntryIds(const QString &table, const Orvelo_DB_Connection &connection,
                                              const QVariantList &entryIds)
{
    QList<OrveloItem> rows;
    // No ids means no rows, and no statement with an empty list is ever built.
    if (entryIds.isEmpty())
        return rows;
    const auto object = OV_TableObjectFactory::itemTable(table, connection);
    if (!object)
        return OV_ResultError(QCoreApplication::translate("OV_GroupSystemRows", "No table object for %1").arg(table));
    for (const QVariantList &part : chunks(entryIds, connection)) {
        // The count is that of this part, since the last one can be shorter. A failure in a later
        // part drops the rows already read and returns the error alone.
        if (!object->selectByValues(rows, {{QStringLiteral("GroupSystemEntryId"), part}}, int(part.size()), -1))
            return OV_TableFailure(*object);
    }
    return rows;
}

// The pointers must not be null; each entry is copied into an item before the update, and the tree
// nodes themselves stay as they are.
OV_Result<> updateEntries(Orvelo_DB_Object<OrveloItem> &rows, const QList<OV_GroupSystemEntry *> &entries)
{
    QList<OrveloItem> items;
    items.reserve(entries.size());
    for (const OV_GroupSystemEntry *entry : entries)
        items.append(OrveloItem(*entry));
    return OV_TableResult(rows.update(items), rows);
}

} // namespace OV_GroupSystemRows
