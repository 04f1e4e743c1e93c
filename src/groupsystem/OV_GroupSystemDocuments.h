#pragma once
// The documents of group-system entries: new rows prepared from picked
// files, their files copied into the media folder, and the writes of several
// rows at once, each one transaction.

#include "core/items/OV_Result.h"
#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace OV_GroupSystemDocuments {

// The upper-case suffix after the last dot of the file name ("JPEG" for
// "a.b.jpeg"); empty for a name without one.
QString extension(const QString &path);

// The code of a code-list text: the part before its first "-", trimmed.
QString codeOf(const QString &value);
// The values sorted case-sensitively.
QStringList sortedValues(QStringList values);
// Code to position in sortedValues; of two values with one code the later
// position stands.
QHash<QString, int> codeTable(const QStringList &sortedValues);

// New rows of "GroupSystemEntryDocument" for the files whose extension is
// a code of typeCodes, in their order: Sequence lastSequence + 1, + 2, ...,
// Source the full path, DocumentType the extension, DocumentGroup empty.
QList<OrveloItem> prepareDocuments(const QUuid &entryId, const QStringList &files, int lastSequence,
                                   const QHash<QString, int> &typeCodes);

// The MD5 of the file's content in upper-case hex; empty when unreadable.
QString checksum(const QString &path);

struct StoredFile
{
    QString name;     // the file's name in the media folder
    QString checksum; // of that file
    bool created = false;
};
// Places the file at source into the media folder under its own name. A
// file of that name with the same content is taken as it is; one with
// another content is kept and the copy gets a free name.
OV_Result<StoredFile> storeFile(const QString &mediaFolder, const QString &source);

struct AddResult
{
    QList<OrveloItem> added; // as written: Source the name in the folder
    QStringList problems;    // one per document left out, naming why
    QString error;           // the write failed: nothing was added
};
// Copies each document's file into the media folder, then inserts the rows
// of the copied ones in one transaction. A document whose copy failed is
// left out with its reason; when the insert fails, nothing is stored and
// the files this call created are removed.
AddResult addDocuments(const Orvelo_DB_Connection &connection, const QString &mediaFolder,
                       const QList<OrveloItem> &documents);

// Deletes the rows in one transaction.
OV_Result<> removeDocuments(const Orvelo_DB_Connection &connection, const QList<OrveloItem> &documents);

} // namespace OV_GroupSystemDocuments
