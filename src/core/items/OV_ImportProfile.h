#pragma once

#include "core/items/OV_ImportProfileEntry.h"
#include "core/items/OrveloItem.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QMetaType>
#include <QString>
#include <QUuid>

// An import profile (a row of "ImportProfiles") with its list of entries.
// The row values live in the item payload under the column ids; the entry
// list is held beside them and copied with the profile.
class OV_ImportProfile : public OrveloItem
{
public:
    enum Field {
        FieldId = 356,
        FieldAssortmentId = 357,
        FieldName = 358,
        FieldDescription = 359,
        FieldImportTime = 362,
        FieldImportTrigger = 363,
        FieldImportPath = 364,
        FieldBackupPath = 365,
        FieldLogfilePath = 366,
        FieldSqlfilePath = 367,
        FieldSqlExecution = 368,
        FieldActive = 369,
        FieldConsistencyCheck = 370,
        FieldDeleteOldPrices = 371,
        FieldDataStatusCheck = 372
    };

    // Trigger kinds.
    enum Trigger { TriggerManual = 256, TriggerDaily = 257, TriggerWeekly = 258, TriggerMonthly = 259, TriggerHotfolder = 260 };

    // A new profile: trigger 256, active, SQL execution 0, no entries.
    OV_ImportProfile();
    OV_ImportProfile(const OV_ImportProfile &other) = default;
    OV_ImportProfile &operator=(const OV_ImportProfile &other) = default;
    ~OV_ImportProfile() override;

    QUuid id() const;
    void setId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);

    QList<OV_ImportProfileEntry> entries() const { return m_entries; }
    void setEntries(const QList<OV_ImportProfileEntry> &entries) { m_entries = entries; }

    QUuid assortmentId() const;
    QString description() const;
    void setDescription(const QString &description);
    int importTrigger() const;
    void setImportTrigger(int trigger);
    QString importPath() const;
    void setImportPath(const QString &path);
    QString logfilePath() const;
    QString sqlfilePath() const;
    int sqlExecution() const;
    bool active() const;
    bool consistencyCheck() const;
    bool deleteOldPrices() const;
    bool dataStatusCheck() const;
    // The assortment text of the JSON form only (not the AssortmentId column).
    QString assortmentText() const { return m_assortmentText; }
    void setAssortmentText(const QString &text) { m_assortmentText = text; }

    // The JSON form of the profile file: id, name, description and the
    // assortment text; reading never fails and touches nothing else.
    QJsonObject writeJson() const;
    void readJson(const QJsonObject &object);

    // Trigger names ("manual" ...); empty for an unknown code, -1 for an
    // unknown name. triggerRows: code and name, by code.
    static QString triggerName(int code);
    static int triggerCode(const QString &name);
    static QList<QPair<int, QString>> triggerRows();

private:
    QList<OV_ImportProfileEntry> m_entries;
    QString m_assortmentText;
};

Q_DECLARE_METATYPE(OV_ImportProfile)
