#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_ReferenzNames
{
    enum { EndId = 2, FirstValueWins = true };
    static QHash<QString, int> names()
    {
        return {{QStringLiteral("CODE"), 0}, {QStringLiteral("NUMMER"), 1}};
    }
};

// A reference to another article (element REFERENZ): kind of reference and the
// referenced article number; a set text keeps its value.
class Orvelo_Referenz : public Orvelo_TextRecord<Orvelo_ReferenzNames>
{
public:
    enum Field { Code = 0, Nummer = 1, EndId = 2 };
};
