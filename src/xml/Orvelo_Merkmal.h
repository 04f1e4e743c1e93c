#pragma once

#include "xml/Orvelo_ListRecord.h"
#include "xml/Orvelo_Merkmalswert.h"

struct Orvelo_MerkmalNames
{
    enum { FirstText = 0, ChildId = 4, EndId = 5, FirstValueWins = true, UnknownReadsInvalid = false };
    static QHash<QString, int> names()
    {
        return {{QStringLiteral("ID"), 0}, {QStringLiteral("REIHENFOLGE"), 3},
                {QStringLiteral("BESCHREIBUNG"), 1}, {QStringLiteral("EINHEIT"), 2},
                {QStringLiteral("MERKMALSWERTE"), 4}};
    }
};

// One feature of a classification (element MERKMALE) with its values
// (MERKMALSWERTE, through children only); a set text keeps its value.
class Orvelo_Merkmal : public Orvelo_ListRecord<Orvelo_MerkmalNames, Orvelo_Merkmalswert>
{
public:
    enum Field { Id = 0, Beschreibung = 1, Einheit = 2, Reihenfolge = 3, Merkmalswerte = 4, EndId = 5 };
};
