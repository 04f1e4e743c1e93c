#pragma once
// The client settings as the settings dialog edits them: the mail check, the
// stored form of the receiver lists, and whether a save needs a restart.

#include "core/items/Orvelo_Client.h"

#include <QString>
#include <QStringList>

namespace OV_ClientSettings {

// The whole text is one address: local part, "@", domain, "." and a
// top-level domain of 2 to 63 letters; case does not matter.
bool isValidMail(const QString &text);
// A stored receiver column: split at every ";", empty parts kept.
QStringList splitMailList(const QString &stored);
// The list as stored: the non-empty entries in order, joined by ";". Entries
// the check refuses are kept (they were stored so; the dialog marks them).
QString joinMailList(const QStringList &mails);
// Whether any of the client's named fields differs between the two rows.
bool needsRestart(const Orvelo_Client &edited, const Orvelo_Client &loaded);

} // namespace OV_ClientSettings
