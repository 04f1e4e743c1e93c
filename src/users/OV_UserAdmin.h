#pragma once
// User rows as the administration dialogs write them: names checked first,
// typed passwords stored only as salted forms. Every write needs the access
// right "Administration" (OV_AccessRights) and keeps the current client
// administered.

#include "core/items/OV_Result.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"

#include <QString>
#include <QUuid>

namespace OV_UserAdmin {

// Success when the user name may be stored for the user, else why not: an
// empty name, or one another user holds in any case of letters.
OV_Result<> checkUserName(const QString &userName, const QUuid &ownId);

// Success when a new user group may have the name, else why not: an empty
// name, or one another group has in any case of letters.
OV_Result<> checkUserGroupName(const QString &name);

// Writes the user's row; a non-empty password replaces the stored form, an
// empty one keeps it. On success *user holds what was written.
OV_Result<> saveUser(OV_UserDefinition *user, const QString &password);
// Inserts a new user under a new id; name and password must not be empty.
OV_Result<> addUser(OV_UserDefinition user, const QString &password);
// Deletes the user with its client links and group memberships in one
// transaction; whether a row went.
OV_Result<bool> deleteUser(const QUuid &userId);

// Deletes the user group with its memberships and scope assignments in one
// transaction; whether a row went.
OV_Result<bool> deleteUserGroup(const QUuid &groupId);

// The number of user groups that hold the scope.
int scopeHolderCount(const QUuid &scopeId);
// Success when the scope may be deleted, else why not (a built-in scope,
// no right, the last holder of "Administration").
OV_Result<> checkScopeDelete(const QUuid &scopeId);
// Deletes the scope with its user group assignments in one transaction;
// whether a row went.
OV_Result<bool> deleteScope(const QUuid &scopeId);

// Success when the signed-in user may change the administration tables
// now, else why not.
OV_Result<> requireAdministration();

// The three link tables: user to client, user to user group, user group to
// scope.
enum class Link { UserClient, UserGroup, GroupScope };
// Writes (on) or removes the link of first and second; nothing when it is
// stored as asked. The refusal or the error when not written.
OV_Result<> setLink(Link link, const QUuid &first, const QUuid &second, bool on);

// Writes the scope's name and description; a built-in scope keeps its name.
OV_Result<> saveScope(const OV_ScopeDefinition &scope);
// Inserts a new scope under a new id; the name must not be empty nor a
// built-in one.
OV_Result<> addScope(OV_ScopeDefinition scope);

} // namespace OV_UserAdmin
