#pragma once

#include "core/items/OV_Result.h"
#include "db/Orvelo_DB_Connection.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUuid>

// Which import profiles use an import mapping, and its removal: the entries
// that use it are pointed at a replacement (a null id: the exchange XML
// import) and the mapping row is deleted, both in one transaction.
class OV_MappingUsage
{
public:
    explicit OV_MappingUsage(const Orvelo_DB_Connection &connection);

    // Profile name and the number of its entries that use the mapping, by
    // profile name.
    OV_Result<QList<QPair<QString, int>>> usesPerProfile(const QUuid &mappingId);
    // Name and id of every stored import mapping but the given one.
    OV_Result<QList<QPair<QString, QUuid>>> replacements(const QUuid &mappingId);
    // Nothing is written when any step fails.
    OV_Result<> repointAndDelete(const QUuid &mappingId, const QUuid &replacementId);

private:
    Orvelo_DB_Connection m_connection;
};
