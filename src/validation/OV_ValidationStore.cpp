#include "validation/OV_ValidationStore.h"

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

using C = OV_ValidationDefEntry;
using G = OV_ValidationGroup;
using P = OV_ValidationProfileEntry;
using L = OV_ValidationProfileToGroup;

const std::initializer_list<int> checkColumns = {C::FieldId, C::FieldGroupId, C::FieldName, C::FieldDescription,
                                                  C::FieldConfigData, C::FieldCustomErrorMessage};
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

OV_ValidationStore::~OV_ValidationStore() = default;

bool OV_ValidationStore::note(bool ok, const QString &error)
{
    m_lastError = ok ? QString() : error;
    return ok;
}

QList<OV_ValidationProfileEntry> OV_ValidationStore::profiles()
{
    QList<OrveloItem> rows;
    note(m_profiles->select(rows, QVariantList()), m_profiles->lastError());
    return recordsOf<P>(rows, profileColumns);
}

QList<OV_ValidationProfileEntry> OV_ValidationStore::profile(const QUuid &id)
{
    QList<OrveloItem> rows;
    note(m_profiles->select(rows, {id}, OV_ValidationProfileEntry_Db_Object::WhereById),
         m_profiles->lastError());
    return recordsOf<P>(rows, profileColumns);
}

QList<OV_ValidationGroup> OV_ValidationStore::groups()
{
    QList<OrveloItem> rows;
    note(m_groups->select(rows, QVariantList()), m_groups->lastError());
    return recordsOf<G>(rows, groupColumns);
}

QList<OV_ValidationProfileToGroup> OV_ValidationStore::links(const QUuid &profileId)
{
    QList<OrveloItem> rows;
    note(m_links->select(rows, {profileId}), m_links->lastError());
    return recordsOf<L>(rows, linkColumns);
}

QList<OV_ValidationGroup> OV_ValidationStore::groupsOfProfile(const QUuid &profileId)
{
    const QList<L> linkRows = links(profileId);
    if (!m_lastError.isEmpty() || linkRows.isEmpty())
        return {};
    QVariantList ids;
    for (const L &link : linkRows)
        ids.append(link.groupId());
    QList<OrveloItem> rows;
    if (!note(m_groups->selectByValues(rows, {{QStringLiteral("Id"), ids}}, int(ids.size()),
                                       OV_ValidationGroup_db_Object::WhereById),
              m_groups->lastError()))
        return {};
    QList<G> result = recordsOf<G>(rows, groupColumns);
    QList<QUuid> groupIds;
    for (const G &group : std::as_const(result))
        groupIds.append(group.id());
    QHash<QUuid, QList<C>> checksByGroup;
    for (const C &check : checksOfGroups(groupIds))
        checksByGroup[check.groupId()].append(check);
    for (G &group : result)
        group.setEntries(checksByGroup.value(group.id()));
    return result;
}

QList<OV_ValidationDefEntry> OV_ValidationStore::checksOfGroups(const QList<QUuid> &groupIds)
{
    m_lastError.clear();
    if (groupIds.isEmpty())
        return {};
    QVariantList ids;
    for (const QUuid &id : groupIds)
        ids.append(id);
    QList<OrveloItem> rows;
    note(m_checks->selectByValues(rows, {{QStringLiteral("GroupId"), ids}}, int(ids.size()), -1),
         m_checks->lastError());
    return recordsOf<C>(rows, checkColumns);
}

bool OV_ValidationStore::saveProfile(const OV_ValidationProfileEntry &profile)
{
    return note(m_profiles->insertOrUpdate({rowOf(profile, profileColumns)}), m_profiles->lastError());
}

bool OV_ValidationStore::saveGroup(const OV_ValidationGroup &group)
{
    return note(m_groups->insertOrUpdate({rowOf(group, groupColumns)}), m_groups->lastError());
}

bool OV_ValidationStore::saveCheck(const OV_ValidationDefEntry &check, bool withCustomMessage)
{
    if (withCustomMessage)
        return note(m_checks->insertOrUpdate({rowOf(check, checkColumns)}), m_checks->lastError());
    return note(m_checks->insertOrUpdate({rowOf(check, checkColumnsWithoutMessage)},
                                         OV_ValidationDefEntry_Db_Object::WhereWithoutErrorMessage),
                m_checks->lastError());
}

bool OV_ValidationStore::link(const QUuid &profileId, const QUuid &groupId)
{
    const L link(profileId, groupId);
    return note(m_links->insertOrUpdate({rowOf(link, linkColumns)}), m_links->lastError());
}

bool OV_ValidationStore::removeProfile(const QUuid &id)
{
    P profile;
    profile.setId(id);
    OV_TransactionScope scope(m_connection);
    // The links go first: SQLite enforces no foreign keys unless asked to.
    L link;
    link.setProfileId(id);
    bool ok = scope.ok() && m_links->deleteRecords(rowOf(link, linkColumns), -1);
    QString error = m_links->lastError();
    if (ok) {
        ok = m_profiles->deleteRecords(rowOf(profile, profileColumns), OV_ValidationProfileEntry_Db_Object::WhereById);
        error = m_profiles->lastError();
    }
    if (!ok)
        scope.fail();
    ok = scope.end() && ok;
    return note(ok, error.isEmpty() ? scope.lastError() : error);
}

bool OV_ValidationStore::removeGroup(const QUuid &id)
{
    // Checks and links are removed here too: SQLite enforces no foreign keys
    // unless asked to, and orphaned checks would still be run.
    const QList<P> all = profiles();
    if (!m_lastError.isEmpty())
        return false;
    OV_TransactionScope scope(m_connection);
    bool ok = scope.ok();
    QString error;
    for (const P &profile : all) {
        if (!ok)
            break;
        const L link(profile.id(), id);
        ok = m_links->deleteRecords(rowOf(link, linkColumns), OV_ValidationProfileToGroup_Db_Object::WhereAssignment);
        error = m_links->lastError();
    }
    if (ok) {
        C check;
        check.setGroupId(id);
        ok = m_checks->deleteRecords(rowOf(check, checkColumns), -1);
        error = m_checks->lastError();
    }
    if (ok) {
        G group;
        group.setId(id);
        ok = m_groups->deleteRecords(rowOf(group, groupColumns), OV_ValidationGroup_db_Object::WhereById);
        error = m_groups->lastError();
    }
    if (!ok)
        scope.fail();
    ok = scope.end() && ok;
    return note(ok, error.isEmpty() ? scope.lastError() : error);
}

bool OV_ValidationStore::removeCheck(const QUuid &id)
{
    C check;
    check.setId(id);
    return note(m_checks->deleteRecords(rowOf(check, checkColumns),
                                        OV_ValidationDefEntry_Db_Object::WhereWithoutErrorMessage),
                m_checks->lastError());
}

bool OV_ValidationStore::unlink(const QUuid &profileId, const QUuid &groupId)
{
    const L link(profileId, groupId);
    return note(m_links->deleteRecords(rowOf(link, linkColumns), OV_ValidationProfileToGroup_Db_Object::WhereAssignment),
                m_links->lastError());
}

bool OV_ValidationStore::moveLink(const OV_ValidationProfileToGroup &from, const OV_ValidationProfileToGroup &to)
{
    OV_TransactionScope scope(m_connection);
    bool ok = scope.ok()
        && m_links->deleteRecords(rowOf(from, linkColumns), OV_ValidationProfileToGroup_Db_Object::WhereAssignment);
    QString error = m_links->lastError();
    if (ok) {
        ok = m_links->insertOrUpdate({rowOf(to, linkColumns)});
        error = m_links->lastError();
    }
    if (!ok)
        scope.fail();
    ok = scope.end() && ok;
    return note(ok, error.isEmpty() ? scope.lastError() : error);
}
