#pragma once

#include "core/items/OV_FlagEntry.h"
#include "models/OV_ItemModel.h"

// The flag definitions: "Flag" and "Description", Id and Active hidden.
class OV_FlagEntriesModel : public OV_ItemModel<OV_FlagEntry>
{
public:
    explicit OV_FlagEntriesModel(QObject *parent = nullptr);
};
