#include "models/OV_Usergroup_WithoutCheckbox_Model.h"

#include "models/Orvelo_UserGroup_Model.h"

OV_Usergroup_WithoutCheckbox_Model::OV_Usergroup_WithoutCheckbox_Model(QObject *parent)
    : OV_ItemModel<Orvelo_UserGroup>(parent)
{
    columns = {Orvelo_UserGroup::FieldName};
    hiddenColumns = {Orvelo_UserGroup::FieldDescription, Orvelo_UserGroup::FieldId};
    headerTexts = Orvelo_UserGroup_Model::headerTexts();
}
