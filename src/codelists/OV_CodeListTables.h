#pragma once
// The code-list tables with their rows read into the code-list classes.

#include "codelists/OV_CodeListMapping.h"
#include "codelists/OV_CodeListMappingGroup.h"
#include "codelists/Orvelo_CodeList.h"
#include "db/tables/OV_CodeListMappingGroup_Db_Object.h"
#include "db/tables/OV_CodeListMapping_Db_Object.h"
#include "db/tables/OV_CodeList_Db_Object.h"

using OV_CodeListTableObject = OV_CodeList_Db_ObjectOf<Orvelo_CodeList>;
using OV_CodeListMappingTableObject = OV_CodeListMapping_Db_ObjectOf<OV_CodeListMapping>;
using OV_CodeListMappingGroupTableObject = OV_CodeListMappingGroup_Db_ObjectOf<OV_CodeListMappingGroup>;
