#include "core/shell/OV_PathSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

using Kind = OV_PathSettings::Kind;

struct KindInfo
{
    const char *key;
    const char *folder; // appended to the home folder
};

// Indexed by kind.
constexpr KindInfo Kinds[OV_PathSettings::KindCount] = {
    {"LogImportCSV", "/OrvItemvault/Logfiles/Import csv"},
    {"LogExportCSV", "/OrvItemvault/Logfiles/Export csv"},
    {"LogImportXML", "/OrvItemvault/Logfiles/Import xml"},
    {"LogExportXML", "/OrvItemvault/Logfiles/Export xml"},
    {"ExportCSV", "/OrvItemvault/Exportdata csv"},
    {"ExportXML", "/OrvItemvault/Exportdata xml"},
    {"UpdatePath", "/OrvItemvault/Update"},
    {"ValidationReport", "/OrvItemvault/Validationreports"},
    {"IvuCookie", "/ORVDaten/Uploader/Cookie"},
    {"IvuExport", "/ORVDaten/Export"},
    {"MediaPath", "/OrvItemvault/Media"},
    {"localImportPath", "/OrvItemvault"},
    {"mediaValidationPath", "/OrvItemvault/MediaValidation"},
    {"SystemPath", "/OrvItemvault/SystemPath"},
};

// The order of the keys in the store.
constexpr Kind StoreOrder[] = {
    Kind::ExportCSV,    Kind::ExportXML,  Kind::LogExportCSV,     Kind::LogExportXML,     Kind::LogImportCSV,
    Kind::LogImportXML, Kind::ValidationReport, Kind::UpdatePath, Kind::IvuCookie,        Kind::IvuExport,
    Kind::MediaPath,    Kind::LocalImportPath,  Kind::MediaValidationPath, Kind::SystemPath};

constexpr Kind FolderOrder[] = {
    Kind::SystemPath,   Kind::ExportCSV,       Kind::ExportXML,  Kind::LogExportCSV, Kind::LogExportXML,
    Kind::LogImportCSV, Kind::LogImportXML,    Kind::ValidationReport, Kind::UpdatePath, Kind::IvuCookie,
    Kind::IvuExport,    Kind::MediaPath,       Kind::LocalImportPath,  Kind::MediaValidationPath};

QString homeFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::HomeLocation).value(0);
}

QSettings store()
{
    return QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
}

} // namespace

OV_PathSettings *OV_PathSettings::instance()
{
    static OV_PathSettings *settings = new OV_PathSettings;
    return settings;
}

OV_PathSettings::OV_PathSettings()
{
    QWriteLocker lock(&m_lock);
    computeDefaults();
    loadLocked();
}

QString OV_PathSettings::settingsKey(int kind)
{
    return isKind(kind) ? QString::fromLatin1(Kinds[kind].key) : QString();
}

bool OV_PathSettings::setValue(int kind, const QVariant &path)
{
    if (isKind(kind)) {
        QWriteLocker lock(&m_lock);
        m_paths[kind] = path.toString();
    }
    return true;
}

QVariant OV_PathSettings::value(int kind) const
{
    if (!isKind(kind))
        return QVariant();
    QReadLocker lock(&m_lock);
    return QVariant(m_paths[kind]);
}

QString OV_PathSettings::clientCode() const
{
    QReadLocker lock(&m_lock);
    return m_clientCode;
}

void OV_PathSettings::setClientCode(const QString &code)
{
    QWriteLocker lock(&m_lock);
    m_clientCode = code;
}

QString OV_PathSettings::databaseName() const
{
    QReadLocker lock(&m_lock);
    return m_databaseName;
}

void OV_PathSettings::setDatabaseName(const QString &name)
{
    QWriteLocker lock(&m_lock);
    if (name == m_databaseName)
        return;
    m_databaseName = name;
    loadLocked();
}

QString OV_PathSettings::defaultPath(int kind) const
{
    if (!isKind(kind))
        return QString();
    QReadLocker lock(&m_lock);
    return m_defaults[kind];
}

void OV_PathSettings::load()
{
    QWriteLocker lock(&m_lock);
    loadLocked();
}

void OV_PathSettings::save()
{
    QWriteLocker lock(&m_lock);
    saveLocked();
}

QString OV_PathSettings::groupPath() const
{
    QStringList parts{QStringLiteral("Settings")};
    for (const QString &level : {m_databaseName, m_clientCode}) {
        if (!level.isEmpty())
            parts << level;
    }
    return parts.join(QLatin1Char('/'));
}

void OV_PathSettings::computeDefaults()
{
    for (int kind = 0; kind < KindCount; ++kind)
        m_defaults[kind] = homeFolder() + QString::fromUtf8(Kinds[kind].folder);
}

QString OV_PathSettings::resolvePath(const QString &stored, int kind)
{
    computeDefaults();
    if (!stored.isEmpty())
        return stored;
    QDir().mkpath(m_defaults[kind]);
    return m_defaults[kind];
}

void OV_PathSettings::loadLocked()
{
    {
        QSettings settings = store();
        settings.beginGroup(groupPath());
        for (Kind kind : StoreOrder)
            m_paths[kind] = resolvePath(settings.value(settingsKey(kind)).toString(), kind);
        settings.endGroup();
    }
    for (int kind = 0; kind < KindCount; ++kind) {
        if (kind != LocalImportPath && kind != MediaValidationPath && m_paths[kind].isEmpty())
            return;
    }
    saveLocked();
}

void OV_PathSettings::saveLocked()
{
    {
        QSettings settings = store();
        settings.beginGroup(groupPath());
        for (Kind kind : StoreOrder)
            settings.setValue(settingsKey(kind), m_paths[kind]);
        settings.endGroup();
    }
    if (m_paths == m_defaults)
        createDefaultFolders();
}

void OV_PathSettings::createDefaultFolders() const
{
    for (Kind kind : FolderOrder) {
        const QString &folder = m_defaults[kind];
        if (folder.isEmpty() || QFileInfo::exists(folder))
            continue;
        // The system folder only inside an existing "OrvItemvault" folder.
        if (kind == SystemPath)
            QDir().mkdir(folder);
        else
            QDir().mkpath(folder);
    }
}
