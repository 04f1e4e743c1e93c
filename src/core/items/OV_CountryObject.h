#pragma once

#include "core/items/OrveloItem.h"

#include <QMetaType>

// One country (a row of "CountryList"); values by field id.
class OV_CountryObject : public OrveloItem
{
public:
    enum Field { FieldId = 356, FieldIso2 = 357, FieldIso3 = 358, FieldCountryName = 359, FieldNativeCountryName = 360 };

    OV_CountryObject() = default;
    OV_CountryObject(const OV_CountryObject &other) = default;
    OV_CountryObject &operator=(const OV_CountryObject &other) = default;
    ~OV_CountryObject() override;
};

Q_DECLARE_METATYPE(OV_CountryObject)
