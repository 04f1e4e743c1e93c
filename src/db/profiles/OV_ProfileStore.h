#pragma once
// The database connection profiles in the user's settings store
// ("ORVNetwork"/"Itemvault", group "Profiles": "LastProfile" and one group
// per profile with "Database", "Schema", "Host", "Port", "Username", "Pwd"
// and "PwdE"). Passwords are stored enciphered with "PwdE" = "1"; a plain
// password of an older profile is enciphered the first time it is loaded.
// The store file is kept readable by its user only.

#include "core/items/OV_Result.h"

#include <QString>
#include <QStringList>

struct OV_DbProfile
{
    QString name;
    QString type;
    QString schema;
    QString host;
    QString port;
    QString user;
    QString password;
};

namespace OV_ProfileStore {

// The database types, in the order the dialog lists them.
QStringList types();
// The type an empty store proposes: the embedded SQLite database.
QString proposedType();
// Host and port are needed by the server types only.
bool isServerType(const QString &type);

QStringList profileNames();
QString lastProfile();
void setLastProfile(const QString &name);

// Reads a profile (password deciphered); false when there is none.
bool load(const QString &name, OV_DbProfile *profile);
// A success when the profile can be saved, else why not. Covers the name,
// host and port of server types and a password the cipher cannot keep.
OV_Result<> canSave(const OV_DbProfile &profile);
// Writes the profile: the reason when canSave() refuses it or the
// settings store cannot be written.
OV_Result<> save(const OV_DbProfile &profile);
bool remove(const QString &name);

// The connection text of the values; empty for an unknown type. The port
// is kept for the server types.
QString connectionString(const QString &type, const QString &host, const QString &port,
                         const QString &user, const QString &password, const QString &schema);
inline QString connectionString(const OV_DbProfile &p)
{
    return connectionString(p.type, p.host, p.port, p.user, p.password, p.schema);
}

} // namespace OV_ProfileStore
