#include "groupsystem/OV_GroupSystemRows.h"

#include "core/items/OrveloItem.h"
#include "db/OV_TableObjectFactory.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QCoreApplication>

namespace OV_GroupSystemRows {

QList<QVariantList> chunks(const QVariantList &values, int maxValues)
{
    const int limit = qBound(1, maxValues, idsPerStatement);
    QList<QVariantList> parts;
    for (qsizetype from = 0; from < values.size(); from += limit)
        parts.append(values.mid(from, limit));
    return parts;
}

QList<OrveloItem> selectByEntryIds(const QString &table, const Orvelo_DB_Connection &connection,
                                   const QVariantList &entryIds, QString *error)
{
    QList<OrveloItem> rows;
    if (entryIds.isEmpty())
        return rows;
    const auto object = OV_TableObjectFactory::itemTable(table, connection);
    if (!object) {
        *error = QCoreApplication::translate("OV_GroupSystemRows", "No table object for %1").arg(table);
        return rows;
    }
    for (const QVariantList &part : chunks(entryIds, object->dialect().maxBoundValues())) {
        if (!object->selectByValues(rows, {{QStringLiteral("GroupSystemEntryId"), part}}, int(part.size()), -1)) {
            *error = object->lastError();
            break;
        }
    }
    return rows;
}

} // namespace OV_GroupSystemRows
