#pragma once
// The one reading of numbers from text, and the text a number is shown as.
//
// Import sources (parseImportDecimal): the import profile's format decides.
// "," reads German (decimal comma, dot groups), any other format the C form
// (decimal point, comma groups).
//
// User input (parseInput): what a user types into a numeric field or cell is
// read by the UI locale (the editor widget's locale, which is the default
// locale the program set from its language). The rule, with D the locale's
// decimal mark and G its group separator ("," and "." in German, "." and ","
// in English and in the C locale):
//  1. Blanks (also no-break spaces) before and after are ignored; an empty
//     text is no number: the value is removed.
//  2. One leading sign: "+", "-", the minus sign U+2212 or the locale's signs.
//  3. An exponent "e"/"E", optionally signed, may end the text ("6,275E+03").
//  4. Digits, "." and "," (and G) may form the number; anything else is
//     refused.
//  5. D once is the decimal mark ("62,50" in German, "62.50" in English).
//  6. The other mark ("." in German, "," in English and C) alone and once is
//     the decimal mark as well ("62.50" in German, "62,50" in English), unless
//     it could also be a group separator: it stands after 1 to 3 digits (the
//     first not 0) and exactly 3 digits follow ("1.234" in German, "1,234" in
//     English). That text is ambiguous and refused, with a message naming both
//     readings; no exponent follows (with an exponent there is no grouping).
//  7. G more than once groups the digits when the grouping is regular ("1.234.567"
//     in German): 1 to 3 digits, the first not 0, then groups of exactly 3.
//  8. Both marks: only in the locale's form, the groups regular and D once
//     after the last group ("1.234,5" in German, "1,234.5" in English); the
//     other arrangement is refused, and so is either mark with an exponent
//     when both appear.
//  9. Whole-number fields take only whole numbers ("7,0" is 7, "7,5" is
//     refused) within the field type's range; decimal fields take any finite
//     number.
// A refused text gets a message saying why (Input::message); it is never
// turned into some other number.
//
// Shown numbers (inputText): the locale's decimal mark, no group separators
// (so that the text reads back by the rule above), the shortest text that
// reads back to the same number; very large and very small decimals with an
// exponent.

#include <QLocale>
#include <QString>
#include <QVariant>

namespace OV_NumberText {

// A decimal of an import source; ok false when it does not read. The
// locales are built once per thread.
double parseImportDecimal(const QString &text, const QString &format, bool *ok);

enum class Problem { None, NotANumber, Ambiguous, NotWhole, OutOfRange };

struct Input
{
    Problem problem = Problem::None;
    // The number in the field's type (int, uint, qlonglong, qulonglong,
    // double, float); an invalid QVariant for an empty text.
    QVariant value;
    // Why the text was refused (translated, context "OV_NumberText"); empty
    // when it was read.
    QString message;

    bool ok() const { return problem == Problem::None; }
    bool isEmpty() const { return ok() && !value.isValid(); }
};

// Int, UInt, LongLong, ULongLong, Short, UShort, Double and Float.
bool isNumericType(int metaType);
bool isWholeNumberType(int metaType);

Input parseInput(const QString &text, int metaType, const QLocale &locale);

// A value given to a field of metaType: a text for a number field is read by
// the UI (default) locale, as parseInput; any other value passes unchanged.
Input fieldValue(const QVariant &value, int metaType);

// The title of the message box that shows Input::message.
QString refusalTitle();

// A number as the user sees and edits it in the locale. A text holding a
// number in the C form is shown as that number; any other text as it is
// (text left in a numeric column stays visible); null and invalid: empty.
QString inputText(const QVariant &value, const QLocale &locale);

} // namespace OV_NumberText
