#pragma once
// Client rows as the administration dialogs change them: the code a new
// client gets, and the checks and writes of a client's delete.

#include "core/items/OV_Result.h"
#include "core/items/Orvelo_Client.h"

#include <QString>
#include <QUuid>

namespace OV_ClientAdmin {

// Width of the "ClientId" column.
constexpr int clientCodeLength = 36;
// The client the program creates first; never deleted.
QString defaultClientCode();

// "North star" -> "NORTHSTAR": blanks removed, upper case, cut to the column.
QString clientCodeOf(const QString &name);

// Success when the client may be deleted, else why not: none chosen, the
// current client, the default client.
OV_Result<> checkDelete(const Orvelo_Client &client, const QUuid &currentClientId);
// How many users are linked to the client; -1 when it could not be read.
int linkedUserCount(const QUuid &clientId);

// What a client's delete takes with it.
struct DeleteCounts
{
    int assortments = 0;
    int articles = 0;
    int users = 0;
    int exportProfiles = 0;
};
OV_Result<DeleteCounts> deleteCounts(const QUuid &clientId);

// Deletes, in one transaction, the client's row with its assortments and
// their articles, the import profiles of those assortments, its export
// profiles, its user links and every row the table definitions make depend
// on these. Whether a row matched.
OV_Result<bool> deleteClient(const QUuid &clientId);

} // namespace OV_ClientAdmin
