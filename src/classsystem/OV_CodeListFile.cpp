/*
 * Turns a code-list file into data in two stages: readDocument opens and parses it, then
 * fromDocument picks the version, mappings and lists out of the JSON. read joins the two and
 * passes a failure on unchanged, so that callers can choose their words by its code. fromDocument
 * reports no errors itself: absent or wrongly typed parts give empty lists or the default version.
 */
#include "classsystem/OV_CodeListFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

OV_Result<QJsonDocument> OV_CodeListFile::readDocument(const QString &path)
{
    // Checked apart from opening, so that an absent file and an unreadable one get different
    // codes.
    if (!QFileInfo::exists(path))
        return OV_ResultError(QStringLiteral("file not found: %1").arg(path), path, NotFound);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OV_ResultError(QStringLiteral("cannot open %1").arg(path), path, CannotOpen);
    QJsonParseError parse;
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError)
        return OV_ResultError(QStringLiteral("%1: %2").arg(path, parse.errorString()), parse.errorString(), NotJson);
    return document;
}

OV_Result<OV_CodeListFile> OV_CodeListFile::read(const QString &path)
{
    const OV_Result<QJsonDocument> document = readDocument(path);
    if (!document)
        return document.error();
    return fromDocument(*document);
}

OV_CodeListFile OV_CodeListFile::fromDocument(const QJsonDocument &document)
{
    const QJsonObject root = document.object();
    OV_CodeListFile content;
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    const QString version = versionValue.isString() ? versionValue.toString().trimmed() : QString();
    if (!version.isEmpty())
        content.version = version;
    for (const QJsonValue &value : root.value(QStringLiteral("mappings")).toArray()) {
        OV_CodeListMapping mapping;
        mapping.readJson(value.toObject());
        content.mappings.append(mapping);
    }
    for (const QJsonValue &value : root.value(QStringLiteral("codeLists")).toArray()) {
        Orvelo_CodeList list;
        list.readJson(value.toObject());
        // Set after readJson, so the file's version replaces one the list brought along.
        list.setVersion(content.version);
        content.lists.append(list);
    }
    return content;
}
