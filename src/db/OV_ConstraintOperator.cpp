/*
 * Translates between operator codes, their fixed names and the texts shown to the user. All tables
 * are built together on the first call of any lookup and stay unchanged afterwards. The display
 * texts are therefore fixed in the language active at that moment, so translators have to be
 * installed before the first use.
 */
#include "db/OV_ConstraintOperator.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

struct OperatorTables
{
    QHash<int, QString> names;
    QHash<QString, int> codes;
    QHash<int, QString> displayTexts;
    QHash<QString, int> displayCodes;
    QList<std::pair<QString, int>> model;
};

QString translated(const char *text)
{
    return QCoreApplication::translate("OV_ConstraintOperator", text);
}

OperatorTables build()
{
    OperatorTables t;
    const std::pair<int, const char *> names[] = {
        {OV_ConstraintOperator::equal, "equal"},          {OV_ConstraintOperator::notEqual, "notEqual"},
        {OV_ConstraintOperator::less, "less"},            {OV_ConstraintOperator::greater, "greater"},
        {OV_ConstraintOperator::Contains, "Contains"},    {OV_ConstraintOperator::NotContains, "NotContains"},
        {OV_ConstraintOperator::NotEmpty, "NotEmpty"},    {OV_ConstraintOperator::Empty, "Empty"},
        {OV_ConstraintOperator::WildCard, "WildCard"},    {OV_ConstraintOperator::RegExp, "RegExp"},
        {OV_ConstraintOperator::none, "none"}};
    for (const auto &entry : names)
        t.names.insert(entry.first, QString::fromLatin1(entry.second));
    // Derived by inverting the names, so a new operator needs one entry above and both directions
    // agree.
    for (auto it = t.names.cbegin(); it != t.names.cend(); ++it)
        t.codes.insert(it.value(), it.key());

    t.displayTexts = {{OV_ConstraintOperator::equal, translated("is equal")},
                      {OV_ConstraintOperator::notEqual, translated("is not Equal")},
                      {OV_ConstraintOperator::less, translated("less")},
                      {OV_ConstraintOperator::greater, translated("greater")},
                      {OV_ConstraintOperator::Contains, translated("Is in List")},
                      {OV_ConstraintOperator::NotContains, translated("Is not in List")},
                      {OV_ConstraintOperator::NotEmpty, translated("Is Not Empty")},
                      {OV_ConstraintOperator::Empty, translated("Is empty")},
                      {OV_ConstraintOperator::WildCard, QStringLiteral("Wildcard")},
                      {OV_ConstraintOperator::RegExp, QStringLiteral("RegExp")},
                      {OV_ConstraintOperator::none, translated("No operator selected")}};
    // The display texts must differ from each other in every translation. If two operators shared
    // one, the second insert would replace the first, and one of them would be missing from both
    // the reverse lookup and the model.
    for (auto it = t.displayTexts.cbegin(); it != t.displayTexts.cend(); ++it)
        t.displayCodes.insert(it.value(), it.key());

    for (auto it = t.displayCodes.cbegin(); it != t.displayCodes.cend(); ++it)
        t.model.append({it.key(), it.value()});
    // The hash yields its entries in no fixed order, hence the sort by text. It compares character
    // codes, not the rules of a language: untranslated, "Wildcard" comes before "greater" because
    // W (87) is less than g (103).
    std::sort(t.model.begin(), t.model.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return t;
}

const OperatorTables &tables()
{
    // Initialised once, even if several threads make the first call together; later calls only
    // read.
    static const OperatorTables t = build();
    return t;
}

} // namespace

QString OV_ConstraintOperator::name(int code) { return tables().names.value(code); }
// The match is case-sensitive: "contains" is not "Contains" and gives 0. An unknown display text
// gives -1 instead, so the two lookups need different checks for a miss.
int OV_ConstraintOperator::code(const QString &name) { return tables().codes.value(name, 0); }
QString OV_ConstraintOperator::displayText(int code) { return tables().displayTexts.value(code); }
int OV_ConstraintOperator::codeForDisplayText(const QString &text)
{
    return tables().displayCodes.value(text, -1);
}

QHash<int, QString> OV_ConstraintOperator::names() { return tables().names; }
QHash<QString, int> OV_ConstraintOperator::codes() { return tables().codes; }
QHash<int, QString> OV_ConstraintOperator::displayTexts() { return tables().displayTexts; }
QHash<QString, int> OV_ConstraintOperator::displayCodes() { return tables().displayCodes; }
QList<std::pair<QString, int>> OV_ConstraintOperator::modelEntries() { return tables().model; }

QVariant OV_ConstraintOperator::backgroundBrush()
{
    // The variant holds the colour as text, not as a QBrush, so the receiver has to convert it.
    return QStringLiteral("#c0c0c0");
}
