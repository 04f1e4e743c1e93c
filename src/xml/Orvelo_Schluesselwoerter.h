#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_SchluesselwoerterNames
{
    enum { EndId = 2, FirstValueWins = true };
    static QHash<QString, int> names()
    {
        return {{QStringLiteral("SPRACHE"), 0}, {QStringLiteral("SCHLUESSELWORT"), 1}};
    }
};

// One keyword in one language (element SCHLUESSELWORTE); a set text keeps its value.
class Orvelo_Schluesselwoerter : public Orvelo_TextRecord<Orvelo_SchluesselwoerterNames>
{
public:
    enum Field { Sprache = 0, Schluesselwort = 1, EndId = 2 };
};
