/*
 * Loads, saves and deletes an import profile with its entries, and gathers for a profile the
 * assortments, mappings, constraints and replace lists its entries lead to. The collecting calls
 * go from entry to mapping to the ids a mapping names, then put the rows back into the order of
 * first sight, since a select does not promise one. Missing rows turn the returned bool to false,
 * while a failed read comes back as an error. Replace lists need the mappings first: they are
 * passed in, or loaded by the shorter overload, and the reading then ends in readReplaceLists.
 */
#include "profiles/OV_ImportProfileStore.h"

#include "core/items/OV_Result.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ImportConstraint_Db_Object.h"
#include "db/tables/OV_ImportProfileEntry_DB_Object.h"
#include "db/tables/OV_ImportProfile_DB_Object.h"
#include "db/tables/OV_ImportReplaceList_Db_Object.h"
#include "db/tables/OV_Mapping_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "import/OV_ImportMappingController.h"
#include "profiles/OV_MappingStore.h"

#include <QSet>
#include <QtConcurrentMap>

#include <optional>

namespace {

// Appends the ids not yet seen, keeping the order of first sight.
void addIds(const QSet<QUuid> &ids, QList<QUuid> &ordered, QSet<QUuid> &seen)
{
    // A QSet iterates in an order that can differ between runs, so the ids are sorted before they
    // are appended. With ordered holding B and ids holding C, A and B, the result is B, A, C.
    QList<QUuid> sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    for (const QUuid &id : std::as_const(sorted)) {
        if (!seen.contains(id)) {
            seen.insert(id);
            ordered.append(id);
        }
    }
}

// The rows of the ids by one select per block of ids, not one per id; the
// table's error when a select failed.
template<typename Table>
OV_Result<QList<OrveloItem>> selectById(const Orvelo_DB_Connection &connection, const QList<QUuid> &ids)
{
    // The rows come back in no promised order and an id without a row simply leaves none, so
    // callers index the result by id and compare it with what they asked for. An empty id list
    // runs no select and gives an empty list.
    QList<OrveloItem> rows;
    Table table;
    table.setConnection(connection);
    constexpr qsizetype idsPerSelect = 100;
    for (qsizetype from = 0; from < ids.size(); from += idsPerSelect) {
        QVariantList part;
        for (const QUuid &id : ids.mid(from, idsPerSelect))
            part.append(QVariant(id));
        QList<OrveloItem> block;
        if (!table.selectByValues(block, {{QStringLiteral("Id"), part}}, int(part.size()), Table::WhereById))
            return OV_TableFailure(table);
        rows += block;
    }
    return rows;
}

} // namespace

OV_ImportProfileStore::OV_ImportProfileStore(const Orvelo_DB_Connection &connection) : m_connection(connection) {}

OV_Result<std::optional<OV_ImportProfile>> OV_ImportProfileStore::load(const QUuid &id)
{
    OV_ImportProfile_DB_Object table;
    table.setConnection(m_connection);
    OV_ImportProfile read;
    // The select can succeed without a row, which leaves read as it was constructed; the id
    // comparison below tells that case apart. The null test is separate because a null id could
    // equal the id of an untouched profile.
    if (!table.selectProfile(id, read))
        return OV_TableFailure(table);
    if (read.id() != id || id.isNull())
        return std::optional<OV_ImportProfile>();
    return std::optional<OV_ImportProfile>(std::move(read));
}

OV_Result<> OV_ImportProfileStore::save(const OV_ImportProfile &profile)
{
    const QUuid id = profile.id();
    if (id.isNull())
        return OV_ResultError(QStringLiteral("OV_ImportProfileStore::save: the profile has no id"));
    OV_ImportProfile_DB_Object profiles;
    profiles.setConnection(m_connection);
    OV_ImportProfileEntry_DB_Object entryTable;
    entryTable.setConnection(m_connection);

    QList<OV_ImportProfileEntry> entries = profile.entries();
    QSet<QUuid> listed;
    for (OV_ImportProfileEntry &entry : entries) {
        if (entry.id().isNull())
            return OV_ResultError(QStringLiteral("OV_ImportProfileStore::save: an entry of profile %1 has no id")
                                      .arg(id.toString(QUuid::WithBraces)));
        entry.setProfileId(id);
        listed.insert(entry.id());
    }

    return OV_TransactionScope::run(profiles.connection(), [&]() -> OV_Result<> {
        if (!profiles.insertOrUpdate(QList<OV_ImportProfile>{profile}))
            return OV_TableFailure(profiles);
        // The entries stored so far are compared with listed to find the ones to delete. With A, B
        // and C stored and B and D listed, A and C are deleted, then B is updated and D inserted.
        QList<OV_ImportProfileEntry> stored;
        if (!entryTable.select(stored, {QVariant(id)}, -1))
            return OV_TableFailure(entryTable);
        for (const OV_ImportProfileEntry &old : std::as_const(stored)) {
            if (!listed.contains(old.id()) && !entryTable.deleteRecords(old))
                return OV_TableFailure(entryTable);
        }
        // A profile without entries is valid: the write is left out and counts as a success, after
        // the loop above has deleted what was stored.
        return OV_TableResult(entries.isEmpty() || entryTable.insertOrUpdate(entries), entryTable);
    });
}

OV_Result<> OV_ImportProfileStore::remove(const QUuid &id)
{
    OV_ImportProfile_DB_Object profiles;
    profiles.setConnection(m_connection);
    OV_ImportProfileEntry_DB_Object entryTable;
    entryTable.setConnection(m_connection);
    // The entries are deleted one by one ahead of the profile row, so no step leaves an entry
    // pointing at a deleted profile. The first failure is returned to run() and the remaining
    // deletes are not attempted.
    return OV_TransactionScope::run(profiles.connection(), [&]() -> OV_Result<> {
        QList<OV_ImportProfileEntry> stored;
        if (!entryTable.select(stored, {QVariant(id)}, -1))
            return OV_TableFailure(entryTable);
        for (const OV_ImportProfileEntry &old : std::as_const(stored)) {
            if (!entryTable.deleteRecords(old))
                return OV_TableFailure(entryTable);
        }
        return OV_TableResult(profiles.deleteRecords(-1, {{OV_ImportProfile::FieldId, QVariant(id)}}), profiles);
    });
}

OV_Result<bool> OV_ImportProfileStore::collectAssortments(const OV_ImportProfile &profile,
                                                          QHash<QUuid, Orvelo_Assortment> &assortments)
{
    Orvelo_Assortment_Db_Object table;
    table.setConnection(m_connection);
    bool result = true;
    // A failed read does not end the walk; the last one is the result.
    std::optional<OV_Error> failure;
    for (const OV_ImportProfileEntry &entry : profile.entries()) {
        const QUuid id = entry.assortmentId();
        // Assortments already in the hash are not read again, whether they come from an earlier
        // entry or from the caller. A missing one is not remembered, so a later entry with the
        // same id asks again.
        if (assortments.contains(id))
            continue;
        QList<Orvelo_Assortment> rows;
        const bool read = !id.isNull() && table.select(rows, {QVariant(id)}, Orvelo_Assortment_Db_Object::ByIdAll);
        if (!id.isNull() && !read)
            failure = OV_TableFailure(table);
        if (!read || rows.isEmpty()) {
            result = false;
            continue;
        }
        assortments.insert(id, rows.first());
    }
    if (failure)
        return *failure;
    return result;
}
OV_Result<bool> OV_ImportProfileStore::collectMappingsAndConstraints(const OV_ImportProfile &profile,
                                                                     QHash<QUuid, OV_MappingDefinition> &mappings,
                                                                     QList<OV_ImportConstraint> &constraints)
{
    // Collects the distinct mapping ids still to be read. Mappings the caller already has in the
    // hash are left out, and the constraints they name are not looked up in this call.
    QList<QUuid> mappingIds;
    QSet<QUuid> seenMappings;
    for (const OV_ImportProfileEntry &entry : profile.entries()) {
        if (!seenMappings.contains(entry.mappingId()) && !mappings.contains(entry.mappingId())) {
            seenMappings.insert(entry.mappingId());
            mappingIds.append(entry.mappingId());
        }
    }
    const OV_Result<QList<OrveloItem>> mappingRows = selectById<OV_Mapping_Db_Object>(m_connection, mappingIds);
    if (!mappingRows)
        return mappingRows.error();
    // Each document is read by a parse of its own: on the pool's threads.
    const QList<OV_MappingDefinition> definitions =
        QtConcurrent::blockingMapped<QList<OV_MappingDefinition>>(mappingRows.value(), &OV_MappingStore::fromRow);
    QHash<QUuid, OV_MappingDefinition> read;
    for (const OV_MappingDefinition &definition : definitions)
        read.insert(definition.id(), definition);
    bool result = true;
    QList<QUuid> ids;
    QSet<QUuid> seen;
    for (const QUuid &mappingId : std::as_const(mappingIds)) {
        const auto definition = read.constFind(mappingId);
        if (mappingId.isNull() || definition == read.cend()) {
            result = false;
            continue;
        }
        mappings.insert(mappingId, definition.value());
        addIds(definition->constraintIds() | definition->entryConstraintIds(), ids, seen);
    }
    const OV_Result<QList<OrveloItem>> constraintRows = selectById<OV_ImportConstraint_Db_Object>(m_connection, ids);
    if (!constraintRows)
        return constraintRows.error();
    QHash<QUuid, OV_ImportConstraint> byId;
    for (const OrveloItem &row : constraintRows.value()) {
        const OV_ImportConstraint constraint = OV_ImportMappingController::constraintOf(row);
        byId.insert(constraint.id(), constraint);
    }
    // Built apart and assigned at the end, so constraints keeps its former content when the
    // constraint read fails. By then mappings has already received its new definitions.
    QList<OV_ImportConstraint> found;
    for (const QUuid &id : std::as_const(ids)) {
        const auto constraint = byId.constFind(id);
        if (constraint != byId.cend())
            found.append(constraint.value());
        else
            result = false;
    }
    constraints = found;
    return result;
}

OV_Result<bool> OV_ImportProfileStore::collectReplaceLists(const OV_ImportProfile &profile,
                                                           QList<OV_ImportReplaceList> &lists)
{
    OV_MappingStore store(m_connection);
    QHash<QUuid, OV_MappingDefinition> mappings;
    bool result = true;
    // A failed mapping read does not end the walk; the list read's failure
    // comes first, then the last of them.
    std::optional<OV_Error> loadFailure;
    for (const OV_ImportProfileEntry &entry : profile.entries()) {
        if (mappings.contains(entry.mappingId()))
            continue;
        const OV_Result<std::optional<OV_MappingDefinition>> definition = store.load(entry.mappingId());
        if (definition && definition.value())
            mappings.insert(entry.mappingId(), *definition.value());
        else
            result = false;
        if (!definition)
            loadFailure = definition.error();
    }
    // Runs even after a failed mapping read, with the mappings that could be loaded, so lists is
    // still filled with what they name.
    const OV_Result<bool> read = collectReplaceLists(profile, mappings, lists);
    if (!read)
        return read;
    if (loadFailure)
        return *loadFailure;
    return read.value() && result;
}

QList<QUuid> OV_ImportProfileStore::replaceListIds(const OV_ImportProfile &profile,
                                                   const QHash<QUuid, OV_MappingDefinition> &mappings, bool &complete)
{
    QList<QUuid> ids;
    QSet<QUuid> seen;
    for (const OV_ImportProfileEntry &entry : profile.entries()) {
        const auto mapping = mappings.constFind(entry.mappingId());
        if (mapping == mappings.cend()) {
            complete = false;
            continue;
        }
        addIds(mapping->replaceListIds(), ids, seen);
    }
    return ids;
}

OV_Result<bool> OV_ImportProfileStore::collectReplaceLists(const OV_ImportProfile &profile,
                                                           const QHash<QUuid, OV_MappingDefinition> &mappings,
                                                           QList<OV_ImportReplaceList> &lists,
                                                           QHash<QUuid, QByteArray> *ruleJson)
{
    // Lists are gathered apart and replace the caller's only on success. Rule texts go straight
    // into ruleJson, so after a failure that hash can hold the texts of lists read before it.
    QList<OV_ImportReplaceList> found;
    const OV_Result<bool> result = readReplaceLists(profile, mappings, ruleJson != nullptr,
                                         [&](const OV_ImportReplaceList &list, const QByteArray &rule) {
                                             if (ruleJson)
                                                 ruleJson->insert(list.id(), rule);
                                             found.append(list);
                                         });
    if (result)
        lists = found;
    return result;
}

OV_Result<bool> OV_ImportProfileStore::streamReplaceLists(const OV_ImportProfile &profile,
                                                          const QHash<QUuid, OV_MappingDefinition> &mappings,
                                                          const ListTaker &take)
{
    // The rules always come apart here. Lists already handed to take are not recalled when a later
    // block fails, so the taker has to cope with an error after partial delivery.
    return readReplaceLists(profile, mappings, true, take);
}

OV_Result<bool> OV_ImportProfileStore::readReplaceLists(const OV_ImportProfile &profile,
                                                        const QHash<QUuid, OV_MappingDefinition> &mappings,
                                                        bool rulesApart, const ListTaker &take)
{
    bool result = true;
    const QList<QUuid> ids = replaceListIds(profile, mappings, result);
    OV_ImportReplaceList_Db_Object table;
    table.setConnection(m_connection);
    constexpr qsizetype idsPerSelect = 100;
    for (qsizetype from = 0; from < ids.size(); from += idsPerSelect) {
        const qsizetype to = std::min(from + idsPerSelect, ids.size());
        QVariantList part;
        for (qsizetype i = from; i < to; ++i)
            part.append(QVariant(ids.at(i)));
        // Rows come in the server's order: one ahead of its turn waits.
        qsizetype next = from;
        // Lists read ahead of their turn, with their rule text, by id. If the block's ids are A,
        // B, C and the rows come as C, A, B, then C waits, A is handed on at once, and B's arrival
        // hands on B and then C.
        QHash<QUuid, std::pair<OV_ImportReplaceList, QByteArray>> waiting;
        const auto handOnWaiting = [&] {
            // Needs next < to on entry. The step expression looks up ids.at(next) again, so the
            // break must come before it once the block is finished; otherwise it would read past
            // the list's end or into the next block.
            for (auto found = waiting.find(ids.at(next)); found != waiting.end(); found = waiting.find(ids.at(next))) {
                take(found->first, found->second);
                waiting.erase(found);
                if (++next == to)
                    break;
            }
        };
        const auto deliver = [&](OrveloItem &row) {
            QByteArray rule;
            if (rulesApart) {
                // The rule's text is taken out of the row before replaceListOf sees it, so the
                // list is built without a rule and the text stays as stored.
                rule = row.value(OV_ImportReplaceList_Db_Object::FieldJson).toByteArray();
                row.setValue(OV_ImportReplaceList_Db_Object::FieldJson, QVariant());
            }
            const OV_ImportReplaceList list = OV_ImportMappingController::replaceListOf(row);
            waiting.insert(list.id(), {list, rule});
            if (next < to)
                handOnWaiting();
        };
        std::optional<OrveloItem> current;
        // The sink is asked for an item to fill each time a row is about to be read, so only then
        // is the previous row complete and can be delivered. A new item is made for every row, so
        // no values carry over, and the pointer returned holds only until the next call.
        const Orvelo_DB_BaseObject::RowSink sink{[&]() -> OrveloItem * {
                                                     if (current)
                                                         deliver(*current);
                                                     current.emplace();
                                                     return &*current;
                                                 },
                                                 OV_ItemClass::keepsBaseRowWrites<OrveloItem>()};
        if (!table.selectRowsByValues({{QStringLiteral("Id"), part}}, int(part.size()),
                                      OV_ImportReplaceList_Db_Object::WhereById, sink))
            return OV_TableFailure(table);
        // No further request follows the last row, so it is delivered here, after the select has
        // succeeded.
        if (current)
            deliver(*current);
        // Ids without a row are passed over.
        while (next < to) {
            // An id not waiting by now has no row. Stepping over it can free lists that waited
            // behind it: with A taken, B missing and C waiting, B makes the result false and C is
            // handed on next.
            if (waiting.contains(ids.at(next))) {
                handOnWaiting();
            } else {
                result = false;
                ++next;
            }
        }
    }
    return result;
}
