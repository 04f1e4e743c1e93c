#pragma once

#include "core/items/OrveloItem.h"

#include <QMetaType>
#include <QString>
#include <QUuid>

// A named set of exports of one client (a row of "ExportProfiles"); its
// values live in the item under the column ids.
class OV_ExportProfile : public OrveloItem
{
public:
    enum Field { FieldId = 10307, FieldClientId = 10308, FieldName = 10309 };

    OV_ExportProfile() = default;
    OV_ExportProfile(const OV_ExportProfile &other) = default;
    OV_ExportProfile &operator=(const OV_ExportProfile &other) = default;
    // The row as a table object of "ExportProfiles" read it.
    explicit OV_ExportProfile(const OrveloItem &row) : OrveloItem(row) {}
    ~OV_ExportProfile() override;

    QUuid id() const;
    QUuid clientId() const;
    QString name() const;
};

Q_DECLARE_METATYPE(OV_ExportProfile)
