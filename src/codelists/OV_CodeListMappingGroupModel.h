#pragma once
// The table of mapping groups: one column, the name; the group's id and
// type are read through column numbers 1 and 2 of a row.

#include "codelists/OV_CodeListMappingGroup.h"
#include "models/OV_ItemModel.h"

class OV_CodeListMappingGroupModel : public OV_ItemModel<OV_CodeListMappingGroup>
{
public:
    enum Column { ColumnName = 0, ColumnGroupId = 1, ColumnGroupTypeId = 2 };

    explicit OV_CodeListMappingGroupModel(QObject *parent = nullptr)
        : OV_ItemModel<OV_CodeListMappingGroup>(parent)
    {
        columns = {OV_CodeListMappingGroup::FieldName};
        hiddenColumns = {OV_CodeListMappingGroup::FieldGroupId, OV_CodeListMappingGroup::FieldGroupTypeId};
    }
};
