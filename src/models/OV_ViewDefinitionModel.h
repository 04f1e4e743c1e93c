#pragma once

#include "core/items/OV_ViewDefinition.h"
#include "models/OV_ItemModel.h"

#include <QString>

// The saved article-list views by name; the name is editable.
class OV_ViewDefinitionModel : public OV_ItemModel<OV_ViewDefinition>
{
public:
    OV_ViewDefinitionModel();

    // The rows become the built-in view followed by every stored view, and
    // the model writes rows back to "UserDefinedViews" (inserted, updated,
    // deleted). False, with lastError, when the stored views cannot be read;
    // the built-in view is shown then.
    bool loadViews(const OV_ViewDefinition &builtinView);
    // The row of the view with exactly that name; -1 when there is none.
    int rowOfName(const QString &name) const;
};
