/*
 * Finds a type's driver name in the in-process map first, then in the user's settings, and falls
 * back to the type itself. The map is shared by the whole process, so both functions touch it only
 * under the mutex.
 */
#include "db/profiles/OV_OdbcDriverName.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace {

QMutex mutex;
QHash<QString, QString> &overrides()
{
    static QHash<QString, QString> map;
    return map;
}

} // namespace

QString OV_OdbcDriverName::forType(const QString &profileType)
{
    {
        // The inner block releases the lock before the settings are read, so file access holds up
        // no other thread.
        QMutexLocker lock(&mutex);
        const auto it = overrides().constFind(profileType);
        if (it != overrides().constEnd())
            return *it;
    }
    QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    settings.beginGroup(QStringLiteral("OdbcDrivers"));
    const QString configured = settings.value(profileType).toString();
    return configured.isEmpty() ? profileType : configured;
}

void OV_OdbcDriverName::setForType(const QString &profileType, const QString &driver)
{
    QMutexLocker lock(&mutex);
    if (driver.isEmpty())
        overrides().remove(profileType);
    else
        overrides().insert(profileType, driver);
}
