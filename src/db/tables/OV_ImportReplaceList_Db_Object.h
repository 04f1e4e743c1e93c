#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "ImportReplaceLists": named rules that rewrite or compute the value of an import column.
class OV_ImportReplaceList_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field { FieldId = 356, FieldName = 357, FieldOtherwise = 358, FieldJson = 360 };
    // Names and ids of all lists; one list by id.
    enum Where { WhereNameList = 5, WhereById = 6 };

    explicit OV_ImportReplaceList_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_ImportReplaceList_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_ImportReplaceList_Db_Object; }
};
