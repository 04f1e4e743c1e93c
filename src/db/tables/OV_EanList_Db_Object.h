#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "EANList": further EANs of an article by EAN type. Without a
// where definition a SELECT reads the EANs of one article and type.
class OV_EanList_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    // Where definition: the rows of one EAN.
    enum Where { WhereEan = 0 };

    explicit OV_EanList_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_EanList_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_EanList_Db_Object; }
};
