#include "users/OV_AccessRights.h"

#include "core/Uuid.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "db/ORV_Db_Controller.h"
#include "db/tables/OV_Scope_Db_Object.h"
#include "db/tables/OV_UserGroups_X_Scope_Db_Object.h"
#include "db/tables/OV_User_Db_Object.h"
#include "db/tables/OV_User_X_Clients_Db_Object.h"
#include "db/tables/OV_User_X_UserGroups_Db_Object.h"

#include <QCoreApplication>
#include <QHash>
#include <QPair>

namespace {

using Pair = QPair<QUuid, QUuid>;

QString trRights(const char *text)
{
    return QCoreApplication::translate("OV_AccessRights", text);
}

// A stored form no password matches; an unknown name costs one hash as a
// known name does.
const QString &unknownUserForm()
{
    static const QString form = OV_UserDefinition::hashPassword(uuidToString(createUuid()));
    return form;
}

template <class Item, class Table> bool readPairs(Table *table, QList<Pair> *out, QString *error)
{
    QList<Item> rows;
    if (!table->select(rows, QVariantList())) {
        *error = table->lastError();
        return false;
    }
    for (const Item &row : std::as_const(rows))
        out->append({row.value(356).toUuid(), row.value(357).toUuid()});
    return true;
}

// The administration tables as one read sees them.
struct RightsSnapshot
{
    QList<OV_UserDefinition> users;
    QHash<QUuid, QString> scopeNames;
    QList<Pair> userClients;   // user, client
    QList<Pair> userGroups;    // user, group
    QList<Pair> groupScopes;   // group, scope

    bool read(QString *error)
    {
        auto *userTable = OV_User_Db_Object::instance();
        if (!userTable->select(users, QVariantList())) {
            *error = userTable->lastError();
            return false;
        }
        auto *scopeTable = OV_Scope_Db_Object::instance();
        QList<OV_ScopeDefinition> scopes;
        if (!scopeTable->select(scopes, QVariantList())) {
            *error = scopeTable->lastError();
            return false;
        }
        for (const OV_ScopeDefinition &scope : std::as_const(scopes))
            scopeNames.insert(scope.value(OV_ScopeDefinition::FieldId).toUuid(),
                              scope.value(OV_ScopeDefinition::FieldName).toString());
        return readPairs<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance(), &userClients, error)
            && readPairs<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance(), &userGroups, error)
            && readPairs<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance(), &groupScopes, error);
    }

    QSet<QString> held(const QUuid &userId) const
    {
        QSet<QUuid> groups;
        for (const Pair &link : userGroups)
            if (link.first == userId)
                groups.insert(link.second);
        QSet<QString> names;
        for (const Pair &link : groupScopes)
            if (groups.contains(link.first) && scopeNames.contains(link.second))
                names.insert(scopeNames.value(link.second));
        return names;
    }

    bool linked(const QUuid &userId, const QUuid &clientId) const
    {
        return userClients.contains(Pair(userId, clientId));
    }

    bool administered(const QUuid &clientId) const
    {
        const QString administration = OV_AccessRights::scopeName(OV_AccessRights::Scope::Administration);
        for (const Pair &link : userClients)
            if (link.second == clientId && held(link.first).contains(administration))
                return true;
        return false;
    }

    void apply(const OV_AccessRights::Change &change)
    {
        using C = OV_AccessRights::Change;
        const QUuid a = change.first;
        const QUuid b = change.second;
        switch (change.kind) {
        case C::UnlinkClient:
            userClients.removeAll(Pair(a, b));
            break;
        case C::LeaveGroup:
            userGroups.removeAll(Pair(a, b));
            break;
        case C::DropGroupScope:
            groupScopes.removeAll(Pair(a, b));
            break;
        case C::DeleteUser:
            userClients.removeIf([a](const Pair &p) { return p.first == a; });
            userGroups.removeIf([a](const Pair &p) { return p.first == a; });
            break;
        case C::DeleteGroup:
            userGroups.removeIf([a](const Pair &p) { return p.second == a; });
            groupScopes.removeIf([a](const Pair &p) { return p.first == a; });
            break;
        case C::DeleteScope:
            scopeNames.remove(a);
            groupScopes.removeIf([a](const Pair &p) { return p.second == a; });
            break;
        case C::DeleteClient:
            userClients.removeIf([a](const Pair &p) { return p.second == a; });
            break;
        }
    }
};

} // namespace

OV_AccessRights::OV_AccessRights(QObject *parent) : QObject(parent) {}

OV_AccessRights *OV_AccessRights::instance()
{
    static OV_AccessRights *rights = new OV_AccessRights(QCoreApplication::instance());
    return rights;
}

QList<OV_AccessRights::Scope> OV_AccessRights::scopes()
{
    return {Scope::Administration, Scope::DataModel, Scope::ImportSetup,
            Scope::ExportSetup,    Scope::BulkChanges, Scope::Maintenance};
}

QString OV_AccessRights::scopeName(Scope scope)
{
    switch (scope) {
    case Scope::Administration:
        return QStringLiteral("Administration");
    case Scope::DataModel:
        return QStringLiteral("Data model");
    case Scope::ImportSetup:
        return QStringLiteral("Import setup");
    case Scope::ExportSetup:
        return QStringLiteral("Export setup");
    case Scope::BulkChanges:
        return QStringLiteral("Bulk changes");
    case Scope::Maintenance:
        break;
    }
    return QStringLiteral("Maintenance");
}

bool OV_AccessRights::isBuiltInScopeName(const QString &name)
{
    for (Scope scope : scopes())
        if (scopeName(scope).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString OV_AccessRights::refusalText(Scope scope)
{
    return trRights("This needs the access right \"%1\".").arg(scopeName(scope));
}

QString OV_AccessRights::signInRefusedText()
{
    return trRights("Unknown user name or wrong password.");
}

QString OV_AccessRights::seedScopes()
{
    static const char *const descriptions[] = {
        QT_TRANSLATE_NOOP("OV_AccessRights", "Users, user groups, scopes, clients, languages and client settings"),
        QT_TRANSLATE_NOOP("OV_AccessRights", "Data and table definitions"),
        QT_TRANSLATE_NOOP("OV_AccessRights", "Changes of import mappings and profiles"),
        QT_TRANSLATE_NOOP("OV_AccessRights", "Changes of export mappings and profiles"),
        QT_TRANSLATE_NOOP("OV_AccessRights", "Changes of many articles at once"),
        QT_TRANSLATE_NOOP("OV_AccessRights", "The maintenance tools")};
    auto *table = OV_Scope_Db_Object::instance();
    QList<OV_ScopeDefinition> stored;
    if (!table->select(stored, QVariantList()))
        return table->lastError();
    QSet<QString> names;
    for (const OV_ScopeDefinition &scope : std::as_const(stored))
        names.insert(scope.value(OV_ScopeDefinition::FieldName).toString());
    QList<OV_ScopeDefinition> missing;
    const QList<Scope> all = scopes();
    for (int i = 0; i < all.size(); ++i) {
        if (names.contains(scopeName(all.at(i))))
            continue;
        OV_ScopeDefinition scope;
        scope.setValue(OV_ScopeDefinition::FieldId, createUuid(1));
        scope.setValue(OV_ScopeDefinition::FieldName, scopeName(all.at(i)));
        scope.setValue(OV_ScopeDefinition::FieldDescription, QString::fromLatin1(descriptions[i]));
        missing.append(scope);
    }
    if (missing.isEmpty() || table->insertMulti(10, missing))
        return QString();
    return table->lastError();
}

QUuid OV_AccessRights::clientId() const
{
    return m_clientId.isNull() ? ORV_Db_Controller::instance()->clientId() : m_clientId;
}

bool OV_AccessRights::inForce() const
{
    RightsSnapshot snapshot;
    QString error;
    return snapshot.read(&error) && snapshot.administered(clientId());
}

OV_AccessRights::SignIn OV_AccessRights::signIn(const QString &userName, const QString &password, QString *message)
{
    RightsSnapshot snapshot;
    QString error;
    if (!snapshot.read(&error)) {
        if (message)
            *message = error;
        return SignIn::Failed;
    }
    const OV_UserDefinition *found = nullptr;
    for (const OV_UserDefinition &user : std::as_const(snapshot.users)) {
        if (user.userName().compare(userName, Qt::CaseInsensitive) != 0 || userName.isEmpty())
            continue;
        if (OV_UserDefinition::verifyPassword(password, user.value(OV_UserDefinition::FieldPassword).toString())) {
            found = &user;
            break;
        }
    }
    if (!found) {
        // Costs what a known name costs.
        OV_UserDefinition::verifyPassword(password, unknownUserForm());
        if (message)
            *message = signInRefusedText();
        return SignIn::Refused;
    }
    if (!snapshot.linked(found->id(), clientId())) {
        if (message)
            *message = trRights("The user \"%1\" is not linked to this client.").arg(found->userName());
        return SignIn::NotLinked;
    }
    m_user = found->id();
    m_userName = found->userName();
    if (message)
        message->clear();
    refresh();
    return SignIn::SignedIn;
}

void OV_AccessRights::signOut()
{
    m_user = QUuid();
    m_userName.clear();
    refresh();
}

bool OV_AccessRights::may(Scope scope) const
{
    return !m_inForce || m_held.contains(scopeName(scope));
}

QString OV_AccessRights::require(Scope scope) const
{
    RightsSnapshot snapshot;
    QString error;
    if (!snapshot.read(&error))
        return error;
    if (!snapshot.administered(clientId()))
        return QString();
    const bool held = !m_user.isNull() && snapshot.linked(m_user, clientId())
        && snapshot.held(m_user).contains(scopeName(scope));
    return held ? QString() : refusalText(scope);
}

QString OV_AccessRights::changeRefusal(const Change &change) const
{
    RightsSnapshot snapshot;
    QString error;
    if (!snapshot.read(&error))
        return error;
    if (change.kind == Change::DeleteScope && isBuiltInScopeName(snapshot.scopeNames.value(change.first)))
        return trRights("The built-in scope \"%1\" cannot be deleted.").arg(snapshot.scopeNames.value(change.first));
    if (!snapshot.administered(clientId()))
        return QString();
    snapshot.apply(change);
    if (snapshot.administered(clientId()))
        return QString();
    return trRights("No user of this client would hold \"%1\" any more.").arg(scopeName(Scope::Administration));
}

QString OV_AccessRights::scopeNameRefusal(const QUuid &scopeId, const QString &name) const
{
    RightsSnapshot snapshot;
    QString error;
    if (!snapshot.read(&error))
        return error;
    const QString stored = snapshot.scopeNames.value(scopeId);
    if (!scopeId.isNull() && isBuiltInScopeName(stored)) {
        if (stored == name)
            return QString();
        return trRights("The built-in scope \"%1\" cannot be renamed.").arg(stored);
    }
    if (isBuiltInScopeName(name))
        return trRights("The name \"%1\" belongs to a built-in scope.").arg(name.trimmed());
    return QString();
}

void OV_AccessRights::refresh()
{
    RightsSnapshot snapshot;
    QString error;
    const bool read = snapshot.read(&error);
    // An unreadable state keeps the rights in force: nothing is offered.
    m_inForce = !read || snapshot.administered(clientId());
    m_held = read && !m_user.isNull() && snapshot.linked(m_user, clientId()) ? snapshot.held(m_user) : QSet<QString>();
    Q_EMIT changed();
}
