#include "models/OV_ViewDefinitionModel.h"

OV_ViewDefinitionModel::OV_ViewDefinitionModel()
{
    columns = {OV_ViewDefinition::FieldName};
    headerTexts.insert(OV_ViewDefinition::FieldName, OV_ItemModelBase::tr("Name"));
    editable = true;
}
