#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The publish state of each group-map entry per channel and assortment
// ("GroupMapEntryPublishState").
class OV_GroupMapEntryPublishState_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    explicit OV_GroupMapEntryPublishState_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_GroupMapEntryPublishState_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override
    {
        return new OV_GroupMapEntryPublishState_Db_Object;
    }
};
