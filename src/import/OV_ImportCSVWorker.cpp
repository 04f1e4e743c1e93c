// Job rows of a profile, the row runner, the save of a block and the
// import log of a run.

#include "import/OV_ImportCSVWorker.h"

#include "import/OV_ImportManager.h"
#include "import/OV_ImportRunRecord.h"
#include "import/OV_ImportPartnerRun.h"

#include "core/items/OV_ImportProfileEntry.h"
#include "db/OV_DynamicDbObject.h"
#include "db/OV_LockWait.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ImportLogEntry_Db_Object.h"
#include "db/tables/OV_ImportLog_Db_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportXMLWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

// The files of a block in file order: consecutive merging files share one
// step, a deleting file starts a step of its own. The block saves its steps
// in this order, so a later file acts on what the earlier ones left.
struct OV_ImportCSVWorker::BlockStep
{
    // Set for a step that holds only deleteEans. A step has one kind: writeBlock looks at deletes
    // first, then at master, and treats the rest as merging.
    bool deletes = false;
    // A master file: the target's articles whose EAN it lacks are marked
    // deleted when the block saves.
    bool master = false;
    // The EANs the master file names. An empty set would make every article of the assortment one
    // that is lacking, so importFileRow adds no master step for a file without articles.
    QSet<QString> masterEans;
    QUuid masterAssortmentId;
    // Merging: file articles by EAN, in the order first met.
    QHash<QString, Orvelo_Artikel> articles;
    // A QHash has no order of its own, so this list gives the order in which the articles are
    // saved. Each EAN stands in it once and has its article in the hash; writeBlock takes both out
    // together, slice by slice.
    QStringList order;
    // Merging: EANs of files whose entry recovers deleted articles.
    QSet<QString> recoverEans;
    // Deleting: EANs of the articles to mark deleted.
    QStringList deleteEans;
};

// The save of a block: one transaction for all its steps, and what it
// wrote. A file that is alone in its block saves it while it is read;
// the block's save row then only reports. Left unended, it rolls back.
struct OV_ImportCSVWorker::BlockSave
{
    // The article table holds its statements from one slice to the next
    // until the block's transaction has ended.
    BlockSave(Orvelo_DB_Connection &connection, Orvelo_Artikel_Db_Object *articles)
        : scope(connection), articles(articles)
    {
        articles->setHoldNativeStatementsWithDetails(true);
    }
    ~BlockSave()
    {
        // Reached with ended still false when a block is dropped before its save, for example when
        // the next load row replaces it. fail has to come before end, because end without it is
        // the path that commits. The statements are let go only after the transaction is over.
        if (!ended) {
            scope.fail();
            scope.end();
        }
        releaseStatements();
    }
    void releaseStatements() { articles->setHoldNativeStatementsWithDetails(false); }
    OV_TransactionScope scope;
    Orvelo_Artikel_Db_Object *articles;
    // Set by writeBlock once the transaction is over. From then on a further writeBlock call only
    // returns the stored result, which lets a file row save the block and the save row report it.
    bool ended = false;
    // Goes from true to false and not back: after the first failure no further slice is written,
    // and writeBlock rolls the whole block back.
    bool ok = true;
    int newCount = 0;
    int changedCount = 0;
    int processed = 0;
    QString logName;
    bool logWritten = false;
    // Job errors of a save made by a file row, reported with the save row.
    QList<OV_ImportError> errors;
};

struct OV_ImportCSVWorker::Block
{
    Orvelo_Assortment pool;
    Orvelo_Assortment target;
    bool targetIsPool = true;
    // The files update the target's own articles, which are linked to
    // the pool's (the entry's "update assortment data").
    bool assortmentData = false;
    // Set at the end of a successful load row. While it is false, file rows of the block fail with
    // an error and the save row has nothing to write.
    bool loaded = false;
    // The run ends after this row, without its closing steps.
    bool stopRun = false;
    QList<BlockStep> steps;
    // Flag ids in text form, taken from the load row; saveArticleSlice sets them on the articles
    // of each slice.
    QStringList flagIds;
    QString assortmentText;
    std::unique_ptr<BlockSave> save;

    // The last step if it is of the kind, else a new one.
    BlockStep &stepFor(bool deletes)
    {
        // Only the last step can be joined, which keeps the file order. Files that merge, merge,
        // delete, merge give three steps: the first two share one, the deletion has its own, and
        // the last starts a third instead of going back to the first. A master step is never
        // joined. Two deleting files in a row share a step.
        if (steps.isEmpty() || steps.last().master || steps.last().deletes != deletes) {
            steps.append(BlockStep());
            steps.last().deletes = deletes;
        }
        return steps.last();
    }
    // An earlier merging step of the block brings the EAN.
    bool merges(const QString &ean) const
    {
        // Needed because articles of earlier files are not in the database until the block saves:
        // a check against the stored articles alone would miss them. Articles that a lone file row
        // saves slice by slice are not held in a step and are not found here.
        return std::any_of(steps.cbegin(), steps.cend(),
                           [&ean](const BlockStep &step) { return !step.deletes && step.articles.contains(ean); });
    }
    // The assortment whose articles the block deletes.
    const Orvelo_Assortment &deletedFrom() const { return targetIsPool ? pool : target; }
    // The assortment the files' articles are merged into.
    const Orvelo_Assortment &mergedInto() const { return assortmentData ? target : pool; }
};

namespace {
namespace csvworker {

QString entryText(const OV_ImportProfileEntry &entry, int field)
{
    return entry.value(field).toString();
}

bool entryFlag(const OV_ImportProfileEntry &entry, int field)
{
    return entry.value(field).toBool();
}

// Reads an id in the three forms a database value may have: a QUuid, 16 raw bytes in RFC 4122
// order, or text. Whatever fits none of them becomes a null id, which buildJobRows treats as an
// entry without assortment.
QUuid entryUuid(const OV_ImportProfileEntry &entry, int field)
{
    const QVariant v = entry.value(field);
    if (v.canConvert<QUuid>() && v.userType() == QMetaType::QUuid)
        return v.toUuid();
    if (v.userType() == QMetaType::QByteArray && v.toByteArray().size() == 16)
        return QUuid::fromRfc4122(v.toByteArray());
    return QUuid::fromString(v.toString());
}

// The file row is the only active row of its block between the block's
// load and save rows.
bool aloneInBlock(const QList<OV_ImportCsvEntry> &rows, int index)
{
    // Looks back to the load row and then ahead to the closing row, and gives up at the first
    // other active row. For load, file A, inactive file B, save, the answer for A is true; with B
    // active it is false. A row that has no load row before it or no closing row after it is never
    // alone.
    int j = index - 1;
    for (; j >= 0 && rows.at(j).operation() != OV_ImportCsvEntry::LoadAssortment; --j) {
        if (rows.at(j).active())
            return false;
    }
    if (j < 0)
        return false;
    for (j = index + 1; j < rows.size(); ++j) {
        const int operation = rows.at(j).operation();
        if (operation == OV_ImportCsvEntry::SaveData || operation == OV_ImportCsvEntry::DeleteProducts)
            return true;
        if (rows.at(j).active() || operation == OV_ImportCsvEntry::LoadAssortment)
            return false;
    }
    return false;
}

// Splits at comma, semicolon, bar or space and drops the parts that are not an id, so a stray word
// in the text does no harm. toString brings the ids into one spelling, with braces, whatever the
// input used.
QStringList flagIdsOf(const QString &text)
{
    QStringList ids;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("[,;| ]")), Qt::SkipEmptyParts)) {
        const QUuid id = QUuid::fromString(part.trimmed());
        if (!id.isNull())
            ids.append(id.toString());
    }
    return ids;
}

QString userName()
{
    // Windows sets USERNAME, Unix systems usually set USER; if neither is set the name stays
    // empty.
    QString name = QString::fromLocal8Bit(qgetenv("USERNAME"));
    if (name.isEmpty())
        name = QString::fromLocal8Bit(qgetenv("USER"));
    return name;
}

} // namespace csvworker
} // namespace

OV_ImportCSVWorker::OV_ImportCSVWorker(QObject *parent)
    : OV_ImportWorker(parent)
{
}

OV_ImportCSVWorker::~OV_ImportCSVWorker() = default;

// The log and mapping tables are opened on first use and then kept. Each holds the connection it
// was opened with, so setDbConnection has to drop them; a table added here needs its reset there
// as well.
OV_ImportLog_Db_Object *OV_ImportCSVWorker::importLogTable()
{
    if (!m_importLogTable) {
        m_importLogTable = std::make_unique<OV_ImportLog_Db_Object>();
        m_importLogTable->setConnection(dbConnection());
    }
    return m_importLogTable.get();
}

OV_ImportLogEntry_Db_Object *OV_ImportCSVWorker::importLogEntryTable()
{
    if (!m_importLogEntryTable) {
        m_importLogEntryTable = std::make_unique<OV_ImportLogEntry_Db_Object>();
        m_importLogEntryTable->setConnection(dbConnection());
    }
    return m_importLogEntryTable.get();
}

OV_Mapping_Db_Object *OV_ImportCSVWorker::mappingTable()
{
    if (!m_mappingTable) {
        m_mappingTable = std::make_unique<OV_Mapping_Db_Object>();
        m_mappingTable->setConnection(dbConnection());
    }
    return m_mappingTable.get();
}

QString OV_ImportCSVWorker::entryFolder(const OV_ImportProfileEntry &entry, const QString &defaultFolder)
{
    const QString own = csvworker::entryText(entry, OV_ImportProfileEntry::FieldImportPath);
    return own.isEmpty() ? defaultFolder : own;
}

// ---------------------------------------------------------------------------
// Job rows

void OV_ImportCSVWorker::setDbConnection(const Orvelo_DB_Connection &connection)
{
    OV_ImportWorker::setDbConnection(connection);
    // Opened again on first use, on the new connection.
    m_profileTable.reset();
    m_importLogTable.reset();
    m_importLogEntryTable.reset();
    m_mappingTable.reset();
}

bool OV_ImportCSVWorker::buildJobRows(const QUuid &profileId, QList<OV_ImportCsvEntry> &rows)
{
    OV_ImportProfile profile;
    return buildJobRows(profileId, rows, profile);
}

// Turns a profile into the flat list of rows that runEntries works through. Entries are grouped by
// assortment and sorted; each block gets a load row, one row for each file found on disk, and a
// closing row. Maintenance rows and the entries without an assortment come last. On the way it
// fills m_entryLogRows and m_entriesWithoutFiles, from which openImportLog builds its entries, so
// the run has to follow on the same worker. Returns false, with the job error set, only when the
// profile cannot be read.
bool OV_ImportCSVWorker::buildJobRows(const QUuid &profileId, QList<OV_ImportCsvEntry> &rows,
                                      OV_ImportProfile &profile)
{
    if (!m_profileTable) {
        m_profileTable = std::make_unique<OV_ImportProfile_DB_Object>();
        m_profileTable->setConnection(dbConnection());
    }
    OV_ImportProfile loaded;
    if (!m_profileTable->selectProfile(profileId, loaded)) {
        setJobError(jobId(), OV_Error(m_profileTable->lastError(), m_profileTable->lastErrorDetail(),
                                      OV_Error::WorkerErrorCode));
        return false;
    }
    profile = loaded;
    setProfileName(profile.name());
    m_profileId = profile.id();
    m_profileAssortmentId = profile.value(OV_ImportProfile::FieldAssortmentId).toUuid();
    // These belong to the profile read before. Left in place, its entries without files would be
    // counted again in the next run's log, and a renamed mapping would keep its old name.
    m_entryLogRows.clear();
    m_entriesWithoutFiles.clear();
    m_mappingNames.clear();
    m_consistencyCheck = profile.value(OV_ImportProfile::FieldConsistencyCheck).toBool();
    m_deleteOldPrices = profile.value(OV_ImportProfile::FieldDeleteOldPrices).toBool();
    m_dataStatusCheck = profile.value(OV_ImportProfile::FieldDataStatusCheck).toBool();
    m_sqlFilePath = profile.value(OV_ImportProfile::FieldSqlfilePath).toString();
    m_sqlExecution = profile.value(OV_ImportProfile::FieldSqlExecution).toInt();
    // Three folders can apply: the entry's own path wins, then the path set on the worker, then
    // the profile's. This line settles the last two; entryFolder puts the entry's own before them.
    const QString defaultFolder =
        m_importPath.isEmpty() ? profile.value(OV_ImportProfile::FieldImportPath).toString() : m_importPath;

    // Blocks by assortment; within one, entries that only update assortment
    // data come last, then by sequence.
    using E = OV_ImportProfileEntry;
    QList<QList<E>> groups;
    QHash<QUuid, int> groupOf;
    QList<E> withoutAssortment;
    for (const E &entry : profile.entries()) {
        const QUuid assortment = csvworker::entryUuid(entry, E::FieldAssortmentId);
        if (assortment.isNull()) {
            withoutAssortment.append(entry);
            continue;
        }
        // groupOf holds the position of each assortment's group in groups. A position stays right
        // while groups grows, where a pointer or reference into the list could be left dangling.
        auto it = groupOf.find(assortment);
        if (it == groupOf.end()) {
            it = groupOf.insert(assortment, int(groups.size()));
            groups.append(QList<E>());
        }
        groups[*it].append(entry);
    }
    for (QList<E> &group : groups) {
        // For sequences 1 (updates assortment data), 3 and 2 the order becomes 2, 3, 1: the flag
        // counts before the sequence. The stable sort keeps entries of equal flag and sequence in
        // the profile's order.
        std::stable_sort(group.begin(), group.end(), [](const E &a, const E &b) {
            const bool ua = a.value(E::FieldUpdateAssortmentData).toBool();
            const bool ub = b.value(E::FieldUpdateAssortmentData).toBool();
            if (ua != ub)
                return !ua;
            return a.value(E::FieldSequence).toInt() < b.value(E::FieldSequence).toInt();
        });
    }
    // A group is placed by the sequence of its first entry after the sort above. With group A as
    // 2, 9 and group B as 5, all of A runs before B, so the 9 comes before the 5. The groups are
    // never empty here, since each is made together with its first entry, so first() is allowed.
    std::stable_sort(groups.begin(), groups.end(), [](const QList<E> &a, const QList<E> &b) {
        return a.first().value(E::FieldSequence).toInt() < b.first().value(E::FieldSequence).toInt();
    });
    QList<E> ordered;
    for (const QList<E> &group : std::as_const(groups))
        ordered += group;

    Orvelo_Assortment_Db_Object *assortments = assortmentTable();
    QUuid blockAssortment;
    bool blockUpdate = false;
    bool blockActive = false;
    QString blockText;
    QString blockSupplier;
    qsizetype loadRow = -1;
    // Ends the open block. Whether any of its files is active is known only now, so the load row
    // written earlier gets its active flag here. loadRow is an index and not a reference, because
    // rows.append may move the list's storage. Without an open block loadRow is -1 and only the
    // closing row is added.
    auto closeBlock = [&](bool deleting, const E &entry) {
        if (loadRow >= 0)
            rows[loadRow].setActive(blockActive);
        OV_ImportCsvEntry close;
        close.setOperation(deleting ? OV_ImportCsvEntry::DeleteProducts : OV_ImportCsvEntry::SaveData);
        close.setAssortment(blockText);
        close.setAssortmentId(blockAssortment);
        close.setActive(blockActive);
        close.setUpdateAssortmentData(blockUpdate);
        close.setUiFlags(csvworker::entryText(entry, E::FieldFlags));
        close.setAddLeadingZeros(csvworker::entryFlag(entry, E::FieldAddLeadingZeros));
        rows.append(close);
    };

    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const E &entry = ordered.at(i);
        const QUuid assortment = csvworker::entryUuid(entry, E::FieldAssortmentId);
        const bool update = entry.value(E::FieldUpdateAssortmentData).toBool();
        const bool deletes = csvworker::entryFlag(entry, E::FieldDelProdsNotInMaster)
                             || entry.value(E::FieldAction).toInt() == ActionDeleteNotInMaster;
        const bool previousDeletes =
            i > 0 && (csvworker::entryFlag(ordered.at(i - 1), E::FieldDelProdsNotInMaster)
                      || ordered.at(i - 1).value(E::FieldAction).toInt() == ActionDeleteNotInMaster);
        const bool xml = csvworker::entryFlag(entry, E::FieldXmlImport);
        // Decides whether the entry joins the open block. An active deleting entry opens a new
        // one, and so does the entry after a deleting one. Four entries of one assortment that
        // merge, merge, delete and merge give three blocks: the first two together, the deletion,
        // and the last, closed by SaveData, DeleteProducts and SaveData. An XML entry neither
        // opens nor closes a block.
        const bool continues = loadRow >= 0 && assortment == blockAssortment && update == blockUpdate
                               && !previousDeletes && !(deletes && !csvworker::entryFlag(entry, E::FieldInactive));
        if (!continues && !xml) {
            if (loadRow >= 0)
                closeBlock(previousDeletes, entry);
            blockAssortment = assortment;
            blockUpdate = update;
            const QList<Orvelo_Assortment> found =
                assortments->select({assortment}, Orvelo_Assortment_Db_Object::ById);
            if (!found.isEmpty()) {
                blockText = found.first().gln();
                blockSupplier = found.first().value(QStringLiteral("HerstellerKuerzel")).toString();
            }
            OV_ImportCsvEntry load;
            load.setOperation(OV_ImportCsvEntry::LoadAssortment);
            load.setAssortment(blockText);
            load.setAssortmentId(assortment);
            load.setSupplierId(blockSupplier);
            load.setUpdateAssortmentData(update);
            load.setUiFlags(csvworker::entryText(entry, E::FieldFlags));
            rows.append(load);
            loadRow = rows.size() - 1;
            blockActive = false;
        }

        const QString folder = entryFolder(entry, defaultFolder);
        const QDir dir(folder);
        // The test for an empty folder is needed because QDir takes an empty path as the working
        // directory, whose files would then be listed for import.
        const bool searched = !folder.isEmpty() && dir.exists();
        QStringList patterns;
        const QString wildcard = csvworker::entryText(entry, E::FieldWildcard);
        patterns.append(wildcard.isEmpty() ? QStringLiteral("*") : wildcard);
        // Sorted by name, and this order carries through to the rows and to the steps of the
        // block: of two files with the same EAN, the one later by name is merged into the article
        // of the earlier.
        const QFileInfoList files =
            searched ? dir.entryInfoList(patterns, QDir::Files, QDir::Name) : QFileInfoList();
        // Called before the folder check can skip the entry, so that an active entry whose folder
        // does not exist is counted as missing its files too.
        recordLogEntry(entry, defaultFolder, !files.isEmpty());
        if (!searched) {
            OV_ImportCsvEntry error;
            error.setStatus(tr("can not load files from directory : %1").arg(folder));
            error.setActive(false);
            rows.append(error);
            continue;
        }
        // The entry's values once; each file's row is a copy of the row
        // before with its own id, path, name and size, and shares the rest.
        OV_ImportCsvEntry entryRow;
        if (!files.isEmpty()) {
            entryRow.setOperation(xml ? OV_ImportCsvEntry::OperationNone : OV_ImportCsvEntry::ImportFile);
            entryRow.setImportOption(entry.value(E::FieldImportOptions).toInt());
            entryRow.setProfileEntryId(entry.id());
            entryRow.setAssortmentId(assortment);
            entryRow.setAssortment(blockText);
            entryRow.setSupplierId(blockSupplier);
            entryRow.setAction(entry.value(E::FieldAction).toInt());
            entryRow.setMappingId(csvworker::entryUuid(entry, E::FieldMappingId));
            entryRow.setMappingName(mappingName(entryRow.mappingId()));
            entryRow.setActive(!csvworker::entryFlag(entry, E::FieldInactive));
            entryRow.setSequence(entry.value(E::FieldSequence).toInt());
            entryRow.setCodePage(csvworker::entryText(entry, E::FieldCodec));
            entryRow.setXmlImport(xml);
            entryRow.setArticleXGroup(csvworker::entryFlag(entry, E::FieldArticleXGroupImport));
            entryRow.setArticleXGroupOption(entry.value(E::FieldArticleXGroupOption).toInt());
            entryRow.setCheckCodelistEntries(csvworker::entryFlag(entry, E::FieldCheckCodelistEntries));
            entryRow.setAssortmentNotFromHeader(csvworker::entryFlag(entry, E::FieldAssortmentNotFromHeader));
            entryRow.setRecoverDeletedArticles(csvworker::entryFlag(entry, E::FieldRecoverDeletedArticles));
            entryRow.setAddLeadingZeros(csvworker::entryFlag(entry, E::FieldAddLeadingZeros));
            entryRow.setUiFlags(csvworker::entryText(entry, E::FieldFlags));
            entryRow.setUpdateAssortmentData(update);
        }
        for (const QFileInfo &file : files) {
            OV_ImportCsvEntry row = entryRow;
            row.setId(QUuid::createUuid());
            row.setFilePath(file.absoluteFilePath());
            row.setFileName(file.fileName());
            row.setFileSize(file.size());
            rows.append(row);
            entryRow = row;
            // One active file is enough to make the block's load and closing rows run. If no entry
            // of the block found a file, both stay inactive and the runner passes over them
            // without opening a transaction.
            if (row.active())
                blockActive = true;
        }
    }

    if (loadRow >= 0)
        rows[loadRow].setActive(blockActive);
    // The loop closes a block only when the next one begins, so the last is closed here. A profile
    // without usable entries still gets one inactive save row, which keeps a closing row in every
    // list.
    const bool lastDeletes =
        !ordered.isEmpty()
        && (csvworker::entryFlag(ordered.last(), E::FieldDelProdsNotInMaster)
            || ordered.last().value(E::FieldAction).toInt() == ActionDeleteNotInMaster);
    if (ordered.isEmpty()) {
        OV_ImportCsvEntry close;
        close.setOperation(OV_ImportCsvEntry::SaveData);
        close.setActive(false);
        rows.append(close);
    } else {
        closeBlock(lastDeletes, ordered.last());
    }
    // The profile's maintenance steps follow the last block.
    const std::pair<bool, OV_ImportCsvEntry::Operation> checks[] = {
        {m_consistencyCheck, OV_ImportCsvEntry::ConsistencyCheck},
        {m_deleteOldPrices, OV_ImportCsvEntry::DeleteOldPrices},
        {m_dataStatusCheck, OV_ImportCsvEntry::CalculateDataStatus}};
    for (const auto &[wanted, operation] : checks) {
        if (!wanted)
            continue;
        OV_ImportCsvEntry check;
        check.setOperation(operation);
        check.setActive(!ordered.isEmpty() && blockActive);
        check.setAssortmentId(blockAssortment);
        check.setAssortment(blockText);
        rows.append(check);
    }
    // Entries that cannot run say so in the job list.
    for (const E &entry : std::as_const(withoutAssortment))
        rows.append(entryWithoutAssortmentRow(entry));
    return true;
}

OV_ImportCsvEntry OV_ImportCSVWorker::entryWithoutAssortmentRow(const OV_ImportProfileEntry &entry)
{
    using E = OV_ImportProfileEntry;
    // The wildcard names the entry and the description follows in brackets: "*.csv" with the
    // description "prices" gives "*.csv (prices)". The row has no operation and no file path but a
    // status; by these three runEntries knows that the status must go to the log although the row
    // is inactive.
    QString name = csvworker::entryText(entry, E::FieldWildcard);
    const QString description = csvworker::entryText(entry, E::FieldDescription);
    if (!description.isEmpty())
        name += QStringLiteral(" (") + description + QLatin1Char(')');
    OV_ImportCsvEntry row;
    row.setProfileEntryId(entry.id());
    row.setFileName(csvworker::entryText(entry, E::FieldWildcard));
    row.setSequence(entry.value(E::FieldSequence).toInt());
    row.setStatus(tr("entry for %1 not run: it has no assortment; choose the assortment in the import profile entry")
                      .arg(name));
    row.setActive(false);
    return row;
}

// ---------------------------------------------------------------------------
// Job slots

void OV_ImportCSVWorker::loadProfile(const QUuid &jobId, const QUuid &profileId)
{
    // The job id is set first, because buildJobRows reports its errors under it. The rows are sent
    // in any case; after a failed read the list is empty, so whoever waits for it still gets an
    // answer.
    setJobId(jobId);
    QList<OV_ImportCsvEntry> rows;
    buildJobRows(profileId, rows);
    Q_EMIT progressInfo(jobId, OV_WorkerInfo(rows));
}

void OV_ImportCSVWorker::importEntries(const QUuid &jobId, const OV_WorkerInfo &info)
{
    setJobId(jobId);
    // Works on a copy of the rows: what the run writes into them does not reach the sender, who
    // learns the results from the messages. The closing message is sent after a cancelled run as
    // well, and carries the error count of the whole run.
    QList<OV_ImportCsvEntry> rows = info.entries();
    runEntries(rows);
    OV_WorkerInfo done(9, 0);
    done.setJobErrors(m_jobErrors);
    Q_EMIT progressInfo(jobId, done);
}

// Adds the message to the errors of the file being read and sends it as a log text for the current
// row at once. It does not touch m_jobErrors; the count rises when the file's errors reach
// reportRowErrors.
void OV_ImportCSVWorker::addError(const QString &message, int type)
{
    OV_ImportError error;
    error.setErrorType(type);
    error.setMessage(message);
    m_fileErrors.append(error);
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, tr("error: %1").arg(message), m_currentRow));
}

// ---------------------------------------------------------------------------
// Running the rows

QUuid OV_ImportCSVWorker::resolvePoolId()
{
    // The pool id is looked up once for the client and then kept. A failed lookup is not kept, so
    // the next call tries again; callers have to expect a null id.
    if (poolId().isNull()) {
        const QUuid found = assortmentTable()->poolAssortmentId(clientId());
        if (!found.isNull())
            setPoolId(found);
    }
    return poolId();
}

// Adds errors to the run's count, to the list for the error file and to the row, and sends them
// on. May be called several times for a row: the row's own totals are counted anew over its whole
// list, while the run's count grows only by the new ones. Three entries with one warning among
// them raise m_jobErrors by 2 and give the row 2 errors and 1 warning.
void OV_ImportCSVWorker::reportRowErrors(int index, OV_ImportCsvEntry &row, const QList<OV_ImportError> &errors)
{
    if (errors.isEmpty())
        return;
    // Warnings are listed with the errors but do not count as errors.
    const auto warningsIn = [](const QList<OV_ImportError> &list) {
        return int(std::count_if(list.cbegin(), list.cend(), &OV_ImportManager::isWarning));
    };
    m_jobErrors += int(errors.size()) - warningsIn(errors);
    m_runErrors += errors;
    QList<OV_ImportError> own = row.importErrors();
    own += errors;
    row.setImportErrors(own);
    row.setWarnings(warningsIn(own));
    row.setErrors(int(own.size()) - row.warnings());
    OV_WorkerInfo info(errors);
    info.setValue1(index);
    Q_EMIT progressInfo(jobId(), info);
}

// May come from another thread while the run is busy. It only sets a flag, which runEntries tests
// before each row and the slice save before each slice. Under the lock shared with closeCancel a
// cancel either counts before the commit or comes too late for it; it cannot fall in between.
void OV_ImportCSVWorker::cancel()
{
    std::lock_guard<std::mutex> locker(m_cancelLock);
    if (!m_cancelClosed)
        m_cancelled = true;
}

// Called just before a commit. Returns false when a cancel has already come, and the caller must
// then roll back; otherwise it shuts the door and returns true. Test and closing have to stay
// under one lock, or a cancel could be accepted for a block that is stored all the same.
bool OV_ImportCSVWorker::closeCancel()
{
    std::lock_guard<std::mutex> locker(m_cancelLock);
    if (m_cancelled)
        return false;
    m_cancelClosed = true;
    return true;
}

// Runs the rows in list order: import log and optional SQL file first, then each active row by its
// operation, then the closing steps, which are left out after a cancel or a stop. The rows depend
// on each other through the local block: a load row fills it, file rows add to it, a closing row
// saves and empties it. A failed row does not end the run unless it sets stopRun or the user
// declines to go on. True only when the run reached its end and no error was counted.
bool OV_ImportCSVWorker::runEntries(QList<OV_ImportCsvEntry> &rows)
{
    {
        std::lock_guard<std::mutex> locker(m_cancelLock);
        m_cancelled = false;
        m_cancelClosed = false;
    }
    m_jobErrors = 0;
    m_runErrors.clear();
    // A mapping saved since the last run takes effect now.
    m_mappings.clear();
    // The base class records its errors in the attached list. The run puts a list of its own in
    // place to see which errors each row adds. That list is a local, so the old one must be
    // attached again before the method is left.
    QList<OV_ImportError> *attached = errorList();
    QList<OV_ImportError> jobErrorList;
    setErrorList(&jobErrorList);
    // What a crashed run left in the log folder, before this run writes there.
    const QString settled = OV_ImportRunRecord::settlePendingLogs(dbConnection(), currentLogFolder()).errorMessage();
    if (!settled.isEmpty())
        qWarning().noquote() << "pending import logs could not be settled:" << settled;
    openImportLog(rows);

    // A failure here is counted and reported, but the rows still run. No row is current yet, so
    // the errors go straight into the totals and not through reportRowErrors.
    if (m_sqlExecution == SqlBefore) {
        QList<OV_ImportError> errors;
        if (!executeSqlFile(m_sqlFilePath, errors)) {
            m_jobErrors += int(errors.size());
            m_runErrors += errors;
            OV_WorkerInfo info(errors);
            Q_EMIT progressInfo(jobId(), info);
        }
    }

    m_partnerRun.reset();
    if (OV_ImportWorker::partnerImportEnabled())
        startPartnerRun();

    setMaximum(int(rows.size()));
    Block block;
    bool cancelled = false;
    bool stopped = false;
    for (int i = 0; i < rows.size(); ++i) {
        // Tested between rows; a row under way ends by itself. After the break the local block is
        // destroyed with the method, and a transaction still open in it is rolled back by
        // BlockSave.
        if (m_cancelled) {
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(2, 0));
            cancelled = true;
            break;
        }
        OV_ImportCsvEntry &row = rows[i];
        m_currentRow = i;
        if (!row.active()) {
            // A row that tells why its entry cannot run says so in the log too.
            if (row.operation() == OV_ImportCsvEntry::OperationNone && row.filePath().isEmpty()
                && !row.status().isEmpty())
                Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, row.status(), i));
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(12, i, 13));
            continue;
        }
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(12, i, 14));
        QElapsedTimer timer;
        timer.start();
        startLogEntry(i);
        // Two marks are taken, since errors come in two ways: through the attached list and
        // through reportRowErrors, which counts at once. If the list held 2 errors before the row
        // and 5 after it, mid(2) yields the 3 new ones, which are then reported with this row.
        const int errorsBefore = int(jobErrorList.size());
        const int runErrorsBefore = m_jobErrors;
        bool ok = true;
        switch (row.operation()) {
        case OV_ImportCsvEntry::LoadAssortment:
            ok = loadAssortmentRow(i, row, block);
            break;
        case OV_ImportCsvEntry::ImportFile:
            // A group-map file stands outside the block: it gets no access to it, so nothing of it
            // waits for the block's save row.
            ok = row.articleXGroup() ? importGroupMapRow(i, row)
                                     : importFileRow(i, row, block, csvworker::aloneInBlock(rows, i));
            break;
        case OV_ImportCsvEntry::SaveData:
        case OV_ImportCsvEntry::DeleteProducts:
            ok = saveBlock(i, row, block);
            break;
        case OV_ImportCsvEntry::OperationNone:
            if (row.xmlImport() && m_partnerRun) {
                ok = importPartnerXmlFileRow(i, row);
            } else if (row.xmlImport() && !row.filePath().isEmpty()) {
                ok = importXmlFileRow(i, row);
            } else if (!row.status().isEmpty()) {
                Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, row.status(), i));
            }
            break;
        case OV_ImportCsvEntry::ConsistencyCheck:
        case OV_ImportCsvEntry::DeleteOldPrices:
        case OV_ImportCsvEntry::CalculateDataStatus:
            ok = runMaintenanceRow(i, row);
            break;
        default:
            row.setStatus(tr("not available"));
            break;
        }
        // Job errors recorded by the base during the row.
        if (jobErrorList.size() > errorsBefore)
            reportRowErrors(i, row, jobErrorList.mid(errorsBefore));
        const int rowErrors = m_jobErrors - runErrorsBefore;
        // A row that fails without having recorded anything still counts as one error, with its
        // status as the text. Otherwise the run could return true, and the error list stay empty,
        // in spite of a failed row.
        if (!ok && rowErrors == 0) {
            ++m_jobErrors;
            m_runErrors.append(jobErrorRecord(row.status()));
        }
        // The caller waits for the answer; "no" keeps every later row
        // (and so the block's save) from running.
        if (m_askOnErrors && m_jobErrors > runErrorsBefore && !askToGoOn(row)) {
            row.setStatus(tr("Import aborted ..."));
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(0, row.status(), i));
            block.stopRun = true;
        }
        row.setDuration(timer.elapsed());
        // An exchange-XML file's log entry counts its new articles too.
        const bool xmlFile = row.operation() == OV_ImportCsvEntry::OperationNone && row.xmlImport();
        // The row's log entry is written once its errors are complete, and before the message that
        // tells listeners the row has finished.
        finishLogEntry(i, xmlFile ? row.newItems() + row.changedItems() : row.changedItems(), rowErrors);
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(1, row.status(), int(timer.elapsed()), i));
        setValue(i + 1);
        if (block.stopRun) {
            stopped = true;
            break;
        }
    }

    // A run that was stopped skips its closing steps.
    const bool closing = !cancelled && !stopped;
    if (closing && m_partnerRun)
        finishPartnerRun();
    // Runs for stopped and cancelled runs too: log entries held back for the partner run would
    // otherwise stay without an end time and counts. It comes before closeImportLog, which clears
    // the entries, and before the partner run is dropped.
    writeHeldLogEntries();
    m_partnerRun.reset();
    if (closing)
        updatePublishStates();
    // Errors of rows do not keep the closing SQL file from running; only a cancel or a stop does.
    if (m_sqlExecution == SqlAfter && closing) {
        QList<OV_ImportError> errors;
        if (!executeSqlFile(m_sqlFilePath, errors)) {
            m_jobErrors += int(errors.size());
            m_runErrors += errors;
            Q_EMIT progressInfo(jobId(), OV_WorkerInfo(errors));
        }
    }
    if (!m_runErrors.isEmpty()) {
        QStringList nameParts{profileName(), QStringLiteral("run")};
        writeErrorList(nameParts, m_runErrors);
    }
    // Completed means that the rows ran through, not that they were free of errors; the return
    // value below asks for both. closeImportLog reads these three members, so they are set just
    // before it.
    m_runCompleted = closing;
    m_endReason = cancelled ? tr("cancelled") : stopped ? tr("stopped") : QString();
    m_endCancelled = cancelled;
    closeImportLog();
    setErrorList(attached);
    m_currentRow = -1;
    return closing && m_jobErrors == 0;
}

// The answer is the return value of the signal, which is why the receiver has to be connected
// directly. With no receiver at all Qt returns a default bool, false, and the run ends. A row that
// failed without errors of its own is shown with its status, so the question never comes with an
// empty list.
bool OV_ImportCSVWorker::askToGoOn(const OV_ImportCsvEntry &row)
{
    QList<OV_ImportError> errors = row.importErrors();
    if (errors.isEmpty())
        errors.append(jobErrorRecord(row.status()));
    return Q_EMIT errorInfo(OV_WorkerInfo(errors));
}

// Runs after the last row, outside the per-row accounting, so it adds its error to the run's
// totals by itself. The caller looks at the count and not at the result.
bool OV_ImportCSVWorker::updatePublishStates()
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    if (table->updateArticlePublishState(QUuid()))
        return true;
    OV_ImportError error;
    error.setErrorType(ReadErrorType);
    error.setMessage(tr("updateArticlePublishState Error %1 ").arg(table->lastError()));
    ++m_jobErrors;
    m_runErrors.append(error);
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(QList<OV_ImportError>{error}));
    return false;
}

bool OV_ImportCSVWorker::loadAssortmentRow(int index, OV_ImportCsvEntry &row, Block &block)
{
    // Assigning a new Block destroys what the old one still holds. If a block was never saved, its
    // steps are lost and an open transaction is rolled back.
    block = Block();
    block.flagIds = csvworker::flagIdsOf(row.uiFlags());
    block.assortmentText = row.assortment();
    const QUuid pool = resolvePoolId();
    if (pool.isNull()) {
        setJobError(jobId(), OV_Error(tr("import csv files error : poolid is null !!"), QString(),
                                      OV_Error::WorkerErrorCode));
        row.setStatus(tr("import csv files error : poolid is null !!"));
        block.stopRun = true;
        return false;
    }
    block.pool.setId(pool);
    block.pool.setGln(Orvelo_Assortment_Db_Object::poolAssortmentCode());
    block.pool.setClientId(clientId());
    block.pool.setName(Orvelo_Assortment_Db_Object::poolAssortmentCode());
    block.target.setId(row.assortmentId());
    block.target.setClientId(clientId());
    // An entry without an assortment id, or with the pool's own, works on the pool directly. Then
    // no references are made, and assortmentData stays false whatever the row says.
    block.targetIsPool = row.assortmentId().isNull() || row.assortmentId() == pool;
    if (!block.targetIsPool) {
        const QList<Orvelo_Assortment> found =
            assortmentTable()->select({row.assortmentId()}, Orvelo_Assortment_Db_Object::ById);
        // Here only the block fails: loaded stays false, so its file rows report errors while
        // later blocks still run. A missing pool, above, ends the whole run instead, since each
        // block needs it.
        if (found.isEmpty()) {
            OV_ImportError error;
            error.setErrorType(4);
            error.setMessage(tr("Assortment not found : %1").arg(row.assortmentId().toString()));
            reportRowErrors(index, row, {error});
            row.setStatus(error.message());
            return false;
        }
        block.target = found.first();
        block.assortmentText = block.target.gln();
        block.assortmentData = row.updateAssortmentData();
    }
    block.loaded = true;
    row.setStatus(tr("Finished"));
    return true;
}

// Reads one file and turns it into work for the block. A file that is alone and merges is saved
// while it is read. Otherwise the file is read whole and then, by the entry's action, becomes a
// master step, adds EANs to a deleting step, or has its articles merged into the last merging
// step. Apart from the lone file nothing is written here: the database changes when the block is
// saved. Returns false when the block is not loaded, the mapping is missing, or reading or looking
// up articles fails.
bool OV_ImportCSVWorker::importFileRow(int index, OV_ImportCsvEntry &row, Block &block, bool alone)
{
    if (!block.loaded) {
        row.setStatus(tr("Assortment is not valid or not set correctly."));
        OV_ImportError error;
        error.setErrorType(4);
        error.setMessage(row.status());
        error.setFileName(row.fileName());
        reportRowErrors(index, row, {error});
        return false;
    }
    const OV_Result<OV_MappingDefinition> loaded = loadMappingDefinition(row.mappingId());
    if (!loaded) {
        const QString problem = loaded.errorMessage();
        OV_ImportError error;
        error.setErrorType(MappingErrorType);
        error.setFileName(row.fileName());
        error.setMessage(problem);
        row.setStatus(problem);
        reportRowErrors(index, row, {error});
        return false;
    }
    const OV_MappingDefinition &mapping = loaded.value();
    row.setMappingName(mapping.name());
    const int action = row.action();
    // The deleting actions are kept off this path: a master list says what is missing only once it
    // has been read to its end, and deletions go through a step of the block.
    if (alone && action != ActionDelete && action != ActionDeleteNotInMaster)
        return importAndSaveFileRow(index, row, block, mapping);
    QHash<QString, Orvelo_Artikel> fileArticles;
    const QList<OV_ImportError> errors = importSourceFile(index, row, mapping, fileArticles);
    reportRowErrors(index, row, errors);
    // Only a read error discards the file. Other errors, already reported above, concern parts of
    // it, and the remaining articles are still taken.
    const bool readFailed =
        std::any_of(errors.cbegin(), errors.cend(), [](const OV_ImportError &e) {
            return e.errorType() == ReadErrorType;
        });
    if (readFailed) {
        row.setStatus(errors.first().message());
        return false;
    }

    QList<Orvelo_Artikel> incoming;
    incoming.reserve(fileArticles.size());
    for (auto it = fileArticles.cbegin(); it != fileArticles.cend(); ++it)
        incoming.append(it.value());

    if (action == ActionDeleteNotInMaster) {
        // The master list alone decides; nothing of the file is merged.
        // The deletion is written by the block's save, in its transaction;
        // a file that failed its check has no articles and deletes nothing.
        if (fileArticles.isEmpty())
            return true;
        BlockStep master;
        master.master = true;
        // Without an assortment of its own the list is compared with the pool.
        master.masterAssortmentId = row.assortmentId().isNull() ? poolId() : row.assortmentId();
        for (auto it = fileArticles.cbegin(); it != fileArticles.cend(); ++it)
            master.masterEans.insert(it.key());
        block.steps.append(master);
        row.setStatus(tr("Finished"));
        return true;
    }
    if (action == ActionDelete) {
        QHash<QString, Orvelo_Artikel> stored;
        Orvelo_Assortment where = block.deletedFrom();
        if (!loadExistingArticles(incoming, where, &stored, false)) {
            row.setStatus(tr("Loading the stored articles failed"));
            return false;
        }
        // Stored articles not deleted yet, and those an earlier file of
        // the block brings: the save marks them as they are by then.
        QStringList eans;
        QList<OV_ImportError> missing;
        // Three outcomes for each article of the file. Stored and not deleted, or brought by an
        // earlier file of this block: it is noted for deletion. Stored but deleted already:
        // skipped without an error. Not stored at all: an error that names the EAN.
        for (const Orvelo_Artikel &a : std::as_const(incoming)) {
            const auto found = stored.constFind(a.ean());
            if (block.merges(a.ean())
                || (found != stored.constEnd()
                    && !found.value().value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool())) {
                eans.append(a.ean());
                continue;
            }
            if (found != stored.constEnd())
                continue;
            OV_ImportError error;
            error.setErrorType(0);
            error.setEan(a.ean());
            error.setMessage(tr("Article %1 cannot be deleted.\nIt is yet not in the system.").arg(a.ean()));
            missing.append(error);
        }
        reportRowErrors(index, row, missing);
        block.stepFor(true).deleteEans += eans;
        // Counts the articles asked for. The save row counts anew what was really written,
        // including the references that go along, so the two numbers may differ.
        row.setChangedItems(int(eans.size()));
        row.setStatus(tr("Finished"));
        return true;
    }
    if (!keepByAction(action, block, incoming)) {
        row.setStatus(tr("Loading the stored articles failed"));
        return false;
    }
    reportRowErrors(index, row, codeListErrors(row, incoming));
    // The reference points into block.steps, so no step may be added while it is in use. It is
    // taken after keepByAction, which looks through the earlier steps for articles they already
    // bring.
    BlockStep &step = block.stepFor(false);
    if (row.recoverDeletedArticles()) {
        for (const Orvelo_Artikel &article : std::as_const(incoming))
            step.recoverEans.insert(article.ean());
    }
    for (const Orvelo_Artikel &article : std::as_const(incoming)) {
        // An EAN met again is merged into the article already held, so the block saves one article
        // for each EAN. The order list gets an EAN only when it is new; a second entry would make
        // the save take the same article twice, and the second time it would be gone from the
        // hash.
        auto it = step.articles.find(article.ean());
        if (it == step.articles.end()) {
            step.articles.insert(article.ean(), article);
            step.order.append(article.ean());
        } else {
            OrveloItem::mergeFromItem(it.value(), article, 1, false);
        }
    }
    row.setItemsProcessed(int(incoming.size()));
    row.setStatus(tr("Finished"));
    return true;
}

// Saves a lone file while it is read, so that a large file need not be held in memory as a whole.
// importSourceFile calls saveSlice for the articles in portions; each is filtered by the action,
// checked against the code lists and written into the block's transaction. writeBlock then ends
// that transaction, and the block's save row later finds it ended and reports its numbers.
bool OV_ImportCSVWorker::importAndSaveFileRow(int index, OV_ImportCsvEntry &row, Block &block,
                                              const OV_MappingDefinition &mapping)
{
    // The articles go into the block's transaction slice by slice as the
    // file is read, and the block is saved with the file. Errors of the
    // save wait for the block's save row, as when that row saves.
    const int action = row.action();
    BlockSave &save = blockSave(block);
    // This step never gets articles, since the slices are saved directly. It only collects the
    // EANs to recover, which writeBlock works off once all slices are in.
    BlockStep &step = block.stepFor(false);
    QList<OV_ImportError> *attached = errorList();
    setErrorList(&save.errors);
    beginImportLog();
    int kept = 0;
    bool loadFailed = false;
    // Returns false once the run is cancelled or a save has failed, and from then on writes
    // nothing more. A failed lookup also clears save.ok, so the slices written before it are
    // rolled back with the block.
    const auto saveSlice = [&](QList<Orvelo_Artikel> &articles) {
        if (m_cancelled || !save.ok)
            return false;
        if (!keepByAction(action, block, articles)) {
            loadFailed = true;
            save.ok = false;
            return false;
        }
        m_fileErrors += codeListErrors(row, articles);
        if (row.recoverDeletedArticles()) {
            for (const Orvelo_Artikel &article : std::as_const(articles))
                step.recoverEans.insert(article.ean());
        }
        // Counted after the filter: articles the action leaves out are not among the processed
        // ones.
        kept += int(articles.size());
        save.processed += int(articles.size());
        return saveArticleSlice(block, articles);
    };
    const QList<OV_ImportError> errors = importSourceFile(index, row, mapping, sliceSize(), saveSlice);
    endImportLog();
    // A cancelled run leaves nothing of the block.
    if (m_cancelled)
        save.ok = false;
    // Must be called while save.errors is still attached, so that errors of the last steps are
    // kept for the save row as well. The caller's list goes back in place right after it.
    writeBlock(index, row, block);
    setErrorList(attached);
    reportRowErrors(index, row, errors);
    const auto readFailed = std::find_if(errors.cbegin(), errors.cend(), [](const OV_ImportError &e) {
        return e.errorType() == ReadErrorType;
    });
    if (readFailed != errors.cend()) {
        row.setStatus(errors.first().message());
        return false;
    }
    if (loadFailed) {
        row.setStatus(tr("Loading the stored articles failed"));
        return false;
    }
    row.setItemsProcessed(kept);
    row.setStatus(tr("Finished"));
    return true;
}

// Reduces the list to the articles the action may touch. With EANs 1 and 2 stored and 2 and 3 in
// the file, an update keeps 2 and a create keeps 3; actions without a condition keep all. False
// means that the lookup failed, not that nothing was left; the list is then unchanged.
bool OV_ImportCSVWorker::keepByAction(int action, Block &block, QList<Orvelo_Artikel> &articles)
{
    if (action == ActionUpdateCreateByPool)
        return keepPoolArticles(block, articles);
    if (action != ActionUpdate && action != ActionCreate)
        return true;
    QHash<QString, Orvelo_Artikel> stored;
    Orvelo_Assortment base = block.mergedInto();
    if (!loadExistingArticles(articles, base, &stored, false))
        return false;
    // An update reaches only the articles the target holds already.
    const bool inTarget = action == ActionUpdate && !block.targetIsPool && !block.assortmentData;
    // The second lookup is made only when the articles are merged into the pool while the target
    // is another assortment. With assortmentData the first lookup has already asked the target,
    // and with the pool as target both would be the same.
    QHash<QString, Orvelo_Artikel> held;
    if (inTarget && !loadExistingArticles(articles, block.target, &held, false))
        return false;
    QList<Orvelo_Artikel> taken;
    for (Orvelo_Artikel &a : articles) {
        const bool known = stored.contains(a.ean()) && (!inTarget || held.contains(a.ean()));
        // One comparison serves both actions: an update takes the known articles, a create the
        // unknown ones. The articles taken are moved out of the list, so it is of use again only
        // after the swap below.
        if (known == (action == ActionUpdate))
            taken.append(std::move(a));
    }
    articles.swap(taken);
    return true;
}

// Keeps an article when the pool holds one of its EAN without a base article, that is, not a
// reference to another one, or when an earlier file of this block brings it. The second case
// counts because that article is not stored before the block's save.
bool OV_ImportCSVWorker::keepPoolArticles(Block &block, QList<Orvelo_Artikel> &articles)
{
    QHash<QString, Orvelo_Artikel> stored;
    if (!loadExistingArticles(articles, block.pool, &stored, false))
        return false;
    QList<Orvelo_Artikel> taken;
    for (Orvelo_Artikel &a : articles) {
        const auto found = stored.constFind(a.ean());
        const bool baseInPool = found != stored.constEnd() && found.value().baseArticleId().isNull();
        if (baseInPool || block.merges(a.ean()))
            taken.append(std::move(a));
    }
    articles.swap(taken);
    return true;
}

QList<OV_ImportError> OV_ImportCSVWorker::codeListErrors(const OV_ImportCsvEntry &row,
                                                         QList<Orvelo_Artikel> &articles)
{
    QList<OV_ImportError> errors;
    if (!row.checkCodelistEntries())
        return errors;
    for (Orvelo_Artikel &article : articles)
        checkCodeListValues(article, &errors);
    // The check knows only the article; the file name is filled in afterwards so that each message
    // can be traced to its file.
    for (OV_ImportError &error : errors)
        error.setFileName(row.fileName());
    return errors;
}

// Making the BlockSave begins the transaction, so it is put off until something is to be written.
// A block of several files therefore holds none while its files are read; a lone file opens it
// before reading.
OV_ImportCSVWorker::BlockSave &OV_ImportCSVWorker::blockSave(Block &block)
{
    if (!block.save)
        block.save = std::make_unique<BlockSave>(dbConnection(), articleTable());
    return *block.save;
}

// Writes one portion of articles into the block's transaction. Normally the articles go into the
// pool first and, if the target is another assortment, references to them into the target. With
// assortmentData it is the other way round: the links to the pool are prepared first and then the
// target's own articles are saved. It does not commit; a failure is kept in save.ok, stops further
// slices and makes writeBlock roll back.
bool OV_ImportCSVWorker::saveArticleSlice(Block &block, QList<Orvelo_Artikel> &articles)
{
    BlockSave &save = blockSave(block);
    if (!save.ok)
        return false;
    if (articles.isEmpty())
        return true;
    // The first articles' import log names the block's.
    QString stepLog = block.assortmentText;
    bool ok;
    if (block.assortmentData) {
        // The target's own articles, each linked to the pool article of
        // its EAN (made when missing), which takes the flags.
        ok = importArticlesAsReference(articles, block.pool, true, true, block.flagIds)
             && importArticles(articles, block.target, stepLog, &save.newCount, &save.changedCount);
    } else {
        ok = importArticles(articles, block.pool, stepLog, &save.newCount, &save.changedCount);
        if (ok && !block.targetIsPool) {
            ok = importArticlesAsReference(articles, block.target, false, true, block.flagIds);
        } else if (ok) {
            // The ids are collected after importArticles, because an article gets its id from that
            // save; read before it, they might not yet be those of the stored rows.
            QList<QUuid> ids;
            ids.reserve(articles.size());
            for (const Orvelo_Artikel &article : std::as_const(articles))
                ids.append(article.id());
            ok = addArticleFlags(ids, block.flagIds);
        }
    }
    // importArticles may put another name into stepLog. Only the name of the first slice is kept,
    // so the block is reported under one log however many slices follow.
    if (!save.logWritten)
        save.logName = stepLog;
    save.logWritten = true;
    if (!ok)
        save.ok = false;
    return ok;
}

// Looks up stored articles by EAN alone. The lookup wants articles, so bare ones that carry
// nothing but the EAN are made for it. It searches the assortment the block deletes from: the pool
// when that is the target, otherwise the target.
bool OV_ImportCSVWorker::loadDeletedFromArticles(const Block &block, const QStringList &eans,
                                                  QHash<QString, Orvelo_Artikel> *stored)
{
    QList<Orvelo_Artikel> named;
    named.reserve(eans.size());
    for (const QString &ean : eans) {
        Orvelo_Artikel article;
        article.setEan(ean);
        named.append(article);
    }
    Orvelo_Assortment where = block.deletedFrom();
    return loadExistingArticles(named, where, stored, false);
}

bool OV_ImportCSVWorker::recoverDeletedArticles(const Block &block, const BlockStep &step, int *changedCount)
{
    // The target's deleted articles the files name again; their pool
    // articles follow. With the pool as target, the pool articles.
    QHash<QString, Orvelo_Artikel> stored;
    if (!loadDeletedFromArticles(block, step.recoverEans.values(), &stored))
        return false;
    QList<QUuid> ids;
    // Most files name articles that were never deleted; only those marked deleted are revived and
    // counted. With none left the method ends before any update, and that is a success.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        if (it.value().value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool())
            ids.append(it.value().id());
    }
    if (ids.isEmpty())
        return true;
    Orvelo_Artikel_Db_Object *table = articleTable();
    // The calls are chained, so the first that fails keeps the rest from running and table still
    // holds its error text. What the earlier calls changed goes back with the block's transaction.
    const bool ok = table->updateArticlePublishState(ids, Orvelo_Artikel_Db_Object::revivedPoolState, QDateTime())
                    && (block.targetIsPool
                        || (table->updateOuterPackagingState(ids, QDateTime())
                            && table->updatePoolArticleDeleteState(ids)));
    if (!ok) {
        setJobError(jobId(), OV_Error(tr("Deleted articles could not be recovered: %1").arg(table->lastError()),
                                      table->lastErrorDetail(), OV_Error::WorkerErrorCode));
        return false;
    }
    *changedCount += int(ids.size());
    return true;
}

// Marks the articles of a deleting step as deleted, together with the references to them and their
// group-map entries. Nothing is removed from the tables. The articles are read again here, since
// an earlier step of the same block may have created or revived them after the file was read. An
// article with two live references gives 3 rows and raises changedCount by 3.
bool OV_ImportCSVWorker::saveDeletions(const Block &block, const BlockStep &step, int *changedCount)
{
    Orvelo_Artikel_Db_Object *table = articleTable();
    auto failed = [&]() {
        setJobError(jobId(), OV_Error(tr("SQL Error: %1").arg(table->lastError()), table->lastErrorDetail(),
                                      OV_Error::WorkerErrorCode));
        return false;
    };
    if (step.deleteEans.isEmpty())
        return true;
    // The articles as the earlier steps of the block left them.
    QHash<QString, Orvelo_Artikel> stored;
    if (!loadDeletedFromArticles(block, step.deleteEans, &stored))
        return false;
    QList<Orvelo_Artikel> deletions;
    QSet<QString> taken;
    // An EAN may stand here more than once, as several deleting files can share the step; taken
    // lets each through once. Articles that are gone or already marked are passed over without an
    // error.
    for (const QString &ean : step.deleteEans) {
        const auto found = stored.constFind(ean);
        if (found == stored.constEnd() || taken.contains(ean)
            || found.value().value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool())
            continue;
        taken.insert(ean);
        Orvelo_Artikel article = found.value();
        article.detach();
        Orvelo_Artikel_Db_Object::markArticleDeleted(article);
        deletions.append(article);
    }
    if (deletions.isEmpty())
        return true;
    // The references are appended to rows and not to deletions, because the loop below runs over
    // deletions; adding to a list while it is walked would break the loop.
    QList<Orvelo_Artikel> rows = deletions;
    QList<QUuid> ids;
    for (const Orvelo_Artikel &article : std::as_const(deletions)) {
        ids.append(article.id());
        // An article of its own takes the references to it along; a
        // reference goes alone.
        if (!article.baseArticleId().isNull())
            continue;
        Orvelo_Artikel_Db_Object::ArticleList references;
        if (!table->select(references, {QVariant(article.id())}, Orvelo_Artikel_Db_Object::WhereBaseArticle))
            return failed();
        for (Orvelo_Artikel &reference : references) {
            // The article itself is in rows already; taken again it would be saved and counted
            // twice. References deleted earlier need no change.
            if (reference.id() == article.id()
                || reference.value(int(Orvelo_Artikel_Db_Object::FieldDeleted)).toBool())
                continue;
            Orvelo_Artikel_Db_Object::markArticleDeleted(reference);
            rows.append(reference);
            ids.append(reference.id());
        }
    }
    if (!table->saveArticles(rows) || !table->markGroupMapEntriesDeleted(ids))
        return failed();
    *changedCount += int(rows.size());
    return true;
}

// Ends the block: runs its steps in order, then commits or rolls back, then settles the step logs.
// Called by the lone file row or by the save row, whichever comes first; a later call returns the
// stored result. Any failed step, a cancel or a failed commit undoes all steps. The save row's
// counters in BlockSave are raised as the steps run and are of no meaning after a failure, so
// callers have to look at the result first.
bool OV_ImportCSVWorker::writeBlock(int index, OV_ImportCsvEntry &row, Block &block)
{
    // The pool articles, their references, flags and deletions of all
    // steps stand or fall together; the steps run in file order.
    BlockSave &save = blockSave(block);
    if (save.ended)
        return save.ok;
    bool ok = save.ok;
    for (BlockStep &step : block.steps) {
        if (!ok)
            break;
        if (step.deletes) {
            ok = saveDeletions(block, step, &save.changedCount);
            continue;
        }
        if (step.master) {
            QList<OV_ImportError> errors;
            // Its errors are collected in a list of their own and reported with the row at once,
            // unlike those of the other steps, which go to the attached list.
            ok = deleteProductsNotInMaster(step.masterEans, step.masterAssortmentId, &save.changedCount, errors);
            reportRowErrors(index, row, errors);
            continue;
        }
        // Slice by slice, each taken out of the step, so that the ids the
        // save gives them change the articles themselves instead of
        // copies, and let go once saved. One import log for the step.
        save.processed += int(step.order.size());
        if (!step.order.isEmpty()) {
            beginImportLog();
            while (ok && !step.order.isEmpty()) {
                // With 2500 articles and a slice size of 1000 the loop saves 1000, 1000 and 500.
                // The first n EANs leave the list before the save, so each round starts at
                // position 0, and the loop also ends after a failure, when ok turns false.
                const qsizetype n = qMin<qsizetype>(sliceSize(), step.order.size());
                QList<Orvelo_Artikel> articles;
                articles.reserve(n);
                for (qsizetype k = 0; k < n; ++k)
                    articles.append(step.articles.take(step.order.at(k)));
                step.order.remove(0, n);
                ok = saveArticleSlice(block, articles);
            }
            // Reached after a failed slice as well, so that each beginImportLog has its end and
            // the next step can begin a log of its own.
            endImportLog();
        }
        // Comes after the slices, so that an article deleted earlier has its new values before it
        // is revived.
        if (ok && !step.recoverEans.isEmpty())
            ok = recoverDeletedArticles(block, step, &save.changedCount);
    }
    // A cancel that came before the commit takes the block back; after
    // this point none is taken.
    if (!ok || !closeCancel()) {
        ok = false;
        save.scope.fail();
    } else {
        // Written inside the transaction, just before the commit: the names of the waiting logs
        // are stored exactly when the block is. If the program dies between the commit and
        // settleImportLogs, the next run finds them; after a rollback they are gone with the
        // block.
        recordPendingLogs();
    }
    // The commit itself can fail. That turns the result to false before the logs are settled, so
    // no log is put in place for a block that is not stored.
    if (!save.scope.end())
        ok = false;
    // The held statements go before the step logs are settled. The destructor releases them once
    // more, which only sets the same switch to false again.
    save.releaseStatements();
    // The step logs (ended with their steps) describe the block: in place
    // only when it was stored; a log that cannot be written is a job error,
    // the block stays stored.
    settleImportLogs(ok);
    if (!ok)
        m_blockFailed = true;
    save.ended = true;
    save.ok = ok;
    return ok;
}

// Closes the block for the job list: saves it unless the lone file row has done so, passes on the
// errors, sends the numbers and the refresh signals, and empties the block for the next load row.
// The refresh signals go out only after a commit, since their receivers may read the database.
bool OV_ImportCSVWorker::saveBlock(int index, OV_ImportCsvEntry &row, Block &block)
{
    // Not an error: the load row has reported its failure itself, and a profile of XML entries
    // alone has a closing row but no load row.
    if (!block.loaded) {
        row.setStatus(tr("Finished"));
        return true;
    }
    const bool ok = writeBlock(index, row, block);
    BlockSave &save = *block.save;
    // Errors kept by a lone file row move into the run's list here. runEntries sees the list grow
    // during this row and so reports them with the save row. They are cleared so that they are
    // handed on once.
    if (errorList())
        *errorList() += save.errors;
    save.errors.clear();
    const int newCount = save.newCount;
    const int changedCount = save.changedCount;
    const int processed = save.processed;
    const QString logName = save.logWritten ? save.logName : block.assortmentText;
    if (ok && !logName.isEmpty())
        Q_EMIT progressInfo(jobId(), OV_WorkerInfo(15, logName, index));
    // After a rollback nothing is new or changed, whatever the steps had counted. The processed
    // number stays, as it tells how many articles were tried.
    row.setNewItems(ok ? newCount : 0);
    row.setChangedItems(ok ? changedCount : 0);
    row.setItemsProcessed(processed);
    Q_EMIT progressInfo(jobId(), OV_WorkerInfo(18, index, processed, row.newItems(), row.changedItems(),
                                               row.errors()));
    if (ok && (newCount > 0 || changedCount > 0))
        Q_EMIT refresh_articles(newCount, changedCount);
    if (ok && !block.targetIsPool)
        Q_EMIT assortmentUpdated(block.target.id());
    row.setStatus(ok ? tr("Finished") : tr("save data failed"));
    // Destroys the BlockSave, so the reference save is invalid from here on; the numbers needed
    // were copied before. Its transaction has ended, so nothing is rolled back.
    block = Block();
    return ok;
}

// ---------------------------------------------------------------------------
// Import log

QString OV_ImportCSVWorker::mappingName(const QUuid &id)
{
    if (id.isNull())
        return QString();
    auto it = m_mappingNames.constFind(id);
    if (it != m_mappingNames.constEnd())
        return *it;
    QString name;
    const QList<OrveloItem> found = mappingTable()->select({id}, OV_Mapping_Db_Object::WhereById);
    if (!found.isEmpty())
        name = found.first().value(int(OV_Mapping_Db_Object::FieldName)).toString();
    // An empty name is stored too, so a mapping that does not exist is asked for only once.
    // buildJobRows clears the names, so a new load sees a renamed mapping.
    m_mappingNames.insert(id, name);
    return name;
}

// Keeps, for each profile entry, the log fields that all its files share; logEntryRow later copies
// them and adds those of the file. An entry without files is also remembered as missing, unless it
// is inactive: with 3 entries that found nothing, one of them inactive, the log counts 2 missing.
void OV_ImportCSVWorker::recordLogEntry(const OV_ImportProfileEntry &entry, const QString &defaultFolder,
                                        bool filesFound)
{
    using L = OV_ImportLogEntry_Db_Object;
    using E = OV_ImportProfileEntry;
    OrveloItem row;
    row.setValue(int(L::FieldProfileEntryId), entry.id());
    row.setValue(int(L::FieldSequence), entry.value(E::FieldSequence).toInt());
    row.setValue(int(L::FieldImportPath), entryFolder(entry, defaultFolder));
    row.setValue(int(L::FieldWildcard), csvworker::entryText(entry, E::FieldWildcard));
    row.setValue(int(L::FieldMappingId), csvworker::entryUuid(entry, E::FieldMappingId));
    row.setValue(int(L::FieldAction), entry.value(E::FieldAction).toInt());
    row.setValue(int(L::FieldFileFound), filesFound);
    m_entryLogRows.insert(entry.id(), row);
    if (!filesFound && !csvworker::entryFlag(entry, E::FieldInactive))
        m_entriesWithoutFiles.append(row);
}

// Writes the run's log record and one entry for each active file row and each entry without files.
// The import does not depend on it: if the record cannot be written the run goes on without a log,
// and if only the entries fail the record stays. The entries are written before the first row
// runs, so a run that breaks off still shows what it was to import.
void OV_ImportCSVWorker::openImportLog(const QList<OV_ImportCsvEntry> &rows)
{
    using G = OV_ImportLog_Db_Object;
    using L = OV_ImportLogEntry_Db_Object;
    // Emptied before the check of the profile id, because a null log id is the sign for the later
    // methods that this run has no log: recordPendingLogs and closeImportLog then write nothing,
    // and nothing of an earlier run is updated again.
    m_importLog = OrveloItem();
    m_importLogEntries.clear();
    m_runCompleted = false;
    m_blockFailed = false;
    m_endCancelled = false;
    if (m_profileId.isNull())
        return;
    OrveloItem log;
    log.setValue(int(G::FieldId), QUuid::createUuid());
    log.setValue(int(G::FieldProfileId), m_profileId);
    log.setValue(int(G::FieldProfileName), profileName());
    log.setValue(int(G::FieldAssortmentId), m_profileAssortmentId);
    log.setValue(int(G::FieldUserName), csvworker::userName());
    const QList<OrveloItem> clients = tableObject(QStringLiteral("Clients"))
                                          ? tableObject(QStringLiteral("Clients"))->select({})
                                          : QList<OrveloItem>();
    log.setValue(int(G::FieldLoginName),
                 clients.isEmpty() ? QString() : clients.first().value(QStringLiteral("ClientId")).toString());
    log.setValue(int(G::FieldApplication), QCoreApplication::applicationName());
    log.setValue(int(G::FieldStartDateTime), QDateTime::currentDateTime());
    log.setValue(int(G::FieldFileCount), 0);
    log.setValue(int(G::FieldMissingFileCount), int(m_entriesWithoutFiles.size()));
    log.setValue(int(G::FieldErrorCount), 0);
    log.setValue(int(G::FieldCompleted), false);
    log.setValue(int(G::FieldProcessId), OV_ImportRunRecord::processId());
    log.setValue(int(G::FieldHostName), OV_ImportRunRecord::hostName());
    if (!importLogTable()->insertItem(log)) {
        // Another program's write lock is an error of the job, which says so
        // in one message.
        if (OV_LockWait::isLockWaitError(importLogTable()->lastError()))
            setJobError(jobId(), OV_Error(importLogTable()->lastError(), importLogTable()->lastErrorDetail(),
                                          OV_Error::WorkerErrorCode));
        else
            qWarning().noquote() << "import log could not be written:" << importLogTable()->lastError();
        return;
    }
    // Set only after the insert has succeeded, so a log id in m_importLog means that its record
    // exists.
    m_importLog = log;
    // Each file row keeps only what its profile entry's row lacks; the rows
    // are written in chunks of one transaction, made as they go.
    QString folder;
    for (int i = 0; i < rows.size(); ++i) {
        const OV_ImportCsvEntry &row = rows.at(i);
        if (!row.active() || row.filePath().isEmpty())
            continue;
        LogEntryState state;
        state.id = QUuid::createUuid();
        state.profileEntryId = row.profileEntryId();
        const QString rowFolder = QFileInfo(row.filePath()).absolutePath();
        // One text for the rows of one folder.
        if (rowFolder != folder)
            folder = rowFolder;
        state.folder = folder;
        state.fileName = row.fileName();
        m_importLogEntries.insert(i, state);
    }
    // The file count changes only in memory here; it reaches the database with the next update of
    // the record, at a block's commit or at the end of the run.
    m_importLog.setValue(int(G::FieldFileCount), int(m_importLogEntries.size()));
    const QUuid logId = log.value(int(G::FieldId)).toUuid();
    QList<int> fileRows = m_importLogEntries.keys();
    std::sort(fileRows.begin(), fileRows.end());
    // Two lists are numbered as one: first the file rows, sorted by row index because a hash gives
    // its keys in no order, then the entries without files. With 600 file rows and 50 entries the
    // total is 650; the chunks are 0 to 499 and 500 to 649, and k = 600 is entry 0 of the second
    // list.
    const qsizetype total = fileRows.size() + m_entriesWithoutFiles.size();
    if (total == 0)
        return;
    constexpr qsizetype chunk = 500;
    // One commit for all chunks.
    OV_TransactionScope scope(dbConnection());
    bool written = true;
    for (qsizetype from = 0; written && from < total; from += chunk) {
        QList<OrveloItem> inserts;
        inserts.reserve(qMin(chunk, total - from));
        for (qsizetype k = from; k < total && k < from + chunk; ++k) {
            if (k < fileRows.size()) {
                inserts.append(logEntryRow(m_importLogEntries.value(fileRows.at(k))));
                continue;
            }
            OrveloItem entry = m_entriesWithoutFiles.at(k - fileRows.size());
            entry.detach();
            entry.setValue(int(L::FieldId), QUuid::createUuid());
            entry.setValue(int(L::FieldImportLogId), logId);
            entry.setValue(int(L::FieldMappingName), mappingName(entry.value(int(L::FieldMappingId)).toUuid()));
            inserts.append(entry);
        }
        written = importLogEntryTable()->insert(inserts);
    }
    // As one insert did, the chunks written before a failed one stay.
    QString problem = written ? QString() : importLogEntryTable()->lastError();
    // The scope is ended after a failed insert too, but its error is taken only if the inserts
    // went well, so that the first cause is the one reported.
    if (!scope.end() && written)
        problem = scope.lastError();
    if (!problem.isEmpty())
        qWarning().noquote() << "import log entries could not be written:" << problem;
}

// Builds the full database row from the short state: the fields shared by the entry's files first,
// then those of the file over them. The folder replaces the entry's path, and the profile entry id
// is set again in case no shared row is known. Used both for the first insert and for the update
// at the end, so both write the same set of fields.
OrveloItem OV_ImportCSVWorker::logEntryRow(const LogEntryState &state)
{
    using L = OV_ImportLogEntry_Db_Object;
    OrveloItem entry = m_entryLogRows.value(state.profileEntryId);
    entry.detach();
    entry.setValue(int(L::FieldProfileEntryId), state.profileEntryId);
    entry.setValue(int(L::FieldImportPath), state.folder);
    entry.setValue(int(L::FieldFileName), state.fileName);
    entry.setValue(int(L::FieldFileFound), true);
    entry.setValue(int(L::FieldId), state.id);
    entry.setValue(int(L::FieldImportLogId), m_importLog.value(int(OV_ImportLog_Db_Object::FieldId)));
    entry.setValue(int(L::FieldMappingName), mappingName(entry.value(int(L::FieldMappingId)).toUuid()));
    // Times and counts not known yet are left out: an invalid date or a negative number means not
    // set. When the log is opened none of the four is there, and after the row has finished a
    // count of 0 is written as a real 0.
    if (state.start.isValid())
        entry.setValue(int(L::FieldStartDateTime), state.start);
    if (state.end.isValid())
        entry.setValue(int(L::FieldEndDateTime), state.end);
    if (state.changedArticles >= 0)
        entry.setValue(int(L::FieldChangedArticles), state.changedArticles);
    if (state.errors >= 0)
        entry.setValue(int(L::FieldErrorCount), state.errors);
    return entry;
}

void OV_ImportCSVWorker::startLogEntry(int rowIndex)
{
    // Rows without an entry, such as load and save rows, are passed over. The start time stays in
    // memory and is written together with the end time.
    auto it = m_importLogEntries.find(rowIndex);
    if (it != m_importLogEntries.end())
        it->start = QDateTime::currentDateTime();
}

void OV_ImportCSVWorker::finishLogEntry(int rowIndex, int changedArticles, int errors)
{
    // The run counts the errors of every row, also of a row without an
    // entry (a block's save row).
    const int before = m_importLog.value(int(OV_ImportLog_Db_Object::FieldErrorCount)).toInt();
    m_importLog.setValue(int(OV_ImportLog_Db_Object::FieldErrorCount), before + errors);
    auto it = m_importLogEntries.find(rowIndex);
    if (it == m_importLogEntries.end())
        return;
    // The entry's numbers are set before the partner check, so an entry that is held back keeps
    // them in the hash until it is written. A negative changedArticles leaves the value as it was.
    it->end = QDateTime::currentDateTime();
    if (changedArticles >= 0)
        it->changedArticles = changedArticles;
    it->errors = errors;
    if (holdPartnerLogEntry(rowIndex))
        return;
    if (!importLogEntryTable()->update({logEntryRow(*it)}))
        qWarning().noquote() << "import log entry could not be updated:" << importLogEntryTable()->lastError();
    // Its row is written in full: nothing of it is needed again.
    m_importLogEntries.erase(it);
}

// Puts the names of the step logs still waiting into the run's record. Called by writeBlock before
// the commit, on the connection of its transaction. Without a record or without waiting logs there
// is nothing to do, and a failed update is only a warning, so it does not cost the block.
void OV_ImportCSVWorker::recordPendingLogs()
{
    using G = OV_ImportLog_Db_Object;
    if (m_importLog.value(int(G::FieldId)).toUuid().isNull())
        return;
    const QString names = pendingLogNames();
    if (names.isEmpty())
        return;
    m_importLog.setValue(int(G::FieldPendingLogs), names);
    if (!importLogTable()->update({m_importLog}))
        qWarning().noquote() << "import log could not name its pending logs:" << importLogTable()->lastError();
}

// Writes the end of the run into its record. The waiting log names are cleared, since each block
// has settled its own by now. With all rows run and every block stored Completed is true; one
// block not stored makes it false, and the reason then names the block unless the run was
// cancelled. Errors of single rows do not change Completed, they show in the error count.
void OV_ImportCSVWorker::closeImportLog()
{
    using G = OV_ImportLog_Db_Object;
    if (!m_importLog.value(int(G::FieldId)).toUuid().isNull()) {
        m_importLog.setValue(int(G::FieldPendingLogs), QVariant());
        m_importLog.setValue(int(G::FieldEndDateTime), QDateTime::currentDateTime());
        // A block that was not stored makes the run a failed one.
        m_importLog.setValue(int(G::FieldCompleted), m_runCompleted && !m_blockFailed);
        // A block a cancel took back is the cancel's, not a failure.
        const QString reason = m_blockFailed && !m_endCancelled ? tr("failed: a block was not stored") : m_endReason;
        if (!reason.isEmpty())
            m_importLog.setValue(int(G::FieldEndReason), reason);
        if (!importLogTable()->update({m_importLog}))
            qWarning().noquote() << "import log could not be updated:" << importLogTable()->lastError();
    }
    // Both are emptied even if the update failed, so nothing of this run can be written by a later
    // one.
    m_importLog = OrveloItem();
    m_importLogEntries.clear();
}
