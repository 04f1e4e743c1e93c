#pragma once

#include "core/items/OV_EClassDefVersion.h"
#include "db/Orvelo_DB_Object.h"

// The table "EClassDefVersion": the ECLASS releases the system knows.
class OV_EClassDefVersion_Db_Object : public Orvelo_DB_Object<OV_EClassDefVersion>
{
public:

    explicit OV_EClassDefVersion_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_EClassDefVersion_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_EClassDefVersion_Db_Object; }
};
