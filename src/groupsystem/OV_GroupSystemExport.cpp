/*
 * Turns one group system into two CSV files in three stages, driven by run(). writeEntries builds
 * the entries text in memory and collects the exported rows, writeDocuments uses those rows to
 * build the second text, and saveBoth then puts both on disk. A failed read or a refused value
 * therefore ends the export before a file is touched. A stage that fails returns false and leaves
 * the reason in m_error, which run() emits. The runnable at the end does the same work on a pool
 * thread over a cloned connection and passes the signals on.
 */
#include "groupsystem/OV_GroupSystemExport.h"

#include "core/OV_TextLength.h"
#include "core/items/KQ_LaguageListModel.h"
#include "core/items/OV_UuidValue.h"
#include "core/items/OrveloItem.h"
#include "db/OV_TableObjectFactory.h"
#include "groupsystem/OV_GroupSystemCsvReader.h"
#include "groupsystem/OV_GroupSystemRows.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QTemporaryFile>

namespace {

using Reader = OV_GroupSystemCsvReader;

// Both sides of a lookup, an entry's Id and a row's GroupSystemEntryId, go through this function,
// so that equal ids give the same key text.
QString exportUuidKey(const QVariant &value)
{
    return OV_UuidValue::read(value).toString(QUuid::WithoutBraces);
}

// A temporary file beside path, kept after closing; its name.
OV_Result<QString> writeBeside(const QString &path, const QByteArray &content)
{
    // The template extends the target's own path, so the file lies in the same directory and the
    // later rename stays within one file system.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    // Without this the destructor would delete the file on return, before saveBoth can rename it.
    file.setAutoRemove(false);
    // Writes are buffered; the flush brings out an error such as a full disk here, while it can
    // still be reported.
    if (!file.open() || file.write(content) != content.size() || !file.flush()) {
        // The text is taken before remove(), which can replace the file's error state.
        const QString why = file.errorString();
        file.remove();
        return OV_ResultError(why);
    }
    file.close();
    return file.fileName();
}

} // namespace

OV_GroupSystemExport::OV_GroupSystemExport(const QString &entriesPath, const QString &documentsPath,
                                           const QUuid &groupSystemId, const Orvelo_DB_Connection &connection)
    : m_entriesPath(entriesPath)
    , m_documentsPath(documentsPath)
    , m_groupSystemId(groupSystemId)
    , m_connection(connection)
{
    // Codes are upper-cased before the duplicate test, so "en" and "EN" give one pair of columns.
    // writeEntries upper-cases the codes of the texts too; the two must agree or the texts are not
    // found.
    for (const KQ_Language &language : KQ_LaguageListModel::languageList()) {
        if (language.isActive() && !language.iso().isEmpty() && !m_languages.contains(language.iso().toUpper()))
            m_languages.append(language.iso().toUpper());
    }
    // A stable column order.
    m_languages.sort();
}

// Null becomes an empty field. out is filled before the test, so after false it holds the refused
// value and the caller must give up the line.
bool OV_GroupSystemExport::cell(const QVariant &value, const QString &groupId, const QString &field, QString *out)
{
    *out = value.isNull() ? QString() : value.toString();
    if (!out->contains(QLatin1Char(';')) && !out->contains(QLatin1Char('\n')) && !out->contains(QLatin1Char('\r')))
        return true;
    m_error = tr("Entry %1: the value of %2 holds \";\" or a line break, which the CSV format cannot carry. "
                 "Nothing was exported.")
                  .arg(groupId, field);
    return false;
}

bool OV_GroupSystemExport::writeEntries(QByteArray *content, QList<OrveloItem> *exported)
{
    emit itemsProcessed(1);
    emit sendLabelString(tr("Processing entries..."));
    const auto entries = OV_TableObjectFactory::itemTable(QStringLiteral("GroupSystemEntry"), m_connection);
    if (!entries) {
        m_error = tr("No table object for %1").arg(QStringLiteral("GroupSystemEntry"));
        return false;
    }
    QList<OrveloItem> rows;
    if (!entries->select(rows, {m_groupSystemId})) {
        m_error = entries->lastError();
        return false;
    }
    QVariantList ids;
    // The root (GroupId "1") and deleted entries are left out. Since exported is the list
    // writeDocuments works from, their documents stay out as well.
    for (const OrveloItem &row : std::as_const(rows)) {
        if (row.value(QStringLiteral("GroupId")).toString() == QLatin1String("1")
            || row.value(QStringLiteral("Deleted")).toInt() == 1)
            continue;
        exported->append(row);
        ids.append(row.value(QStringLiteral("Id")));
    }
    // The texts of all exported entries are read together and sorted out in memory below. With no
    // ids the result is an empty list and the file consists of the header line.
    const OV_Result<QList<OrveloItem>> read
        = OV_GroupSystemRows::selectByEntryIds(QStringLiteral("GroupSystemEntryText"), m_connection, ids);
    if (!read) {
        m_error = read.errorMessage();
        return false;
    }
    const QList<OrveloItem> &texts = read.value();
    // Entry id -> text key ("361EN") -> text.
    QHash<QString, QHash<QString, QString>> textsByEntry;
    for (const OrveloItem &text : texts) {
        // The key joins type and upper-case code without a separator: TextTypeId 361 and "en" give
        // "361EN", the same form the lookup further down builds. A second text with the same
        // entry, type and language replaces the first.
        const QString iso = KQ_LaguageListModel::isoForId(text.value(QStringLiteral("LanguageId")).toInt()).toUpper();
        textsByEntry[exportUuidKey(text.value(QStringLiteral("GroupSystemEntryId")))].insert(
            text.value(QStringLiteral("TextTypeId")).toString() + iso, text.value(QStringLiteral("Text")).toString());
    }
    QStringList header = Reader::GroupSystemCsvHeader.split(QLatin1Char(';'));
    // The order, name before description within each language, must match the inner loop that
    // fills the lines. Five base columns and the languages DE and EN make 5 + 2 * 2 = 9 fields.
    for (const QString &language : std::as_const(m_languages))
        header << QStringLiteral("GroupName-") + language << QStringLiteral("GroupDescription-") + language;
    *content = header.join(QLatin1Char(';')).toUtf8() + '\n';
    const QStringList base = Reader::GroupSystemCsvHeader.split(QLatin1Char(';'));
    for (const OrveloItem &entry : std::as_const(*exported)) {
        const QString groupId = entry.value(QStringLiteral("GroupId")).toString();
        QStringList line;
        QString value;
        // The base column titles double as the field names of the row, so a title that is no field
        // of the entry could not be filled from here.
        for (const QString &field : base) {
            if (!cell(entry.value(field), groupId, field, &value))
                return false;
            line.append(value);
        }
        const QHash<QString, QString> own = textsByEntry.value(exportUuidKey(entry.value(QStringLiteral("Id"))));
        for (const QString &language : std::as_const(m_languages)) {
            for (int type : {Reader::NameTextType, Reader::DescriptionTextType}) {
                const QString column = (type == Reader::NameTextType ? QStringLiteral("GroupName-")
                                                                     : QStringLiteral("GroupDescription-"))
                                       + language;
                // A text that does not exist is looked up as an empty string and still adds a
                // field, which keeps the number of columns equal on all lines.
                if (!cell(own.value(QString::number(type) + language), groupId, column, &value))
                    return false;
                // A name over the limit does not stop the export: it is written in full and the
                // warning is kept until run() has saved the files.
                if (type == Reader::NameTextType && OV_TextLength::exceeds(value, Reader::NameTextLimit))
                    m_warnings.append(tr("Entry %1: the name in %2 is longer than %3 characters; the import will refuse it.")
                                          .arg(groupId, column, QString::number(Reader::NameTextLimit)));
                line.append(value);
            }
        }
        content->append(line.join(QLatin1Char(';')).toUtf8() + '\n');
    }
    return true;
}

// Needs the list filled by writeEntries. An entry without documents gets no line, and one with
// three documents gets three, each beginning with the entry's GroupId.
bool OV_GroupSystemExport::writeDocuments(const QList<OrveloItem> &exported, QByteArray *content)
{
    emit itemsProcessed(2);
    emit sendLabelString(tr("Processing documents..."));
    QVariantList ids;
    QHash<QString, QString> groupIds;
    for (const OrveloItem &entry : exported) {
        ids.append(entry.value(QStringLiteral("Id")));
        groupIds.insert(exportUuidKey(entry.value(QStringLiteral("Id"))), entry.value(QStringLiteral("GroupId")).toString());
    }
    const OV_Result<QList<OrveloItem>> read
        = OV_GroupSystemRows::selectByEntryIds(QStringLiteral("GroupSystemEntryDocument"), m_connection, ids);
    if (!read) {
        m_error = read.errorMessage();
        return false;
    }
    const QList<OrveloItem> &documents = read.value();
    // Grouped by entry, entries in their export order.
    QHash<QString, QList<const OrveloItem *>> byEntry;
    // The hash keeps pointers into documents, which is valid because that list is const and
    // outlives the hash.
    for (const OrveloItem &document : documents)
        byEntry[exportUuidKey(document.value(QStringLiteral("GroupSystemEntryId")))].append(&document);
    *content = Reader::GroupSystemDocumentsCsvHeader.toUtf8() + '\n';
    const QStringList fields {QStringLiteral("DocumentGroup"), QStringLiteral("Sequence"), QStringLiteral("Source"),
                              QStringLiteral("DocumentType"), QStringLiteral("Description")};
    // The loop follows exported and not the hash, whose order is arbitrary, so the documents come
    // in the same entry order as the first file.
    for (const OrveloItem &entry : exported) {
        const QString key = exportUuidKey(entry.value(QStringLiteral("Id")));
        const QString groupId = groupIds.value(key);
        for (const OrveloItem *document : byEntry.value(key)) {
            QStringList line {groupId};
            QString value;
            for (const QString &field : fields) {
                if (!cell(document->value(field), groupId, field, &value))
                    return false;
                line.append(value);
            }
            content->append(line.join(QLatin1Char(';')).toUtf8() + '\n');
        }
    }
    return true;
}

// Works in steps that can be taken back: check the targets, write both temporary files, move
// existing files aside, rename the new ones into place, delete the old ones. A failure at any step
// falls through to the restoring code at the end.
bool OV_GroupSystemExport::saveBoth(const QByteArray &entries, const QByteArray &documents)
{
    const QList<std::pair<QString, QByteArray>> targets {{m_entriesPath, entries}, {m_documentsPath, documents}};
    // Both paths are checked before the first write. An existing directory would otherwise be
    // renamed aside like an old file.
    for (const auto &[path, content] : targets) {
        const QFileInfo info(path);
        if (info.exists() && !info.isFile()) {
            m_error = tr("Could not open file!\n%1").arg(tr("%1 exists and is not a file.").arg(path));
            return false;
        }
    }
    QStringList temporary;
    QString failure;
    for (const auto &[path, content] : targets) {
        const OV_Result<QString> name = writeBeside(path, content);
        if (!name) {
            failure = name.errorMessage();
            break;
        }
        temporary.append(*name);
    }
    // Files already there step aside until both new ones are in place.
    QStringList asides;
    // The time in milliseconds keeps the name apart from a file set aside by an earlier export.
    const QString suffix = QStringLiteral(".old-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    int moved = 0;
    // When a temporary file could not be written there are fewer than two names, and the existing
    // files are not touched.
    if (temporary.size() == 2) {
        for (const auto &[path, content] : targets) {
            // An empty name stands for a target that did not exist. It is appended all the same,
            // so that asides and targets keep the same index.
            const QString aside = QFile::exists(path) ? path + suffix : QString();
            if (!aside.isEmpty() && !QFile::rename(path, aside)) {
                failure = tr("%1 cannot be replaced.").arg(path);
                break;
            }
            asides.append(aside);
        }
        // QFile::rename does not overwrite, which is why the old files had to step aside first.
        // moved counts the targets that now hold new content, and the restoring code relies on it.
        while (failure.isEmpty() && moved < 2) {
            if (!QFile::rename(temporary.at(moved), targets.at(moved).first))
                failure = tr("%1 cannot be written.").arg(targets.at(moved).first);
            else
                ++moved;
        }
    }
    if (failure.isEmpty() && moved == 2) {
        for (const QString &aside : std::as_const(asides)) {
            if (!aside.isEmpty())
                QFile::remove(aside);
        }
        return true;
    }
    // New files go first, since the old ones can only be renamed back to a free name. If the
    // second rename failed, moved is 1: the first target is removed, then the files set aside
    // return to their paths.
    for (int i = 0; i < moved; ++i)
        QFile::remove(targets.at(i).first);
    for (int i = 0; i < asides.size(); ++i) {
        if (!asides.at(i).isEmpty())
            QFile::rename(asides.at(i), targets.at(i).first);
    }
    // A temporary file that was already renamed no longer exists under this name, so removing it
    // has no effect.
    for (const QString &name : std::as_const(temporary))
        QFile::remove(name);
    m_error = tr("Could not open file!\n%1").arg(failure);
    return false;
}

bool OV_GroupSystemExport::run()
{
    emit itemsToProcess(3);
    QByteArray entries;
    QByteArray documents;
    QList<OrveloItem> exported;
    // The order matters: writeDocuments needs exported from writeEntries, and the short circuit
    // keeps saveBoth from running with incomplete content. After error() neither warnings() nor
    // done() follows.
    if (!writeEntries(&entries, &exported) || !writeDocuments(exported, &documents) || !saveBoth(entries, documents)) {
        emit error(m_error);
        return false;
    }
    emit itemsProcessed(3);
    emit sendLabelString(tr("Finished"));
    // Warnings go out before done(), so a receiver that finishes on done() already has them.
    if (!m_warnings.isEmpty())
        emit warnings(m_warnings);
    emit done();
    return true;
}

OV_GroupSystemExport_Async::OV_GroupSystemExport_Async(const QString &entriesPath, const QString &documentsPath,
                                                       const QUuid &groupSystemId, const Orvelo_DB_Connection &connection)
    : m_entriesPath(entriesPath)
    , m_documentsPath(documentsPath)
    , m_groupSystemId(groupSystemId)
    , m_connection(connection)
{
    // The thread pool deletes the object after run(), so the starter must not keep using its
    // pointer.
    setAutoDelete(true);
}

void OV_GroupSystemExport_Async::run()
{
    Orvelo_DB_Connection own = m_connection;
    // The clone is made here and not in the constructor because a QSqlDatabase connection may be
    // used only from the thread that created it.
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        emit error(tr("No database connection: %1").arg(own.lastError()));
        return;
    }
    {
        // The block ends the worker, and with it the worker's copy of the connection, before the
        // clone is removed below.
        OV_GroupSystemExport worker(m_entriesPath, m_documentsPath, m_groupSystemId, own);
        using W = OV_GroupSystemExport;
        using A = OV_GroupSystemExport_Async;
        // Direct connections pass each signal on at once. This object usually belongs to another
        // thread, so an automatic connection would queue the calls to it, and they would be lost
        // when the pool deletes it after run().
        connect(&worker, &W::error, this, &A::error, Qt::DirectConnection);
        connect(&worker, &W::sendLabelString, this, &A::sendLabelString, Qt::DirectConnection);
        connect(&worker, &W::itemsToProcess, this, &A::itemsToProcess, Qt::DirectConnection);
        connect(&worker, &W::itemsProcessed, this, &A::itemsProcessed, Qt::DirectConnection);
        connect(&worker, &W::done, this, &A::done, Qt::DirectConnection);
        connect(&worker, &W::warnings, this, &A::warnings, Qt::DirectConnection);
        worker.run();
    }
    own.close();
    // The last handle is dropped before removeDatabase, which must not be called while the
    // connection is still in use.
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
}
