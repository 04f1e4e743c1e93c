#pragma once

#include "core/items/OV_ScopeDefinition.h"
#include "models/OV_ItemModel.h"

// The scopes by name only; id and description as further columns.
class OV_Scope_WithoutCheckbox_Model : public OV_ItemModel<OV_ScopeDefinition>
{
public:
    explicit OV_Scope_WithoutCheckbox_Model(QObject *parent = nullptr);
};
