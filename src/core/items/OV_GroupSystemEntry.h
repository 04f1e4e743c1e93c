#pragma once

#include "core/items/OV_TreeItem.h"

// One node of a group-system tree (a row of "GroupSystemEntry"); its values
// are held by the field ids of the table's definition.
class OV_GroupSystemEntry : public OV_TreeItem
{
public:
    OV_GroupSystemEntry() = default;
};
