#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "CodeList": code lists with their codes as JSON text.
class OV_CodeList_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field {
        FieldId = 356,
        FieldName = 357,
        FieldListType = 358,
        FieldDescription = 359,
        FieldJson = 361,
        FieldVersionNumber = 362
    };
    // Values of ListType.
    enum ListType { SystemList = 10, UserList = 20 };
    // 0 and 2: one list by id; 1: lists by name.
    enum Where { WhereById = 0, WhereByName = 1, WhereDeleteById = 2 };

    explicit OV_CodeList_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_CodeList_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_CodeList_Db_Object; }
};
