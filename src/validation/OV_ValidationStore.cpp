/*
 * Turns requests for validation records into statements on four table objects that share one
 * connection. A record goes in as a plain item cut down to a column list, and rows come back as
 * typed records; a failed statement gives the failure taken from its table object. Reading the
 * groups of a profile chains three reads: links, groups, checks. Removing a profile or a group and
 * moving a link touch several rows that belong together, so each runs in one transaction.
 */
#include "validation/OV_ValidationStore.h"

#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ValidationDefEntry_Db_Object.h"
#include "db/tables/OV_ValidationGroup_db_Object.h"
#include "db/tables/OV_ValidationProfileEntry_Db_Object.h"
#include "db/tables/OV_ValidationProfileToGroup_Db_Object.h"

#include <QHash>

namespace {
namespace valstore {

// A plain row holding the record's values of the table's columns (the
// typed table objects copy plain items).
OrveloItem rowOf(const OrveloItem &record, std::initializer_list<int> keys)
{
    OrveloItem row;
    for (int key : keys)
        row.setValue(key, record.value(key));
    return row;
}

// The way back from rowOf: the listed columns are copied one by one into new typed records.
// Columns outside the list are dropped, and the order of the rows stays.
template<class Record>
QList<Record> recordsOf(const QList<OrveloItem> &rows, std::initializer_list<int> keys)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const OrveloItem &row : rows) {
        Record record;
        for (int key : keys)
            record.setValue(key, row.value(key));
        records.append(record);
    }
    return records;
}

// The records of the rows read, or the table's failure.
template<class Record>
OV_Result<QList<Record>> readResult(bool ok, const Orvelo_DB_BaseObject &table, const QList<OrveloItem> &rows,
                                    std::initializer_list<int> keys)
{
    // Asked before the rows are looked at, so whatever a failed select left in them is not passed
    // on as a result.
    if (!ok)
        return OV_TableFailure(table);
    return recordsOf<Record>(rows, keys);
}

using C = OV_ValidationDefEntry;
using G = OV_ValidationGroup;
using P = OV_ValidationProfileEntry;
using L = OV_ValidationProfileToGroup;

// At namespace scope the arrays behind these lists live as long as the program; a list returned
// from a function would point at an array that is gone.
const std::initializer_list<int> checkColumns = {C::FieldId, C::FieldGroupId, C::FieldName, C::FieldDescription,
                                                  C::FieldConfigData, C::FieldCustomErrorMessage};
// Goes together with WhereWithoutErrorMessage in saveCheck: change the two together.
const std::initializer_list<int> checkColumnsWithoutMessage = {C::FieldId, C::FieldGroupId, C::FieldName,
                                                                C::FieldDescription, C::FieldConfigData};
const std::initializer_list<int> groupColumns = {G::FieldId, G::FieldName, G::FieldDescription};
const std::initializer_list<int> profileColumns = {P::FieldId,
                                                    P::FieldName,
                                                    P::FieldDescription,
                                                    P::FieldEmail,
                                                    P::FieldDomain,
                                                    P::FieldLogFilePath,
                                                    P::FieldMergePoolAndAssortmentData,
                                                    P::FieldWithoutDeletedArticles,
                                                    P::FieldVersion};
const std::initializer_list<int> linkColumns = {L::FieldProfileId, L::FieldGroupId};

} // namespace valstore
} // namespace

using namespace valstore;

// The tables get the store's own copy of the connection. It is declared before them, so it is
// destroyed after them.
OV_ValidationStore::OV_ValidationStore(const Orvelo_DB_Connection &connection)
    : m_connection(connection)
    , m_profiles(new OV_ValidationProfileEntry_Db_Object)
    , m_groups(new OV_ValidationGroup_db_Object)
    , m_checks(new OV_ValidationDefEntry_Db_Object)
    , m_links(new OV_ValidationProfileToGroup_Db_Object)
{
    m_profiles->setConnection(m_connection);
    m_groups->setConnection(m_connection);
    m_checks->setConnection(m_connection);
    m_links->setConnection(m_connection);
}

// Defined here, where the table classes are complete: the header only declares them, and
// unique_ptr cannot delete an incomplete type.
OV_ValidationStore::~OV_ValidationStore() = default;

OV_Result<QList<OV_ValidationProfileEntry>> OV_ValidationStore::profiles()
{
    QList<OrveloItem> rows;
    const bool ok = m_profiles->select(rows, QVariantList());
    return readResult<P>(ok, *m_profiles, rows, profileColumns);
}

// A list rather than one record, so that an unknown id (empty list) can be told from a failed read
// (error).
OV_Result<QList<OV_ValidationProfileEntry>> OV_ValidationStore::profile(const QUuid &id)
{
    QList<OrveloItem> rows;
    const bool ok = m_profiles->select(rows, {id}, OV_ValidationProfileEntry_Db_Object::WhereById);
    return readResult<P>(ok, *m_profiles, rows, profileColumns);
}

OV_Result<QList<OV_ValidationGroup>> OV_ValidationStore::groups()
{
    QList<OrveloItem> rows;
    const bool ok = m_groups->select(rows, QVariantList());
    return readResult<G>(ok, *m_groups, rows, groupColumns);
}

OV_Result<QList<OV_ValidationProfileToGroup>> OV_ValidationStore::links(const QUuid &profileId)
{
    QList<OrveloItem> rows;
    const bool ok = m_links->select(rows, {profileId});
    return readResult<L>(ok, *m_links, rows, linkColumns);
}

// Each read needs the ids of the one before. The first failure ends the call, so a failed read of
// the checks does not look like groups without checks.
OV_Result<QList<OV_ValidationGroup>> OV_ValidationStore::groupsOfProfile(const QUuid &profileId)
{
    const OV_Result<QList<L>> linkRows = links(profileId);
    if (!linkRows)
        return linkRows.error();
    // Without links there are no ids to select by: an empty success, and no further statement.
    if (linkRows->isEmpty())
        return QList<G>();
    QVariantList ids;
    for (const L &link : *linkRows)
        ids.append(link.groupId());
    QList<OrveloItem> rows;
    const bool ok = m_groups->selectByValues(rows, {{QStringLiteral("Id"), ids}}, int(ids.size()),
                                             OV_ValidationGroup_db_Object::WhereById);
    OV_Result<QList<G>> result = readResult<G>(ok, *m_groups, rows, groupColumns);
    if (!result)
        return result;
    // Taken from the groups read, not from the links: a link whose group is not stored asks for no
    // checks.
    QList<QUuid> groupIds;
    for (const G &group : std::as_const(*result))
        groupIds.append(group.id());
    const OV_Result<QList<C>> checks = checksOfGroups(groupIds);
    if (!checks)
        return checks.error();
    // Sorted into lists once, so a group finds its checks by key: 3 groups and 40 checks need 40
    // appends and 3 look-ups, not 120 comparisons.
    QHash<QUuid, QList<C>> checksByGroup;
    for (const C &check : *checks)
        checksByGroup[check.groupId()].append(check);
    // A group without checks gets an empty list, as value() gives a default for a missing key.
    for (G &group : *result)
        group.setEntries(checksByGroup.value(group.id()));
    return result;
}

OV_Result<QList<OV_ValidationDefEntry>> OV_ValidationStore::checksOfGroups(const QList<QUuid> &groupIds)
{
    if (groupIds.isEmpty())
        return QList<C>();
    QVariantList ids;
    for (const QUuid &id : groupIds)
        ids.append(id);
    QList<OrveloItem> rows;
    const bool ok = m_checks->selectByValues(rows, {{QStringLiteral("GroupId"), ids}}, int(ids.size()), -1);
    return readResult<C>(ok, *m_checks, rows, checkColumns);
}

OV_Result<> OV_ValidationStore::saveProfile(const OV_ValidationProfileEntry &profile)
{
    return OV_TableResult(m_profiles->insertOrUpdate({rowOf(profile, profileColumns)}), *m_profiles);
}

// Writes the columns of the group itself; checks held in its entries are not saved with it and go
// through saveCheck.
OV_Result<> OV_ValidationStore::saveGroup(const OV_ValidationGroup &group)
{
    return OV_TableResult(m_groups->insertOrUpdate({rowOf(group, groupColumns)}), *m_groups);
}

OV_Result<> OV_ValidationStore::saveCheck(const OV_ValidationDefEntry &check, bool withCustomMessage)
{
    if (withCustomMessage)
        return OV_TableResult(m_checks->insertOrUpdate({rowOf(check, checkColumns)}), *m_checks);
    return OV_TableResult(m_checks->insertOrUpdate({rowOf(check, checkColumnsWithoutMessage)},
                                                   OV_ValidationDefEntry_Db_Object::WhereWithoutErrorMessage),
                          *m_checks);
}

OV_Result<> OV_ValidationStore::link(const QUuid &profileId, const QUuid &groupId)
{
    const L link(profileId, groupId);
    return OV_TableResult(m_links->insertOrUpdate({rowOf(link, linkColumns)}), *m_links);
}

OV_Result<> OV_ValidationStore::removeProfile(const QUuid &id)
{
    return OV_TransactionScope::run(m_connection, [&]() -> OV_Result<> {
        // The links are deleted here too: their foreign key cascades only
        // where the table was created with it.
        L link;
        // The group id stays unset here: this delete goes by the profile, not by a pair as in
        // unlink.
        link.setProfileId(id);
        if (!m_links->deleteRecords(rowOf(link, linkColumns), -1))
            return OV_TableFailure(*m_links);
        P profile;
        profile.setId(id);
        return OV_TableResult(
            m_profiles->deleteRecords(rowOf(profile, profileColumns), OV_ValidationProfileEntry_Db_Object::WhereById),
            *m_profiles);
    });
}

// The profiles are read before the transaction begins, so a failed read ends the call with nothing
// to undo.
OV_Result<> OV_ValidationStore::removeGroup(const QUuid &id)
{
    // Checks and links are removed here too: their foreign keys cascade only
    // where the tables were created with them, and orphaned checks would
    // still be run.
    const OV_Result<QList<P>> all = profiles();
    if (!all)
        return all.error();
    return OV_TransactionScope::run(m_connection, [&]() -> OV_Result<> {
        // Links are deleted pair by pair: 12 stored profiles give 12 deletes, whether or not they
        // are linked to the group.
        for (const P &profile : *all) {
            const L link(profile.id(), id);
            if (!m_links->deleteRecords(rowOf(link, linkColumns), OV_ValidationProfileToGroup_Db_Object::WhereAssignment))
                return OV_TableFailure(*m_links);
        }
        C check;
        check.setGroupId(id);
        if (!m_checks->deleteRecords(rowOf(check, checkColumns), -1))
            return OV_TableFailure(*m_checks);
        // The group goes last, after the rows that refer to it.
        G group;
        group.setId(id);
        return OV_TableResult(m_groups->deleteRecords(rowOf(group, groupColumns), OV_ValidationGroup_db_Object::WhereById),
                              *m_groups);
    });
}

// The row has every check column, but only the id carries a value, so the where clause must not
// depend on the others.
OV_Result<> OV_ValidationStore::removeCheck(const QUuid &id)
{
    C check;
    check.setId(id);
    return OV_TableResult(
        m_checks->deleteRecords(rowOf(check, checkColumns), OV_ValidationDefEntry_Db_Object::WhereWithoutErrorMessage),
        *m_checks);
}

OV_Result<> OV_ValidationStore::unlink(const QUuid &profileId, const QUuid &groupId)
{
    const L link(profileId, groupId);
    return OV_TableResult(
        m_links->deleteRecords(rowOf(link, linkColumns), OV_ValidationProfileToGroup_Db_Object::WhereAssignment),
        *m_links);
}

// A link row consists of its two ids, so there is no other key to update it by: it is deleted and
// written anew. The old pair goes first; when both pairs are equal, the opposite order would
// delete the row just written.
OV_Result<> OV_ValidationStore::moveLink(const OV_ValidationProfileToGroup &from, const OV_ValidationProfileToGroup &to)
{
    return OV_TransactionScope::run(m_connection, [&]() -> OV_Result<> {
        if (!m_links->deleteRecords(rowOf(from, linkColumns), OV_ValidationProfileToGroup_Db_Object::WhereAssignment))
            return OV_TableFailure(*m_links);
        return OV_TableResult(m_links->insertOrUpdate({rowOf(to, linkColumns)}), *m_links);
    });
}
