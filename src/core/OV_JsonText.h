#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// JSON text written piece by piece, byte for byte as
// QJsonDocument::toJson(QJsonDocument::Indented) writes it: four spaces per
// level, UTF-8, Qt's escapes. "level" is the nesting depth of the value
// written (0 at the top of a document).
namespace OV_JsonText {

void appendIndent(QByteArray &out, int level);

// A JSON string (with its quotes).
void appendString(QByteArray &out, const QString &text);

// An object or array nested at the level; a top-level one (0) without
// Qt's final line break.
void appendValue(QByteArray &out, const QJsonObject &object, int level);
void appendValue(QByteArray &out, const QJsonArray &array, int level);

} // namespace OV_JsonText
