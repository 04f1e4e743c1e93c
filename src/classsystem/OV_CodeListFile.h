#pragma once
// The one reading path of code-list files: the JSON document of a file, and
// the content of an exchange file (its version, mappings and code lists).
// The importers word the read failures themselves: each error carries a
// ReadFailure as its code and the path or the parser's text as its detail.

#include "codelists/OV_CodeListMapping.h"
#include "codelists/Orvelo_CodeList.h"
#include "core/items/OV_Result.h"

#include <QJsonDocument>
#include <QList>
#include <QString>

struct OV_CodeListFile
{
    enum ReadFailure {
        NotFound = 1,   // detail: the path
        CannotOpen = 2, // detail: the path
        NotJson = 3     // detail: the parser's error text
    };

    // The file's "version" when it is a string (trimmed), else "0".
    QString version = QStringLiteral("0");
    QList<OV_CodeListMapping> mappings;
    // Each list carries the file's version.
    QList<Orvelo_CodeList> lists;

    static OV_Result<QJsonDocument> readDocument(const QString &path);
    static OV_Result<OV_CodeListFile> read(const QString &path);
    static OV_CodeListFile fromDocument(const QJsonDocument &document);
};
