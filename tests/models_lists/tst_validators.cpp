// The integer validators of the line edits: empty input, conversion, bounds.

#include "TestMain.h"

#include "models/OV_InputValidators.h"

#include <QTest>

// The data tables store the expected state as a QVariant, so the type has to be known to the
// meta-type system for addColumn() and QFETCH().
Q_DECLARE_METATYPE(QValidator::State)

class TestValidators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void intValidator_data()
    {
        // Each data row must supply its values in the order and with the types of these columns.
        QTest::addColumn<bool>("bounded");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QValidator::State>("state");

        const auto unbounded = [](const char *name, const char *input, QValidator::State state) {
            // The two zeros only fill the columns: with bounded false the test never calls
            // setRange(). As a real range, 0 to 0 would refuse 2147483647.
            QTest::newRow(name) << false << 0 << 0 << QString::fromUtf8(input) << state;
        };
        unbounded("empty", "", QValidator::Intermediate);
        unbounded("zero", "0", QValidator::Acceptable);
        // The smallest 32-bit int; with 2147483647 below it marks both ends of what converts, and
        // 2147483648 is one too many.
        unbounded("negative", "-2147483648", QValidator::Acceptable);
        unbounded("int max", "2147483647", QValidator::Acceptable);
        unbounded("above int max", "2147483648", QValidator::Invalid);
        unbounded("letters", "12a", QValidator::Invalid);
        unbounded("hex", "0x1F", QValidator::Invalid);
        unbounded("decimal", "1.5", QValidator::Invalid);
        unbounded("emoji", "1😀", QValidator::Invalid);
        unbounded("Arabic-Indic digits", "١٢", QValidator::Invalid);
        // Empty input is the one Intermediate case in this table; a lone minus does not convert to
        // a number and is Invalid.
        unbounded("minus alone", "-", QValidator::Invalid);

        const auto bounded = [](const char *name, const char *input, QValidator::State state) {
            // The range -5 to 10 includes both ends, so -6 and 11 are the nearest values refused.
            QTest::newRow(name) << true << -5 << 10 << QString::fromUtf8(input) << state;
        };
        bounded("bounded bottom", "-5", QValidator::Acceptable);
        bounded("bounded top", "10", QValidator::Acceptable);
        bounded("bounded below", "-6", QValidator::Invalid);
        bounded("bounded above", "11", QValidator::Invalid);
        bounded("bounded empty", "", QValidator::Intermediate);
    }

    void intValidator()
    {
        QFETCH(bool, bounded);
        QFETCH(int, bottom);
        QFETCH(int, top);
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);

        OV_IntValidatorObject validator;
        // A new validator has no bounds until setRange() is called, which happens for the bounded
        // rows alone.
        QVERIFY(validator.isUnbounded());
        if (bounded)
            validator.setRange(bottom, top);
        // validate() takes text and cursor position by reference and could change both; the copy
        // shows that it leaves them alone.
        const QString before = input;
        int position = int(input.size());
        QCOMPARE(validator.validate(input, position), state);
        QCOMPARE(input, before);
        QCOMPARE(position, int(before.size()));
    }

    void longLongValidator_data()
    {
        QTest::addColumn<qint64>("bottom");
        QTest::addColumn<qint64>("top");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QValidator::State>("state");

        // Nine and fourteen nines, the largest numbers with that many digits, so a top bound also
        // limits the length: 1000000000 has ten digits and is one above the first.
        const qint64 nine = 999999999;
        const qint64 fourteen = 99999999999999;
        QTest::newRow("empty") << 0ll << nine << QString() << QValidator::Intermediate;
        QTest::newRow("top") << 0ll << nine << QStringLiteral("999999999") << QValidator::Acceptable;
        QTest::newRow("ten digits") << 0ll << nine << QStringLiteral("1000000000") << QValidator::Invalid;
        QTest::newRow("negative") << 0ll << nine << QStringLiteral("-1") << QValidator::Invalid;
        QTest::newRow("bottom") << 0ll << nine << QStringLiteral("0") << QValidator::Acceptable;
        QTest::newRow("letters") << 0ll << nine << QStringLiteral("12x") << QValidator::Invalid;
        // 10614141000415 has 14 digits and fits below the top; one more digit makes it larger than
        // 99999999999999.
        QTest::newRow("EAN range: GTIN-14") << 0ll << fourteen << QStringLiteral("10614141000415")
                                           << QValidator::Acceptable;
        QTest::newRow("EAN range: 15 digits") << 0ll << fourteen << QStringLiteral("106141410004150")
                                             << QValidator::Invalid;
        // One above the largest qint64, so the text cannot be converted at all, whatever the
        // bounds are; the next row is the largest value itself.
        QTest::newRow("above 64 bits") << 0ll << std::numeric_limits<qint64>::max()
                                      << QStringLiteral("9223372036854775808") << QValidator::Invalid;
        QTest::newRow("64-bit max") << 0ll << std::numeric_limits<qint64>::max()
                                   << QStringLiteral("9223372036854775807") << QValidator::Acceptable;
        // An unprintable character after valid digits must be refused like a letter.
        QTest::newRow("control character") << 0ll << nine << QStringLiteral("12\u0001") << QValidator::Invalid;
    }

    void longLongValidator()
    {
        QFETCH(qint64, bottom);
        QFETCH(qint64, top);
        QFETCH(QString, input);
        QFETCH(QValidator::State, state);

        // The bounds come through the constructor here, so each row has a range and there is no
        // unbounded case.
        OV_LongLongValidatorObject validator(bottom, top);
        const QString before = input;
        int position = 0;
        QCOMPARE(validator.validate(input, position), state);
        QCOMPARE(input, before);
    }
};

IV_TEST_CLASS(TestValidators)
#include "tst_validators.moc"
