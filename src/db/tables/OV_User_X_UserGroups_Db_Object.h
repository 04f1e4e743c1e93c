#pragma once

#include "core/items/OV_UserXUsergroup.h"
#include "db/Orvelo_DB_Object.h"

// The groups of each user ("User_X_UserGroups").
class OV_User_X_UserGroups_Db_Object : public Orvelo_DB_Object<OV_UserXUsergroup>
{
public:
    explicit OV_User_X_UserGroups_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_User_X_UserGroups_Db_Object *instance();

    void defineTable() override;
    // Declares the columns, keys, where definition and foreign keys on the
    // shared definition; no effect when it already has its columns.
    void applyTableDefinition();

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_User_X_UserGroups_Db_Object; }
};
