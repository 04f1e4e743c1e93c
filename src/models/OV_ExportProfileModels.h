#pragma once
// The export profiles and the entries of one profile. Rows are plain items of
// the tables "ExportProfiles" and "ExportProfileEntries".

#include "models/OV_ItemModel.h"

class OV_ExportProfileEntries_DB_Object;

class OV_ExportProfileModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field { FieldId = 10307, FieldClientId = 10308, FieldName = 10309 };

    OV_ExportProfileModel();
};

class OV_ExportProfileEntryModel : public OV_ItemModel<OrveloItem>
{
public:
    enum Field {
        FieldId = 10307,
        FieldName = 10309,
        FieldLastExport = 10330,
        FieldLastMediaExport = 10332,
        FieldExportState = 10333
    };

    OV_ExportProfileEntryModel();

    // The table saveEntry writes to; none: saveEntry changes only the rows.
    void setEntryTable(OV_ExportProfileEntries_DB_Object *table) { m_entryTable = table; }
    OV_ExportProfileEntries_DB_Object *entryTable() const { return m_entryTable; }

    // Stores the entry (insert, or update when it exists) and replaces every
    // row with its id. A failed write emits error once and changes no row.
    bool saveEntry(const OrveloItem &entry);

private:
    OV_ExportProfileEntries_DB_Object *m_entryTable = nullptr;
};
