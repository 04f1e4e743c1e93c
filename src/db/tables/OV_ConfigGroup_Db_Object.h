#pragma once

#include "core/items/OV_ConfigGroup.h"
#include "db/Orvelo_DB_Object.h"

// The table "ConfigGroups": named groups of configuration documents.
class OV_ConfigGroup_Db_Object : public Orvelo_DB_Object<OV_ConfigGroup>
{
public:
    explicit OV_ConfigGroup_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ConfigGroup_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ConfigGroup_Db_Object; }
};
