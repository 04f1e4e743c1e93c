#pragma once

#include "core/items/OV_ValidationError.h"
#include "models/OV_ItemModel.h"

// The errors of a validation run: EAN, manufacturer number, TEXT1, the
// message, the customer message and the validation entry.
class OV_ValidationErrorModel : public OV_ItemModel<OV_ValidationError>
{
public:
    explicit OV_ValidationErrorModel(QObject *parent);
};
