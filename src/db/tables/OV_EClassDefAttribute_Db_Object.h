#pragma once

#include "core/items/OV_EClassDefAttribute.h"
#include "db/Orvelo_DB_Object.h"

// The table "EClassAttributeDef": the properties of an ECLASS release.
class OV_EClassDefAttribute_Db_Object : public Orvelo_DB_Object<OV_EClassDefAttribute>
{
public:
    // Where definitions: one property version of a release; the properties
    // of a release.
    enum Where { WhereVersionIdentifier = 1, WhereVersion = 2 };

    explicit OV_EClassDefAttribute_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_EClassDefAttribute_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_EClassDefAttribute_Db_Object; }
};
