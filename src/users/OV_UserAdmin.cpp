/*
 * Changes users, user groups, scopes and the links between them. Each write first asks
 * OV_AccessRights for "Administration", and a removal also has checkChange confirm that the client
 * keeps a holder of it. Link changes and deletes end with a refresh of the rights. The deletes
 * share deleteFound, which runs them in one transaction, and they remove the link rows before the
 * row these point to.
 */
#include "users/OV_UserAdmin.h"

#include "core/Uuid.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableFailure.h"
#include "db/OV_TransactionScope.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_UserGroup.h"
#include "core/items/OV_ScopeDefinition.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"
#include "users/OV_AccessRights.h"

#include <QCoreApplication>

#include <functional>

namespace {

// Names the translation context by hand, as the free functions here have no tr().
QString trUserAdmin(const char *text)
{
    return QCoreApplication::translate("OV_UserAdmin", text);
}

// Deletes the link rows the user's where definition 0 lists.
template <class Table> OV_Result<> deleteLinksOfUser(Table *table, const QUuid &userId)
{
    // Both link tables passed in take the user's id for their where definition 0. The first row
    // that cannot be deleted ends the loop, and its error becomes the result of the surrounding
    // transaction.
    const auto links = table->select({QVariant::fromValue(userId)}, 0);
    for (const auto &link : links)
        if (!table->deleteRecords(link, -1))
            return OV_TableFailure(*table);
    return {};
}

// The group assignments of the scope; false when they could not be read.
bool scopeAssignments(const QUuid &scopeId, QList<OV_UsergroupXscopes> *assignments)
{
    // Rows are appended to *assignments, which is not cleared first, so callers pass an empty
    // list. It stays unchanged when the read fails.
    QList<OV_UsergroupXscopes> all;
    if (!OV_UserGroups_X_Scope_Db_Object::instance()->select(all, QVariantList()))
        return false;
    for (const OV_UsergroupXscopes &row : std::as_const(all))
        if (row.value(OV_UsergroupXscopes::FieldScopeId).toUuid() == scopeId)
            assignments->append(row);
    return true;
}

// Writes or removes one link row of the table; nothing when it is stored
// as asked.
template <class Item, class Table>
OV_Result<> writeLink(Table *table, const QUuid &first, const QUuid &second, bool on)
{
    Item link;
    // 356 and 357 are the field ids of the link's first and second end. All three link items are
    // used with these numbers, which lets one template serve them; the caller's order of first and
    // second must match.
    link.setValue(356, first);
    link.setValue(357, second);
    QList<Item> all;
    if (!table->select(all, QVariantList()))
        return OV_TableFailure(*table);
    bool stored = false;
    for (const Item &row : std::as_const(all))
        stored = stored || (row.value(356).toUuid() == first && row.value(357).toUuid() == second);
    // Switching on a stored link would insert it twice, and switching off a missing one has
    // nothing to delete. Both count as success, so a repeated call does no harm.
    if (stored == on)
        return {};
    return OV_TableResult(on ? table->insertItem(link) : table->deleteRecords(link, -1), *table);
}

// Names the removal of a link as the change checkChange understands. The ids keep their order:
// user and client, user and group, or group and scope.
OV_AccessRights::Change unlinkChange(OV_UserAdmin::Link link, const QUuid &first, const QUuid &second)
{
    using C = OV_AccessRights::Change;
    switch (link) {
    case OV_UserAdmin::Link::UserClient:
        return {C::UnlinkClient, first, second};
    case OV_UserAdmin::Link::UserGroup:
        return {C::LeaveGroup, first, second};
    case OV_UserAdmin::Link::GroupScope:
        // Leaves the switch for the return below it, so the function also ends in a return for the
        // compiler. Without a default, the compiler can warn when Link gains a value.
        break;
    }
    return {C::DropGroupScope, first, second};
}

// The right to change anything, then whether the change may take
// "Administration" from the client's last holder.
OV_Result<> guardedChange(const OV_AccessRights::Change &change)
{
    // checkChange is asked only when the right is there; otherwise the refusal or read error of
    // the first check is passed on.
    const OV_Result<> allowed = OV_UserAdmin::requireAdministration();
    return allowed ? OV_AccessRights::instance()->checkChange(change) : allowed;
}

// The right to change anything, then whether the scope may take the name.
OV_Result<> scopeNameAllowed(const QUuid &scopeId, const QString &name)
{
    // Needs no table and so comes first: a blank name is reported even to a user who lacks the
    // right.
    if (name.trimmed().isEmpty())
        return OV_ResultError(trUserAdmin("A scope needs a name."));
    const OV_Result<> allowed = OV_UserAdmin::requireAdministration();
    return allowed ? OV_AccessRights::instance()->checkScopeName(scopeId, name) : allowed;
}

// The right to change anything, then whether the user may have the name.
OV_Result<> userNameAllowed(const OV_UserDefinition &user)
{
    const OV_Result<> allowed = OV_UserAdmin::requireAdministration();
    // The user's own id goes along so that a user saved under an unchanged name does not clash
    // with the stored row.
    return allowed ? OV_UserAdmin::checkUserName(user.userName(), user.id()) : allowed;
}

// Changes only the item in memory. Callers run it before they write, which is what makes the
// message "nothing was saved" true.
OV_Result<> hashedPassword(OV_UserDefinition &user, const QString &password)
{
    if (user.setPassword(password))
        return {};
    return OV_ResultError(trUserAdmin("The password could not be hashed; nothing was saved."));
}

// Runs the delete in one transaction: whether a row went (found tells),
// the rights refreshed after it.
OV_Result<bool> deleteFound(const std::function<OV_Result<>(bool *found)> &work)
{
    // The work sets this through its pointer, because the transaction's result carries only
    // success or an error. It is returned only when the transaction succeeded.
    bool found = false;
    const OV_Result<> done = OV_TransactionScope::run(ORV_Db_Controller::instance()->connection(),
                                                      [&]() { return work(&found); });
    // Must wait until the transaction has ended, so that the rights are read from the final state;
    // it also runs after a failure.
    OV_AccessRights::instance()->refresh();
    if (!done)
        return done.error();
    return found;
}

} // namespace

namespace OV_UserAdmin {

OV_Result<> requireAdministration()
{
    // Goes through require(), not may(), so the answer comes from the tables at the time of the
    // write and not from the last refresh.
    return OV_AccessRights::instance()->require(OV_AccessRights::Scope::Administration);
}

OV_Result<> setLink(Link link, const QUuid &first, const QUuid &second, bool on)
{
    // A new link takes no right from anybody, so the right to administer is enough. A removal is
    // checked further: taking a user out of a group becomes LeaveGroup with that user and group,
    // and is refused if the client would lose its last holder of "Administration".
    const OV_Result<> allowed = on ? requireAdministration() : guardedChange(unlinkChange(link, first, second));
    if (!allowed)
        return allowed;
    OV_Result<> written;
    switch (link) {
    case Link::UserClient:
        written = writeLink<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance(), first, second, on);
        break;
    case Link::UserGroup:
        written = writeLink<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance(), first, second, on);
        break;
    case Link::GroupScope:
        written = writeLink<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance(), first, second, on);
        break;
    }
    // Also runs when the write failed or the link was already as asked; a refusal above returns
    // before it.
    OV_AccessRights::instance()->refresh();
    return written;
}

OV_Result<> saveScope(const OV_ScopeDefinition &scope)
{
    // The scope's own id lets checkScopeName tell a built-in scope, which must keep its name, from
    // another that may not take a built-in one.
    const OV_Result<> allowed = scopeNameAllowed(scope.value(OV_ScopeDefinition::FieldId).toUuid(),
                                                 scope.value(OV_ScopeDefinition::FieldName).toString());
    if (!allowed)
        return allowed;
    auto *scopes = OV_Scope_Db_Object::instance();
    return OV_TableResult(scopes->update(QList<OV_ScopeDefinition>{scope}, -1), *scopes);
}

OV_Result<> addScope(OV_ScopeDefinition scope)
{
    // The null id marks the scope as new for the name check. Its real id is set only after that
    // check has passed.
    const OV_Result<> allowed = scopeNameAllowed(QUuid(), scope.value(OV_ScopeDefinition::FieldName).toString());
    if (!allowed)
        return allowed;
    // Replaces any id the caller had set. The scope is a copy, so the caller does not see the new
    // id.
    scope.setValue(OV_ScopeDefinition::FieldId, createUuid(1));
    auto *scopes = OV_Scope_Db_Object::instance();
    return OV_TableResult(scopes->insertMulti(10, QList<OV_ScopeDefinition>{scope}), *scopes);
}

// A null ownId leaves no stored user out, so every name is compared. With an id, that user's own
// row is skipped.
OV_Result<> checkUserName(const QString &userName, const QUuid &ownId)
{
    if (userName.trimmed().isEmpty())
        return OV_ResultError(trUserAdmin("A user needs a user name."));
    auto *users = OV_User_Db_Object::instance();
    QList<OV_UserDefinition> all;
    if (!users->select(all, QVariantList()))
        return OV_TableFailure(*users);
    // Case is ignored, so a stored "Anna" blocks "anna" for every other user.
    for (const OV_UserDefinition &user : std::as_const(all))
        if (user.id() != ownId && user.userName().compare(userName, Qt::CaseInsensitive) == 0)
            return OV_ResultError(trUserAdmin("The user name \"%1\" is taken.").arg(userName));
    return {};
}

// Takes no id, so it suits new groups: an existing group checked under its own name would be
// reported as a duplicate.
OV_Result<> checkUserGroupName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return OV_ResultError(trUserAdmin("A user group needs a name."));
    auto *groups = OV_UserGroups_Db_Object::instance();
    QList<Orvelo_UserGroup> all;
    if (!groups->select(all, QVariantList()))
        return OV_TableFailure(*groups);
    // Both names are trimmed and compared without case, so " Sales " clashes with a stored
    // "sales".
    for (const Orvelo_UserGroup &group : std::as_const(all))
        if (group.value(Orvelo_UserGroup::FieldName).toString().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return OV_ResultError(trUserAdmin("A user group named \"%1\" exists already.").arg(name.trimmed()));
    return {};
}

OV_Result<> saveUser(OV_UserDefinition *user, const QString &password)
{
    // All changes go to a copy. The caller's user is replaced only after the update succeeded, so
    // on failure it still holds its former values.
    OV_UserDefinition written = *user;
    OV_Result<> ready = userNameAllowed(written);
    // An empty password means that it is not to be changed: the user is then written with the
    // password form it came with.
    if (ready && !password.isEmpty())
        ready = hashedPassword(written, password);
    if (!ready)
        return ready;
    auto *users = OV_User_Db_Object::instance();
    if (!users->update(QList<OV_UserDefinition>{written}, -1))
        return OV_TableFailure(*users);
    *user = written;
    return {};
}

OV_Result<> addUser(OV_UserDefinition user, const QString &password)
{
    // Unlike in saveUser, an empty password is refused here, as there is no earlier one to keep.
    if (password.isEmpty())
        return OV_ResultError(trUserAdmin("A user needs a password."));
    // Set before the name check, which then compares against every stored user because no row has
    // this new id yet. The user is a copy, so the caller does not learn the id.
    user.setId(createUuid(1));
    OV_Result<> ready = userNameAllowed(user);
    if (ready)
        ready = hashedPassword(user, password);
    if (!ready)
        return ready;
    auto *users = OV_User_Db_Object::instance();
    return OV_TableResult(users->insertMulti(10, QList<OV_UserDefinition>{user}), *users);
}

OV_Result<bool> deleteUser(const QUuid &userId)
{
    // Checked before the transaction starts; a refusal returns without a refresh, since nothing
    // was written.
    const OV_Result<> allowed = guardedChange({OV_AccessRights::Change::DeleteUser, userId, QUuid()});
    if (!allowed)
        return allowed.error();
    auto *users = OV_User_Db_Object::instance();
    return deleteFound([&](bool *found) -> OV_Result<> {
        QList<OV_UserDefinition> rows;
        if (!users->select(rows, QVariantList()))
            return OV_TableFailure(*users);
        // Looks for the row first, so that the caller can tell a deleted user from one that was
        // already gone.
        for (const OV_UserDefinition &row : std::as_const(rows))
            *found = *found || row.id() == userId;
        // Success with *found still false: no link is touched, and the caller gets false instead
        // of an error.
        if (!*found)
            return {};
        // Client links go first, then group memberships, and the user last, so no link is left
        // pointing to a deleted user. A failure at one step skips the ones after it.
        OV_Result<> links = deleteLinksOfUser(OV_User_X_Clients_Db_Object::instance(), userId);
        if (links)
            links = deleteLinksOfUser(OV_User_X_UserGroups_Db_Object::instance(), userId);
        if (!links)
            return links;
        // Carries nothing but the id, which is all that is set to name the row to delete.
        OV_UserDefinition key;
        key.setId(userId);
        return OV_TableResult(users->deleteRecords(key, -1), *users);
    });
}

OV_Result<bool> deleteUserGroup(const QUuid &groupId)
{
    const OV_Result<> allowed = guardedChange({OV_AccessRights::Change::DeleteGroup, groupId, QUuid()});
    if (!allowed)
        return allowed.error();
    auto *groups = OV_UserGroups_Db_Object::instance();
    return deleteFound([&](bool *found) -> OV_Result<> {
        QList<Orvelo_UserGroup> rows;
        if (!groups->select(rows, QVariantList()))
            return OV_TableFailure(*groups);
        for (const Orvelo_UserGroup &row : std::as_const(rows))
            *found = *found || row.value(Orvelo_UserGroup::FieldId).toUuid() == groupId;
        if (!*found)
            return {};
        auto *memberships = OV_User_X_UserGroups_Db_Object::instance();
        // Where definition 0 of the memberships selects by user, not by group, so all rows are
        // read and those of this group are picked by field 357.
        QList<OV_UserXUsergroup> all;
        if (!memberships->select(all, QVariantList()))
            return OV_TableFailure(*memberships);
        for (const OV_UserXUsergroup &membership : std::as_const(all))
            if (membership.value(357).toUuid() == groupId && !memberships->deleteRecords(membership, -1))
                return OV_TableFailure(*memberships);
        auto *scopes = OV_UserGroups_X_Scope_Db_Object::instance();
        // Here where definition 0 takes the group's id, so no filter is needed. Memberships and
        // scope assignments both go before the group itself.
        for (const OV_UsergroupXscopes &assignment : scopes->select({QVariant::fromValue(groupId)}, 0))
            if (!scopes->deleteRecords(assignment, -1))
                return OV_TableFailure(*scopes);
        Orvelo_UserGroup key;
        key.setValue(Orvelo_UserGroup::FieldId, groupId);
        return OV_TableResult(groups->deleteRecords(key, -1), *groups);
    });
}

// Counts assignments to groups, not users: a scope assigned to one group with five members gives
// 1.
int scopeHolderCount(const QUuid &scopeId)
{
    QList<OV_UsergroupXscopes> assignments;
    scopeAssignments(scopeId, &assignments);
    return int(assignments.size());
}

// Deletes nothing, so it can be asked ahead of a delete. deleteScope runs it again itself, because
// the tables may have changed in between.
OV_Result<> checkScopeDelete(const QUuid &scopeId)
{
    return guardedChange({OV_AccessRights::Change::DeleteScope, scopeId, QUuid()});
}

OV_Result<bool> deleteScope(const QUuid &scopeId)
{
    const OV_Result<> allowed = checkScopeDelete(scopeId);
    if (!allowed)
        return allowed.error();
    auto *scopes = OV_Scope_Db_Object::instance();
    return deleteFound([&](bool *found) -> OV_Result<> {
        QList<OV_ScopeDefinition> rows;
        if (!scopes->select(rows, QVariantList()))
            return OV_TableFailure(*scopes);
        for (const OV_ScopeDefinition &row : std::as_const(rows))
            *found = *found || row.value(OV_ScopeDefinition::FieldId).toUuid() == scopeId;
        if (!*found)
            return {};
        auto *links = OV_UserGroups_X_Scope_Db_Object::instance();
        QList<OV_UsergroupXscopes> assignments;
        // Collects the scope's assignments inside the transaction and removes them one by one, so
        // that no group keeps an assignment to a scope that is gone.
        if (!scopeAssignments(scopeId, &assignments))
            return OV_TableFailure(*links);
        for (const OV_UsergroupXscopes &assignment : std::as_const(assignments))
            if (!links->deleteRecords(assignment, -1))
                return OV_TableFailure(*links);
        OV_ScopeDefinition key;
        key.setValue(OV_ScopeDefinition::FieldId, scopeId);
        return OV_TableResult(scopes->deleteRecords(key, -1), *scopes);
    });
}

} // namespace OV_UserAdmin
