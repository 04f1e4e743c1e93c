#include "core/items/KeyValueJson.h"

#include "core/OV_JsonText.h"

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

void appendKeyValueJsonText(QByteArray &out, const QHash<QString, QString> &hash, int level)
{
    QList<QHash<QString, QString>::const_iterator> pairs;
    pairs.reserve(hash.size());
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        pairs.append(it);
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.key() < b.key(); });
    out += "[\n";
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        OV_JsonText::appendIndent(out, level + 1);
        out += "{\n";
        OV_JsonText::appendIndent(out, level + 2);
        out += "\"key\": ";
        OV_JsonText::appendString(out, pairs.at(i).key());
        out += ",\n";
        OV_JsonText::appendIndent(out, level + 2);
        out += "\"value\": ";
        OV_JsonText::appendString(out, pairs.at(i).value());
        out += '\n';
        OV_JsonText::appendIndent(out, level + 1);
        out += i + 1 < pairs.size() ? "},\n" : "}\n";
    }
    OV_JsonText::appendIndent(out, level);
    out += ']';
}

QHash<QString, QString> hashFromKeyValueJsonArray(const QJsonArray &array)
{
    QHash<QString, QString> hash;
    hash.reserve(array.size());
    for (const QJsonValue &element : array) {
        const QJsonObject pair = element.toObject();
        hash.insert(pair.value(QLatin1StringView("key")).toString(), pair.value(QLatin1StringView("value")).toString());
    }
    return hash;
}
