#include "profiles/OV_ImportProfileStore.h"

#include "core/items/OV_Result.h"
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
            return OV_ResultError(table.lastError());
        rows += block;
    }
    return rows;
}

} // namespace

OV_ImportProfileStore::OV_ImportProfileStore(const Orvelo_DB_Connection &connection) : m_connection(connection) {}

bool OV_ImportProfileStore::load(const QUuid &id, OV_ImportProfile &profile)
{
    m_error.clear();
    OV_ImportProfile_DB_Object table;
    table.setConnection(m_connection);
    OV_ImportProfile read;
    if (!table.selectProfile(id, read)) {
        m_error = table.lastError();
        return false;
    }
    if (read.id() != id || id.isNull())
        return false;
    profile = read;
    return true;
}

bool OV_ImportProfileStore::save(const OV_ImportProfile &profile)
{
    m_error.clear();
    const QUuid id = profile.id();
    if (id.isNull()) {
        m_error = QStringLiteral("OV_ImportProfileStore::save: the profile has no id");
        return false;
    }
    OV_ImportProfile_DB_Object profiles;
    profiles.setConnection(m_connection);
    OV_ImportProfileEntry_DB_Object entryTable;
    entryTable.setConnection(m_connection);

    QList<OV_ImportProfileEntry> entries = profile.entries();
    QSet<QUuid> listed;
    for (OV_ImportProfileEntry &entry : entries) {
        if (entry.id().isNull()) {
            m_error = QStringLiteral("OV_ImportProfileStore::save: an entry of profile %1 has no id")
                          .arg(id.toString(QUuid::WithBraces));
            return false;
        }
        entry.setProfileId(id);
        listed.insert(entry.id());
    }

    OV_TransactionScope scope(profiles.connection());
    auto failWith = [&](const QString &error) {
        m_error = error;
        scope.fail();
        scope.end();
        return false;
    };
    if (!profiles.insertOrUpdate(QList<OV_ImportProfile>{profile}))
        return failWith(profiles.lastError());
    QList<OV_ImportProfileEntry> stored;
    if (!entryTable.select(stored, {QVariant(id)}, -1))
        return failWith(entryTable.lastError());
    for (const OV_ImportProfileEntry &old : std::as_const(stored)) {
        if (!listed.contains(old.id()) && !entryTable.deleteRecords(old))
            return failWith(entryTable.lastError());
    }
    if (!entries.isEmpty() && !entryTable.insertOrUpdate(entries))
        return failWith(entryTable.lastError());
    if (!scope.end()) {
        m_error = scope.lastError();
        return false;
    }
    return true;
}

bool OV_ImportProfileStore::remove(const QUuid &id)
{
    m_error.clear();
    OV_ImportProfile_DB_Object profiles;
    profiles.setConnection(m_connection);
    OV_ImportProfileEntry_DB_Object entryTable;
    entryTable.setConnection(m_connection);
    OV_TransactionScope scope(profiles.connection());
    QList<OV_ImportProfileEntry> stored;
    bool ok = entryTable.select(stored, {QVariant(id)}, -1);
    for (const OV_ImportProfileEntry &old : std::as_const(stored))
        ok = ok && entryTable.deleteRecords(old);
    if (!ok)
        m_error = entryTable.lastError();
    else if (!profiles.deleteRecords(-1, {{OV_ImportProfile::FieldId, QVariant(id)}}))
        m_error = profiles.lastError();
    if (!m_error.isEmpty())
        scope.fail();
    if (!scope.end() && m_error.isEmpty())
        m_error = scope.lastError();
    return m_error.isEmpty();
}

bool OV_ImportProfileStore::collectAssortments(const OV_ImportProfile &profile,
                                               QHash<QUuid, Orvelo_Assortment> &assortments)
{
    m_error.clear();
    Orvelo_Assortment_Db_Object table;
    table.setConnection(m_connection);
    bool result = true;
    for (const OV_ImportProfileEntry &entry : profile.entries()) {
        const QUuid id = entry.assortmentId();
        if (assortments.contains(id))
            continue;
        QList<Orvelo_Assortment> rows;
        if (id.isNull() || !table.select(rows, {QVariant(id)}, Orvelo_Assortment_Db_Object::ByIdAll)
            || rows.isEmpty()) {
            if (!table.lastError().isEmpty())
                m_error = table.lastError();
            result = false;
            continue;
        }
        assortments.insert(id, rows.first());
    }
    return result;
}

bool OV_ImportProfileStore::collectMappingsAndConstraints(const OV_ImportProfile &profile,
                                                          QHash<QUuid, OV_MappingDefinition> &mappings,
                                                          QList<OV_ImportConstraint> &constraints)
{
    m_error.clear();
    QList<QUuid> mappingIds;
    QSet<QUuid> seenMappings;
    for (const OV_ImportProfileEntry &entry : profile.entries()) {
        if (!seenMappings.contains(entry.mappingId()) && !mappings.contains(entry.mappingId())) {
            seenMappings.insert(entry.mappingId());
            mappingIds.append(entry.mappingId());
        }
    }
    const OV_Result<QList<OrveloItem>> mappingRows = selectById<OV_Mapping_Db_Object>(m_connection, mappingIds);
    if (!mappingRows) {
        m_error = mappingRows.errorMessage();
        return false;
    }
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
    if (!constraintRows) {
        m_error = constraintRows.errorMessage();
        return false;
    }
    QHash<QUuid, OV_ImportConstraint> byId;
    for (const OrveloItem &row : constraintRows.value()) {
        const OV_ImportConstraint constraint = OV_ImportMappingController::constraintOf(row);
        byId.insert(constraint.id(), constraint);
    }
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

bool OV_ImportProfileStore::collectReplaceLists(const OV_ImportProfile &profile, QList<OV_ImportReplaceList> &lists)
{
    m_error.clear();
    OV_MappingStore store(m_connection);
    QHash<QUuid, OV_MappingDefinition> mappings;
    bool result = true;
    for (const OV_ImportProfileEntry &entry : profile.entries()) {
        OV_MappingDefinition definition;
        if (mappings.contains(entry.mappingId()))
            continue;
        if (store.load(entry.mappingId(), definition)) {
            mappings.insert(entry.mappingId(), definition);
        } else {
            if (!store.lastError().isEmpty())
                m_error = store.lastError();
            result = false;
        }
    }
    const QString loadError = m_error;
    result = collectReplaceLists(profile, mappings, lists) && result;
    if (m_error.isEmpty())
        m_error = loadError;
    return result;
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

bool OV_ImportProfileStore::collectReplaceLists(const OV_ImportProfile &profile,
                                                const QHash<QUuid, OV_MappingDefinition> &mappings,
                                                QList<OV_ImportReplaceList> &lists, QHash<QUuid, QByteArray> *ruleJson)
{
    QList<OV_ImportReplaceList> found;
    const bool result = readReplaceLists(profile, mappings, ruleJson != nullptr,
                                         [&](const OV_ImportReplaceList &list, const QByteArray &rule) {
                                             if (ruleJson)
                                                 ruleJson->insert(list.id(), rule);
                                             found.append(list);
                                         });
    if (m_error.isEmpty())
        lists = found;
    return result;
}

bool OV_ImportProfileStore::streamReplaceLists(const OV_ImportProfile &profile,
                                               const QHash<QUuid, OV_MappingDefinition> &mappings,
                                               const ListTaker &take)
{
    return readReplaceLists(profile, mappings, true, take);
}

bool OV_ImportProfileStore::readReplaceLists(const OV_ImportProfile &profile,
                                             const QHash<QUuid, OV_MappingDefinition> &mappings, bool rulesApart,
                                             const ListTaker &take)
{
    m_error.clear();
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
        QHash<QUuid, std::pair<OV_ImportReplaceList, QByteArray>> waiting;
        const auto handOnWaiting = [&] {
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
                rule = row.value(OV_ImportReplaceList_Db_Object::FieldJson).toByteArray();
                row.setValue(OV_ImportReplaceList_Db_Object::FieldJson, QVariant());
            }
            const OV_ImportReplaceList list = OV_ImportMappingController::replaceListOf(row);
            waiting.insert(list.id(), {list, rule});
            if (next < to)
                handOnWaiting();
        };
        std::optional<OrveloItem> current;
        const Orvelo_DB_BaseObject::RowSink sink{[&]() -> OrveloItem * {
                                                     if (current)
                                                         deliver(*current);
                                                     current.emplace();
                                                     return &*current;
                                                 },
                                                 OV_ItemClass::keepsBaseRowWrites<OrveloItem>()};
        if (!table.selectRowsByValues({{QStringLiteral("Id"), part}}, int(part.size()),
                                      OV_ImportReplaceList_Db_Object::WhereById, sink)) {
            m_error = table.lastError();
            return false;
        }
        if (current)
            deliver(*current);
        // Ids without a row are passed over.
        while (next < to) {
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
