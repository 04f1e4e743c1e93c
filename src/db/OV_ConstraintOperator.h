#pragma once
// The operators of the import constraints: their codes (what a constraint
// entry stores), their names (the "op" key of a constraint entry's JSON) and
// their display texts (the operator column of the constraint editor), with
// the sorted list an editor's choice box shows. Filled once on first use,
// read-only afterwards; lookups never add entries.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class OV_ConstraintOperator
{
public:
    enum Code {
        equal = 0,
        notEqual = 1,
        less = 2,
        greater = 3,
        Contains = 4,
        NotContains = 5,
        NotEmpty = 6,
        Empty = 7,
        WildCard = 8,
        RegExp = 9,
        none = 10
    };

    // Empty for an unknown code.
    static QString name(int code);
    // 0 for an unknown name (exact, case-sensitive).
    static int code(const QString &name);
    // Empty for an unknown code.
    static QString displayText(int code);
    // -1 for an unknown text.
    static int codeForDisplayText(const QString &text);

    static QHash<int, QString> names();
    static QHash<QString, int> codes();
    static QHash<int, QString> displayTexts();
    static QHash<QString, int> displayCodes();

    // Rows (display text, code) sorted by plain text comparison: what an
    // operator choice box shows.
    static QList<std::pair<QString, int>> modelEntries();
    // Background of the classification attribute cells: Qt's light grey,
    // as a colour name a GUI turns into its brush.
    static QVariant backgroundBrush();
};

// The name the database layer's callers use for the same tables.
using OV_FilterOperatorNames = OV_ConstraintOperator;
