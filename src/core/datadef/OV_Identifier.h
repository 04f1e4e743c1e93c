#pragma once
// Names that reach SQL text from outside the program (the definition
// document, definitions stored in the database, saved searches) must be plain
// identifiers: letters, digits and underscores, not starting with a digit, at
// most maxLength characters. Table names may carry one "schema." qualifier.
// Names declared in code are not checked.

#include <QString>
#include <QStringList>

class OV_Identifier
{
public:
    static constexpr int maxLength = 64;

    // A plain identifier without qualifier.
    static bool isPlain(const QString &name);

    // A plain identifier, or two of them joined by one "." (schema.table).
    static bool isPlainTableName(const QString &name);

    // The message for a refused name; what says which name it was
    // ("column", "table", ...).
    static QString refusal(const QString &what, const QString &name);

    // Appends refusal(what, name) to errors unless name is empty or plain
    // (isPlainTableName when qualified is true); returns whether it was
    // accepted.
    static bool check(const QString &what, const QString &name, QStringList &errors,
                      bool qualified = false);
};
