#pragma once

#include "core/items/OrveloItem.h"
#include "db/tables/OV_ExportProfileEntries_DB_Object.h"

#include <QDateTime>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QUuid>

// One export of an export profile (a row of "ExportProfileEntries"): which
// assortment goes to which channel, into which file, in which mode, and the
// bookkeeping of the last export. Values live in the item under the column
// ids 10307 to 10344.
class OV_ExportProfileEntry : public OrveloItem
{
public:
    // The column ids of the table object.
    using Field = OV_ExportProfileEntries_DB_Object::Field;
    using enum OV_ExportProfileEntries_DB_Object::Field;

    enum ExportMode { ModeNone = 0, ModeDelta = 10, ModeComplete = 20 };
    enum ExportState { StateNone = 0, StatePending = 10, StateProcessed = 20, StateRefused = 30 };

    OV_ExportProfileEntry() = default;
    OV_ExportProfileEntry(const OV_ExportProfileEntry &other) = default;
    OV_ExportProfileEntry &operator=(const OV_ExportProfileEntry &other) = default;
    // The row as a table object of "ExportProfileEntries" read it.
    explicit OV_ExportProfileEntry(const OrveloItem &row) : OrveloItem(row) {}
    ~OV_ExportProfileEntry() override;

    QUuid id() const;
    QUuid profileId() const;
    QString name() const;
    QUuid assortmentId() const;
    QUuid channelId() const;
    QString outputFileName() const;
    QString outputDirectory() const;
    int exportMode() const;
    int mediaExportMode() const;
    int exportState() const;
    int mediaExportState() const;
    QDateTime lastExportDate() const;

    // A field without value counts as false; exportPackages as true.
    bool calcPackagePrice() const;
    bool exportDeletedArticles() const;
    bool exportPackages() const;
    bool inheritPackages() const;
    bool inheritDataBaseProduct() const;
    bool taxesFromAssortment() const;

    // Code tables of the modes and states; an unknown code gives an empty
    // text, an unknown name -1.
    static QString exportModeName(int code);
    static QString exportStateName(int code);
    static int exportModeCode(const QString &name);
    static int exportStateCode(const QString &name);
    static QHash<int, QString> exportModeNames();
    static QHash<int, QString> exportStateNames();

    // An entry whose option fields hold what their readers give for an
    // unset field (the table's column defaults differ for exportPackages).
    static OV_ExportProfileEntry withDefaults();

    static void registerMetaTypes();

private:
    bool flag(int fieldId, bool unset) const;
};

Q_DECLARE_METATYPE(OV_ExportProfileEntry)
