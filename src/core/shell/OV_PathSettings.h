#pragma once
// The fourteen working folders of the system, read and written by kind number
// through the item interface. Each kind has a default under the user's home
// folder; chosen folders are stored in the user's settings under
// "Settings/<database>/<client>/<key>" (an empty name adds no level).
// Worker threads read while the user-interface thread writes: every access
// takes the lock.

#include "core/items/OrveloItem.h"

#include <QReadWriteLock>
#include <QString>
#include <QVariant>

#include <array>

class OV_PathSettings : public OrveloItem
{
public:
    enum Kind {
        LogImportCSV = 0,
        LogExportCSV = 1,
        LogImportXML = 2,
        LogExportXML = 3,
        ExportCSV = 4,
        ExportXML = 5,
        UpdatePath = 6,
        ValidationReport = 7,
        IvuCookie = 8,
        IvuExport = 9,
        MediaPath = 10,
        LocalImportPath = 11,
        MediaValidationPath = 12,
        SystemPath = 13,
        KindCount = 14
    };

    // The process-wide holder, created on first use.
    static OV_PathSettings *instance();

    // Computes the defaults and loads the keys directly under "Settings".
    OV_PathSettings();
    OV_PathSettings(const OV_PathSettings &) = delete;
    OV_PathSettings &operator=(const OV_PathSettings &) = delete;

    using OrveloItem::setValue;
    using OrveloItem::value;
    // In memory only until save(); a kind outside 0..13 changes nothing.
    bool setValue(int kind, const QVariant &path) override;
    // The path as text; invalid for a kind outside 0..13.
    QVariant value(int kind) const override;

    QString clientCode() const;
    // Reloads nothing.
    void setClientCode(const QString &code);
    QString databaseName() const;
    // Reloads the paths when the name changes.
    void setDatabaseName(const QString &name);

    void load();
    void save();

    QString defaultPath(int kind) const;
    // The key of a kind in the settings store; empty outside 0..13.
    static QString settingsKey(int kind);

private:
    static bool isKind(int kind) { return kind >= 0 && kind < KindCount; }
    QString groupPath() const;
    void computeDefaults();
    QString resolvePath(const QString &stored, int kind);
    void loadLocked();
    void saveLocked();
    void createDefaultFolders() const;

    mutable QReadWriteLock m_lock;
    std::array<QString, KindCount> m_paths;
    std::array<QString, KindCount> m_defaults;
    QString m_clientCode;
    QString m_databaseName;
};
