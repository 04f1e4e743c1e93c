#pragma once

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
    bool usesPerProfile(const QUuid &mappingId, QList<QPair<QString, int>> &uses);
    // Name and id of every stored import mapping but the given one.
    bool replacements(const QUuid &mappingId, QList<QPair<QString, QUuid>> &rows);
    // Nothing is written when any step fails.
    bool repointAndDelete(const QUuid &mappingId, const QUuid &replacementId);

    QString lastError() const { return m_error; }

private:
    Orvelo_DB_Connection m_connection;
    QString m_error;
};
