#pragma once
// Foreign-key actions and their words in the definition documents.

#include <QString>

class OV_ForeignKeyAction
{
public:
    enum Action { NoAction = 0, Cascade = 1, Restrict = 2, SetNull = 3 };

    // "NO ACTION", "CASCADE", "RESTRICT", "SET NULL"; empty for other codes.
    static QString wordForAction(int action);

    // Exact, case-sensitive match; Restrict for an unknown word.
    static int actionForWord(const QString &word);
};
