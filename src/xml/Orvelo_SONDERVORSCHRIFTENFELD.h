#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_SONDERVORSCHRIFTENFELDNames
{
    enum { EndId = 1, FirstValueWins = true };
    static QHash<QString, int> names() { return {{QStringLiteral("SONDERVORSCHRIFTEN"), 0}}; }
};

// One special provision inside GEFAHRGUTANGABENSINFOS; a set text keeps its value.
class Orvelo_SONDERVORSCHRIFTENFELD : public Orvelo_TextRecord<Orvelo_SONDERVORSCHRIFTENFELDNames>
{
public:
    enum Field { Sondervorschriften = 0, EndId = 1 };
};
