#pragma once

#include "core/items/OV_EClassDefVersion.h"
#include "models/OV_ItemModel.h"

// The imported ECLASS dictionary versions: column 0 the version name,
// column 1 the version's id.
class OV_EClassDefVersionModel : public OV_ItemModel<OV_EClassDefVersion>
{
public:
    explicit OV_EClassDefVersionModel(QObject *parent = nullptr);
};
