#include "models/OV_FlagEntriesModel.h"

OV_FlagEntriesModel::OV_FlagEntriesModel(QObject *parent)
    : OV_ItemModel<OV_FlagEntry>(parent)
{
    columns = {OV_FlagEntry::FieldFlag, OV_FlagEntry::FieldDescription};
    hiddenColumns = {OV_FlagEntry::FieldId, OV_FlagEntry::FieldActive};
    headerTexts = OV_FlagEntry::fieldTitles();
}
