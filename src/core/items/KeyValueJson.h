#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QString>

// Text-to-text hashes as JSON arrays of {"key", "value"} objects.

// The pairs sorted by key (plain, case-sensitive comparison).
QJsonArray hashToKeyValueJsonArray(const QHash<QString, QString> &hash);

// The array hashToKeyValueJsonArray gives, as the text
// QJsonDocument::toJson(Indented) writes for it nested at the level.
void appendKeyValueJsonText(QByteArray &out, const QHash<QString, QString> &hash, int level);

// Text appendKeyValueJsonText wrote nested at fromLevel, appended as it
// writes the same pairs nested at toLevel, without reading the pairs into
// strings. Only text in exactly that form is taken (keys strictly
// ascending, texts without escapes, valid UTF-8); false and out unchanged
// for any other. With length given the text may go on behind the array,
// whose length is put there.
bool reindentKeyValueJsonText(QByteArray &out, QByteArrayView text, int fromLevel, int toLevel,
                              qsizetype *length = nullptr);

// The length of the array appendKeyValueJsonText wrote nested at the level
// at the start of text (up to the first "]" alone on its line at the
// level), found without reading the pairs; 0 when there is no such line.
// What it spans is in the writer's form only where reindentKeyValueJsonText
// takes it.
qsizetype keyValueJsonTextLength(QByteArrayView text, int level);

// A missing or non-text member reads as an empty text; a later pair with
// the same key replaces an earlier one.
QHash<QString, QString> hashFromKeyValueJsonArray(const QJsonArray &array);
