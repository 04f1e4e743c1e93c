#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ValidationGroup": groups of validation checks.
class OV_ValidationGroup_db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldId = 357, FieldName = 358, FieldDescription = 359, FieldDomaine = 360 };
    enum Where { WhereById = 1 };

    explicit OV_ValidationGroup_db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ValidationGroup_db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ValidationGroup_db_Object; }
};
