#pragma once

#include "core/items/OrveloItem.h"
#include "db/Orvelo_DB_Object.h"
#include "db/tables/OV_TableObjectOf.h"

// The table "CodeList": code lists with their codes as JSON text. The
// columns and where definitions are the same whatever item class the rows
// are read into.
class OV_CodeListTable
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

    static QString name() { return QStringLiteral("CodeList"); }
    static void define(OV_TableDef &def);
};

template<class Item>
using OV_CodeList_Db_ObjectOf = OV_TableObjectOf<OV_CodeListTable, Item>;

using OV_CodeList_Db_Object = OV_CodeList_Db_ObjectOf<OrveloItem>;
