#pragma once

#include "core/items/OV_EClassDefAttributeValueText.h"
#include "db/Orvelo_DB_Object.h"

// The table "EClassAttributeValueDefText": the texts of an ECLASS property value per language.
class OV_EClassDefAttributeValueText_Db_Object : public Orvelo_DB_Object<OV_EClassDefAttributeValueText>
{
public:

    explicit OV_EClassDefAttributeValueText_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_EClassDefAttributeValueText_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_EClassDefAttributeValueText_Db_Object; }
};
