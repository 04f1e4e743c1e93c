#pragma once

#include "core/items/OV_CountryObject.h"
#include "models/OV_ItemModel.h"

// The countries: "Country Code" and "Country", the Id as a hidden column.
class OV_Country_Model : public OV_ItemModel<OV_CountryObject>
{
public:
    explicit OV_Country_Model(QObject *parent = nullptr);
};
