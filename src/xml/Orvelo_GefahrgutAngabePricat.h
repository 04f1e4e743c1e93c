#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_GefahrgutAngabePricatNames
{
    enum { EndId = 1, FirstValueWins = true };
    static QHash<QString, int> names() { return {{QStringLiteral("GEFAHRGUTANGABEPRICAT"), 0}}; }
};

// One dangerous-goods indication (element GEFAHRGUTANGABENPRICAT); a set text keeps its value.
class Orvelo_GefahrgutAngabePricat : public Orvelo_TextRecord<Orvelo_GefahrgutAngabePricatNames>
{
public:
    enum Field { GefahrgutAngabePricat = 0, EndId = 1 };
};
