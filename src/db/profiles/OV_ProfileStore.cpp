/*
 * Keeps connection profiles as groups of a QSettings store and turns their values into connection
 * text. Each function opens its own settings object, and those that write end in syncPrivately(),
 * which flushes the file and narrows its permissions. save() runs canSave() first, so name, port
 * and cipher are checked before anything is written; load() deciphers what save() enciphered, and
 * upgrades plain entries on the way. The names double as settings paths, which is why some are
 * refused.
 */
#include "db/profiles/OV_ProfileStore.h"

#include "core/shell/OV_TextCipher.h"
#include "db/dialect/OV_ConnectionText.h"
#include "db/profiles/OV_OdbcDriverName.h"

#include <QFile>
#include <QSettings>

namespace {

const QString Group = QStringLiteral("Profiles");
const QString LastProfileKey = QStringLiteral("LastProfile");
const QString MySqlType = QStringLiteral("MySQL");
const QString SqlServerType = QStringLiteral("SQL Server");
const QString NativeClientType = QStringLiteral("SQL Server Native Client 11.0");
const QString SqliteType = QStringLiteral("SQLITE");

QSettings store()
{
    // QSettings cannot be copied; returning the temporary directly constructs it in the caller.
    return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
}

// Writes the store and keeps it private to its user: it holds the
// enciphered passwords and the key may be the shared default.
void syncPrivately(QSettings &settings)
{
    // The sync comes first because it creates or rewrites the file; before the first write there
    // may be no file to set permissions on.
    settings.sync();
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

int portNumber(const QString &port)
{
    // 0 stands for "no usable port": " 3306 " gives 3306, while "", "abc", "0" and "70000" all
    // give 0.
    bool ok = false;
    const int n = port.trimmed().toInt(&ok);
    return ok && n > 0 && n <= 65535 ? n : 0;
}

} // namespace

QStringList OV_ProfileStore::types()
{
    return {MySqlType, SqlServerType, NativeClientType, SqliteType};
}

QString OV_ProfileStore::proposedType()
{
    return SqliteType;
}

bool OV_ProfileStore::isServerType(const QString &type)
{
    return type == MySqlType || type == SqlServerType || type == NativeClientType;
}

QStringList OV_ProfileStore::profileNames()
{
    QSettings settings = store();
    settings.beginGroup(Group);
    // Only groups are listed, so the last-profile entry, a plain key in the same group, does not
    // appear as a profile.
    return settings.childGroups();
}

QString OV_ProfileStore::lastProfile()
{
    return store().value(Group + QLatin1Char('/') + LastProfileKey).toString();
}

void OV_ProfileStore::setLastProfile(const QString &name)
{
    QSettings settings = store();
    settings.setValue(Group + QLatin1Char('/') + LastProfileKey, name);
    syncPrivately(settings);
}

bool OV_ProfileStore::load(const QString &name, OV_DbProfile *profile)
{
    // The check also protects the store: an unknown name would read as a profile without "PwdE",
    // and the upgrade below would create a group for it. On false, *profile is left untouched.
    if (name.isEmpty() || !profileNames().contains(name))
        return false;
    QSettings settings = store();
    settings.beginGroup(Group);
    settings.beginGroup(name);
    const OV_TextCipher &cipher = *OV_TextCipher::instance();
    // The flag keeps a password from being enciphered twice. With an invalid cipher nothing is
    // rewritten, so the flag is not set on text that is still plain.
    if (settings.value(QStringLiteral("PwdE")).toString() != QLatin1String("1") && cipher.isValid()) {
        // A profile from before passwords were enciphered.
        settings.setValue(QStringLiteral("Pwd"), cipher.encrypt(settings.value(QStringLiteral("Pwd")).toString()));
        settings.setValue(QStringLiteral("PwdE"), QStringLiteral("1"));
        syncPrivately(settings);
    }
    profile->name = name;
    profile->type = settings.value(QStringLiteral("Database")).toString();
    profile->schema = settings.value(QStringLiteral("Schema")).toString();
    profile->host = settings.value(QStringLiteral("Host")).toString();
    profile->port = settings.value(QStringLiteral("Port")).toString();
    profile->user = settings.value(QStringLiteral("Username")).toString();
    profile->password = cipher.decrypt(settings.value(QStringLiteral("Pwd")).toString());
    return true;
}

OV_Result<> OV_ProfileStore::canSave(const OV_DbProfile &p)
{
    if (p.name.isEmpty())
        return OV_ResultError(QStringLiteral("No profile selected."));
    // QSettings reads "/" as a group separator: "a/b" would be stored as group "b" inside "a", and
    // profileNames() would list only "a".
    if (p.name.contains(QLatin1Char('/')) || p.name.contains(QLatin1Char('\\')))
        return OV_ResultError(QStringLiteral("A profile name must not contain \"/\" or \"\\\"."));
    // This name would share its path with the key that remembers the last profile.
    if (p.name == LastProfileKey)
        return OV_ResultError(QStringLiteral("\"%1\" cannot be used as a profile name.").arg(LastProfileKey));
    if (isServerType(p.type)) {
        if (p.host.isEmpty())
            return OV_ResultError(QStringLiteral("No given Host for Database connection."));
        if (p.port.isEmpty())
            return OV_ResultError(QStringLiteral("No given Port for Database connection."));
        // Surrounding blanks pass, and save() stores the port as typed; connectionString() trims
        // it again through portNumber().
        if (portNumber(p.port) == 0)
            return OV_ResultError(QStringLiteral("The Port must be a number from 1 to 65535."));
    }
    if (!OV_TextCipher::fitsLatin1(p.password))
        return OV_ResultError(QStringLiteral("The password may only hold Latin-1 characters."));
    if (!OV_TextCipher::instance()->isValid())
        return OV_ResultError(OV_TextCipher::instance()->error());
    return {};
}

OV_Result<> OV_ProfileStore::save(const OV_DbProfile &p)
{
    const OV_Result<> problem = canSave(p);
    if (!problem)
        return problem;
    QSettings settings = store();
    settings.beginGroup(Group);
    settings.beginGroup(p.name);
    settings.setValue(QStringLiteral("Database"), p.type);
    settings.setValue(QStringLiteral("Schema"), p.schema);
    settings.setValue(QStringLiteral("Host"), p.host);
    settings.setValue(QStringLiteral("Port"), p.port);
    settings.setValue(QStringLiteral("Username"), p.user);
    settings.setValue(QStringLiteral("Pwd"), OV_TextCipher::instance()->encrypt(p.password));
    settings.setValue(QStringLiteral("PwdE"), QStringLiteral("1"));
    syncPrivately(settings);
    // The status tells about the write only because syncPrivately() has already flushed; before a
    // sync the values may exist in memory alone.
    if (settings.status() != QSettings::NoError)
        return OV_ResultError(QStringLiteral("The settings store could not be written."));
    return {};
}

bool OV_ProfileStore::remove(const QString &name)
{
    // An empty name must not reach QSettings::remove(): inside a group, an empty key removes the
    // whole group, here every profile and the last-profile entry.
    if (name.isEmpty() || name == LastProfileKey)
        return false;
    QSettings settings = store();
    settings.beginGroup(Group);
    settings.remove(name);
    syncPrivately(settings);
    // Reports whether the store was written, not whether the profile existed: removing an unknown
    // name is no error.
    return settings.status() == QSettings::NoError;
}

QString OV_ProfileStore::connectionString(const QString &type, const QString &host, const QString &port,
                                          const QString &user, const QString &password, const QString &schema)
{
    if (type == MySqlType)
        return OV_ConnectionText::mySql(host, portNumber(port), schema, user, password).toString();
    // Both ODBC types share one text form and differ in the driver name, which forType() may map
    // to another installed driver.
    if (type == SqlServerType || type == NativeClientType)
        return OV_ConnectionText::odbc(OV_OdbcDriverName::forType(type), host, portNumber(port), schema, user,
                                       password)
            .toString();
    // The embedded database takes none of the values; host, port, user, password and schema are
    // ignored.
    if (type == SqliteType)
        return OV_ConnectionText::sqlite().toString();
    return QString();
}
