/*
 * Translates both ways through one array in which a word's index is its action code, so the order
 * of the words must follow the Action enum.
 */
#include "core/datadef/OV_ForeignKeyAction.h"

#include <array>

namespace {
const std::array<const char *, 4> kWords = {"NO ACTION", "CASCADE", "RESTRICT", "SET NULL"};
}

QString OV_ForeignKeyAction::wordForAction(int action)
{
    if (action < 0 || action >= int(kWords.size()))
        return QString();
    return QString::fromLatin1(kWords[size_t(action)]);
}

int OV_ForeignKeyAction::actionForWord(const QString &word)
{
    for (size_t i = 0; i < kWords.size(); ++i) {
        if (word == QLatin1String(kWords[i]))
            return int(i);
    }
    return Restrict;
}
