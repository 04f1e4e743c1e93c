/*
 * Checks an import replacement list in its two modes: exchanging cell texts, and calculating with
 * a constant, another column or both. Two helpers build a list for one mode, and each function
 * ending in _data fills the rows that QtTest then runs through the function of the same name. The
 * calls under test edit the cell text in place and return a bool beside it, so the tests compare
 * both. Later tests send lists through their JSON forms and check what survives, what unreadable
 * input leaves behind and how map and field access behave.
 */
#include "TestMain.h"

#include "import/OV_ImportReplaceList.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Strings = QHash<QString, QString>;

namespace {

// A slash and a backslash at the start of a key make it a regular expression. The x that follows
// them here is not matched against the text: the key with \s+ shortens "a   b", which holds no x.
const QString kMarker = QStringLiteral("/\\");

// A null fallback, the default, leaves unknown texts as they are. An empty one is a real fallback
// and blanks them.
OV_ImportReplaceList replaceList(const Strings &strings, const QString &otherwise = QString())
{
    OV_ImportReplaceList list;
    list.setReplaceStrings(strings);
    list.setOtherwise(otherwise);
    return list;
}

// Kind 0 calculates with a constant, 1 with another column, 2 with both. Operators 0 to 3 are
// plus, minus, times and divide. op2 joins the third operand for kind 2, and before = 1 puts the
// constant ahead of the column.
OV_ImportReplaceList calculation(int kind, int op, double constant = 0, int op2 = 0, int before = 0)
{
    OV_ImportReplaceList list;
    list.setMapAction(OV_ImportReplaceList::Calculate);
    list.setSecondOperandKind(kind);
    list.setCalcOperator(op);
    list.setConstantValue(constant);
    list.setSecondOperator(op2);
    list.setValueBeforeColumn(before);
    return list;
}

} // namespace

class TestReplaceList : public QObject
{
    Q_OBJECT

private slots:
    // Patterns first, then the exact lookup, then the fallback.
    void replace_data()
    {
        QTest::addColumn<Strings>("strings");
        QTest::addColumn<QString>("otherwise");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");

        // Needs to be a typed null QString: a "" literal in a row becomes an empty, non-null text
        // and would switch the fallback on.
        const QString null;
        QTest::newRow("empty list") << Strings{} << null << "abc" << false << "abc";
        QTest::newRow("exact hit") << Strings{{"St", "Stück"}} << null << "St" << true << "Stück";
        // The lookup is case-sensitive, so St does not find the key st.
        QTest::newRow("case differs") << Strings{{"st", "Stück"}} << null << "St" << false << "St";
        QTest::newRow("empty fallback") << Strings{{"a", "b"}} << QStringLiteral("") << "zzz" << true << "";
        QTest::newRow("fallback text") << Strings{{"a", "b"}} << "unbekannt" << "zzz" << true << "unbekannt";
        // The pattern first strips the leading zeros, 0005 to 5, and the lookup then finds the key
        // 5. In the reverse order 0005 would match no key.
        QTest::newRow("pattern before lookup")
            << Strings{{kMarker + "x^0+", ""}, {"5", "five"}} << null << "0005" << true << "five";
        // A pattern edits the text but does not count as a hit, so the result is false although
        // the text changed.
        QTest::newRow("pattern alone changes the text")
            << Strings{{kMarker + "x\\s+", " "}} << null << "a   b" << false << "a b";
        QTest::newRow("capture group") << Strings{{kMarker + "x(\\d+)cm", "\\1 cm"}} << null << "12cm" << false
                                       << "12 cm";
        // The open parenthesis makes the expression invalid. It is passed over without a hit, and
        // the text stays.
        QTest::newRow("invalid pattern changes nothing") << Strings{{kMarker + "x(", "y"}} << null << "a(b" << false
                                                         << "a(b";
        QTest::newRow("emoji and sorbian") << Strings{{"\U0001F98A", "Fuchs"}, {"\u0141u\u017eica", "Lausitz"}}
                                           << null << "\u0141u\u017eica" << true << "Lausitz";
    }
    void replace()
    {
        // The alias is needed because the comma in QHash<QString, QString> would split the macro's
        // arguments.
        QFETCH(Strings, strings);
        QFETCH(QString, otherwise);
        QFETCH(QString, text);
        QFETCH(bool, result);
        QFETCH(QString, after);
        const OV_ImportReplaceList list = replaceList(strings, otherwise);
        QCOMPARE(list.applyReplacement(text), result);
        QCOMPARE(text, after);
    }

    // The map would turn a into b, yet in Calculate mode applyReplacement returns false and does
    // not touch the text.
    void calculateModeDoesNotReplace()
    {
        OV_ImportReplaceList list = calculation(0, 2, 2);
        list.setReplaceStrings({{"a", "b"}});
        QString text = QStringLiteral("a");
        QVERIFY(!list.applyReplacement(text));
        QCOMPARE(text, QStringLiteral("a"));
    }

    // Full precision; a zero divisor and a text that is no number are
    // errors that leave the cell as it was.
    void constant_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<double>("constant");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");

        // The separator governs both reading and writing. A whole result such as 25 is written
        // without decimals.
        QTest::newRow("times 2 decimal comma") << 2 << 2.0 << "," << "12,5" << true << "25";
        QTest::newRow("times 2 decimal point") << 2 << 2.0 << "." << "12.5" << true << "25";
        // Qt's default of six significant digits would write 1.23457e+06 here.
        QTest::newRow("seven digits stay whole") << 2 << 1.0 << "." << "1234567" << true << "1234567";
        QTest::newRow("ean-sized number") << 0 << 0.0 << "." << "4006381333931" << true << "4006381333931";
        // The text carries the digits needed to read back the same double, here sixteen threes.
        QTest::newRow("third at full precision") << 3 << 3.0 << "." << "1" << true << "0.3333333333333333";
        QTest::newRow("third with decimal comma") << 3 << 3.0 << "," << "1" << true << "0,3333333333333333";
        // In binary floating point 3.8 + 0.19 falls just below 3.99, and the sum is written
        // without rounding.
        QTest::newRow("plus") << 0 << 0.19 << "." << "3.8" << true << "3.9899999999999998";
        QTest::newRow("minus") << 1 << 1.5 << "," << "10" << true << "8,5";
        // With a decimal comma the point is read as a thousands mark: 1.234,5 is 1234.5, and it is
        // written back without the mark.
        QTest::newRow("thousands mark with comma") << 2 << 1.0 << "," << "1.234,5" << true << "1234,5";
        // On an error nothing is written back, so the cell even keeps the trailing zero of 7.50.
        QTest::newRow("divide by zero is an error") << 3 << 0.0 << "." << "7.50" << false << "7.50";
        QTest::newRow("not a number") << 2 << 2.0 << "." << "abc" << false << "abc";
        // Must be refused, not read as 125 by taking the comma for a thousands mark.
        QTest::newRow("comma text with point separator") << 2 << 2.0 << "." << "12,5" << false << "12,5";
        // An operator outside 0 to 3 is no error. The value passes through but is formatted
        // afresh, so 7.50 becomes 7.5.
        QTest::newRow("unknown operator keeps the value") << 9 << 2.0 << "." << "7.50" << true << "7.5";
    }
    void constant()
    {
        QFETCH(int, op);
        QFETCH(double, constant);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(bool, result);
        QFETCH(QString, after);
        const OV_ImportReplaceList list = calculation(0, op, constant);
        QCOMPARE(list.calculateWithConstant(text, separator), result);
        QCOMPARE(text, after);
    }

    void column_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("times") << 2 << "4" << "2.5" << true << "10";
        QTest::newRow("cell not a number") << 0 << "abc" << "3" << false << "abc";
        QTest::newRow("other not a number") << 0 << "1" << "x" << false << "1";
        QTest::newRow("divide by zero column") << 3 << "5" << "0" << false << "5";
        // The cell is the left operand: 5 / 4 = 1.25, where the reverse would give 0.8.
        QTest::newRow("divide") << 3 << "5" << "4" << true << "1.25";
    }
    void column()
    {
        QFETCH(int, op);
        QFETCH(QString, text);
        QFETCH(QString, other);
        QFETCH(bool, result);
        QFETCH(QString, after);
        const OV_ImportReplaceList list = calculation(1, op);
        QCOMPARE(list.calculateWithColumn(text, other, QStringLiteral(".")), result);
        QCOMPARE(text, after);
    }

    // v = 10, column 2, constant 3.
    void combined_data()
    {
        QTest::addColumn<int>("op1");
        QTest::addColumn<int>("op2");
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("constant");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("after");

        // After a plus or minus, the second operator is worked out first: 10 - (3 + 2) = 5, not 10
        // - 3 + 2 = 9.
        QTest::newRow("minus, plus, constant first") << 1 << 0 << 1 << "2" << "3" << true << "5";
        // After times or divide the calculation runs from left to right: 10 * 3 + 2 = 32. With the
        // column first it would be 10 * 2 + 3 = 23.
        QTest::newRow("times, plus, constant first") << 2 << 0 << 1 << "2" << "3" << true << "32";
        QTest::newRow("plus, minus, column first") << 0 << 1 << 0 << "2" << "3" << true << "9";
        QTest::newRow("minus, times") << 1 << 2 << 0 << "2" << "3" << true << "4";
        // (10 / 2) / 5 = 1 pins the left-to-right order; 10 / (2 / 5) would be 25.
        QTest::newRow("divide, divide") << 3 << 3 << 0 << "2" << "5" << true << "1";
        QTest::newRow("times, divide") << 2 << 3 << 0 << "2" << "4" << true << "5";
        // The zero divisor sits in the inner step, 2 / 0. Its error must reach the caller, with
        // the cell still at 10.
        QTest::newRow("plus, divide by zero") << 0 << 3 << 0 << "2" << "0" << false << "10";
        QTest::newRow("divide by zero first") << 3 << 0 << 0 << "0" << "3" << false << "10";
        QTest::newRow("divide, divide by zero second") << 3 << 3 << 0 << "2" << "0" << false << "10";
        // Neither the column nor the constant enters the result, and the call still reports
        // success.
        QTest::newRow("unknown second operator") << 0 << 7 << 0 << "2" << "3" << true << "10";
        QTest::newRow("constant not a number") << 0 << 0 << 0 << "2" << "x" << false << "10";
        QTest::newRow("large result whole") << 2 << 2 << 0 << "1000" << "1000" << true << "10000000";
    }
    void combined()
    {
        QFETCH(int, op1);
        QFETCH(int, op2);
        QFETCH(int, before);
        QFETCH(QString, column);
        QFETCH(QString, constant);
        QFETCH(bool, result);
        QFETCH(QString, after);
        // The stored constant is 3, but the text given to calculateCombined is what counts: the
        // "divide, divide" row divides by its own 5.
        const OV_ImportReplaceList list = calculation(2, op1, 3, op2, before);
        QString text = QStringLiteral("10");
        QCOMPARE(list.calculateCombined(text, column, constant, QStringLiteral(".")), result);
        QCOMPARE(text, after);
    }

    // The constant reads back through the separator's locale.
    void constantText_data()
    {
        QTest::addColumn<double>("constant");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("seven digits") << 1234567.0 << "." << "1234567";
        QTest::newRow("fraction with comma") << 1.25 << "," << "1,25";
        QTest::newRow("fraction with point") << 0.1 << "." << "0.1";
    }
    void constantText()
    {
        QFETCH(double, constant);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        const OV_ImportReplaceList list = calculation(2, 0, constant, 0);
        QCOMPARE(list.constantText(separator), text);
        // The cell becomes 0 + (0 + constant), so the constant's text must come out unchanged
        // after being parsed and formatted again.
        QString cell = QStringLiteral("0");
        QVERIFY(list.calculateCombined(cell, QStringLiteral("0"), list.constantText(separator), separator));
        QCOMPARE(cell, text);
    }

    void keySplitting()
    {
        // Only the full marker makes a pattern: /x starts with a slash alone and counts as plain.
        // The pattern's key keeps its marker.
        OV_ImportReplaceList list = replaceList({{kMarker + "x^a", "b"}, {"plain", "p"}, {"/x", "slash only"}});
        QCOMPARE(list.patternStrings().keys(), QStringList{kMarker + "x^a"});
        QCOMPARE(list.plainStrings().size(), 2);
        QCOMPARE(list.replaceStrings().size(), 3);
        // An empty map is ignored, so the three entries stay.
        list.setReplaceStrings({});
        QCOMPARE(list.replaceStrings().size(), 3);
        list.setReplaceStrings({{"only", "one"}});
        // A map with entries replaces plain keys and patterns together. The extra parentheses stop
        // the macro from splitting its argument at the comma inside the braces.
        QCOMPARE(list.replaceStrings(), (Strings{{"only", "one"}}));
        QVERIFY(list.patternStrings().isEmpty());
    }

    // Rule JSON (the table's Json column) and the profile-file form keep
    // every field that each of them carries.
    void roundTrip_data()
    {
        QTest::addColumn<OV_ImportReplaceList>("list");
        // Combines a pattern with an empty replacement, texts outside Latin-1 and a fallback that
        // is empty but not null.
        OV_ImportReplaceList replace = replaceList(
            {{kMarker + "x^0+", ""}, {"St\u00fcck", "\U0001F98A"}, {"Fr\u00e2ske", "Fryslan"}}, QStringLiteral(""));
        replace.setId(QUuid::createUuid());
        replace.setName(QStringLiteral("Einheiten \u017ar\u011bdni\u0107a"));
        replace.setDescription(QStringLiteral("Beschreibung"));
        QTest::newRow("replace with empty fallback") << replace;
        OV_ImportReplaceList noFallback = replaceList({{"a", "b"}});
        noFallback.setId(QUuid::createUuid());
        QTest::newRow("replace without fallback") << noFallback;
        OV_ImportReplaceList constant = calculation(0, 2, 1.19);
        constant.setId(QUuid::createUuid());
        QTest::newRow("constant") << constant;
        OV_ImportReplaceList column = calculation(1, 3);
        column.setColumnId(QUuid::createUuid());
        QTest::newRow("column") << column;
        // 1234567.5 has eight significant digits, so a six-digit number format in the JSON would
        // show up as a difference.
        OV_ImportReplaceList combined = calculation(2, 1, 1234567.5, 3, 1);
        combined.setColumnId(QUuid::createUuid());
        QTest::newRow("column and constant") << combined;
    }
    void roundTrip()
    {
        QFETCH(OV_ImportReplaceList, list);
        auto sameRule = [](const OV_ImportReplaceList &a, const OV_ImportReplaceList &b) {
            QCOMPARE(a.mapAction(), b.mapAction());
            QCOMPARE(a.plainStrings(), b.plainStrings());
            QCOMPARE(a.patternStrings(), b.patternStrings());
            QCOMPARE(a.calcOperator(), b.calcOperator());
            QCOMPARE(a.secondOperandKind(), b.secondOperandKind());
            // The operand fields are compared in Calculate mode alone, because a replacement list
            // does not use them.
            if (a.mapAction() == OV_ImportReplaceList::Calculate) {
                QCOMPARE(a.constantValue(), b.constantValue());
                QCOMPARE(a.columnId(), b.columnId());
                QCOMPARE(a.secondOperator(), b.secondOperator());
                QCOMPARE(a.valueBeforeColumn(), b.valueBeforeColumn());
            }
        };

        OV_ImportReplaceList fromTable;
        QVERIFY(fromTable.setValue(OV_ImportReplaceList::FieldRuleJson, list.value(OV_ImportReplaceList::FieldRuleJson)));
        sameRule(list, fromTable);
        // The table form leaves the fallback out, so it reads as null even where the source list
        // has an empty one.
        QVERIFY(fromTable.otherwise().isNull());

        const QJsonObject json = list.toJson();
        OV_ImportReplaceList fromFile;
        // Printing to bytes and parsing again also tests the encoding of the texts and the
        // precision of the numbers.
        fromFile.fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object());
        sameRule(list, fromFile);
        QCOMPARE(fromFile.id(), list.id());
        QCOMPARE(fromFile.name(), list.name());
        QCOMPARE(fromFile.description(), list.description());
        // QString treats null and empty as equal, so the comparison of the texts alone would miss
        // a lost fallback.
        QCOMPARE(fromFile.otherwise().isNull(), list.otherwise().isNull());
        QCOMPARE(fromFile.otherwise(), list.otherwise());

        // A list without fallback still leaves unknown texts alone.
        if (list.mapAction() == OV_ImportReplaceList::ReplaceStrings) {
            QString a = QStringLiteral("unknown"), b = a;
            QCOMPARE(fromFile.applyReplacement(a), list.applyReplacement(b));
            QCOMPARE(a, b);
        }
    }

    void ruleJsonReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("kind");
        QTest::newRow("no mapAction is replace") << QByteArray("{\"replaceStrings\":[{\"key\":\"a\",\"value\":\"b\"}]}")
                                                 << 0 << 0;
        QTest::newRow("unknown operand form keeps the constant form")
            << QByteArray("{\"mapAction\":\"calculate\",\"secondOperand\":7}") << 1 << 0;
        QTest::newRow("column and constant") << QByteArray("{\"mapAction\":\"calculate\",\"secondOperand\":2}") << 1
                                             << 2;
    }
    void ruleJsonReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, action);
        QFETCH(int, kind);
        OV_ImportReplaceList list;
        QVERIFY(list.setValue(OV_ImportReplaceList::FieldRuleJson, json));
        QCOMPARE(list.mapAction(), action);
        QCOMPARE(list.secondOperandKind(), kind);
        // A successful read leaves -1, while brokenRuleJson expects a positive code.
        QCOMPARE(list.readErrorCode(), -1);
    }

    void profileOperandAsText()
    {
        const QJsonObject asText{{"mapAction", "calculate"}, {"secondOperand", "2"}, {"value", 3}};
        const QJsonObject asNumber{{"mapAction", "calculate"}, {"secondOperand", 2}, {"value", 3}};
        OV_ImportReplaceList a;
        a.fromJson(asText);
        OV_ImportReplaceList b;
        b.fromJson(asNumber);
        QCOMPARE(a.secondOperandKind(), 2);
        QCOMPARE(b.secondOperandKind(), 2);
        QCOMPARE(a.constantValue(), 3.0);
    }

    void brokenRuleJson()
    {
        OV_ImportReplaceList list = replaceList({{"a", "b"}});
        const QByteArray broken("{\"replaceStrings\": [");
        QVERIFY(!list.setValue(OV_ImportReplaceList::FieldRuleJson, broken));
        // A failed read keeps the earlier rules, while ruleText holds the bytes that could not be
        // parsed.
        QCOMPARE(list.replaceStrings(), (Strings{{"a", "b"}}));
        QCOMPARE(list.ruleText(), broken);
        QVERIFY(list.readError().startsWith(QStringLiteral("Replacelist read error : ")));
        QVERIFY(list.readErrorCode() > 0);
    }

    void fieldIds()
    {
        OV_ImportReplaceList list;
        const QUuid id = QUuid::createUuid();
        // The id is accepted as its 16 raw bytes and, below, as a QUuid.
        QVERIFY(list.setValue(OV_ImportReplaceList::FieldId, id.toRfc4122()));
        QCOMPARE(list.id(), id);
        QVERIFY(list.setValue(OV_ImportReplaceList::FieldId, QVariant::fromValue(id)));
        QCOMPARE(list.value(OV_ImportReplaceList::FieldId).toUuid(), id);
        QVERIFY(!list.setValue(999, 1));
        QCOMPARE(list.value(999), QVariant(false));
        QVERIFY(list.setValue(OV_ImportReplaceList::FieldPlainStrings, QVariant::fromValue(Strings{{"x", "y"}})));
        QCOMPARE(list.plainStrings(), (Strings{{"x", "y"}}));

        // Copies share until written.
        OV_ImportReplaceList copy = list;
        copy.setName(QStringLiteral("other"));
        QVERIFY(list.name().isEmpty());
    }

    void listJson()
    {
        QList<OV_ImportReplaceList> lists{replaceList({{"a", "b"}}), calculation(0, 2, 2)};
        const QJsonArray array = OV_ImportReplaceList::listToJson(lists);
        QCOMPARE(array.size(), 2);
        QList<OV_ImportReplaceList> read;
        OV_ImportReplaceList::listFromJson(array, read);
        QCOMPARE(read.size(), 2);
        // The order of the lists is kept: the calculation is still second, with 1 as its Calculate
        // action.
        QCOMPARE(read.at(1).mapAction(), 1);
        QCOMPARE(read.at(0).plainStrings(), (Strings{{"a", "b"}}));
    }
};

IV_TEST_CLASS(TestReplaceList)
#include "tst_replacelist.moc"
