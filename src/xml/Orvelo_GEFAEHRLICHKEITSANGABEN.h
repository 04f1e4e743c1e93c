#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_GEFAEHRLICHKEITSANGABENNames
{
    enum { EndId = 2, FirstValueWins = true };
    static QHash<QString, int> names() { return {{QStringLiteral("GEFAEHRLICHKEITSMERKMALE"), 0}, {QStringLiteral("Mode"), 1}}; }
};

// One hazard characteristic with its mode (element GEFAEHRLICHKEITSANGABEN); a set text keeps its value.
class Orvelo_GEFAEHRLICHKEITSANGABEN : public Orvelo_TextRecord<Orvelo_GEFAEHRLICHKEITSANGABENNames>
{
public:
    enum Field { Gefaehrlichkeitsmerkmale = 0, Mode = 1, EndId = 2 };
};
