/*
 * Brings picked files into the media folder and keeps the matching document rows in the database.
 * prepareDocuments() builds unsaved rows that hold the full source path; addDocuments() then sends
 * each through storeFile() and replaces the path with the name in the folder. Files are copied
 * before the transaction starts, so a failed insert is followed by removing the copies made for
 * it. The row state ties the steps together: new rows are marked StateNew, written ones
 * StateUnchanged, and removeDocuments() deletes only what is not new.
 */
#include "groupsystem/OV_GroupSystemDocuments.h"

#include "core/FileHelpers.h"
#include "core/OV_PathHelper.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace OV_GroupSystemDocuments {

namespace {

const QString kDocumentTable = QStringLiteral("GroupSystemEntryDocument");

QString text(const char *source)
{
    return QCoreApplication::translate("OV_GroupSystemDocuments", source);
}

// The content of source under a pending name beside target, then placed at
// target or the first free name next to it; the placed path.
OV_Result<QString> copyBeside(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return OV_ResultError(in.errorString());
    QTemporaryFile pending(pendingFileTemplate(target));
    if (!pending.open())
        return OV_ResultError(pending.errorString());
    QByteArray chunk;
    // Reads blocks of 1 << 20 = 1048576 bytes, so a large file is never held in memory as a whole.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (pending.write(chunk) != chunk.size())
            return OV_ResultError(writeFailureText(pending, target));
    }
    // read() returns an empty array both at the end and on an error. Without this check a broken
    // read would pass as a complete, shorter file.
    if (in.error() != QFileDevice::NoError)
        return OV_ResultError(in.errorString());
    // Buffered data may still fail to reach the disk, so the flush is checked before the file gets
    // its final name.
    if (!flushFile(pending))
        return OV_ResultError(writeFailureText(pending, target));
    pending.close();
    return OV_PathHelper::placeNewFile(pending.fileName(), target);
}

// Compares canonical paths, so links and relative parts do not matter. Both files must exist:
// canonicalFilePath() is empty for a missing one, and two missing files would count as equal.
bool samePath(const QString &a, const QString &b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

} // namespace

QString extension(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toUpper();
}

QString codeOf(const QString &value)
{
    return value.section(QLatin1Char('-'), 0, 0).trimmed();
}

QStringList sortedValues(QStringList values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// Maps each code to its index in the list passed in, so the positions hold only for that same
// order. "JPG-Image" and "PDF-Text" give JPG 0 and PDF 1.
QHash<QString, int> codeTable(const QStringList &sortedValues)
{
    QHash<QString, int> table;
    for (int position = 0; position < sortedValues.size(); ++position)
        table.insert(codeOf(sortedValues.at(position)), position);
    return table;
}

QList<OrveloItem> prepareDocuments(const QUuid &entryId, const QStringList &files, int lastSequence,
                                   const QHash<QString, int> &typeCodes)
{
    QList<OrveloItem> rows;
    for (const QString &file : files) {
        const QString type = extension(file);
        // The lookup is exact and extension() gives upper case, so a code matches only if
        // typeCodes has it in upper case. Other files are left out without a message.
        if (type.isEmpty() || !typeCodes.contains(type))
            continue;
        OrveloItem row(kDocumentTable);
        row.setValue(QStringLiteral("Id"), QUuid::createUuid());
        row.setValue(QStringLiteral("GroupSystemEntryId"), entryId);
        row.setValue(QStringLiteral("DocumentGroup"), QStringLiteral(""));
        row.setValue(QStringLiteral("Source"), file);
        // Counts accepted rows, not files, so a skipped file leaves no gap: with lastSequence 4
        // and the second of three files skipped, the rows get 5 and 6.
        row.setValue(QStringLiteral("Sequence"), lastSequence + int(rows.size()) + 1);
        row.setValue(QStringLiteral("DocumentType"), type);
        row.setState(OrveloItem::StateNew, false);
        rows.append(row);
    }
    return rows;
}

QString checksum(const QString &path)
{
    return QString::fromLatin1(fileChecksum(path, QCryptographicHash::Md5).toHex().toUpper());
}

// Nothing is copied when the folder already holds the same content under that name, or when source
// is that very file. Only a real copy sets created, which addDocuments() uses to decide what it
// may delete again.
OV_Result<StoredFile> storeFile(const QString &mediaFolder, const QString &source)
{
    StoredFile stored;
    const QString name = QFileInfo(source).fileName();
    const OV_Result<QString> found = OV_PathHelper::mediaFile(mediaFolder, name, OV_PathHelper::MediaFileUse::NewFile);
    if (!found)
        return OV_ResultError(
            text("Can not copy file %1 into the media folder %2: %3").arg(source, mediaFolder, found.errorMessage()));
    const QString &target = *found;
    const QString sourceSum = checksum(source);
    // Must come before the comparison below: two unreadable files would both have an empty
    // checksum and look equal. An empty but readable file still has a checksum.
    if (sourceSum.isEmpty())
        return OV_ResultError(text("Can not read file %1").arg(source));
    QString placed;
    if (QFileInfo(target).isFile() && (samePath(source, target) || checksum(target) == sourceSum)) {
        placed = target;
    } else {
        const OV_Result<QString> copied = copyBeside(source, target);
        if (!copied)
            return OV_ResultError(text("Can not copy file %1 to %2: %3").arg(source, target, copied.errorMessage()));
        placed = *copied;
        stored.created = true;
    }
    // Taken from placed, not from source, because the copy may have been given another free name.
    stored.name = QFileInfo(placed).fileName();
    stored.checksum = sourceSum;
    return stored;
}

AddResult addDocuments(const Orvelo_DB_Connection &connection, const QString &mediaFolder,
                       const QList<OrveloItem> &documents)
{
    AddResult result;
    QStringList created;
    const QDateTime now = QDateTime::currentDateTime();
    QList<OrveloItem> rows;
    for (OrveloItem document : documents) {
        const OV_Result<StoredFile> stored = storeFile(mediaFolder, document.value(QStringLiteral("Source")).toString());
        if (!stored) {
            result.problems.append(stored.errorMessage());
            continue;
        }
        const StoredFile &file = stored.value();
        // Files that were in the folder before are not listed, so the cleanup after a failed
        // insert cannot remove a file that other rows use.
        if (file.created)
            created.append(QDir(mediaFolder).filePath(file.name));
        document.detach();
        document.setValue(QStringLiteral("Source"), file.name);
        document.setValue(QStringLiteral("Checksum"), file.checksum);
        document.setValue(QStringLiteral("Changed"), now);
        rows.append(document);
    }
    // With no file stored there is nothing to write; the result then carries only the problems.
    if (rows.isEmpty())
        return result;
    const auto table = OV_TableObjectFactory::itemTable(kDocumentTable, connection);
    Orvelo_DB_Connection handle(connection);
    result.error = OV_TransactionScope::run(handle, [&]() -> OV_Result<> {
        // Tested inside the transaction's work so that a missing table takes the same error path,
        // including the removal of the copied files.
        if (!table)
            return OV_ResultError(text("No table object for %1").arg(kDocumentTable));
        for (const OrveloItem &row : rows) {
            if (!table->insertItem(row))
                return OV_TableFailure(*table);
        }
        return {};
    }).errorMessage();
    if (!result.error.isEmpty()) {
        for (const QString &path : created)
            QFile::remove(path);
        return result;
    }
    // The state changes only after the write succeeded, so rows handed back in added count as
    // stored.
    for (OrveloItem &row : rows)
        row.setState(OrveloItem::StateUnchanged, false);
    result.added = rows;
    return result;
}

// Rows in StateNew were never written and are passed over. The files in the media folder are left
// alone. The first failing delete ends the work with its error.
OV_Result<> removeDocuments(const Orvelo_DB_Connection &connection, const QList<OrveloItem> &documents)
{
    const auto table = OV_TableObjectFactory::itemTable(kDocumentTable, connection);
    Orvelo_DB_Connection handle(connection);
    return OV_TransactionScope::run(handle, [&]() -> OV_Result<> {
        if (!table)
            return OV_ResultError(text("No table object for %1").arg(kDocumentTable));
        for (const OrveloItem &document : documents) {
            if (document.state() != OrveloItem::StateNew && !table->deleteRecords(document))
                return OV_TableFailure(*table);
        }
        return {};
    });
}

} // namespace OV_GroupSystemDocuments
