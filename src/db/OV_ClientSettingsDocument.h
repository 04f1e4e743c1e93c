#pragma once
// The settings document of a client row ("clientSettings"): a JSON object
// whose member "eClassSettings" is a key/value array; "mainVersion" names the
// client's main ECLASS version.

#include <QByteArray>
#include <QString>

namespace OV_ClientSettingsDocument {

// The document with the one entry "mainVersion" (possibly empty), indented.
QByteArray build(const QString &mainVersion);
// The "mainVersion" entry of a stored document, else its member
// "eClassMainVersion"; empty when it has neither or is no JSON object.
QString mainVersion(const QByteArray &document);

} // namespace OV_ClientSettingsDocument
