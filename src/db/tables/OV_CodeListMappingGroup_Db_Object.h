#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_TableObjectOf.h"

// The table "CodeListMappingGroups": groups of code-list mappings. The
// columns and where definitions are the same whatever item class the rows
// are read into.
class OV_CodeListMappingGroupTable
{
public:
    enum Field { FieldId = 356, FieldName = 358, FieldDescription = 359, FieldGroupTypeId = 360, FieldVersion = 361 };
    enum Where { WhereById = 0 };

    static QString name() { return QStringLiteral("CodeListMappingGroups"); }
    static void define(OV_TableDef &def);
};

template<class Item>
using OV_CodeListMappingGroup_Db_ObjectOf = OV_TableObjectOf<OV_CodeListMappingGroupTable, Item>;

using OV_CodeListMappingGroup_Db_Object = OV_CodeListMappingGroup_Db_ObjectOf<OrveloItem>;
