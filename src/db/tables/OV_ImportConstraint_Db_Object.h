#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ImportConstrains": named sets of conditions that decide which source rows an import takes.
class OV_ImportConstraint_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldId = 356, FieldName = 357, FieldJson = 359 };
    // Names and ids of all constraints; one constraint by id.
    enum Where { WhereNameList = 5, WhereById = 6 };

    explicit OV_ImportConstraint_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ImportConstraint_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ImportConstraint_Db_Object; }
};
