#pragma once

#include "core/items/OrveloItem.h"

#include <QString>
#include <QUuid>

// One class system in one release (a row of "sys_class_system"), such as an
// ECLASS release. Its values live in the item payload under the column ids.
class OV_ClassSystem : public OrveloItem
{
public:
    enum Field {
        FieldId = 10306,
        FieldSystem = 10307,
        FieldName = 10308,
        FieldVersion = 10309,
        FieldUrl = 10310,
        FieldLicenseRequired = 10311,
        FieldPropertiesPresent = 10312
    };

    OV_ClassSystem() = default;
    OV_ClassSystem(const OV_ClassSystem &other) = default;
    OV_ClassSystem &operator=(const OV_ClassSystem &other) = default;
    ~OV_ClassSystem() override;

    QUuid id() const;
    QString system() const;
    QString name() const;
    QString version() const;
};
