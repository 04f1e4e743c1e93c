#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_EigenschaftenNames
{
    enum { EndId = 2, FirstValueWins = true };
    static QHash<QString, int> names()
    {
        return {{QStringLiteral("MERKMAL"), 0}, {QStringLiteral("MERKMALSWERT"), 1}};
    }
};

// One property of an article as feature name and value (element EIGENSCHAFTEN);
// a set text keeps its value.
class Orvelo_Eigenschaften : public Orvelo_TextRecord<Orvelo_EigenschaftenNames>
{
public:
    enum Field { Merkmal = 0, Merkmalswert = 1, EndId = 2 };
};
