// The one reading of typed numbers (OV_NumberText::parseInput) in the C,
// German and English locales, the text numbers are shown as, and the
// import reading kept as it was.

#include "TestMain.h"

#include "core/OV_NumberText.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <cstring>

Q_DECLARE_METATYPE(OV_NumberText::Problem)

namespace {

// Turns a name from the tables into a locale. Tests pass the locale to each call, so the machine's
// own language setting does not change the outcome.
QLocale numberLocale(const QString &name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

// "value" for a number, "empty", or the problem's name.
QString numberOutcome(const OV_NumberText::Input &input)
{
    // The switch has no default, so a compiler can warn when a new problem is not handled. Such a
    // value would reach the empty string at the end, which no row expects.
    switch (input.problem) {
    case OV_NumberText::Problem::None:
        // Empty input is no problem but has no number either, so it gets a word of its own.
        // Seventeen digits tell any two doubles apart: 0.1 + 0.2 prints as 0.30000000000000004 and
        // cannot pass for 0.3.
        return input.isEmpty() ? QStringLiteral("empty") : QString::number(input.value.toDouble(), 'g', 17);
    case OV_NumberText::Problem::NotANumber:
        return QStringLiteral("not a number");
    case OV_NumberText::Problem::Ambiguous:
        return QStringLiteral("ambiguous");
    case OV_NumberText::Problem::NotWhole:
        return QStringLiteral("not whole");
    case OV_NumberText::Problem::OutOfRange:
        return QStringLiteral("out of range");
    }
    return QString();
}

} // namespace

// Expected outcomes are mostly written as the text numberOutcome gives, so a single column can
// hold a number, \"empty\" or the name of a problem.
class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per text; the outcome in the C, German and English locale.
    void decimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inC");
        QTest::addColumn<QString>("inGerman");
        QTest::addColumn<QString>("inEnglish");
        const QString nan = QStringLiteral("not a number");
        const QString amb = QStringLiteral("ambiguous");
        // Two digits after the mark cannot be a group of thousands, so comma and point both read
        // as the decimal mark, whatever the locale.
        QTest::newRow("62,50") << "62,50" << "62.5" << "62.5" << "62.5";
        QTest::newRow("62.50") << "62.50" << "62.5" << "62.5" << "62.5";
        // With both marks present the text has to follow the locale: groups first, then its own
        // decimal mark. It is refused elsewhere and not reinterpreted.
        QTest::newRow("German groups") << "1.234,5" << nan << "1234.5" << nan;
        QTest::newRow("English groups") << "1,234.5" << "1234.5" << nan << "1234.5";
        // One mark with exactly three digits behind it is the hard case. In German the point
        // separates groups, so this may mean 1234 or 1.234 and is refused as ambiguous. In C and
        // English the point is the decimal mark and 1.234 is the only reading.
        QTest::newRow("1.234") << "1.234" << "1.234" << amb << "1.234";
        QTest::newRow("1,234") << "1,234" << amb << "1.234" << amb;
        QTest::newRow("12.345 six digits") << "123.456" << "123.456" << amb << "123.456";
        // Four digits in front of the mark rule out grouping, which would have split them too, so
        // only the decimal reading is left even in German.
        QTest::newRow("1234.567 no group of four") << "1234.567" << "1234.567" << "1234.567" << "1234.567";
        // A number has one decimal mark at most, so two points can only be groups. That settles
        // the meaning in German and leaves no reading in the others.
        QTest::newRow("German groups twice") << "1.234.567" << nan << "1234567" << nan;
        QTest::newRow("English groups twice") << "1,234,567" << "1234567" << nan << "1234567";
        QTest::newRow("irregular groups") << "1.23.4" << nan << nan << nan;
        // No grouped number starts with a group of a lone zero, so this is 0.5 even where the
        // comma separates groups.
        QTest::newRow("leading zero is no group") << "0,500" << "0.5" << "0.5" << "0.5";
        QTest::newRow("leading zero point") << "0.500" << "0.5" << "0.5" << "0.5";
        // Without the exponent, 6,275 would be ambiguous in C and English. The exponent settles it
        // as a decimal: 6.275 times 1000 is 6275.
        QTest::newRow("exponent, comma") << "6,275E+03" << "6275" << "6275" << "6275";
        QTest::newRow("exponent, point") << "6.275E+03" << "6275" << "6275" << "6275";
        QTest::newRow("exponent, minus") << "1e-3" << "0.001" << "0.001" << "0.001";
        QTest::newRow("exponent, minus sign") << "2E−2" << "0.02" << "0.02" << "0.02";
        // Groups and an exponent do not go together, so this is refused even in German, where
        // 1.234,5 alone is valid.
        QTest::newRow("both marks with exponent") << "1.234,5e2" << nan << nan << nan;
        QTest::newRow("letters") << "abc" << nan << nan << nan;
        QTest::newRow("digit and letters") << "12abc" << nan << nan << nan;
        QTest::newRow("currency") << "62,50 €" << nan << nan << nan;
        // Empty text and blanks count as no entry and not as an error, so a field can be cleared.
        QTest::newRow("empty") << "" << "empty" << "empty" << "empty";
        QTest::newRow("blanks only") << "   " << "empty" << "empty" << "empty";
        QTest::newRow("blanks around") << "  7 " << "7" << "7" << "7";
        QTest::newRow("no-break spaces around") << "\u00a07,5\u00a0" << "7.5" << "7.5" << "7.5";
        // Blanks are dropped at the ends only. One between digits is not taken as a group
        // separator.
        QTest::newRow("blank inside") << "1 234" << nan << nan << nan;
        QTest::newRow("minus sign U+2212") << "−3" << "-3" << "-3" << "-3";
        QTest::newRow("hyphen minus") << "-3,5" << "-3.5" << "-3.5" << "-3.5";
        QTest::newRow("plus") << "+4" << "4" << "4" << "4";
        QTest::newRow("two signs") << "--4" << nan << nan << nan;
        QTest::newRow("sign alone") << "-" << nan << nan << nan;
        QTest::newRow("mark alone") << "," << nan << nan << nan;
        QTest::newRow("points twice") << "1.2.3" << nan << nan << nan;
        QTest::newRow("commas twice") << "1,2,3" << nan << nan << nan;
        QTest::newRow("leading mark") << ".5" << "0.5" << "0.5" << "0.5";
        QTest::newRow("trailing mark") << "5," << "5" << "5" << "5";
        QTest::newRow("exponent without digits") << "1e" << nan << nan << nan;
        QTest::newRow("exponent alone") << "e5" << nan << nan << nan;
        QTest::newRow("infinity") << "inf" << nan << nan << nan;
        // The largest double is about 1.8e308. Larger input is reported as a problem and does not
        // turn into infinity.
        QTest::newRow("too large") << "1e400" << "out of range" << "out of range" << "out of range";
        // The sign of a zero is dropped; the signbit check in the test confirms it.
        QTest::newRow("minus zero") << "-0" << "0" << "0" << "0";
        QTest::newRow("Arabic-Indic digits") << "١٢" << "12" << "12" << "12";
    }
    void decimals()
    {
        QFETCH(QString, text);
        QFETCH(QString, inC);
        QFETCH(QString, inGerman);
        QFETCH(QString, inEnglish);
        const std::pair<const char *, QString> cases[] = {{"C", inC}, {"de_DE", inGerman}, {"en_US", inEnglish}};
        for (const auto &[name, expected] : cases) {
            const QLocale locale = numberLocale(QString::fromLatin1(name));
            const OV_NumberText::Input input = OV_NumberText::parseInput(text, QMetaType::Double, locale);
            QVERIFY2(numberOutcome(input) == expected,
                     qPrintable(QStringLiteral("%1 in %2: %3, expected %4")
                                    .arg(text, QString::fromLatin1(name), numberOutcome(input), expected)));
            if (input.ok() && !input.isEmpty()) {
                QCOMPARE(input.value.typeId(), int(QMetaType::Double));
                // Fails only for negative zero. That value compares equal to 0, so the sign bit
                // has to be looked at.
                QVERIFY(!std::signbit(input.value.toDouble()) || input.value.toDouble() != 0);
                QVERIFY(input.message.isEmpty());
            }
            if (!input.ok()) {
                // A refused input carries no value that a caller could store by mistake. Its
                // message quotes the text without the blanks around it.
                QVERIFY(!input.value.isValid());
                QVERIFY2(input.message.startsWith(u'"' + text.trimmed() + u'"'), qPrintable(input.message));
                QVERIFY(input.message.endsWith(QStringLiteral("The value won't be saved.")));
            }
        }
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // The type of the variant chooses the check: a string names a problem, any other type is
        // the value itself, and an invalid variant stands for empty input.
        QTest::addColumn<QVariant>("expected");   // the value, or a problem name
        const int i = QMetaType::Int;
        QTest::newRow("int") << i << "C" << "7" << QVariant(7);
        QTest::newRow("int blanks") << i << "de_DE" << " 42 " << QVariant(42);
        QTest::newRow("int minus sign") << i << "de_DE" << "−3" << QVariant(-3);
        // Decimals that are all zero lose nothing, so the number still counts as whole; 7,5 does
        // not.
        QTest::newRow("int zero decimals") << i << "de_DE" << "7,0" << QVariant(7);
        QTest::newRow("int other mark, zero decimals") << i << "C" << "7,00" << QVariant(7);
        QTest::newRow("int decimals") << i << "de_DE" << "7,5" << QVariant(QStringLiteral("not whole"));
        QTest::newRow("int German groups") << i << "de_DE" << "1.234.567" << QVariant(1234567);
        // The doubt is reported even though only one of the two readings, 1234, is a whole number.
        // The wanted type does not settle what was typed.
        QTest::newRow("int ambiguous") << i << "de_DE" << "1.234" << QVariant(QStringLiteral("ambiguous"));
        QTest::newRow("int exponent") << i << "en_US" << "1e3" << QVariant(1000);
        // What counts is the value after the exponent is applied: 1e3 is 1000 and whole, while
        // 1.5e-1 is 0.15 and is not.
        QTest::newRow("int exponent, decimals") << i << "en_US" << "1.5e-1" << QVariant(QStringLiteral("not whole"));
        // An int ends at 2147483647. The same text is accepted for the longlong row below.
        QTest::newRow("int too large") << i << "C" << "3000000000" << QVariant(QStringLiteral("out of range"));
        QTest::newRow("int letters") << i << "C" << "4x2" << QVariant(QStringLiteral("not a number"));
        QTest::newRow("int empty") << i << "C" << "" << QVariant();
        QTest::newRow("longlong large") << int(QMetaType::LongLong) << "C" << "3000000000"
                                        << QVariant(qlonglong(3000000000LL));
        // This is 2^53 + 1, which no double can hold. Reading it by way of a double would give
        // 9007199254740992, so whole numbers need a path of their own.
        QTest::newRow("longlong exact")
            << int(QMetaType::LongLong) << "C" << "9007199254740993" << QVariant(qlonglong(9007199254740993LL));
        // A negative number is refused for an unsigned type and does not wrap round to 4294967295.
        QTest::newRow("uint negative") << int(QMetaType::UInt) << "C" << "-1" << QVariant(QStringLiteral("out of range"));
        QTest::newRow("uint") << int(QMetaType::UInt) << "C" << "+12" << QVariant(uint(12));
    }
    void wholeNumbers()
    {
        QFETCH(int, type);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        const OV_NumberText::Input input = OV_NumberText::parseInput(text, type, numberLocale(locale));
        if (expected.typeId() == QMetaType::QString) {
            QCOMPARE(numberOutcome(input), expected.toString());
            return;
        }
        QVERIFY2(input.ok(), qPrintable(input.message));
        QCOMPARE(input.value, expected);
        // Comparing variants converts between number types, so an int 7 equals a longlong 7. The
        // type is therefore checked separately.
        QCOMPARE(input.value.typeId(), expected.typeId());
    }

    // The ambiguous text names both readings in the locale's form.
    void ambiguityMessageNamesBothReadings()
    {
        const OV_NumberText::Input german = OV_NumberText::parseInput(QStringLiteral("1.234"), QMetaType::Double,
                                                                      QLocale(QStringLiteral("de_DE")));
        QCOMPARE(german.problem, OV_NumberText::Problem::Ambiguous);
        // Both suggestions can be typed as they stand: in German 1,234 has one reading only, and
        // 1234 has no mark at all.
        QVERIFY2(german.message.contains(QStringLiteral("Type 1,234 or 1234")), qPrintable(german.message));
        const OV_NumberText::Input english =
            OV_NumberText::parseInput(QStringLiteral("1,234"), QMetaType::Double, QLocale::c());
        // The C locale serves here because it reads 1,234 as English does, as the rows of
        // decimals_data show.
        QCOMPARE(english.problem, OV_NumberText::Problem::Ambiguous);
        QVERIFY2(english.message.contains(QStringLiteral("Type 1.234 or 1234")), qPrintable(english.message));
    }

    void shownText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("inC");
        QTest::addColumn<QString>("inGerman");
        QTest::addColumn<QString>("inEnglish");
        QTest::newRow("price") << QVariant(62.5) << "62.5" << "62,5" << "62.5";
        QTest::newRow("no groups") << QVariant(1234567.25) << "1234567.25" << "1234567,25" << "1234567.25";
        // Shows as many digits as are needed to get the same double back, and no fewer: rounding
        // to 0.3 would change the stored value.
        QTest::newRow("shortest digits") << QVariant(0.1 + 0.2) << "0.30000000000000004" << "0,30000000000000004"
                                         << "0.30000000000000004";
        QTest::newRow("whole double") << QVariant(6275.0) << "6275" << "6275" << "6275";
        QTest::newRow("negative") << QVariant(-3.5) << "-3.5" << "-3,5" << "-3.5";
        // No group separators are put in. Shown as 1.234 in German, this number would be refused
        // as ambiguous when read back.
        QTest::newRow("int") << QVariant(1234) << "1234" << "1234" << "1234";
        // Beyond 2^53 the digits are exact only if the value is not turned into a double on the
        // way.
        QTest::newRow("longlong") << QVariant(qlonglong(-9007199254740993LL)) << "-9007199254740993"
                                  << "-9007199254740993" << "-9007199254740993";
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double)) << "" << "" << "";
        QTest::newRow("invalid") << QVariant() << "" << "" << "";
        // Text that is a number in C form is shown with the locale's mark. Text in another form,
        // such as 62,50 in the next row, stays untouched in all three locales.
        QTest::newRow("C-form text") << QVariant(QStringLiteral("62.5")) << "62.5" << "62,5" << "62.5";
        QTest::newRow("other text stays") << QVariant(QStringLiteral("62,50")) << "62,50" << "62,50" << "62,50";
    }
    void shownText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, inC);
        QFETCH(QString, inGerman);
        QFETCH(QString, inEnglish);
        QCOMPARE(OV_NumberText::inputText(value, QLocale::c()), inC);
        QCOMPARE(OV_NumberText::inputText(value, QLocale(QStringLiteral("de_DE"))), inGerman);
        QCOMPARE(OV_NumberText::inputText(value, QLocale(QStringLiteral("en_US"))), inEnglish);
    }

    // What a number is shown as reads back as the same number.
    void shownTextReadsBack()
    {
        // The values include those that could be mistaken when read back: 1.234 and 1234.0 must
        // stay apart in each locale, 1.0 / 3 needs all its digits, and 1e300 and -2.5e-9 lie far
        // from 1.
        const double values[] = {0.0,    62.5,  -62.5,   1234.5, 1.234,  1234.0, 0.001, 1e-7, 123456789.125,
                                 1e15,   1e20,  -2.5e-9, 0.1,    1.0 / 3, 999.999, 1e300};
        for (const char *name : {"C", "de_DE", "en_US"}) {
            const QLocale locale = numberLocale(QString::fromLatin1(name));
            for (double d : values) {
                const QString shown = OV_NumberText::inputText(d, locale);
                const OV_NumberText::Input input = OV_NumberText::parseInput(shown, QMetaType::Double, locale);
                // Compares without tolerance, so showing a value and reading it back must not
                // change the double at all.
                QVERIFY2(input.ok() && input.value.toDouble() == d,
                         qPrintable(QStringLiteral("%1 in %2 shown as %3: %4")
                                        .arg(d, 0, 'g', 17)
                                        .arg(QString::fromLatin1(name), shown, numberOutcome(input))));
            }
        }
    }

    // The import reading is the profile format's, as before.
    void importReading()
    {
        bool ok = false;
        // The second argument is the decimal mark of the format. With a comma the point separates
        // groups, giving 1234.5; the empty mark below reads the point as the decimal mark.
        QCOMPARE(OV_NumberText::parseImportDecimal(QStringLiteral("1.234,5"), QStringLiteral(","), &ok), 1234.5);
        QVERIFY(ok);
        QCOMPARE(OV_NumberText::parseImportDecimal(QStringLiteral("62,5"), QStringLiteral(","), &ok), 62.5);
        QVERIFY(ok);
        QCOMPARE(OV_NumberText::parseImportDecimal(QStringLiteral("62.5"), QString(), &ok), 62.5);
        QVERIFY(ok);
        OV_NumberText::parseImportDecimal(QStringLiteral("zwei"), QString(), &ok);
        QVERIFY(!ok);
    }

    // Texts in and near the plain form (sign, digits, one decimal mark) read
    // exactly as the format's locale reads them: the same double to the
    // last bit, or refused.
    void importReadingAsTheLocale_data()
    {
        // Each text is read with three formats, so most marks occur both as the decimal mark and
        // as something else. The long digit strings go past 2^53, where a reading that adds up
        // digits in a double may round differently.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        for (const char *format : {",", "", "."}) {
            for (const char *text : {"0", "7", "-0", "-3", "007", "62,5", "62.5", "-0,125", "-0.125", "3,99", "3.99",
                                     "1.19", "0,1", "0.1", "0.3", "2,675", "123456789012345,6", "12345678901234567",
                                     "123456789012345678", "1234567890123456.7", "9007199254740993", "4,35", "1,",
                                     "1.", ",5", ".5", "1,2,3", "1.2.3", "1.234,5", "1,234.5", "+1", "--1", "1-",
                                     " 1", "1 ", "1e3", "1E3", "inf", "nan", "\u0661", "1\u00a0000", "", "-",
                                     "0000000000000000000001"})
                QTest::newRow(qPrintable(QStringLiteral("%1 with \"%2\"").arg(QString::fromUtf8(text), QString::fromLatin1(format))))
                    << QString::fromUtf8(text) << QString::fromLatin1(format);
        }
    }
    void importReadingAsTheLocale()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        // Only the comma selects German; the empty format and the point both mean the C locale.
        const QLocale locale = format == QLatin1String(",") ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
        bool expectedOk = false;
        const double expected = locale.toDouble(text, &expectedOk);
        // Starts as the opposite of what is expected, so the check fails if parseImportDecimal
        // leaves ok unset.
        bool ok = !expectedOk;
        const double value = OV_NumberText::parseImportDecimal(text, format, &ok);
        QCOMPARE(ok, expectedOk);
        if (expectedOk) {
            QCOMPARE(std::signbit(value), std::signbit(expected));
            // Compares the bytes, since == takes 0 and -0 as equal. The sign is checked first, so
            // a lost minus, as in \"-0\", shows up as such.
            QVERIFY2(std::memcmp(&value, &expected, sizeof value) == 0,
                     qPrintable(QStringLiteral("%1 instead of %2").arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17)));
        }
    }
};

IV_TEST_CLASS(TestNumberText)
#include "tst_number_text.moc"
