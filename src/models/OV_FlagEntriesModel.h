#pragma once

#include "core/items/OV_FlagEntry.h"
#include "models/OV_ItemModel.h"

// The flag definitions: "Flag" and "Description", Id and Active hidden.
class OV_FlagEntriesModel : public OV_ItemModel<OV_FlagEntry>
{
public:
    explicit OV_FlagEntriesModel(QObject *parent = nullptr);

    // Through the flags table object: the flag goes with its article links
    // and its id in the import-profile entries, all or nothing.
    bool deleteRow(int row) override;
};
