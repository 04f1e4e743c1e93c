#pragma once

#include "models/OV_TreeItemModel.h"

// The tree of the article's data groups for the mass data change: one
// column with each data-definition node's description (field 358), every
// entry checkable. The check marks are kept by OV_MassDataTypeProxyModel.
class MassDataDataTypesModel : public OV_TreeItemModel
{
public:
    MassDataDataTypesModel();

    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
