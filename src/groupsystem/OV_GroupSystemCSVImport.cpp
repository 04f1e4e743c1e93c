/*
 * Brings a group tree in the database in line with a CSV file, one run per object. The stored rows
 * are loaded into memory first, then the file's candidates are checked against them, and the
 * survivors land in m_accepted. The chosen option turns m_accepted and m_stored into lists of
 * updates and inserts; texts and documents are sorted into their own lists on the way and written
 * after the entries. The check decides what is accepted and m_sequences guards the numbers, so
 * these steps cannot change places. Refused rows become warnings or logged errors and do not stop
 * the run, while a failed write undoes it as a whole. The asynchronous class wraps the same run
 * and passes its signals on.
 */
#include "groupsystem/OV_GroupSystemCSVImport.h"

#include "core/FileHelpers.h"
#include "core/items/OV_Error.h"
#include "core/items/OV_UuidValue.h"
#include "core/shell/OV_PathSettings.h"
#include "db/OV_SqlValue.h"
#include "db/OV_TableObjectFactory.h"
#include "db/OV_TransactionScope.h"
#include "db/dialect/OV_SqlDialect.h"
#include "db/dialect/OV_SqlDriver.h"
#include "groupsystem/OV_GroupSystemRows.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace {

using Candidate = OV_GroupSystemCsvReader::Candidate;

const QString kEntryTable = QStringLiteral("GroupSystemEntry");
const QString kTextTable = QStringLiteral("GroupSystemEntryText");
const QString kDocumentTable = QStringLiteral("GroupSystemEntryDocument");
const QString kMapTable = QStringLiteral("GroupMapEntry");

// Brings ids to one text form without braces, so that ids held in different variant types still
// match as hash keys.
QString uuidKey(const QVariant &value)
{
    return OV_UuidValue::read(value).toString(QUuid::WithoutBraces);
}

// A stored text and a text from the file count as the same one when entry, language and text type
// agree. The entry id is part of the key, so it has to be set on a text before the key is built.
QString textKey(const OrveloItem &text)
{
    return uuidKey(text.value(QStringLiteral("GroupSystemEntryId"))) + QLatin1Char('|')
           + text.value(QStringLiteral("LanguageId")).toString() + QLatin1Char('|')
           + text.value(QStringLiteral("TextTypeId")).toString();
}

QString documentKey(const OrveloItem &document)
{
    return uuidKey(document.value(QStringLiteral("GroupSystemEntryId"))) + QLatin1Char('|')
           + document.value(QStringLiteral("DocumentGroup")).toString() + QLatin1Char('|')
           + document.value(QStringLiteral("Source")).toString();
}

QString groupIdOf(const OrveloItem &entry)
{
    return entry.value(QStringLiteral("GroupId")).toString();
}

QString parentOf(const OrveloItem &entry)
{
    return entry.value(QStringLiteral("Parent")).toString();
}

// A missing or null flag converts to 0 and so reads as not deleted.
bool markedDeleted(const OrveloItem &entry)
{
    return entry.value(QStringLiteral("Deleted")).toInt() == 1;
}

void markChanged(OrveloItem &item)
{
    item.setChanged(true);
    item.setState(OrveloItem::StateModified);
}

void markNew(OrveloItem &item)
{
    item.setNew(true);
    item.setState(OrveloItem::StateNew);
}

} // namespace

OV_GroupSystemCSVImport::OV_GroupSystemCSVImport(const OV_GroupSystemCSVImportParams &params,
                                                 const Orvelo_DB_Connection &connection)
    : m_params(params)
    , m_connection(connection)
    , m_reader(params.groupSystemId)
{
}

OV_GroupSystemCSVImport::~OV_GroupSystemCSVImport() = default;

QString OV_GroupSystemCSVImport::logFolder(const QString &systemPath)
{
    return systemPath + QStringLiteral("/GroupSystemCSV-Import");
}

// Each table object is created on first use and then kept in m_tables, which owns it; callers
// borrow the pointer and must not delete it. A null result is kept as well, which loadStoredState
// tests for the entry table.
OV_GroupSystemCSVImport::Table *OV_GroupSystemCSVImport::table(const QString &name)
{
    auto it = m_tables.find(name);
    if (it == m_tables.end())
        it = m_tables.insert(name, std::shared_ptr<Table>(OV_TableObjectFactory::itemTable(name, m_connection).release()));
    return it.value().get();
}

// Runs the steps in order and reports progress from 1 to 5. False means an early stop, in which
// case finish() is not reached and done() is not sent. A run that was rolled back still returns
// true and ends through finish(), which logs it.
bool OV_GroupSystemCSVImport::readEntriesFile()
{
    emit sendLabelString(tr("Reading the CSV file..."));
    emit itemsToProcess(5);
    emit itemsProcessed(1);
    if (!m_reader.readEntries(m_params.filePath, m_params.codecName)) {
        emit error(m_reader.fatal());
        return false;
    }
    emit sendLabelString(tr("Creating db objetcs..."));
    emit itemsProcessed(2);
    m_errors = m_reader.errors;
    // Group "1" counts as an existing parent even if neither the file nor the database has a row
    // for it.
    m_knownGroupIds.insert(QStringLiteral("1"));
    // All candidates are registered before any parent is checked, so a child may stand above its
    // parent in the file.
    for (const Candidate &candidate : m_reader.candidates())
        m_knownGroupIds.insert(candidate.groupId());
    if (!evaluateEntries())
        return false;
    finish();
    return true;
}

// Fills the in-memory picture that the later steps compare with. It must run before
// checkCandidates, which needs the stored group ids and the leaves that carry map rows.
bool OV_GroupSystemCSVImport::loadStoredState()
{
    Table *entries = table(kEntryTable);
    if (!entries) {
        emit error(tr("No table object for %1").arg(kEntryTable));
        return false;
    }
    QList<OrveloItem> rows;
    if (!entries->select(rows, {m_params.groupSystemId})) {
        emit error(tr("Error while executing sql.\n%1").arg(entries->lastError()));
        return false;
    }
    QVariantList ids;
    QVariantList leafIds;
    for (const OrveloItem &row : std::as_const(rows)) {
        const int index = int(m_stored.size());
        // The deleted flag is remembered separately because copyCandidate resets the one in the
        // entry; the options later need to know how the row was stored.
        m_stored.append(Stored {row, markedDeleted(row)});
        m_storedByGroupId.insert(groupIdOf(row), index);
        // Parents are recorded by GroupId, not by Id, so applyDeleteExisting can walk down the
        // tree from a row's GroupId.
        m_storedByParent[parentOf(row)].append(index);
        m_knownGroupIds.insert(groupIdOf(row));
        ids.append(row.value(QStringLiteral("Id")));
        if (row.value(QStringLiteral("GroupType")).toString() == QLatin1String("leaf"))
            leafIds.append(row.value(QStringLiteral("Id")));
    }
    const OV_Result<QList<OrveloItem>> texts = OV_GroupSystemRows::selectByEntryIds(kTextTable, m_connection, ids);
    for (const OrveloItem &text : texts.value_or(QList<OrveloItem>()))
        m_storedTexts.insert(textKey(text), text);
    const OV_Result<QList<OrveloItem>> documents = OV_GroupSystemRows::selectByEntryIds(kDocumentTable, m_connection, ids);
    for (const OrveloItem &document : documents.value_or(QList<OrveloItem>()))
        m_storedDocuments.insert(documentKey(document), document);
    // The later read's error, as before.
    const QString readError = documents ? texts.errorMessage() : documents.errorMessage();
    if (!readError.isEmpty())
        emit error(tr("Error while executing sql.\n%1").arg(readError));
    // Only option 0 asks about map rows, see isLeafWithGroupMapEntries, so the query is spared for
    // the others.
    if (m_params.option != OV_GroupSystemCSVImportParams::CreateOrUpdate || leafIds.isEmpty())
        return true;
    // The stored leaves that carry group-map rows (deleted ones included).
    const OV_SqlDialect &dialect = entries->dialect();
    const OV_SqlDriver driver(m_connection.driverName());
    QHash<QString, QString> groupIdById;
    // The query below returns entry ids, while the checks work with group ids; this table
    // translates between them.
    for (const Stored &stored : std::as_const(m_stored))
        groupIdById.insert(uuidKey(stored.entry.value(QStringLiteral("Id"))), groupIdOf(stored.entry));
    for (const QVariantList &part : OV_GroupSystemRows::chunks(leafIds, m_connection)) {
        QSqlQuery query(m_connection.database());
        // One placeholder is written per id: a part of three ids ends in IN (?,?,?). The loop
        // below binds the ids in the same number.
        const QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IN (%3)")
                                .arg(dialect.quote(QStringLiteral("GroupSystemEntryId")), dialect.quote(kMapTable),
                                     QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        if (!query.prepare(sql)) {
            emit error(tr("Error while preparing sql.\n%1").arg(query.lastError().text()));
            continue;
        }
        for (const QVariant &id : part)
            query.addBindValue(OV_SqlValue::toSql(id, QMetaType::QUuid, dialect, driver));
        if (!query.exec()) {
            emit error(tr("Error while executing sql.\n%1").arg(query.lastError().text()));
            continue;
        }
        while (query.next())
            m_leavesWithMapRows.insert(groupIdById.value(uuidKey(query.value(0))));
    }
    return true;
}

// Such a leaf may not become a node under option 0. Under the other options the answer is false
// for any group.
bool OV_GroupSystemCSVImport::isLeafWithGroupMapEntries(const QString &groupId) const
{
    return m_params.option == OV_GroupSystemCSVImportParams::CreateOrUpdate && m_leavesWithMapRows.contains(groupId);
}

// Groups the candidates by parent, drops the unusable ones with a warning, sets GroupType on the
// rest and enters them in m_accepted. What is missing from m_accepted afterwards is treated by the
// options as not named in the file.
void OV_GroupSystemCSVImport::checkCandidates()
{
    const QList<Candidate> &candidates = m_reader.candidates();
    // The hash has no order of its own; this list keeps the parents in the order in which the file
    // first names them, and the warnings follow it.
    QStringList parents;
    QHash<QString, QList<int>> byParent;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString parent = candidates.at(i).parent();
        if (!byParent.contains(parent))
            parents.append(parent);
        byParent[parent].append(i);
    }
    // Deleting takes only the group ids from the file, so a missing or repeated sequence does not
    // matter there.
    const bool checkSequences = m_params.option != OV_GroupSystemCSVImportParams::DeleteExisting;
    for (const QString &parent : std::as_const(parents)) {
        // Known parents are "1", any group id in the file and any stored one, deleted rows
        // included. An unknown parent drops all candidates directly below it with a single
        // warning.
        if (!m_knownGroupIds.contains(parent)) {
            m_warnings.append(tr("Parent %1 does not exist! Will be skipped.").arg(parent));
            continue;
        }
        if (isLeafWithGroupMapEntries(parent)) {
            m_warnings.append(
                tr("Parent %1 is a leaf with assigned group map entries and cannot get children! Will be skipped.").arg(parent));
            continue;
        }
        // Numbers must be unique among siblings only, so the set starts empty for each parent.
        // With 1, 2, 2 below one parent the third candidate is dropped; a 2 below another parent
        // is fine.
        QSet<int> taken;
        for (int index : byParent.value(parent)) {
            const Candidate &candidate = candidates.at(index);
            if (checkSequences) {
                bool isNumber = false;
                const int sequence = candidate.entry.value(QStringLiteral("Sequence")).toString().toInt(&isNumber);
                if (!isNumber) {
                    m_warnings.append(tr("Sequence can only be a number!"));
                    continue;
                }
                if (taken.contains(sequence)) {
                    m_warnings.append(tr("Entry %1 has a sequence %2 that already exists for parent %3")
                                          .arg(candidate.groupId(), QString::number(sequence), parent));
                    continue;
                }
                taken.insert(sequence);
            }
            const QString groupId = candidate.groupId();
            // A candidate is a node when another candidate names it as parent. With 10 below 1 and
            // 20 below 10, 10 becomes a node and 20 a leaf. A group with map rows stays a leaf,
            // since its children were or will be skipped above.
            const bool leaf = !byParent.contains(groupId) || isLeafWithGroupMapEntries(groupId);
            m_reader.candidate(index).entry.setValue(QStringLiteral("GroupType"),
                                                     leaf ? QStringLiteral("leaf") : QStringLiteral("node"));
            m_accepted.insert(groupId, index);
        }
    }
}

// Returns false only for failures before the transaction starts. From there on a failure goes into
// m_errors and the result is true, so that the caller still writes the log.
bool OV_GroupSystemCSVImport::evaluateEntries()
{
    if (!loadStoredState())
        return false;
    emit sendLabelString(tr("Evaluate group entries..."));
    emit itemsProcessed(3);
    checkCandidates();
    emit sendLabelString(tr("Processing the option..."));
    emit itemsProcessed(4);
    // The documents are read before the transaction opens: if the file cannot be read, the run
    // stops with nothing written.
    if (!m_params.documentsFilePath.isEmpty()) {
        if (!m_reader.readDocuments(m_params.documentsFilePath, m_params.codecName)) {
            emit error(m_reader.fatal());
            return false;
        }
        m_warnings.append(m_reader.warnings);
    }
    using P = OV_GroupSystemCSVImportParams;
    // An option outside 0 to 2, such as the default of -1, ends here after the checks without
    // writing anything.
    if (m_params.option < P::CreateOrUpdate || m_params.option > P::DeleteExisting)
        return true;
    OV_TransactionScope scope(m_connection);
    QString failure;
    if (m_params.option == P::CreateOrUpdate)
        failure = applyCreateOrUpdate();
    else if (m_params.option == P::DeleteAndCreate)
        failure = applyDeleteAndCreate();
    else
        failure = applyDeleteExisting();
    // Texts and documents refer to entry ids, so they follow the entries, and only if those were
    // written. The deleting option leaves both tables alone.
    if (failure.isEmpty() && m_params.option != P::DeleteExisting)
        failure = writeTexts();
    if (failure.isEmpty() && m_params.option != P::DeleteExisting)
        failure = writeDocuments();
    if (!failure.isEmpty())
        scope.fail();
    // end() stands first in the condition so that the transaction is closed in every case. The
    // scope's own error is used only if no write has failed before, which keeps the first cause in
    // the log.
    if (!scope.end() && failure.isEmpty())
        failure = scope.lastError();
    if (!failure.isEmpty() || !scope.ok()) {
        m_errors.append(failure);
        m_errors.append(tr("Nothing was saved: the import was rolled back."));
    }
    return true;
}

// Overlays a stored entry with the values from the file. Empty cells do not erase anything: the
// stored value stays. Id and GroupSystemId keep their stored values, so the row remains the same
// one for its texts, documents and map rows.
void OV_GroupSystemCSVImport::copyCandidate(Stored &stored, const Candidate &candidate)
{
    OrveloItem &entry = stored.entry;
    const QStringList skipped {QStringLiteral("Id"), QStringLiteral("GroupSystemId")};
    const QHash<QString, int> fields = candidate.entry.dataDef().fieldIdsByName();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const QVariant value = candidate.entry.value(it.value());
        if (!skipped.contains(it.key()) && value.isValid() && !value.toString().isEmpty())
            entry.changeValue(it.key(), value, true);
    }
    // Set after the loop so that it wins over any Deleted value copied from the candidate; being
    // named in the file brings a deleted entry back.
    entry.changeValue(QStringLiteral("Deleted"), 0, true);
    markChanged(entry);
}

// Claims the entry's number below its parent and returns false if it is taken. Unlike the check in
// checkCandidates, m_sequences lasts for the whole run and also holds numbers of stored entries.
// The order of calls therefore decides who keeps a number: the first caller wins. Text that is no
// number counts as 0.
bool OV_GroupSystemCSVImport::registerSequence(const OrveloItem &entry)
{
    QSet<int> &taken = m_sequences[parentOf(entry)];
    const int sequence = entry.value(QStringLiteral("Sequence")).toString().toInt();
    if (taken.contains(sequence))
        return false;
    taken.insert(sequence);
    return true;
}

// Splits the texts into updates and inserts by whether the same key is already stored. The lists
// are only collected here; writeTexts saves them once the entries are written.
void OV_GroupSystemCSVImport::sortTexts(const QList<OrveloItem> &texts, const QVariant &entryId)
{
    for (OrveloItem text : texts) {
        text.detach();
        // The text gets the id of the entry it will really belong to, which for a stored entry is
        // the database id. This has to come before textKey, or the lookup would miss the stored
        // text.
        text.setValue(QStringLiteral("GroupSystemEntryId"), entryId);
        if (m_storedTexts.contains(textKey(text))) {
            markChanged(text);
            m_textsToUpdate.append(text);
        } else {
            markNew(text);
            m_textsToInsert.append(text);
        }
    }
}

void OV_GroupSystemCSVImport::sortDocuments(const QList<OrveloItem> &documents, const QVariant &entryId)
{
    for (OrveloItem document : documents) {
        document.detach();
        document.setValue(QStringLiteral("GroupSystemEntryId"), entryId);
        const auto stored = m_storedDocuments.constFind(documentKey(document));
        if (stored != m_storedDocuments.constEnd()) {
            // A known document takes over the Id of its stored row, so that the update addresses
            // that row.
            document.setValue(QStringLiteral("Id"), stored->value(QStringLiteral("Id")));
            markChanged(document);
            m_documentsToUpdate.append(document);
        } else {
            markNew(document);
            m_documentsToInsert.append(document);
        }
    }
}

// Turns what is left in m_accepted into inserts, so the options must first remove the stored
// entries they have handled. Entries whose number is taken are logged and left out.
void OV_GroupSystemCSVImport::takeNewEntries(QList<OrveloItem> &inserts)
{
    // The remaining candidates in file order, each after the remaining
    // candidate that is its parent: a refused entry takes its new children
    // (and theirs) with it.
    QList<int> remaining = m_accepted.values();
    const QList<Candidate> &candidates = m_reader.candidates();
    QHash<int, int> depth;
    // Counts how many remaining candidates lie above an entry and remembers each result. If the
    // file lists 30 below 20, 20 below 10 and 10 below 1, the depths are 2, 1 and 0, and the
    // entries are handled as 10, 20, 30. The guard grows with each step up; without it, candidates
    // that are each other's parents would recurse forever.
    const std::function<int(int, int)> depthOf = [&](int index, int guard) -> int {
        const auto known = depth.constFind(index);
        if (known != depth.cend())
            return known.value();
        const auto parent = m_accepted.constFind(candidates.at(index).parent());
        // A cycle among the candidates ends the walk.
        const int d = parent == m_accepted.cend() || guard > remaining.size() ? 0 : depthOf(parent.value(), guard + 1) + 1;
        depth.insert(index, d);
        return d;
    };
    for (int index : std::as_const(remaining))
        depthOf(index, 0);
    // Within one depth the candidate index decides, which restores the file order that the values
    // of the hash do not have.
    std::sort(remaining.begin(), remaining.end(), [&depth](int a, int b) {
        return std::pair(depth.value(a), a) < std::pair(depth.value(b), b);
    });
    // One pass is enough because parents are handled before their children: a refusal is already
    // recorded when the children are reached.
    QSet<QString> refused;
    for (int index : std::as_const(remaining)) {
        const Candidate &candidate = candidates.at(index);
        if (refused.contains(candidate.parent())) {
            m_errors.append(tr("Entry %1 was not imported: its parent %2 was refused")
                                .arg(OV_Error::oneLine(candidate.groupId(), 60), OV_Error::oneLine(candidate.parent(), 60)));
            refused.insert(candidate.groupId());
            continue;
        }
        if (!registerSequence(candidate.entry)) {
            m_errors.append(tr("Sequence %1 already existing for parent %2")
                                .arg(candidate.entry.value(QStringLiteral("Sequence")).toString(), candidate.parent()));
            refused.insert(candidate.groupId());
            continue;
        }
        OrveloItem entry = candidate.entry;
        entry.detach();
        entry.changeValue(QStringLiteral("Deleted"), 0, true);
        markNew(entry);
        inserts.append(entry);
        sortTexts(candidate.texts, entry.value(QStringLiteral("Id")));
        sortDocuments(m_reader.documentsByGroup().value(candidate.groupId()), entry.value(QStringLiteral("Id")));
    }
    m_accepted.clear();
}

// Works in three passes: reserve the numbers of untouched stored entries, update the stored
// entries that the file names, then insert the rest. Stored entries missing from the file are not
// changed.
QString OV_GroupSystemCSVImport::applyCreateOrUpdate()
{
    // Stored entries the file does not name keep their numbers first, so a
    // re-imported entry never takes a number a sibling still holds.
    for (const Stored &stored : std::as_const(m_stored)) {
        // If an unnamed sibling holds 3, a row from the file asking for 3 below the same parent is
        // refused. Deleted entries reserve nothing, so their numbers can be used again.
        if (!m_accepted.contains(groupIdOf(stored.entry)) && !stored.wasDeleted)
            registerSequence(stored.entry);
    }
    QList<OrveloItem> updates;
    QSet<QUuid> restored;
    for (Stored &stored : m_stored) {
        const QString groupId = groupIdOf(stored.entry);
        const auto accepted = m_accepted.constFind(groupId);
        if (accepted == m_accepted.constEnd())
            continue;
        const Candidate &candidate = m_reader.candidates().at(accepted.value());
        copyCandidate(stored, candidate);
        if (!registerSequence(stored.entry)) {
            m_errors.append(tr("Sequence %1 already existing for parent %2")
                                .arg(stored.entry.value(QStringLiteral("Sequence")).toString(), parentOf(stored.entry)));
            continue;
        }
        const QVariant id = stored.entry.value(QStringLiteral("Id"));
        // Noted only after the number was accepted, so a refused entry does not get its map rows
        // back.
        if (stored.wasDeleted)
            restored.insert(OV_UuidValue::read(id));
        sortTexts(candidate.texts, id);
        sortDocuments(m_reader.documentsByGroup().value(groupId), id);
        updates.append(stored.entry);
        m_accepted.remove(groupId);
    }
    QList<OrveloItem> inserts;
    takeNewEntries(inserts);
    Table *entries = table(kEntryTable);
    if (!inserts.isEmpty() && !entries->insert(inserts))
        return entries->lastError();
    // All rows of one call share a freshly created id.
    if (!updates.isEmpty() && !entries->updateWithHistory(updates, QUuid::createUuid()))
        return entries->lastError();
    return setGroupMapEntriesDeleted(restored, false);
}

// Makes the tree match the file: stored entries that it does not name are marked deleted, named
// ones are updated, and the rest is inserted. Rows are marked, not removed.
QString OV_GroupSystemCSVImport::applyDeleteAndCreate()
{
    QList<OrveloItem> updates;
    // Holds only entries that were not deleted before. Rows already deleted are written again, but
    // the DeleteDate of their map rows stays as it was.
    QSet<QUuid> deleted;
    for (Stored &stored : m_stored) {
        const QString groupId = groupIdOf(stored.entry);
        // Entries with parent "0" are neither marked deleted nor updated, here and in the second
        // loop.
        if (parentOf(stored.entry) == QLatin1String("0"))
            continue;
        const auto accepted = m_accepted.constFind(groupId);
        if (accepted != m_accepted.constEnd())
            continue;
        // Entries leaving the tree hold no number and lose their articles.
        if (!stored.wasDeleted)
            deleted.insert(OV_UuidValue::read(stored.entry.value(QStringLiteral("Id"))));
        stored.entry.changeValue(QStringLiteral("Deleted"), 1, true);
        markChanged(stored.entry);
        updates.append(stored.entry);
    }
    for (Stored &stored : m_stored) {
        const QString groupId = groupIdOf(stored.entry);
        const auto accepted = m_accepted.constFind(groupId);
        if (accepted == m_accepted.constEnd() || parentOf(stored.entry) == QLatin1String("0"))
            continue;
        const Candidate &candidate = m_reader.candidates().at(accepted.value());
        copyCandidate(stored, candidate);
        // Removed before the number is checked, so that takeNewEntries does not take a refused
        // stored entry for a new one and insert it a second time.
        m_accepted.remove(groupId);
        if (!registerSequence(stored.entry)) {
            m_errors.append(tr("Sequence %1 already existing for parent %2")
                                .arg(stored.entry.value(QStringLiteral("Sequence")).toString(), parentOf(stored.entry)));
            continue;
        }
        const QVariant id = stored.entry.value(QStringLiteral("Id"));
        sortTexts(candidate.texts, id);
        sortDocuments(m_reader.documentsByGroup().value(groupId), id);
        updates.append(stored.entry);
    }
    QList<OrveloItem> inserts;
    takeNewEntries(inserts);
    Table *entries = table(kEntryTable);
    if (!updates.isEmpty() && !entries->updateWithHistory(updates, QUuid::createUuid()))
        return entries->lastError();
    if (!inserts.isEmpty() && !entries->insert(inserts))
        return entries->lastError();
    return setGroupMapEntriesDeleted(deleted, true);
}

// Marks each accepted stored entry and everything stored below it. If the file names only 10, and
// 20 lies below 10 and 30 below 20, all three are marked.
QString OV_GroupSystemCSVImport::applyDeleteExisting()
{
    QList<OrveloItem> updates;
    QSet<QUuid> marked;
    QSet<int> visited;
    // The function calls itself through the captured variable, which is why it is a std::function.
    // The visited set keeps an entry from being written twice and ends the walk if stored parents
    // form a circle.
    std::function<void(int)> remove = [&](int index) {
        if (visited.contains(index))
            return;
        visited.insert(index);
        OrveloItem &entry = m_stored[index].entry;
        marked.insert(OV_UuidValue::read(entry.value(QStringLiteral("Id"))));
        entry.changeValue(QStringLiteral("Deleted"), 1, true);
        markChanged(entry);
        updates.append(entry);
        for (int child : m_storedByParent.value(groupIdOf(entry)))
            remove(child);
    };
    for (int index = 0; index < m_stored.size(); ++index) {
        const Stored &stored = m_stored.at(index);
        // Reads the current flag, not wasDeleted, so entries that an earlier walk has already
        // marked are passed over as starting points.
        if (m_accepted.contains(groupIdOf(stored.entry)) && !markedDeleted(stored.entry))
            remove(index);
    }
    Table *entries = table(kEntryTable);
    if (!updates.isEmpty() && !entries->update(updates))
        return entries->lastError();
    return setGroupMapEntriesDeleted(marked, true);
}

// Shared by texts and documents; returns the first error text, or an empty string on success or
// when there is nothing to write.
QString OV_GroupSystemCSVImport::writeRows(Table *rows, const QList<OrveloItem> &updates, const QList<OrveloItem> &inserts)
{
    if (!updates.isEmpty() && !rows->updateWithHistory(updates, QUuid::createUuid()))
        return rows->lastError();
    const int columns = qMax(1, int(rows->tableDef().fields().size()));
    // Keeps a multi-row insert below the limit of bound values. With a limit of 1000 and 8
    // columns, 1000 / 8 - 1 gives 124 rows, or 992 values. The outer qMax still allows one row
    // when the table is so wide that the result would drop to 0 or below.
    const int perStatement = qMax(1, rows->dialect().maxBoundValues() / columns - 1);
    if (!inserts.isEmpty() && !rows->insertMulti(perStatement, inserts))
        return rows->lastError();
    return QString();
}

QString OV_GroupSystemCSVImport::writeTexts()
{
    return writeRows(table(kTextTable), m_textsToUpdate, m_textsToInsert);
}

QString OV_GroupSystemCSVImport::writeDocuments()
{
    return writeRows(table(kDocumentTable), m_documentsToUpdate, m_documentsToInsert);
}

// Lets the map rows follow their entries: marked with the current time when entries are deleted,
// unmarked when they come back. An empty set does nothing, which also avoids an empty IN list.
QString OV_GroupSystemCSVImport::setGroupMapEntriesDeleted(const QSet<QUuid> &ids, bool deleted)
{
    if (ids.isEmpty())
        return QString();
    Table *maps = table(kMapTable);
    const OV_SqlDialect &dialect = maps->dialect();
    const OV_SqlDriver driver(m_connection.driverName());
    const auto q = [&dialect](const char *name) { return dialect.quote(QLatin1String(name)); };
    // A restore brings back only rows that are marked, and none of an
    // article that is deleted itself; it clears their date.
    const QString restoreOnly
        = deleted ? QString()
                  : QStringLiteral(" AND %1 = 1 AND NOT EXISTS (SELECT 1 FROM %2 WHERE %2.%3 = %4.%5 AND %2.%1 = ?)")
                        .arg(q("Deleted"), q("Article"), q("Id"), q("GroupMapEntry"), q("ArticleId"));
    QVariantList idList;
    for (const QUuid &id : ids)
        idList.append(id);
    // A QSet has no fixed order; sorting gives the same statements for the same ids.
    std::sort(idList.begin(), idList.end(), [](const QVariant &a, const QVariant &b) { return a.toUuid() < b.toUuid(); });
    const QVariant when = deleted ? OV_SqlValue::toSql(QDateTime::currentDateTime(), QMetaType::QDateTime, dialect, driver)
                                  : QVariant(QMetaType(QMetaType::QDateTime));
    // The 3 matches the values that can be bound besides the ids: the flag, the date and, for a
    // restore, the article's flag.
    for (const QVariantList &part : OV_GroupSystemRows::chunks(idList, m_connection, 3)) {
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 IN (%5)%6")
                                .arg(q("GroupMapEntry"), q("Deleted"), q("DeleteDate"), q("GroupSystemEntryId"),
                                     QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(',')), restoreOnly);
        QSqlQuery query(m_connection.database());
        if (!query.prepare(sql))
            return tr("Error while preparing sql statement: %1\nError: %2").arg(sql, query.lastError().text());
        // Values are bound by position, so the order must follow the placeholders: flag, date,
        // ids, and last the article's flag.
        query.addBindValue(deleted ? 1 : 0);
        query.addBindValue(when);
        for (const QVariant &id : part)
            query.addBindValue(OV_SqlValue::toSql(id, QMetaType::QUuid, dialect, driver));
        // This placeholder is part of restoreOnly and exists only for a restore; binding it while
        // deleting would give one value too many.
        if (!deleted)
            query.addBindValue(OV_SqlValue::toSql(true, QMetaType::Bool, dialect, driver));
        if (!query.exec())
            return tr("Error while executing sql statement: %1\nError: %2").arg(sql, query.lastError().text());
    }
    return QString();
}

// Reached after a rollback as well. done() comes last, so receivers have the error log message and
// the warnings before it.
void OV_GroupSystemCSVImport::finish()
{
    emit sendLabelString(tr("Finished"));
    emit itemsProcessed(5);
    if (!m_errors.isEmpty())
        writeErrorLog();
    emit warnings(m_warnings);
    emit done();
}

void OV_GroupSystemCSVImport::writeErrorLog()
{
    const QString folder = logFolder(OV_PathSettings::instance()->value(OV_PathSettings::SystemPath).toString());
    if (!QDir().mkpath(folder)) {
        qDebug() << "Error while creating the dir: " << folder;
        return;
    }
    // The time is written with hyphens because Windows does not allow colons in file names.
    const QString path = folder + QStringLiteral("/GroupSystem_CSV_Import_")
                         + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy--hh-mm-ss"))
                         + QStringLiteral(".log");
    QByteArray content;
    for (const QString &line : std::as_const(m_errors))
        content += line.toUtf8() + '\n';
    const OV_Result<> saved = saveFileContent(path, content);
    if (!saved) {
        qDebug() << "Could not create errlog: " << saved.errorMessage();
        // The empty path tells the receiver that there is a summary but no log file.
        emit errorLogFile(errorSummary(), QString());
        return;
    }
    emit errorLogFile(errorSummary(), path);
}

// With 12 errors the text has the count, ten errors and "... and 2 more"; with ten or fewer the
// last line is left out.
QString OV_GroupSystemCSVImport::errorSummary() const
{
    // The window shows the first errors themselves; the log has them all.
    constexpr int shown = 10;
    QStringList lines{tr("Encountered %1 errors!").arg(m_errors.size())};
    for (qsizetype i = 0; i < m_errors.size() && i < shown; ++i)
        lines.append(OV_Error::oneLine(m_errors.at(i), 300));
    if (m_errors.size() > shown)
        lines.append(tr("... and %1 more").arg(m_errors.size() - shown));
    return lines.join(QLatin1Char('\n'));
}

OV_GroupSystemCSVImport_Async::OV_GroupSystemCSVImport_Async(const OV_GroupSystemCSVImportParams &params,
                                                             const Orvelo_DB_Connection &connection)
    : m_params(params)
    , m_connection(connection)
{
    // The thread pool deletes the object after run(), so whoever starts it must not use the
    // pointer afterwards.
    setAutoDelete(true);
}

// Qt allows a database connection to be used only in the thread that created it, so the clone is
// made here, in the pool's thread, and not in the constructor.
void OV_GroupSystemCSVImport_Async::run()
{
    Orvelo_DB_Connection own = m_connection;
    const QString cloneName = own.cloneConnection();
    if (cloneName.isEmpty()) {
        emit error(tr("No database connection: %1").arg(own.lastError()));
        return;
    }
    {
        // The inner block destroys the worker, with its table objects and its copy of the
        // connection, before the clone is closed and removed below.
        OV_GroupSystemCSVImport worker(m_params, own);
        using W = OV_GroupSystemCSVImport;
        using A = OV_GroupSystemCSVImport_Async;
        // Direct connections pass each signal on at once in the pool's thread. This object usually
        // belongs to another thread, and queued calls could still be waiting when the pool deletes
        // it. Receivers are therefore called according to their own connection type.
        connect(&worker, &W::error, this, &A::error, Qt::DirectConnection);
        connect(&worker, &W::itemsProcessed, this, &A::itemsProcessed, Qt::DirectConnection);
        connect(&worker, &W::itemsToProcess, this, &A::itemsToProcess, Qt::DirectConnection);
        connect(&worker, &W::sendLabelString, this, &A::sendLabelString, Qt::DirectConnection);
        connect(&worker, &W::done, this, &A::done, Qt::DirectConnection);
        connect(&worker, &W::warnings, this, &A::warnings, Qt::DirectConnection);
        connect(&worker, &W::errorLogFile, this, &A::errorLogFile, Qt::DirectConnection);
        worker.readEntriesFile();
    }
    own.close();
    // Drops the last handle held here, since Qt requires that none is in use when removeDatabase
    // is called.
    own = Orvelo_DB_Connection();
    QSqlDatabase::removeDatabase(cloneName);
}
