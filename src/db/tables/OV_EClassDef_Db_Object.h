#pragma once

#include "core/items/OV_EClassDef.h"
#include "db/Orvelo_DB_Object.h"

// The table "EClassDef": the classes of an ECLASS release.
class OV_EClassDef_Db_Object : public Orvelo_DB_Object<OV_EClassDef>
{
public:
    // Where definitions: the classes of one release; one class by id.
    enum Where { WhereVersion = 0, WhereId = 1 };

    explicit OV_EClassDef_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_EClassDef_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_EClassDef_Db_Object; }
};
