#pragma once

#include "core/datadef/OV_DataDef.h"

#include <QString>

class OrveloItem;

// The object manager's registries as the items use them, in one place.
class OV_DefinitionLookup
{
public:
    // The definition registered under the name, else a new empty one.
    static OV_DataDef byName(const QString &dataDefId);
    // The definition registered under the number, else the shared empty one.
    static OV_DataDef byNumber(int dataDefNo);
    // The number of a registered name, else `unknown`.
    static int numberOf(const QString &dataDefId, int unknown);
    // The name registered for a number, else an empty text.
    static QString nameOf(int dataDefNo);
    // A new item of the class the named definition chooses; none on failure.
    static OrveloItem *createItem(const QString &dataDefId);
};
