/*
 * Turns text into numbers and numbers into text for a given locale. parseInput takes typed text
 * apart into sign, digits, marks and exponent, settles which mark is the decimal one, puts the
 * parts together again in C form and converts that to the field's type. A refusal travels back as
 * an Input holding a problem and a message, and its value stays invalid. parseImportDecimal is a
 * separate path for import sources: a quick reader for plain decimals first, QLocale for the rest.
 * inputText goes the other way and also supplies the sample numbers in the messages. The locales
 * kept between calls are per thread, so no lock is needed.
 */
#include "core/OV_NumberText.h"

#include <QCoreApplication>
#include <QList>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Free functions have no tr() of their own, so the context is passed by hand; a translation is
// found only under this exact context name.
QString numberTr(const char *text)
{
    return QCoreApplication::translate("OV_NumberText", text);
}

// The C form without group separators: what the parse below builds, and
// what a number kept as text holds.
const QLocale &strictC()
{
    // Rejecting group separators matters when reading: "1,234" fails here, where the plain C
    // locale would read 1234.
    thread_local const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
        return l;
    }();
    return c;
}

// Space, no-break space, narrow no-break space and thin space count as one mark, so a typed plain
// space matches a locale that groups with one of the others.
bool isBlankMark(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

// QLocale gives its marks as strings; parseInput compares single characters, so only the first one
// counts.
QChar firstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

// A mark's place is kept as the number of digits to its left. "1.234,5" becomes the digits "12345"
// with the marks '.' at 1 and ',' at 4.
struct Mark
{
    QChar c;
    qsizetype digitsBefore = 0;
};

// Marks that group digits[0, integerDigits): 1 to 3 digits, the first not 0,
// then groups of exactly 3, the last group ending at integerDigits.
bool regularGroups(const QList<Mark> &groups, qsizetype integerDigits, const QString &digits)
{
    if (groups.isEmpty())
        return false;
    const qsizetype first = groups.first().digitsBefore;
    // The range test comes first, so digits.at(0) is read only when at least one digit precedes
    // the first mark.
    if (first < 1 || first > 3 || digits.at(0) == QLatin1Char('0'))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).digitsBefore - groups.at(i - 1).digitsBefore != 3)
            return false;
    }
    // "1.234.56" has 6 digits and its last mark at 4; 6 - 4 is 2, so the grouping is not regular.
    return integerDigits - groups.last().digitsBefore == 3;
}

// The value stays invalid as for an empty text; only the problem tells the two apart, so test ok()
// before treating a missing value as a removal.
OV_NumberText::Input refused(OV_NumberText::Problem problem, const QString &message)
{
    OV_NumberText::Input input;
    input.problem = problem;
    input.message = message + QLatin1Char('\n') + numberTr("The value won't be saved.");
    return input;
}

QString example(const QLocale &locale)
{
    return OV_NumberText::inputText(1234.5, locale);
}

OV_NumberText::Input notANumber(const QString &text, const QLocale &locale)
{
    // The three arguments go into one arg() call, which replaces in a single pass: a "%2" inside
    // the typed text is not taken for a placeholder.
    return refused(OV_NumberText::Problem::NotANumber,
                   numberTr("\"%1\" is not a number.\nType a number with \"%2\" as decimal mark, for example %3.")
                       .arg(text, firstChar(locale.decimalPoint(), QLatin1Char('.')), example(locale)));
}

OV_NumberText::Input outOfRange(const QString &text)
{
    return refused(OV_NumberText::Problem::OutOfRange, numberTr("\"%1\" is out of the range of this field.").arg(text));
}

// The number from its parts (digits only, already split); C form.
QString cForm(bool negative, const QString &integer, const QString &fraction, const QString &exponent)
{
    // Text starting with the mark has no integer part: ",5" becomes "0.5". An empty fraction
    // leaves out the point, so "5," becomes "5". With all parts present, "-6,275E03" becomes
    // "-6.275e03".
    QString text;
    if (negative)
        text += QLatin1Char('-');
    text += integer.isEmpty() ? QStringLiteral("0") : integer;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    if (!exponent.isEmpty())
        text += QLatin1Char('e') + exponent;
    return text;
}

// Meant for types of up to 32 bits, whose limits a double holds exactly. The largest 64-bit values
// round up to 2^63 and 2^64 as doubles, so wholeValue tests those types against the powers
// themselves.
template <typename T>
bool inRange(double d)
{
    return d >= double(std::numeric_limits<T>::lowest()) && d <= double(std::numeric_limits<T>::max());
}

// A whole number of the type from a double known to be whole.
bool wholeValue(double d, int metaType, QVariant *value)
{
    // The range is tested before each cast, because converting a double outside the target type is
    // undefined behaviour in C++. On false, *value is left as it was.
    switch (metaType) {
    case QMetaType::Int:
        if (!inRange<int>(d))
            return false;
        *value = int(d);
        return true;
    case QMetaType::UInt:
        if (!inRange<uint>(d))
            return false;
        *value = uint(d);
        return true;
    case QMetaType::Short:
        if (!inRange<short>(d))
            return false;
        *value = QVariant::fromValue(short(d));
        return true;
    case QMetaType::UShort:
        if (!inRange<ushort>(d))
            return false;
        *value = QVariant::fromValue(ushort(d));
        return true;
    case QMetaType::LongLong:
        // 2^63 itself is not below the top.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return false;
        *value = qlonglong(d);
        return true;
    case QMetaType::ULongLong:
        // 2^64 is the first value too large; the real maximum, one less, has no double of its own.
        if (d < 0 || d >= 18446744073709551616.0)
            return false;
        *value = qulonglong(d);
        return true;
    default:
        return false;
    }
}

// Exact whole numbers from their digits, without a way through double.
bool wholeFromDigits(bool negative, const QString &digits, int metaType, QVariant *value)
{
    bool ok = false;
    // Above 2^53 a double skips whole numbers: 9007199254740993 would come back as
    // 9007199254740992. So the 64-bit types take their value straight from the digits.
    if (metaType == QMetaType::ULongLong || metaType == QMetaType::UInt || metaType == QMetaType::UShort) {
        const qulonglong n = digits.toULongLong(&ok, 10);
        // "-0" is accepted for an unsigned field, "-5" is not.
        if (!ok || (negative && n != 0))
            return false;
        if (metaType == QMetaType::ULongLong) {
            *value = n;
            return true;
        }
        // The way through double costs nothing here: 32-bit values are exact in it, and a larger n
        // that gets rounded is still far outside the narrow type.
        return wholeValue(double(n), metaType, value);
    }
    // The minus is put before the digits rather than applied afterwards, since 9223372036854775808
    // does not fit a qlonglong while its negative does.
    const QString text = negative ? QLatin1Char('-') + digits : digits;
    const qlonglong n = text.toLongLong(&ok, 10);
    if (!ok)
        return false;
    if (metaType == QMetaType::LongLong) {
        *value = n;
        return true;
    }
    return wholeValue(double(n), metaType, value);
}

} // namespace

namespace OV_NumberText {

namespace {

// An optional minus, digits and at most one decimal mark with digits after
// it (17 digits at most) as the nearest double, which is what QLocale reads
// of such a text; false for any other text, which is left to QLocale.
bool readPlainDecimal(const QString &text, char16_t mark, double *value)
{
    // One minus, 17 digits and one mark.
    constexpr qsizetype longest = 19;
    const qsizetype size = text.size();
    if (size == 0 || size > longest)
        return false;
    char ascii[longest];
    int before = 0;
    int after = 0;
    bool marked = false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            ascii[i] = char(c);
            ++(marked ? after : before);
        } else if (c == u'-' && i == 0) {
            // A plus sign is not taken here, as from_chars does not accept one.
            ascii[i] = '-';
        } else if (c == mark && !marked && before > 0) {
            // from_chars knows only the point, whichever mark the text uses.
            ascii[i] = '.';
            marked = true;
        } else {
            return false;
        }
    }
    // Texts such as "-", "5," or one with 18 digits go back to the caller's QLocale path.
    if (before == 0 || (marked && after == 0) || before + after > 17)
        return false;
    // The buffer has no terminating zero; the end pointer bounds the read, and the number must use
    // up all of it.
    const std::from_chars_result read = std::from_chars(ascii, ascii + size, *value);
    return read.ec == std::errc() && read.ptr == ascii + size;
}

} // namespace

double parseImportDecimal(const QString &text, const QString &format, bool *ok)
{
    const bool comma = format == QLatin1String(",");
    double plain = 0;
    // "12,5" with the format "," is finished here as 12.5, while "1.234,5" holds a second mark and
    // goes on to the German locale below. ok may be null on either way.
    if (readPlainDecimal(text, comma ? u',' : u'.', &plain)) {
        if (ok)
            *ok = true;
        return plain;
    }
    // Built once per thread: a QLocale per value cost more than the parse.
    thread_local const QLocale german(QLocale::German, QLocale::Germany);
    thread_local const QLocale c = QLocale::c();
    return (format == QLatin1String(",") ? german : c).toDouble(text, ok);
}

Input fieldValue(const QVariant &value, int metaType)
{
    // Values that are not strings pass without a range or type check; an invalid one then counts
    // as empty.
    if (value.typeId() != QMetaType::QString || !isNumericType(metaType)) {
        Input passed;
        passed.value = value;
        return passed;
    }
    return parseInput(value.toString(), metaType, QLocale());
}

bool isWholeNumberType(int metaType)
{
    // Keep this list in step with the switch in wholeValue: a type added only here would have its
    // numbers refused as out of range.
    switch (metaType) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumericType(int metaType)
{
    return isWholeNumberType(metaType) || metaType == QMetaType::Double || metaType == QMetaType::Float;
}

QString refusalTitle()
{
    return numberTr("Orvelo Itemvault - Error");
}

// The step numbers below are those of the rule in the header. Each step narrows the text between
// at and end, and every refusal leaves at once with the trimmed text in its message.
Input parseInput(const QString &typed, int metaType, const QLocale &locale)
{
    const QString text = typed.trimmed();
    // Not a refusal: problem stays None and the value invalid, which Input::isEmpty() reports.
    if (text.isEmpty())
        return Input();

    const QChar decimal = firstChar(locale.decimalPoint(), QLatin1Char('.'));
    const QChar group = firstChar(locale.groupSeparator(), QLatin1Char(','));

    // 2. the sign
    qsizetype at = 0;
    bool negative = false;
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    // at ends up on the first character after the sign. A locale's own sign can be longer than one
    // character, hence its size below. A second sign is caught later, as it is neither digit nor
    // mark.
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QChar(0x2212)) {
        negative = true;
        at = 1;
    } else if (text.at(0) == QLatin1Char('+')) {
        at = 1;
    } else if (!minus.isEmpty() && text.startsWith(minus)) {
        negative = true;
        at = minus.size();
    } else if (!plus.isEmpty() && text.startsWith(plus)) {
        at = plus.size();
    }

    // 3. the exponent
    qsizetype end = text.size();
    QString exponent;
    for (qsizetype i = at; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('e') && text.at(i) != QLatin1Char('E'))
            continue;
        // The digit scan below stops here, so marks are looked for only before the exponent.
        end = i;
        qsizetype j = i + 1;
        if (j < text.size() && (text.at(j) == QLatin1Char('-') || text.at(j) == QChar(0x2212))) {
            exponent += QLatin1Char('-');
            ++j;
        } else if (j < text.size() && text.at(j) == QLatin1Char('+')) {
            ++j;
        }
        const qsizetype firstDigit = j;
        for (; j < text.size(); ++j) {
            if (!text.at(j).isDigit())
                return notANumber(text, locale);
            // isDigit() accepts the decimal digits of any script; digitValue() brings them down to
            // ASCII, which the C form needs.
            exponent += QChar(u'0' + text.at(j).digitValue());
        }
        // An "e" without digits, as in "5e" or "5e-", is refused.
        if (j == firstDigit)
            return notANumber(text, locale);
        break;
    }

    // 4. digits and marks
    QString digits;
    QList<Mark> marks;
    // Builds the digits without their marks and remembers where the marks stood. A blank is stored
    // as the locale's own group mark, so that the comparisons below see a single kind; where the
    // locale does not group with a blank, one inside the number is refused.
    for (qsizetype i = at; i < end; ++i) {
        const QChar c = text.at(i);
        if (c.isDigit())
            digits += QChar(u'0' + c.digitValue());
        else if (c == QLatin1Char('.') || c == QLatin1Char(',') || c == decimal || c == group)
            marks.append({c, digits.size()});
        else if (isBlankMark(c) && isBlankMark(group))
            marks.append({group, digits.size()});
        else
            return notANumber(text, locale);
    }
    if (digits.isEmpty())
        return notANumber(text, locale);

    // 5.-8. which mark, if any, is the decimal mark
    qsizetype point = -1;
    // point counts the digits before the decimal mark; -1 means there is none.
    if (!marks.isEmpty()) {
        bool oneKind = true;
        for (const Mark &m : std::as_const(marks))
            oneKind = oneKind && m.c == marks.first().c;
        const QChar kind = marks.first().c;
        // A blank or apostrophe used for grouping can never be the decimal mark, so "1 234" is not
        // ambiguous in a locale that groups with blanks.
        const bool decimalCandidate = kind == QLatin1Char('.') || kind == QLatin1Char(',') || kind == decimal;
        if (oneKind && kind == decimal) {
            if (marks.size() != 1)
                return notANumber(text, locale);
            point = marks.first().digitsBefore;
        } else if (oneKind && kind == group) {
            // An exponent rules out grouping, so "1.234e3" in German falls through to the decimal
            // reading and gives 1234.
            const bool grouped = exponent.isEmpty() && regularGroups(marks, digits.size(), digits);
            if (grouped && marks.size() == 1 && decimalCandidate) {
                // 6. "1.234" in German, "1,234" in English.
                const qsizetype p = marks.first().digitsBefore;
                bool ok = false;
                // For "1.234" in German p is 1: the readings are 1.234 and 1234, offered in the
                // message as "1,234" and "1234". A single regular group means at most 6 digits, so
                // both conversions succeed.
                const double asDecimal = strictC().toDouble(cForm(negative, digits.left(p), digits.mid(p), {}), &ok);
                const double asGroups = strictC().toDouble(cForm(negative, digits, {}, {}), &ok);
                return refused(Problem::Ambiguous,
                               numberTr("\"%1\" is ambiguous: \"%2\" can be a decimal mark or a thousands "
                                        "separator here.\nType %3 or %4 (\"%5\" is the decimal mark, "
                                        "without thousands separators).")
                                   .arg(text, QString(kind), inputText(asDecimal, locale),
                                        inputText(asGroups, locale), QString(decimal)));
            }
            if (grouped) {
                point = -1;
            } else if (marks.size() == 1 && decimalCandidate) {
                // Reached when the grouping does not fit: in German "62.50" has two digits after
                // the mark, "0.123" starts with 0 and "1234.567" has four digits before it.
                point = marks.first().digitsBefore;
            } else {
                return notANumber(text, locale);
            }
        } else if (oneKind && decimalCandidate) {
            // The other mark where the locale groups with something else.
            if (marks.size() != 1)
                return notANumber(text, locale);
            // With ',' as decimal mark and a blank as group mark, "62.50" reads as 62.5, and
            // "1.234" as 1.234 without a question.
            point = marks.first().digitsBefore;
        } else if (!oneKind && exponent.isEmpty() && marks.last().c == decimal) {
            // "1.234,5" in German: the last mark stands at 4 and is taken off, the '.' at 1
            // remains, 4 - 1 is 3, so the groups are regular. The integer part is "1234", the
            // fraction "5".
            QList<Mark> groups = marks;
            const Mark last = groups.takeLast();
            for (const Mark &m : std::as_const(groups)) {
                if (m.c != group)
                    return notANumber(text, locale);
            }
            if (!regularGroups(groups, last.digitsBefore, digits))
                return notANumber(text, locale);
            point = last.digitsBefore;
        } else {
            return notANumber(text, locale);
        }
    }

    const QString integer = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);

    Input input;
    if (isWholeNumberType(metaType)) {
        // An empty fraction passes too, so "7" and "7,00" both take the exact way through the
        // digits.
        const bool wholeFraction = fraction.count(QLatin1Char('0')) == fraction.size();
        if (exponent.isEmpty() && wholeFraction) {
            if (!wholeFromDigits(negative, integer.isEmpty() ? QStringLiteral("0") : integer, metaType, &input.value))
                return outOfRange(text);
            return input;
        }
        bool ok = false;
        // An exponent can make the number whole: "6,275E+03" gives 6275 and is accepted, whereas
        // "7,5" stays 7.5 and is refused as not whole.
        const double d = strictC().toDouble(cForm(negative, integer, fraction, exponent), &ok);
        if (!ok || !std::isfinite(d))
            return outOfRange(text);
        if (d != std::trunc(d)) {
            return refused(Problem::NotWhole,
                           numberTr("\"%1\" is not a whole number; this field takes whole numbers only.").arg(text));
        }
        if (!wholeValue(d == 0 ? 0.0 : d, metaType, &input.value))
            return outOfRange(text);
        return input;
    }

    bool ok = false;
    double d = strictC().toDouble(cForm(negative, integer, fraction, exponent), &ok);
    if (!ok || !std::isfinite(d))
        return outOfRange(text);
    if (d == 0)
        d = 0.0; // no negative zero
    if (metaType == QMetaType::Float) {
        // Tested before the cast, which would otherwise have to take a value such as 1e39 that
        // float cannot hold.
        if (std::abs(d) > double(std::numeric_limits<float>::max()))
            return outOfRange(text);
        input.value = float(d);
    } else {
        input.value = d;
    }
    return input;
}

QString inputText(const QVariant &value, const QLocale &locale)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QLocale shown = locale;
    // Without this a German 1234 would appear as "1.234", which parseInput refuses as ambiguous.
    shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return value.toString();
        const double a = std::abs(d);
        // From 0.000001 up to below 1e15 the number is written out in full; outside that 'g' is
        // used, so 1e20 does not become a row of zeros.
        const bool plain = a == 0 || (a >= 1e-6 && a < 1e15);
        return shown.toString(d, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return shown.toString(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return shown.toString(value.toULongLong());
    case QMetaType::QString: {
        const QString text = value.toString();
        bool ok = false;
        // "1234.50" in C form is shown as "1234,5" in German; "1,5" fails the strict reading and
        // is shown unchanged.
        const double d = strictC().toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(d))
            return text;
        bool whole = false;
        // Whole texts that fit 64 bits keep every digit this way; through double, long ones would
        // be rounded. The recursive call passes a double and so goes only one level deep.
        const qlonglong n = text.trimmed().toLongLong(&whole, 10);
        return whole ? shown.toString(n) : inputText(d, locale);
    }
    default:
        return value.toString();
    }
}

} // namespace OV_NumberText
