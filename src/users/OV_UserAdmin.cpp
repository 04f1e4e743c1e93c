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

namespace {

QString trUserAdmin(const char *text)
{
    return QCoreApplication::translate("OV_UserAdmin", text);
}

// Deletes the link rows the user's where definition 0 lists.
template <class Table> OV_Result<> deleteLinksOfUser(Table *table, const QUuid &userId)
{
    const auto links = table->select({QVariant::fromValue(userId)}, 0);
    for (const auto &link : links)
        if (!table->deleteRecords(link, -1))
            return OV_TableFailure(*table);
    return {};
}

// The group assignments of the scope; false when they could not be read.
bool scopeAssignments(const QUuid &scopeId, QList<OV_UsergroupXscopes> *assignments)
{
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
QString writeLink(Table *table, const QUuid &first, const QUuid &second, bool on)
{
    Item link;
    link.setValue(356, first);
    link.setValue(357, second);
    QList<Item> all;
    if (!table->select(all, QVariantList()))
        return table->lastError();
    bool stored = false;
    for (const Item &row : std::as_const(all))
        stored = stored || (row.value(356).toUuid() == first && row.value(357).toUuid() == second);
    if (stored == on)
        return QString();
    const bool written = on ? table->insertItem(link) : table->deleteRecords(link, -1);
    return written ? QString() : table->lastError();
}

OV_AccessRights::Change unlinkChange(OV_UserAdmin::Link link, const QUuid &first, const QUuid &second)
{
    using C = OV_AccessRights::Change;
    switch (link) {
    case OV_UserAdmin::Link::UserClient:
        return {C::UnlinkClient, first, second};
    case OV_UserAdmin::Link::UserGroup:
        return {C::LeaveGroup, first, second};
    case OV_UserAdmin::Link::GroupScope:
        break;
    }
    return {C::DropGroupScope, first, second};
}

// The refusal of a change that may take "Administration" from the client's
// last holder, after the right to change anything.
QString guardedChange(const OV_AccessRights::Change &change)
{
    const QString refusal = OV_UserAdmin::administrationRefusal();
    return refusal.isEmpty() ? OV_AccessRights::instance()->changeRefusal(change) : refusal;
}

} // namespace

namespace OV_UserAdmin {

QString administrationRefusal()
{
    return OV_AccessRights::instance()->require(OV_AccessRights::Scope::Administration);
}

QString setLink(Link link, const QUuid &first, const QUuid &second, bool on)
{
    const QString refusal = on ? administrationRefusal() : guardedChange(unlinkChange(link, first, second));
    if (!refusal.isEmpty())
        return refusal;
    QString error;
    switch (link) {
    case Link::UserClient:
        error = writeLink<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance(), first, second, on);
        break;
    case Link::UserGroup:
        error = writeLink<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance(), first, second, on);
        break;
    case Link::GroupScope:
        error = writeLink<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance(), first, second, on);
        break;
    }
    OV_AccessRights::instance()->refresh();
    return error;
}

QString saveScope(const OV_ScopeDefinition &scope)
{
    const QUuid id = scope.value(OV_ScopeDefinition::FieldId).toUuid();
    const QString name = scope.value(OV_ScopeDefinition::FieldName).toString();
    if (name.trimmed().isEmpty())
        return trUserAdmin("A scope needs a name.");
    QString refusal = administrationRefusal();
    if (refusal.isEmpty())
        refusal = OV_AccessRights::instance()->scopeNameRefusal(id, name);
    if (!refusal.isEmpty())
        return refusal;
    auto *scopes = OV_Scope_Db_Object::instance();
    return scopes->update(QList<OV_ScopeDefinition>{scope}, -1) ? QString() : scopes->lastError();
}

QString addScope(OV_ScopeDefinition scope)
{
    const QString name = scope.value(OV_ScopeDefinition::FieldName).toString();
    if (name.trimmed().isEmpty())
        return trUserAdmin("A scope needs a name.");
    QString refusal = administrationRefusal();
    if (refusal.isEmpty())
        refusal = OV_AccessRights::instance()->scopeNameRefusal(QUuid(), name);
    if (!refusal.isEmpty())
        return refusal;
    scope.setValue(OV_ScopeDefinition::FieldId, createUuid(1));
    auto *scopes = OV_Scope_Db_Object::instance();
    return scopes->insertMulti(10, QList<OV_ScopeDefinition>{scope}) ? QString() : scopes->lastError();
}

QString userNameRefusal(const QString &userName, const QUuid &ownId)
{
    if (userName.trimmed().isEmpty())
        return trUserAdmin("A user needs a user name.");
    auto *users = OV_User_Db_Object::instance();
    QList<OV_UserDefinition> all;
    if (!users->select(all, QVariantList()))
        return users->lastError();
    for (const OV_UserDefinition &user : std::as_const(all))
        if (user.id() != ownId && user.userName().compare(userName, Qt::CaseInsensitive) == 0)
            return trUserAdmin("The user name \"%1\" is taken.").arg(userName);
    return QString();
}

QString userGroupNameRefusal(const QString &name)
{
    if (name.trimmed().isEmpty())
        return trUserAdmin("A user group needs a name.");
    auto *groups = OV_UserGroups_Db_Object::instance();
    QList<Orvelo_UserGroup> all;
    if (!groups->select(all, QVariantList()))
        return groups->lastError();
    for (const Orvelo_UserGroup &group : std::as_const(all))
        if (group.value(Orvelo_UserGroup::FieldName).toString().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return trUserAdmin("A user group named \"%1\" exists already.").arg(name.trimmed());
    return QString();
}

QString saveUser(OV_UserDefinition *user, const QString &password)
{
    OV_UserDefinition written = *user;
    QString refusal = administrationRefusal();
    if (refusal.isEmpty())
        refusal = userNameRefusal(written.userName(), written.id());
    if (!refusal.isEmpty())
        return refusal;
    if (!password.isEmpty() && !written.setPassword(password))
        return trUserAdmin("The password could not be hashed; nothing was saved.");
    auto *users = OV_User_Db_Object::instance();
    if (!users->update(QList<OV_UserDefinition>{written}, -1))
        return users->lastError();
    *user = written;
    return QString();
}

QString addUser(OV_UserDefinition user, const QString &password)
{
    if (password.isEmpty())
        return trUserAdmin("A user needs a password.");
    user.setId(createUuid(1));
    QString refusal = administrationRefusal();
    if (refusal.isEmpty())
        refusal = userNameRefusal(user.userName(), user.id());
    if (!refusal.isEmpty())
        return refusal;
    if (!user.setPassword(password))
        return trUserAdmin("The password could not be hashed; nothing was saved.");
    auto *users = OV_User_Db_Object::instance();
    return users->insertMulti(10, QList<OV_UserDefinition>{user}) ? QString() : users->lastError();
}

QString deleteUser(const QUuid &userId, bool *deleted)
{
    *deleted = false;
    const QString refusal = guardedChange({OV_AccessRights::Change::DeleteUser, userId, QUuid()});
    if (!refusal.isEmpty())
        return refusal;
    auto *users = OV_User_Db_Object::instance();
    bool found = false;
    const QString error = OV_TransactionScope::run(ORV_Db_Controller::instance()->connection(), [&]() -> OV_Result<> {
        QList<OV_UserDefinition> rows;
        if (!users->select(rows, QVariantList()))
            return OV_TableFailure(*users);
        for (const OV_UserDefinition &row : std::as_const(rows))
            found = found || row.id() == userId;
        if (!found)
            return {};
        OV_Result<> links = deleteLinksOfUser(OV_User_X_Clients_Db_Object::instance(), userId);
        if (links)
            links = deleteLinksOfUser(OV_User_X_UserGroups_Db_Object::instance(), userId);
        if (!links)
            return links;
        OV_UserDefinition key;
        key.setId(userId);
        return OV_TableResult(users->deleteRecords(key, -1), *users);
    }).errorMessage();
    *deleted = error.isEmpty() && found;
    OV_AccessRights::instance()->refresh();
    return error;
}

QString deleteUserGroup(const QUuid &groupId, bool *deleted)
{
    *deleted = false;
    const QString refusal = guardedChange({OV_AccessRights::Change::DeleteGroup, groupId, QUuid()});
    if (!refusal.isEmpty())
        return refusal;
    auto *groups = OV_UserGroups_Db_Object::instance();
    bool found = false;
    const QString error = OV_TransactionScope::run(ORV_Db_Controller::instance()->connection(), [&]() -> OV_Result<> {
        QList<Orvelo_UserGroup> rows;
        if (!groups->select(rows, QVariantList()))
            return OV_TableFailure(*groups);
        for (const Orvelo_UserGroup &row : std::as_const(rows))
            found = found || row.value(Orvelo_UserGroup::FieldId).toUuid() == groupId;
        if (!found)
            return {};
        auto *memberships = OV_User_X_UserGroups_Db_Object::instance();
        QList<OV_UserXUsergroup> all;
        if (!memberships->select(all, QVariantList()))
            return OV_TableFailure(*memberships);
        for (const OV_UserXUsergroup &membership : std::as_const(all))
            if (membership.value(357).toUuid() == groupId && !memberships->deleteRecords(membership, -1))
                return OV_TableFailure(*memberships);
        auto *scopes = OV_UserGroups_X_Scope_Db_Object::instance();
        for (const OV_UsergroupXscopes &assignment : scopes->select({QVariant::fromValue(groupId)}, 0))
            if (!scopes->deleteRecords(assignment, -1))
                return OV_TableFailure(*scopes);
        Orvelo_UserGroup key;
        key.setValue(Orvelo_UserGroup::FieldId, groupId);
        return OV_TableResult(groups->deleteRecords(key, -1), *groups);
    }).errorMessage();
    *deleted = error.isEmpty() && found;
    OV_AccessRights::instance()->refresh();
    return error;
}

int scopeHolderCount(const QUuid &scopeId)
{
    QList<OV_UsergroupXscopes> assignments;
    scopeAssignments(scopeId, &assignments);
    return int(assignments.size());
}

QString deleteScopeRefusal(const QUuid &scopeId)
{
    return guardedChange({OV_AccessRights::Change::DeleteScope, scopeId, QUuid()});
}

QString deleteScope(const QUuid &scopeId, bool *deleted)
{
    *deleted = false;
    const QString refusal = deleteScopeRefusal(scopeId);
    if (!refusal.isEmpty())
        return refusal;
    auto *scopes = OV_Scope_Db_Object::instance();
    bool found = false;
    const QString error = OV_TransactionScope::run(ORV_Db_Controller::instance()->connection(), [&]() -> OV_Result<> {
        QList<OV_ScopeDefinition> rows;
        if (!scopes->select(rows, QVariantList()))
            return OV_TableFailure(*scopes);
        for (const OV_ScopeDefinition &row : std::as_const(rows))
            found = found || row.value(OV_ScopeDefinition::FieldId).toUuid() == scopeId;
        if (!found)
            return {};
        auto *links = OV_UserGroups_X_Scope_Db_Object::instance();
        QList<OV_UsergroupXscopes> assignments;
        if (!scopeAssignments(scopeId, &assignments))
            return OV_TableFailure(*links);
        for (const OV_UsergroupXscopes &assignment : std::as_const(assignments))
            if (!links->deleteRecords(assignment, -1))
                return OV_TableFailure(*links);
        OV_ScopeDefinition key;
        key.setValue(OV_ScopeDefinition::FieldId, scopeId);
        return OV_TableResult(scopes->deleteRecords(key, -1), *scopes);
    }).errorMessage();
    *deleted = error.isEmpty() && found;
    OV_AccessRights::instance()->refresh();
    return error;
}

} // namespace OV_UserAdmin
