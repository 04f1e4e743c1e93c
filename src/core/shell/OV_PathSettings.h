#pragma once

#include "core/items/OrveloItem.h"

#include <QMutex>
#include <QString>
#include <QStringList>

// The fourteen working folders, read and written by a path-kind number.
class OV_PathSettings : public OrveloItem
{
public:
    enum Kind {
        LogImportCSV = 0, LogExportCSV, LogImportXML, LogExportXML, ExportCSV, ExportXML, UpdatePath,
        ValidationReport, IvuCookie, IvuExport, MediaPath, LocalImportPath, MediaValidationPath, SystemPath,
        KindCount
    };

    static OV_PathSettings *instance();

    using OrveloItem::setValue;
    using OrveloItem::value;
    bool setValue(int kind, const QVariant &value) override;
    QVariant value(int kind) const override;

    QString defaultPath(int kind) const;
    void setClientCode(const QString &code);
    void setDatabaseName(const QString &name);
    void load();
    void save();

private:
    OV_PathSettings();
    QString groupPrefix() const;

    mutable QMutex m_mutex;
    QString m_paths[KindCount];
    QString m_clientCode;
    QString m_databaseName;
};
