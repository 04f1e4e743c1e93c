#pragma once

#include "models/OV_ItemModel.h"

// The replace lists of the import by name; the id in the hidden column 1.
// Rows are plain items of the table "ImportReplaceList".
class OV_ImportReplaceListModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field { FieldId = 356, FieldName = 357, FieldDescription = 358 };

    explicit OV_ImportReplaceListModel(QObject *parent = nullptr);
};
