#pragma once
// The table model over a list of variables: columns name (357) and value (358).

#include "core/datadef/OV_Variable.h"
#include "models/OV_ItemModel.h"

class OV_VariableModel : public OV_ItemModel<OV_Variable>
{
public:
    explicit OV_VariableModel(QObject *parent = nullptr);
};
