#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_MerkmalswertNames
{
    enum { EndId = 3, FirstValueWins = true };
    static QHash<QString, int> names()
    {
        return {{QStringLiteral("SPRACHE"), 0}, {QStringLiteral("REIHENFOLGE"), 1}, {QStringLiteral("WERT"), 2}};
    }
};

// One value of a classification feature in one language (element MERKMALSWERTE);
// a set text keeps its value.
class Orvelo_Merkmalswert : public Orvelo_TextRecord<Orvelo_MerkmalswertNames>
{
public:
    enum Field { Sprache = 0, Reihenfolge = 1, Wert = 2, EndId = 3 };
};
