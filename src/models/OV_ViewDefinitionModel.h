#pragma once

#include "core/items/OV_ViewDefinition.h"
#include "models/OV_ItemModel.h"

// The saved article-list views by name; the name is editable.
class OV_ViewDefinitionModel : public OV_ItemModel<OV_ViewDefinition>
{
public:
    OV_ViewDefinitionModel();
};
