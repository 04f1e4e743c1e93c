#pragma once

#include "xml/Orvelo_ListRecord.h"
#include "xml/Orvelo_Merkmal.h"

struct Orvelo_KlassifikationNames
{
    enum { FirstText = 2, ChildId = 5, EndId = 6, FirstValueWins = false, UnknownReadsInvalid = true };
    static QHash<QString, int> names()
    {
        return {{QStringLiteral("SYSTEM"), 2}, {QStringLiteral("GRUPPE"), 3},
                {QStringLiteral("GRUPPENID"), 4}, {QStringLiteral("MERKMALE"), 5}};
    }
};

// One classification of an article (element KLASSIFIKATION): class system,
// class and class id (ids 2 to 4, a new text replaces the old one) and its
// features (MERKMALE, through children only). Ids 0 and 1 hold nothing; an
// id without a value reads as an invalid QVariant.
class Orvelo_Klassifikation : public Orvelo_ListRecord<Orvelo_KlassifikationNames, Orvelo_Merkmal>
{
public:
    enum Field { System = 2, Gruppe = 3, GruppenId = 4, Merkmale = 5, EndId = 6 };
};
