#pragma once

#include "core/items/OV_ImportProfileEntry.h"
#include "db/Orvelo_DB_Object.h"

// The table "ImportProfileEntries": the import steps of the profiles.
// A select with where definition -1 reads the entries of one profile.
class OV_ImportProfileEntry_DB_Object : public Orvelo_DB_Object<OV_ImportProfileEntry>
{
public:
    // Where definitions: by entry id and profile id, by mapping id.
    enum Where { ByIdAndProfile = 0, ByMapping = 1 };

    explicit OV_ImportProfileEntry_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ImportProfileEntry_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ImportProfileEntry_DB_Object; }
};
