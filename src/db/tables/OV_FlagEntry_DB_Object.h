#pragma once

#include "core/items/OV_FlagEntry.h"
#include "db/Orvelo_DB_Object.h"

// The table "Flags": the flag definitions articles can carry.
class OV_FlagEntry_DB_Object : public Orvelo_DB_Object<OV_FlagEntry>
{
public:
    // Where definitions: by row id, by flag text.
    enum Where { ById = 0, ByFlag = 1 };

    explicit OV_FlagEntry_DB_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_FlagEntry_DB_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_FlagEntry_DB_Object; }
};
