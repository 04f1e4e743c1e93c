#pragma once

#include "core/items/OV_UserDefinition.h"
#include "db/Orvelo_DB_Object.h"

// The users ("Users"); Password holds the stored form the item gives.
class OV_User_Db_Object : public Orvelo_DB_Object<OV_UserDefinition>
{
public:
    explicit OV_User_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_User_Db_Object *instance();

    void defineTable() override;
    // Declares the columns, keys, where definition and foreign keys on the
    // shared definition; no effect when it already has its columns.
    void applyTableDefinition();

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_User_Db_Object; }
};
