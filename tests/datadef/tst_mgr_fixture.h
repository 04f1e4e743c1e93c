#pragma once
// Shared set-up of the object-manager tests: a fresh data model and
// data-definition documents written into a folder that stands for the
// program's folder.

#include "core/datadef/OV_DataObjectManager.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace MgrFixture {

inline OV_DataObjectManager *manager()
{
    return OV_DataObjectManager::instance();
}

// Forgets the loaded model; the document is searched in `folder` first.
inline OV_DataObjectManager *freshManager(const QString &folder)
{
    manager()->reset();
    manager()->setProgramFolder(folder);
    return manager();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QString documentPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("dbconf.json"));
}

// Writes the document as "dbconf.json" into the folder.
inline bool writeDocument(const QString &folder, const QJsonObject &document)
{
    return writeFile(documentPath(folder), QJsonDocument(document).toJson());
}

// {"dataDef": defs, "tableDefs": tables, "articleFields": fields}
inline QJsonObject document(const QJsonArray &defs, const QJsonArray &tables = {},
                            const QJsonArray &articleFields = {})
{
    return QJsonObject{{QStringLiteral("dataDef"), defs},
                       {QStringLiteral("tableDefs"), tables},
                       {QStringLiteral("articleFields"), articleFields}};
}

inline QJsonObject dataDefEntry(const QString &name, const QJsonObject &more = {})
{
    QJsonObject entry = more;
    entry.insert(QStringLiteral("dataDefId"), name);
    return entry;
}

// The shipped document as the resource holds it.
inline QJsonObject shippedDocument()
{
    QFile file(QStringLiteral(":/files/dbconf.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace MgrFixture
