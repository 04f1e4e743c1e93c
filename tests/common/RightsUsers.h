#pragma once
// A user holding one scope through a group of its own, linked to a client,
// written through the table objects, so that tests can put rights in force.

#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "core/items/Orvelo_UserGroup.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"

#include <QString>
#include <QUuid>
#include <QVariantList>

namespace RightsUsers {

// The id of the stored scope of that name; null when there is none.
inline QUuid scopeId(const QString &scopeName)
{
    for (const OV_ScopeDefinition &s : OV_Scope_Db_Object::instance()->select(QVariantList()))
        if (s.value(OV_ScopeDefinition::FieldName).toString() == scopeName)
            return s.value(OV_ScopeDefinition::FieldId).toUuid();
    return QUuid();
}

template <typename Table, typename Link>
bool writeLink(Table *table, Link link, const QUuid &first, const QUuid &second)
{
    link.setValue(356, first);
    link.setValue(357, second);
    return table->insertItem(link);
}

// False when the scope is unknown or a row was not written; the user's id
// goes to *userId when given.
inline bool addUser(const QString &userName, const QString &scopeName, const QString &password,
                    const QUuid &clientId, QUuid *userId = nullptr)
{
    const QUuid scope = scopeId(scopeName);
    if (scope.isNull())
        return false;
    OV_UserDefinition user;
    user.setId(QUuid::createUuid());
    user.setUserName(userName);
    user.setValue(OV_UserDefinition::FieldPassword, OV_UserDefinition::hashPassword(password, 1000));
    Orvelo_UserGroup group;
    const QUuid groupId = QUuid::createUuid();
    group.setValue(Orvelo_UserGroup::FieldId, groupId);
    group.setValue(Orvelo_UserGroup::FieldName, QString(userName + QStringLiteral(" group")));
    if (userId)
        *userId = user.id();
    return OV_User_Db_Object::instance()->insertItem(user) && OV_UserGroups_Db_Object::instance()->insertItem(group)
           && writeLink(OV_UserGroups_X_Scope_Db_Object::instance(), OV_UsergroupXscopes(), groupId, scope)
           && writeLink(OV_User_X_UserGroups_Db_Object::instance(), OV_UserXUsergroup(), user.id(), groupId)
           && writeLink(OV_User_X_Clients_Db_Object::instance(), OV_UserXClient(), user.id(), clientId);
}

} // namespace RightsUsers
