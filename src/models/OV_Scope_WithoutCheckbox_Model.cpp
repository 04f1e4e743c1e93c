/*
 * Lists scopes by name, with the headings of OV_ScopeLV_Model.
 */
#include "models/OV_Scope_WithoutCheckbox_Model.h"

#include "models/OV_ScopeLV_Model.h"

OV_Scope_WithoutCheckbox_Model::OV_Scope_WithoutCheckbox_Model(QObject *parent)
    : OV_ItemModel<OV_ScopeDefinition>(parent)
{
    columns = {OV_ScopeDefinition::FieldName};
    hiddenColumns = {OV_ScopeDefinition::FieldId, OV_ScopeDefinition::FieldDescription};
    // No column has the number -1, so none becomes the check column.
    checkColumn = -1;
    headerTexts = OV_ScopeLV_Model::headerTexts();
}
