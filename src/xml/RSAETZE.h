#pragma once

#include "xml/Orvelo_TextRecord.h"

struct RSAETZENames
{
    enum { EndId = 1, FirstValueWins = true };
    static QHash<QString, int> names() { return {{QStringLiteral("RSATZ"), 0}}; }
};

// One risk phrase (element RSAETZE); a set text keeps its value.
class RSAETZE : public Orvelo_TextRecord<RSAETZENames>
{
public:
    enum Field { RSatz = 0, EndId = 1 };
};
