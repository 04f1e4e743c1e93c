#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"

// The table "Mappings": column mappings of import and export files.
class OV_Mapping_Db_Object : public Orvelo_DB_Object<OrveloItem>
{
public:
    enum Field {
        FieldId = 356,
        FieldName = 357,
        FieldDescription = 358,
        FieldEncoding = 359,
        FieldArticleType = 360,
        FieldFixLengthFile = 361,
        FieldJson = 363,
        FieldMappingTypeId = 364
    };
    // Values of MappingTypeId.
    enum MappingType { ExportMapping = 10, ImportMapping = 20 };
    enum Where { WhereById = 0, WhereByMappingType = 1 };

    explicit OV_Mapping_Db_Object(QObject *parent = nullptr);

    // The process-wide object of the main thread.
    static OV_Mapping_Db_Object *instance();

    void defineTable() override;

protected:
    Orvelo_DB_BaseObject *newTableObject() const override { return new OV_Mapping_Db_Object; }
};
