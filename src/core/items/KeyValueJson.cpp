#include "core/items/KeyValueJson.h"

#include <QJsonObject>

#include <algorithm>

QJsonArray hashToKeyValueJsonArray(const QHash<QString, QString> &hash)
{
    QStringList keys = hash.keys();
    std::sort(keys.begin(), keys.end());
    QJsonArray array;
    for (const QString &key : keys)
        array.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), hash.value(key)}});
    return array;
}

QHash<QString, QString> hashFromKeyValueJsonArray(const QJsonArray &array)
{
    QHash<QString, QString> hash;
    for (const QJsonValue &element : array) {
        const QJsonObject pair = element.toObject();
        hash.insert(pair.value(QStringLiteral("key")).toString(), pair.value(QStringLiteral("value")).toString());
    }
    return hash;
}
