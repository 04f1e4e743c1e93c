#pragma once

#include "core/items/OV_TargetSystemToValidationProfile.h"
#include "db/Orvelo_DB_Object.h"

// The validation profiles that apply to each target system ("TargetSystemToValidationProfile").
class OV_TargetSystemToValidationProfile_Db_Object
    : public Orvelo_DB_Object<OV_TargetSystemToValidationProfile>
{
public:
    explicit OV_TargetSystemToValidationProfile_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_TargetSystemToValidationProfile_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override
    {
        return new OV_TargetSystemToValidationProfile_Db_Object;
    }
};
