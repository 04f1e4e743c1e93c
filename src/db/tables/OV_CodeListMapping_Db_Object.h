#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_TableObjectOf.h"

// The table "CodeListMappings": code lists assigned to fields of data
// definitions. The default select filter is the mappings of a group. The
// columns and where definitions are the same whatever item class the rows
// are read into.
class OV_CodeListMappingTable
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

    static QString name() { return QStringLiteral("CodeListMappings"); }
    static void define(OV_TableDef &def);
};

template<class Item>
using OV_CodeListMapping_Db_ObjectOf = OV_TableObjectOf<OV_CodeListMappingTable, Item>;

using OV_CodeListMapping_Db_Object = OV_CodeListMapping_Db_ObjectOf<OrveloItem>;
