#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The units of a class system ("sys_class_system_units"); no update key.
class OV_ClassSystemUnits_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    explicit OV_ClassSystemUnits_Db_Object(QObject *parent = nullptr);

    // The process-wide object on the main connection.
    static OV_ClassSystemUnits_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystemUnits_Db_Object; }
};
