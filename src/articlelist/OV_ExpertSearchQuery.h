#pragma once
// One expert search over a connection: the field conditions and the flag
// conditions of a search, each in the scope of its level around the shown
// assortment, combined into the set of EAN values to show.

#include "core/items/ExpertSearchDef.h"
#include "db/Orvelo_DB_Connection.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

class OV_ExpertSearchQuery
{
public:
    struct Result
    {
        // The search has conditions: the list shows only the EANs found.
        bool active = false;
        QSet<QString> eans;
        // Refusals and failed statements; the EANs are empty then.
        QStringList errors;
        bool ok() const { return errors.isEmpty(); }
    };

    // clientId: the client whose assortments a level-2 search reads and
    // whose pool ("POOL") the levels refer to.
    OV_ExpertSearchQuery(const Orvelo_DB_Connection &connection, const QUuid &clientId);

    // Moves the flag conditions (field name "Flag" in any case) of search
    // into its flag-condition list, last found first, and runs it around
    // the shown assortment. Both kinds present: the EANs found by both.
    Result run(ExpertSearchDef &search, const QUuid &assortmentId) const;

private:
    Orvelo_DB_Connection m_connection;
    QUuid m_clientId;
};
