#pragma once
// Access rights of the desktop program: six built-in scopes held by users
// through their user groups. The rights are in force once a user linked to
// the current client holds "Administration"; until then everything is
// allowed. They are guard rails, not a boundary: the database login can
// change the tables.
//
// Guarding an operation:
//     const OV_Result<> allowed = OV_AccessRights::instance()->require(OV_AccessRights::Scope::DataModel);
//     if (!allowed)
//         return allowed; // nothing written
// may() answers from the state read at the last refresh (for enabling
// actions); require() reads the tables again before a write.

#include "core/items/OV_Result.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

class OV_AccessRights : public QObject
{
    Q_OBJECT
public:
    enum class Scope { Administration, DataModel, ImportSetup, ExportSetup, BulkChanges, Maintenance };
    enum class SignIn { SignedIn, Refused, NotLinked, Failed };

    // A change of the administration tables that may take "Administration"
    // from the client's last holder.
    struct Change
    {
        enum Kind { UnlinkClient, LeaveGroup, DropGroupScope, DeleteUser, DeleteGroup, DeleteScope, DeleteClient };
        Kind kind;
        QUuid first;   // the user, group, scope or client
        QUuid second;  // UnlinkClient: client, LeaveGroup: group, DropGroupScope: scope
    };

    static OV_AccessRights *instance();

    static QList<Scope> scopes();
    // The stored name of the scope ("Administration", "Data model", ...).
    static QString scopeName(Scope scope);
    // The name is one of the built-in scopes' names, in any case of letters.
    static bool isBuiltInScopeName(const QString &name);
    // The text a refused operation and a disabled action's tool tip show.
    static QString refusalText(Scope scope);
    // The text of an unknown user name or a wrong password (one for both).
    static QString signInRefusedText();

    // Inserts the built-in scopes "Scope" lacks.
    static OV_Result<> seedScopes();

    // The client the rights are checked for: the connected one unless set.
    QUuid clientId() const;
    void setClientId(const QUuid &clientId) { m_clientId = clientId; }

    // Read from the tables now; false also when they could not be read.
    bool inForce() const;
    // Checks the name and password with the stored forms; on success the
    // user is the signed-in user. *message tells why not.
    SignIn signIn(const QString &userName, const QString &password, QString *message = nullptr);
    void signOut();
    QUuid signedInUser() const { return m_user; }
    QString signedInUserName() const { return m_userName; }

    // From the state of the last refresh: true when the rights were not in
    // force or the signed-in user held the scope.
    bool may(Scope scope) const;
    bool inForceAtRefresh() const { return m_inForce; }
    // Reads the tables again: success when the signed-in user may do it
    // now, else the refusal (or the read error).
    OV_Result<> require(Scope scope) const;

    // Success when the change may be written, else why not: built-in
    // scopes are not deleted, and no change leaves the client without a
    // user holding "Administration" once one held it.
    OV_Result<> checkChange(const Change &change) const;
    // Success when the scope (null id: a new one) may take the name, else
    // why not: a built-in scope keeps its name, and no other scope takes a
    // built-in one.
    OV_Result<> checkScopeName(const QUuid &scopeId, const QString &name) const;

    // Reads the rights again and tells the guards (changed()).
    void refresh();

Q_SIGNALS:
    void changed();

private:
    explicit OV_AccessRights(QObject *parent = nullptr);

    QUuid m_clientId;
    QUuid m_user;
    QString m_userName;
    bool m_inForce = false;
    QSet<QString> m_held;
};
