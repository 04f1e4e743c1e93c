#pragma once

#include "xml/Orvelo_TextRecord.h"

struct Orvelo_HandhabungsVorschriftenNames
{
    enum { EndId = 1, FirstValueWins = true };
    static QHash<QString, int> names() { return {{QStringLiteral("HANDHABUNGSVORSCHRIFT"), 0}}; }
};

// One handling instruction of an article (element HANDHABUNGSVORSCHRIFTEN); a set text keeps its value.
class Orvelo_HandhabungsVorschriften : public Orvelo_TextRecord<Orvelo_HandhabungsVorschriftenNames>
{
public:
    enum Field { Handhabungsvorschrift = 0, EndId = 1 };
};
