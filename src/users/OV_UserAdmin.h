#pragma once
// User rows as the administration dialogs write them: names checked first,
// typed passwords stored only as salted forms. Every write needs the access
// right "Administration" (OV_AccessRights) and keeps the current client
// administered.

#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"

#include <QString>
#include <QUuid>

namespace OV_UserAdmin {

// Why the user name may not be stored for the user (empty when it may): an
// empty name, or one another user holds in any case of letters.
QString userNameRefusal(const QString &userName, const QUuid &ownId);

// Why a new user group may not have the name (empty when it may): an empty
// name, or one another group has in any case of letters.
QString userGroupNameRefusal(const QString &name);

// Writes the user's row; a non-empty password replaces the stored form, an
// empty one keeps it. The error text, empty when *user now holds what was
// written.
QString saveUser(OV_UserDefinition *user, const QString &password);
// Inserts a new user under a new id; name and password must not be empty.
QString addUser(OV_UserDefinition user, const QString &password);
// Deletes the user with its client links and group memberships in one
// transaction; *deleted tells whether a row went.
QString deleteUser(const QUuid &userId, bool *deleted);

// Deletes the user group with its memberships and scope assignments in one
// transaction; *deleted tells whether a row went.
QString deleteUserGroup(const QUuid &groupId, bool *deleted);

// The number of user groups that hold the scope.
int scopeHolderCount(const QUuid &scopeId);
// Why the scope may not be deleted (a built-in scope, no right, the last
// holder of "Administration"); empty when it may.
QString deleteScopeRefusal(const QUuid &scopeId);
// Deletes the scope with its user group assignments in one transaction;
// *deleted tells whether a row went.
QString deleteScope(const QUuid &scopeId, bool *deleted);

// Why the signed-in user may not change the administration tables now
// (empty when they may).
QString administrationRefusal();

// The three link tables: user to client, user to user group, user group to
// scope.
enum class Link { UserClient, UserGroup, GroupScope };
// Writes (on) or removes the link of first and second; nothing when it is
// stored as asked. The refusal or error text, empty when written.
QString setLink(Link link, const QUuid &first, const QUuid &second, bool on);

// Writes the scope's name and description; a built-in scope keeps its name.
QString saveScope(const OV_ScopeDefinition &scope);
// Inserts a new scope under a new id; the name must not be empty nor a
// built-in one.
QString addScope(OV_ScopeDefinition scope);

} // namespace OV_UserAdmin
