#include "models/OV_VariableModel.h"

OV_VariableModel::OV_VariableModel(QObject *parent)
    : OV_ItemModel<OV_Variable>(parent)
{
    columns = {OV_Variable::FieldName, OV_Variable::FieldValue};
}
