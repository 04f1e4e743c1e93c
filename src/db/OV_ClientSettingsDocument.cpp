/*
 * Writes the client settings as JSON and reads the main version back, also from documents that
 * hold it as a plain member.
 */
#include "db/OV_ClientSettingsDocument.h"

#include "core/items/KeyValueJson.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kEClassSettings = QStringLiteral("eClassSettings");
const QString kMainVersion = QStringLiteral("mainVersion");
// The member documents written before the settings dialog carry.
const QString kEarlierMember = QStringLiteral("eClassMainVersion");
} // namespace

QByteArray OV_ClientSettingsDocument::build(const QString &mainVersion)
{
    QJsonObject root;
    root.insert(kEClassSettings, hashToKeyValueJsonArray({{kMainVersion, mainVersion}}));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString OV_ClientSettingsDocument::mainVersion(const QByteArray &document)
{
    const QJsonDocument parsed = QJsonDocument::fromJson(document);
    if (!parsed.isObject())
        return QString();
    const QJsonObject root = parsed.object();
    // A missing member turns into an empty array here, so {"eClassMainVersion": "11.0"} gets past
    // the check below and yields 11.0. The check asks for the key, not for text: a stored empty
    // version is returned as empty.
    const QHash<QString, QString> settings = hashFromKeyValueJsonArray(root.value(kEClassSettings).toArray());
    if (settings.contains(kMainVersion))
        return settings.value(kMainVersion);
    return root.value(kEarlierMember).toString();
}
