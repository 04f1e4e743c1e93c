#pragma once
// The table "GroupSystemEntry" as its two table classes see it: the
// registered definition (the data-definition document's, when it declares
// the table) with the ten columns declared where missing, and a private copy
// of it per class for the class's own where definitions.

#include "core/datadef/OV_TableDef.h"

#include <QString>

class OV_GroupSystemEntryTable
{
public:
    static const QString tableName;

    // The registered definition with the columns, key and update key
    // declared where it has none (without a document entry).
    static OV_TableDef registeredDefinition();
    // A private copy of registeredDefinition() for one class's where
    // definitions.
    static OV_TableDef classCopy();
};
