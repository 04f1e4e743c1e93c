#include "core/shell/OV_PathSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const char *const kKeys[] = { "LogImportCSV", "LogExportCSV", "LogImportXML", "LogExportXML", "ExportCSV",
                              "ExportXML", "UpdatePath", "ValidationReport", "IvuCookie", "IvuExport",
                              "MediaPath", "localImportPath", "mediaValidationPath", "SystemPath" };
const char *const kDefaults[] = { "/OrvItemvault/Logfiles/Import csv", "/OrvItemvault/Logfiles/Export csv",
                                  "/OrvItemvault/Logfiles/Import xml", "/OrvItemvault/Logfiles/Export xml",
                                  "/OrvItemvault/Exportdata csv", "/OrvItemvault/Exportdata xml",
                                  "/OrvItemvault/Update", "/OrvItemvault/Validationreports",
                                  "/ORVDaten/Uploader/Cookie", "/ORVDaten/Export", "/OrvItemvault/Media",
                                  "/OrvItemvault", "/OrvItemvault/MediaValidation", "/OrvItemvault/SystemPath" };

bool validKind(int kind)
{
    return kind >= 0 && kind < OV_PathSettings::KindCount;
}

} // namespace

OV_PathSettings *OV_PathSettings::instance()
{
    static OV_PathSettings *settings = new OV_PathSettings;
    return settings;
}

OV_PathSettings::OV_PathSettings()
{
    load();
}

QString OV_PathSettings::defaultPath(int kind) const
{
    if (!validKind(kind))
        return QString();
    return QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + QLatin1String(kDefaults[kind]);
}

bool OV_PathSettings::setValue(int kind, const QVariant &value)
{
    if (validKind(kind)) {
        QMutexLocker lock(&m_mutex);
        m_paths[kind] = value.toString();
    }
    return true;
}

QVariant OV_PathSettings::value(int kind) const
{
    if (!validKind(kind))
        return QVariant();
    QMutexLocker lock(&m_mutex);
    return m_paths[kind];
}

void OV_PathSettings::setClientCode(const QString &code)
{
    m_clientCode = code;
}

void OV_PathSettings::setDatabaseName(const QString &name)
{
    if (name == m_databaseName)
        return;
    m_databaseName = name;
    load();
}

QString OV_PathSettings::groupPrefix() const
{
    QStringList parts { QStringLiteral("Settings") };
    for (const QString &p : { m_databaseName, m_clientCode })
        if (!p.isEmpty())
            parts << p;
    return parts.join(QLatin1Char('/')) + QLatin1Char('/');
}

void OV_PathSettings::load()
{
    QSettings store(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    const QString prefix = groupPrefix();
    {
        QMutexLocker lock(&m_mutex);
        for (int k = 0; k < KindCount; ++k) {
            const QString stored = store.value(prefix + QLatin1String(kKeys[k])).toString();
            m_paths[k] = stored.isEmpty() ? defaultPath(k) : stored;
            if (stored.isEmpty())
                QDir().mkpath(m_paths[k]);
        }
    }
    save();
}

void OV_PathSettings::save()
{
    QSettings store(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
    const QString prefix = groupPrefix();
    QMutexLocker lock(&m_mutex);
    for (int k = 0; k < KindCount; ++k)
        store.setValue(prefix + QLatin1String(kKeys[k]), m_paths[k]);
}
