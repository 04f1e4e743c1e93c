#pragma once

#include "core/items/OV_UserXClient.h"
#include "db/Orvelo_DB_Object.h"

// The clients of each user ("User_X_Clients").
class OV_User_X_Clients_Db_Object : public Orvelo_DB_Object<OV_UserXClient>
{
public:
    explicit OV_User_X_Clients_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_User_X_Clients_Db_Object *instance();

    void defineTable() override;
    // Declares the columns, keys, where definition and foreign keys on the
    // shared definition; no effect when it already has its columns.
    void applyTableDefinition();

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_User_X_Clients_Db_Object; }
};
