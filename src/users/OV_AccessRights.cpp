/*
 * Decides what the signed-in user may do for the current client by loading the user, group, scope
 * and client links into a RightsSnapshot and following them in memory from user to group to scope.
 * Rights bind only once a user linked to the client holds Administration; until then everything is
 * allowed. signIn and signOut set the user and call refresh, which caches the outcome that may
 * answers from. require, checkChange and checkScopeName read the tables afresh, so they also see
 * what was stored since the last refresh.
 */
#include "users/OV_AccessRights.h"

#include "core/Uuid.h"
#include "core/items/OV_ScopeDefinition.h"
#include "core/items/OV_UserDefinition.h"
#include "core/items/OV_UserXClient.h"
#include "core/items/OV_UserXUsergroup.h"
#include "core/items/OV_UsergroupXscopes.h"
#include "db/ORV_Db_Controller.h"
#include "db/OV_TableFailure.h"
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

// The free functions and the class share one translation context, which must stay equal to the one
// named in the QT_TRANSLATE_NOOP entries of seedScopes.
QString trRights(const char *text)
{
    return QCoreApplication::translate("OV_AccessRights", text);
}

// A stored form no password matches; an unknown name costs one hash as a
// known name does.
const QString &unknownUserForm()
{
    // Hashed once, on first use, from a random UUID that is not kept.
    static const QString form = OV_UserDefinition::hashPassword(uuidToString(createUuid()));
    return form;
}

// Reads one link table into id pairs. The same two field ids serve all the link classes passed in,
// and their order gives the pair order noted at the members of RightsSnapshot. On a failed select
// nothing is appended.
template <class Item, class Table> OV_Result<> readPairs(Table *table, QList<Pair> *out)
{
    QList<Item> rows;
    if (!table->select(rows, QVariantList()))
        return OV_TableFailure(*table);
    for (const Item &row : std::as_const(rows))
        out->append({row.value(356).toUuid(), row.value(357).toUuid()});
    return {};
}

// The administration tables as one read sees them.
struct RightsSnapshot
{
    QList<OV_UserDefinition> users;
    QHash<QUuid, QString> scopeNames;
    QList<Pair> userClients;   // user, client
    QList<Pair> userGroups;    // user, group
    QList<Pair> groupScopes;   // group, scope

    // Stops at the first table that fails and leaves the snapshot partly filled, so its contents
    // count only after a good result. The pairs are appended, so a snapshot is read once and then
    // discarded.
    OV_Result<> read()
    {
        auto *userTable = OV_User_Db_Object::instance();
        if (!userTable->select(users, QVariantList()))
            return OV_TableFailure(*userTable);
        auto *scopeTable = OV_Scope_Db_Object::instance();
        QList<OV_ScopeDefinition> scopes;
        if (!scopeTable->select(scopes, QVariantList()))
            return OV_TableFailure(*scopeTable);
        for (const OV_ScopeDefinition &scope : std::as_const(scopes))
            scopeNames.insert(scope.value(OV_ScopeDefinition::FieldId).toUuid(),
                              scope.value(OV_ScopeDefinition::FieldName).toString());
        OV_Result<> pairs = readPairs<OV_UserXClient>(OV_User_X_Clients_Db_Object::instance(), &userClients);
        if (pairs)
            pairs = readPairs<OV_UserXUsergroup>(OV_User_X_UserGroups_Db_Object::instance(), &userGroups);
        if (pairs)
            pairs = readPairs<OV_UsergroupXscopes>(OV_UserGroups_X_Scope_Db_Object::instance(), &groupScopes);
        return pairs;
    }

    // Collects the user's groups first and then the scope names of those groups. A user in two
    // groups that both carry "Import setup" gets the name once. The client link plays no part
    // here; callers test linked as well.
    QSet<QString> held(const QUuid &userId) const
    {
        QSet<QUuid> groups;
        for (const Pair &link : userGroups)
            if (link.first == userId)
                groups.insert(link.second);
        QSet<QString> names;
        // A link to a scope that is not in scopeNames is passed over, as value() would otherwise
        // add an empty name. apply relies on this too when it removes a scope.
        for (const Pair &link : groupScopes)
            if (groups.contains(link.first) && scopeNames.contains(link.second))
                names.insert(scopeNames.value(link.second));
        return names;
    }

    bool linked(const QUuid &userId, const QUuid &clientId) const
    {
        return userClients.contains(Pair(userId, clientId));
    }

    // One linked user who holds Administration through any group is enough. This is the switch
    // that puts the rights in force for a client.
    bool administered(const QUuid &clientId) const
    {
        const QString administration = OV_AccessRights::scopeName(OV_AccessRights::Scope::Administration);
        for (const Pair &link : userClients)
            if (link.second == clientId && held(link.first).contains(administration))
                return true;
        return false;
    }

    // Plays a planned change through on the snapshot only; the database is not touched. The first
    // three kinds use both ids as one link, while the deletions use just the first id and also
    // drop the links that hang on it.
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
        // The users list keeps the entry, since administered and held look only at the links.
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
    // Created on the first call and owned by the application object, so that object has to exist
    // by then, and the pointer must not be used after it is gone.
    static OV_AccessRights *rights = new OV_AccessRights(QCoreApplication::instance());
    return rights;
}

// seedScopes pairs this order with its descriptions by position, so a new scope has to be added at
// the same place in both.
QList<OV_AccessRights::Scope> OV_AccessRights::scopes()
{
    return {Scope::Administration, Scope::DataModel, Scope::ImportSetup,
            Scope::ExportSetup,    Scope::BulkChanges, Scope::Maintenance};
}

// These names are stored in the database and compared with what held returns, so they stay
// untranslated. Changing one would cut the link to the scopes and groups already stored.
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
    // Ignores case and outer spaces, so " data MODEL " counts as built in.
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

OV_Result<> OV_AccessRights::seedScopes()
{
    // In the order of scopes(), which supplies the index used below.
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
        return OV_TableFailure(*table);
    QSet<QString> names;
    for (const OV_ScopeDefinition &scope : std::as_const(stored))
        names.insert(scope.value(OV_ScopeDefinition::FieldName).toString());
    QList<OV_ScopeDefinition> missing;
    const QList<Scope> all = scopes();
    for (int i = 0; i < all.size(); ++i) {
        // Scopes already stored are left as they are, so the method can run repeatedly and adds
        // only what is missing.
        if (names.contains(scopeName(all.at(i))))
            continue;
        OV_ScopeDefinition scope;
        scope.setValue(OV_ScopeDefinition::FieldId, createUuid(1));
        scope.setValue(OV_ScopeDefinition::FieldName, scopeName(all.at(i)));
        // The source text is stored as it is; the macro merely marks it for translation.
        scope.setValue(OV_ScopeDefinition::FieldDescription, QString::fromLatin1(descriptions[i]));
        missing.append(scope);
    }
    // With nothing missing the insert is skipped and the result is a success.
    return OV_TableResult(missing.isEmpty() || table->insertMulti(10, missing), *table);
}

QUuid OV_AccessRights::clientId() const
{
    // A client set on this object goes before the one of the database connection.
    return m_clientId.isNull() ? ORV_Db_Controller::instance()->clientId() : m_clientId;
}

bool OV_AccessRights::inForce() const
{
    RightsSnapshot snapshot;
    // Reads the tables at each call, unlike may. A failed read gives false.
    return snapshot.read() && snapshot.administered(clientId());
}

OV_AccessRights::SignIn OV_AccessRights::signIn(const QString &userName, const QString &password, QString *message)
{
    RightsSnapshot snapshot;
    const OV_Result<> read = snapshot.read();
    if (!read) {
        if (message)
            *message = read.errorMessage();
        return SignIn::Failed;
    }
    const OV_UserDefinition *found = nullptr;
    for (const OV_UserDefinition &user : std::as_const(snapshot.users)) {
        // Names are compared without case, so several users can match. The loop goes on past a
        // wrong password until one of them fits; an empty name matches nobody.
        if (user.userName().compare(userName, Qt::CaseInsensitive) != 0 || userName.isEmpty())
            continue;
        if (OV_UserDefinition::verifyPassword(password, user.value(OV_UserDefinition::FieldPassword).toString())) {
            // Points into snapshot.users, so it is valid as long as the snapshot is.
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
    // Tested after the password, so the message about the missing client link appears only to
    // someone who gave the right one.
    if (!snapshot.linked(found->id(), clientId())) {
        if (message)
            *message = trRights("The user \"%1\" is not linked to this client.").arg(found->userName());
        return SignIn::NotLinked;
    }
    // The user changes only here, after all checks. A failed attempt leaves an earlier sign-in as
    // it was.
    m_user = found->id();
    m_userName = found->userName();
    if (message)
        message->clear();
    refresh();
    return SignIn::SignedIn;
}

void OV_AccessRights::signOut()
{
    // Clearing the user is not enough by itself: refresh empties the cached scopes and tells the
    // listeners.
    m_user = QUuid();
    m_userName.clear();
    refresh();
}

bool OV_AccessRights::may(Scope scope) const
{
    // Answers from the state of the last refresh without a database read, which suits frequent
    // calls such as enabling controls. require asks the tables.
    return !m_inForce || m_held.contains(scopeName(scope));
}

OV_Result<> OV_AccessRights::require(Scope scope) const
{
    RightsSnapshot snapshot;
    const OV_Result<> read = snapshot.read();
    // When the tables cannot be read the action is refused with the read error.
    if (!read)
        return read;
    if (!snapshot.administered(clientId()))
        return {};
    // The client link is tested again, so a user unlinked since signing in loses the right at
    // once, even while may still answers from the cache.
    const bool held = !m_user.isNull() && snapshot.linked(m_user, clientId())
        && snapshot.held(m_user).contains(scopeName(scope));
    if (held)
        return {};
    return OV_ResultError(refusalText(scope));
}

OV_Result<> OV_AccessRights::checkChange(const Change &change) const
{
    RightsSnapshot snapshot;
    const OV_Result<> read = snapshot.read();
    if (!read)
        return read;
    // An unknown id yields an empty name, which is not built in, and so passes this test.
    if (change.kind == Change::DeleteScope && isBuiltInScopeName(snapshot.scopeNames.value(change.first)))
        return OV_ResultError(
            trRights("The built-in scope \"%1\" cannot be deleted.").arg(snapshot.scopeNames.value(change.first)));
    // Without an administrator there is none to lose, so any other change is allowed.
    if (!snapshot.administered(clientId()))
        return {};
    // Tries the change on the snapshot and asks the same question again. With two administrators,
    // deleting the first passes, and deleting the second afterwards is refused. Deleting the
    // current client removes all its links and is refused as well.
    snapshot.apply(change);
    if (snapshot.administered(clientId()))
        return {};
    return OV_ResultError(
        trRights("No user of this client would hold \"%1\" any more.").arg(scopeName(Scope::Administration)));
}

OV_Result<> OV_AccessRights::checkScopeName(const QUuid &scopeId, const QString &name) const
{
    RightsSnapshot snapshot;
    const OV_Result<> read = snapshot.read();
    if (!read)
        return read;
    const QString stored = snapshot.scopeNames.value(scopeId);
    // A null id stands for a scope not stored yet, which goes straight to the name test below.
    if (!scopeId.isNull() && isBuiltInScopeName(stored)) {
        // Saving a built-in scope under its exact name passes; even a change of case counts as
        // renaming.
        if (stored == name)
            return {};
        return OV_ResultError(trRights("The built-in scope \"%1\" cannot be renamed.").arg(stored));
    }
    if (isBuiltInScopeName(name))
        return OV_ResultError(trRights("The name \"%1\" belongs to a built-in scope.").arg(name.trimmed()));
    return {};
}

void OV_AccessRights::refresh()
{
    RightsSnapshot snapshot;
    const bool read = snapshot.read().ok();
    // An unreadable state keeps the rights in force: nothing is offered.
    m_inForce = !read || snapshot.administered(clientId());
    // Without a user, a client link or a readable state the set is empty. Together with rights in
    // force, may then refuses every scope.
    m_held = read && !m_user.isNull() && snapshot.linked(m_user, clientId()) ? snapshot.held(m_user) : QSet<QString>();
    // Sent last, so that listeners calling may get the new state. It is sent at every refresh,
    // whether or not anything differs.
    Q_EMIT changed();
}
