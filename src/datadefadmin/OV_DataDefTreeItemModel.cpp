/*
 * Construction fixes the column roles; the base TreeModel does the rest.
 */
#include "datadefadmin/OV_DataDefTreeItemModel.h"

OV_DataDefTreeItemModel::OV_DataDefTreeItemModel(QObject *parent)
    : TreeModel<OV_DataDefTreeItem>(parent)
{
    columnRoles = {0, 0, 0};
}
