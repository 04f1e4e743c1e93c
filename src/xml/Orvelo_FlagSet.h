#pragma once

#include <QHash>
#include <QVariant>

// Three-state flags of the exchange header records: set true, set false, or
// not set (absent from the hash).
class Orvelo_FlagSet
{
public:
    // Stores the flag; with firstWins a flag that is set keeps its value.
    static void store(QHash<int, bool> &flags, int id, bool value, bool firstWins)
    {
        if (firstWins && flags.contains(id))
            return;
        flags.insert(id, value);
    }
};
