#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ValidationProfileToGroup": the groups assigned to a validation profile. The default select filter is the groups of a profile.
class OV_ValidationProfileToGroup_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldProfileId = 10306, FieldGroupId = 10307 };
    // One assignment by profile and group.
    enum Where { WhereAssignment = 0 };

    explicit OV_ValidationProfileToGroup_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ValidationProfileToGroup_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ValidationProfileToGroup_Db_Object; }
};
