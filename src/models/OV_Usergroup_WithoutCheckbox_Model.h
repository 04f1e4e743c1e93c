#pragma once

#include "core/items/Orvelo_UserGroup.h"
#include "models/OV_ItemModel.h"

// The user groups by name only; the description and id as further columns.
class OV_Usergroup_WithoutCheckbox_Model : public OV_ItemModel<Orvelo_UserGroup>
{
public:
    explicit OV_Usergroup_WithoutCheckbox_Model(QObject *parent = nullptr);
};
