#pragma once

#include "core/items/OV_EClassDefAttributeText.h"
#include "db/Orvelo_DB_Object.h"

// The table "EClassAttributeDefText": the texts of an ECLASS property per language.
class OV_EClassDefAttributeText_Db_Object : public Orvelo_DB_Object<OV_EClassDefAttributeText>
{
public:

    explicit OV_EClassDefAttributeText_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_EClassDefAttributeText_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_EClassDefAttributeText_Db_Object; }
};
