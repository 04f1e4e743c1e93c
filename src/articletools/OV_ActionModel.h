#pragma once

#include "articletools/OV_Actions.h"
#include "models/OV_ItemModel.h"

// Actions in memory (no table): column 0 the title, column 1 the action id.
class OV_ActionModel : public OV_ItemModel<OV_Actions>
{
public:
    explicit OV_ActionModel(QObject *parent = nullptr);
};
