#pragma once

#include "core/items/OV_EClassDefAttributeValue.h"
#include "db/Orvelo_DB_Object.h"

// The table "EClassAttributeValueDef": the property values of an ECLASS release.
class OV_EClassDefAttributeValue_Db_Object : public Orvelo_DB_Object<OV_EClassDefAttributeValue>
{
public:
    // Where definitions: one value version of a release; the values of a
    // release.
    enum Where { WhereVersionIdentifier = 1, WhereVersion = 2 };

    explicit OV_EClassDefAttributeValue_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_EClassDefAttributeValue_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_EClassDefAttributeValue_Db_Object; }
};
