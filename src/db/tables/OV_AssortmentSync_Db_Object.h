#pragma once

#include "core/items/OV_AssortmentSync.h"
#include "db/Orvelo_DB_Object.h"

// One row per synchronisation run of an assortment ("AssortmentSync").
class OV_AssortmentSync_Db_Object : public Orvelo_DB_Object<OV_AssortmentSync>
{
public:
    explicit OV_AssortmentSync_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_AssortmentSync_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_AssortmentSync_Db_Object; }
};
