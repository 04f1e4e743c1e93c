#pragma once

#include "core/items/OV_ClassSystem.h"
#include "db/Orvelo_DB_Object.h"

// The table "sys_class_system": one row per class system and release. It
// lives in the class-system schema once the schema creator marks it so.
class OV_ClassSystem_Db_Object : public Orvelo_DB_Object<OV_ClassSystem>
{
public:
    // Where definitions (each column compared with "=" and a bound value;
    // every one reads all columns).
    enum Where { ById = 0, BySystemAndVersion = 1, ByName = 2, ByVersion = 3, ByIdToo = 4 };

    explicit OV_ClassSystem_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ClassSystem_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ClassSystem_Db_Object; }
};
