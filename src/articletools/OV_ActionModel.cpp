/*
 * Sets up the action chooser's columns; their order in the list is the column order.
 */
#include "articletools/OV_ActionModel.h"

OV_ActionModel::OV_ActionModel(QObject *parent) : OV_ItemModel<OV_Actions>(parent)
{
    columns = {OV_Actions::FieldTitle, OV_Actions::FieldActionId};
}
