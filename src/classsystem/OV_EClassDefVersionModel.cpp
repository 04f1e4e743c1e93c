#include "classsystem/OV_EClassDefVersionModel.h"

OV_EClassDefVersionModel::OV_EClassDefVersionModel(QObject *parent)
    : OV_ItemModel<OV_EClassDefVersion>(parent)
{
    columns = {OV_EClassDefVersion::FieldVersion, OV_EClassDefVersion::FieldId};
}
