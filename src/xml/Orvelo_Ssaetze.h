#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_SsaetzeNames
{
    enum { EndId = 1, FirstValueWins = true };
    static QHash<QString, int> names() { return {{QStringLiteral("SSATZ"), 0}}; }
};

// One safety phrase (element SSAETZE); a set text keeps its value.
class Orvelo_Ssaetze : public Orvelo_TextRecord<Orvelo_SsaetzeNames>
{
public:
    enum Field { SSatz = 0, EndId = 1 };
};
