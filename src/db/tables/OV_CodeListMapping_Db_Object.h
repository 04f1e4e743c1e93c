#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "CodeListMappings": code lists assigned to fields of data definitions. The default select filter is the mappings of a group.
class OV_CodeListMapping_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field {
        FieldId = 356,
        FieldGroupId,
        FieldCodeListId,
        FieldDataDefId,
        FieldFieldName,
        FieldFreeContent,
        FieldShowRadioButtons
    };
    // 1 and 2: the mappings of a list; 3 and 5: one mapping by id; 4: the
    // mappings of a group.
    enum Where {
        WhereByCodeList = 1,
        WhereDeleteByCodeList = 2,
        WhereById = 3,
        WhereByGroup = 4,
        WhereKey = 5
    };

    explicit OV_CodeListMapping_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_CodeListMapping_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_CodeListMapping_Db_Object; }
};
