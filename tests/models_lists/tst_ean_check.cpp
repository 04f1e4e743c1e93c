// The EAN check: GS1 check digits of EAN-8, UPC-A, EAN-13 and GTIN-14, the
// "P_" bypass, what counts as numeric, and the error each failure appends.

#include "TestMain.h"

#include "core/OV_EanCheck.h"

#include <QTest>

// Runs three table-driven tests over the free functions checkEan, checkEanWithReason,
// hasValidCheckDigit and isAllNumeric. Qt Test calls the slot ending in _data first, then the slot
// of the same name once per row, and QFETCH reads the columns by name and type. The checkEan rows
// go through both entry points with one shared error list, so the two are held to the same verdict
// and the same error. The other two tables pin the helpers alone, where some answers differ from
// the full check: number characters of other scripts are numeric there but make no valid EAN.
class TestEanCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkEan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Reason of checkEanWithReason; empty for a valid EAN.
        QTest::addColumn<QString>("reason");
        // Message of the one appended error; empty when none is appended.
        QTest::addColumn<QString>("message");

        // The appended message is coarser than the reason: wrong characters and a wrong check
        // digit both give this text, and only a wrong length has its own.
        const QString badEan = QStringLiteral("Invalid EAN: %1");
        const QString badLength = QStringLiteral("Invalid length of EAN: %1");
        const QString notNumbers = QStringLiteral("Only numbers are allowed");
        const QString skipped = QStringLiteral("Skipping validation because of \"P_\" prefix");
        // Fills the %1 of the message with the tested text. An empty message skips arg(), which
        // would warn about the absent placeholder.
        const auto row = [](const char *name, const QString &text, bool valid, const QString &reason,
                            const QString &message) {
            QTest::newRow(name) << text << valid << reason << (message.isEmpty() ? message : message.arg(text));
        };

        // Weights 3 and 1 alternate from the digit left of the check digit. For 400638133393 the
        // sum is 89, so the check digit is 1, which lifts it to 90.
        row("EAN-13", QStringLiteral("4006381333931"), true, QString(), QString());
        // The weighted sum is already 90, so the check digit must come out as 0 and not as 10.
        row("EAN-13 check digit 0", QStringLiteral("5012345678900"), true, QString(), QString());
        row("EAN-8", QStringLiteral("96385074"), true, QString(), QString());
        row("UPC-A 12", QStringLiteral("036000291452"), true, QString(), QString());
        row("GTIN-14", QStringLiteral("10614141000415"), true, QString(), QString());
        row("all zeros 13", QStringLiteral("0000000000000"), true, QString(), QString());
        row("EAN-13 wrong digit", QStringLiteral("4006381333932"), false,
            QStringLiteral("Invalid check digit"), badEan);
        row("EAN-8 wrong digit", QStringLiteral("96385075"), false, QStringLiteral("Invalid check digit"), badEan);
        row("GTIN-14 wrong digit", QStringLiteral("10614141000414"), false,
            QStringLiteral("Invalid check digit"), badEan);
        // Swapping the neighbours 3 and 9 moves the sum from 89 to 101. That asks for check digit
        // 9, while the text still ends in 1.
        row("swapped digits", QStringLiteral("4006381339331"), false, QStringLiteral("Invalid check digit"), badEan);
        // The prefix wins over the character and length checks: four characters with a letter
        // still pass. The result is valid and yet carries a reason.
        row("P_ prefix", QStringLiteral("P_12"), true, skipped, QString());
        row("P_ with letters", QStringLiteral("P_abc 😀"), true, skipped, QString());
        row("p_ lower case", QStringLiteral("p_12"), false, notNumbers, badEan);
        row("letter inside", QStringLiteral("12345678901A8"), false, notNumbers, badEan);
        // With the space the text has 14 characters, an accepted length, so only the character
        // check can refuse it. Nothing is trimmed first.
        row("leading space", QStringLiteral(" 4006381333931"), false, notNumbers, badEan);
        row("trailing space", QStringLiteral("4006381333931 "), false, notNumbers, badEan);
        row("tab", QStringLiteral("400638\t1333931"), false, notNumbers, badEan);
        // Nine characters would also fail on length, but the reason names the characters: that
        // check comes first.
        row("minus", QStringLiteral("-96385074"), false, notNumbers, badEan);
        row("emoji", QStringLiteral("400638133393😀"), false, notNumbers, badEan);
        // Number characters of other scripts are no EAN digits.
        row("Arabic-Indic digits", QStringLiteral("٠٠٠٠٠٠٠٠٠٠٠٠0"), false, notNumbers, badEan);
        // These spell 4006381333931, a valid EAN in ASCII digits, so the script alone is what
        // fails.
        row("Devanagari digits", QStringLiteral("४००६३८१३३३९३१"), false, notNumbers, badEan);
        row("fullwidth digits", QStringLiteral("９６３８５０７４"), false, notNumbers, badEan);
        row("superscript", QStringLiteral("9638507²"), false, notNumbers, badEan);
        // An empty text has no wrong character and therefore fails on its length.
        row("empty", QString(), false, QStringLiteral("Invalid length"), badLength);
        row("length 5", QStringLiteral("12345"), false, QStringLiteral("Invalid length"), badLength);
        row("length 9", QStringLiteral("963850740"), false, QStringLiteral("Invalid length"), badLength);
        row("length 10", QStringLiteral("9638507400"), false, QStringLiteral("Invalid length"), badLength);
        // The UPC-A number from above without its check digit; it is not padded with a zero.
        row("length 11", QStringLiteral("03600029145"), false, QStringLiteral("Invalid length"), badLength);
        row("length 15", QStringLiteral("106141410004150"), false, QStringLiteral("Invalid length"), badLength);
    }

    void checkEan()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, reason);
        QFETCH(QString, message);

        QList<OV_ImportError> errors;
        // The scope operator is needed: inside this class the plain name means the test slot.
        QCOMPARE(::checkEan(errors, text), valid);
        if (message.isEmpty()) {
            QVERIFY(errors.isEmpty());
        } else {
            // A failed QCOMPARE leaves the function, so at(0) below is reached only when the entry
            // exists.
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.at(0).errorType(), 3);
            QCOMPARE(errors.at(0).ean(), text);
            QCOMPARE(errors.at(0).message(), message);
        }

        // The reasoned check appends the same error to what is there.
        const QMap<bool, QString> result = checkEanWithReason(errors, text);
        // The list still holds the error of the first call, hence two entries and not one.
        QCOMPARE(errors.size(), message.isEmpty() ? 0 : 2);
        if (!message.isEmpty())
            QCOMPARE(errors.at(1), errors.at(0));
        if (reason.isEmpty()) {
            QVERIFY(valid);
            QVERIFY(result.isEmpty());
        } else {
            // The map has at most one entry, with the verdict as key and the reason as value. A
            // skipped check gives the key true, so a non-empty map does not mean a failure.
            QCOMPARE(result.size(), 1);
            QCOMPARE(result.firstKey(), valid);
            QCOMPARE(result.first(), reason);
        }
    }

    void checkDigit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("EAN-13") << QStringLiteral("4006381333931") << true;
        QTest::newRow("EAN-13 off by one") << QStringLiteral("4006381333930") << false;
        QTest::newRow("GTIN-14") << QStringLiteral("10614141000415") << true;
        QTest::newRow("sum multiple of 10") << QStringLiteral("5012345678900") << true;
        QTest::newRow("one digit 0") << QStringLiteral("0") << true;
        // Nothing stands before the check digit, so the sum is 0 and only "0" fits.
        QTest::newRow("one digit 5") << QStringLiteral("5") << false;
        // No last character means no check digit to confirm, so the answer is false, unlike
        // isAllNumeric, which accepts an empty text.
        QTest::newRow("empty") << QString() << false;
        // A letter before the last counts as 0: "A" where "0" stands.
        QTest::newRow("letter as zero") << QStringLiteral("A12345678905") << true;
        QTest::newRow("letter last") << QStringLiteral("400638133393A") << false;
        QTest::newRow("emoji last") << QStringLiteral("400638133393😀") << false;
    }

    void checkDigit()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(hasValidCheckDigit(text), valid);
    }

    void allNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("digits") << QStringLiteral("0123456789") << true;
        QTest::newRow("Arabic-Indic") << QStringLiteral("١٢٣") << true;
        QTest::newRow("Devanagari") << QStringLiteral("४२") << true;
        // Numeric covers Unicode number characters in general, not just decimal digits, so
        // fractions and Roman numerals count.
        QTest::newRow("vulgar fraction") << QStringLiteral("½") << true;
        QTest::newRow("Roman numeral") << QStringLiteral("Ⅻ") << true;
        // Outside the BMP: a mathematical digit is one number, not two halves.
        QTest::newRow("mathematical digit") << QStringLiteral("𝟙𝟚") << true;
        QTest::newRow("emoji") << QStringLiteral("😀") << false;
        // Starts with an ordinary digit 1, but the combining characters after it are not numbers.
        QTest::newRow("keycap emoji") << QStringLiteral("1️⃣") << false;
        QTest::newRow("space") << QStringLiteral("1 2") << false;
        // Signs and decimal points are refused even where the text as a whole would parse as a
        // number.
        QTest::newRow("sign") << QStringLiteral("+12") << false;
        QTest::newRow("decimal point") << QStringLiteral("1.5") << false;
        QTest::newRow("control character") << QStringLiteral("12\u0007") << false;
    }

    void allNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(isAllNumeric(text), numeric);
    }
};

IV_TEST_CLASS(TestEanCheck)
#include "tst_ean_check.moc"
