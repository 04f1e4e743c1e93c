#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "CodeListMappingGroups": groups of code-list mappings.
class OV_CodeListMappingGroup_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldId = 356, FieldName = 358, FieldDescription = 359, FieldGroupTypeId = 360, FieldVersion = 361 };
    enum Where { WhereById = 0 };

    explicit OV_CodeListMappingGroup_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_CodeListMappingGroup_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_CodeListMappingGroup_Db_Object; }
};
