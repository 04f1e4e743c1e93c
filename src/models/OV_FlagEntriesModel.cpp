/*
 * Lists flags and routes the deletion of stored ones through the flags table object instead of the
 * generic row deletion.
 */
#include "models/OV_FlagEntriesModel.h"

#include "db/tables/OV_FlagEntry_DB_Object.h"

OV_FlagEntriesModel::OV_FlagEntriesModel(QObject *parent)
    : OV_ItemModel<OV_FlagEntry>(parent)
{
    columns = {OV_FlagEntry::FieldFlag, OV_FlagEntry::FieldDescription};
    hiddenColumns = {OV_FlagEntry::FieldId, OV_FlagEntry::FieldActive};
    headerTexts = OV_FlagEntry::fieldTitles();
}

bool OV_FlagEntriesModel::deleteRow(int row)
{
    auto *flags = dynamic_cast<OV_FlagEntry_DB_Object *>(dbObject);
    // Rows still in state new, and models whose table object is of another type, take the base
    // class path.
    if (!flags || rows.at(row).state() == OrveloItem::StateNew)
        return OV_ItemModel<OV_FlagEntry>::deleteRow(row);
    if (!flags->deleteFlag(rows.at(row)))
        return reportFailure(flags->lastError(), flags->lastErrorDetail());
    announceSaved(row);
    return true;
}
