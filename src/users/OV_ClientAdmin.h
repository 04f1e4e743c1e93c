#pragma once
// Client rows as the administration dialogs change them: the code a new
// client gets, and the checks and writes of a client's delete.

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

// Why the client may not be deleted (empty when it may): the current client,
// the default client, a client that still holds assortments.
QString deleteRefusal(const Orvelo_Client &client, const QUuid &currentClientId);
// How many users are linked to the client; -1 when it could not be read.
int linkedUserCount(const QUuid &clientId);
// Deletes the client's user links and its row in one transaction; the error
// text, empty on success (also when no row matched: see *deleted).
QString deleteClient(const QUuid &clientId, bool *deleted = nullptr);

} // namespace OV_ClientAdmin
