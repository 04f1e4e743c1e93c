#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "DigitalAssets": one row per digital asset with its checksum and
// reference count.
class OV_DigitalAssets_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:

    explicit OV_DigitalAssets_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_DigitalAssets_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_DigitalAssets_Db_Object; }
};
