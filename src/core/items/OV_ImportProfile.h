#pragma once

#include "core/items/OV_ImportProfileEntry.h"
#include "core/items/OrveloItem.h"

#include <QList>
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

    OV_ImportProfile() = default;
    OV_ImportProfile(const OV_ImportProfile &other) = default;
    OV_ImportProfile &operator=(const OV_ImportProfile &other) = default;
    ~OV_ImportProfile() override;

    QUuid id() const;
    void setId(const QUuid &id);
    QString name() const;
    void setName(const QString &name);

    QList<OV_ImportProfileEntry> entries() const { return m_entries; }
    void setEntries(const QList<OV_ImportProfileEntry> &entries) { m_entries = entries; }

private:
    QList<OV_ImportProfileEntry> m_entries;
};

Q_DECLARE_METATYPE(OV_ImportProfile)
