/*
 * Sets up a one-column tree whose entries can be selected and checked, with the column chosen by
 * the definition number that the nodes report.
 */
#include "models/MassDataDataTypesModel.h"

#include "core/datadef/OV_DataDefItem.h"

MassDataDataTypesModel::MassDataDataTypesModel()
    : OV_TreeItemModel(nullptr)
{
    // Data-definition nodes all report definition number 0.
    m_columnTable.insert(0, {OV_DataDefItem::FieldDescription});
}

Qt::ItemFlags MassDataDataTypesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}
