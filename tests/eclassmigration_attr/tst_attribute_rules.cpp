// What the attribute stage matches rules and properties by, and whether a
// source property's values fit a target property.

#include "TestMain.h"
#include "eclassmigration/OV_eClassMigration_Compatibility.h"
#include "eclassmigration/OV_eClassMigration_Identifiers.h"

#include <QTest>

namespace Ids = OV_eClassMigration_Identifiers;
namespace Compat = OV_eClassMigration_Compatibility;

// Puts tables of cases through the identifier functions and the compatibility check, which take
// plain values, so neither a model nor a database is set up. The identifier tests settle how a
// code is found in a text, how a version is dropped and how a rule key is ordered. The
// compatibility tests give one check a source and a target property and compare its verdict,
// reasons and report lines. Those texts are compared whole, so a change in wording or order fails
// here.
class TestAttributeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void propertyCode_data()
    {
        QTest::addColumn<QString>("irdi");
        QTest::addColumn<QString>("code");
        QTest::newRow("middle of an IRDI") << QStringLiteral("9999-1#02-ZZA123#005") << QStringLiteral("ZZA123");
        // With two codes in the text the left one wins. The rows after it settle what is no code:
        // zza123 and ZZA12 are not shortened or corrected but give an empty string.
        QTest::newRow("first of two") << QStringLiteral("ZZB001-ZZC002") << QStringLiteral("ZZB001");
        QTest::newRow("lower case is no code") << QStringLiteral("9999-1#02-zza123#005") << QString();
        QTest::newRow("two digits") << QStringLiteral("9999-1#02-ZZA12#005") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void propertyCode()
    {
        QFETCH(QString, irdi);
        QFETCH(QString, code);
        QCOMPARE(Ids::propertyCode(irdi), code);
    }

    // An attribute row names its property by code or by IRDI.
    void attributeCode_data()
    {
        QTest::addColumn<QString>("attributeId");
        QTest::addColumn<QString>("code");
        QTest::newRow("code") << QStringLiteral("ZZA123") << QStringLiteral("ZZA123");
        QTest::newRow("IRDI") << QStringLiteral("9999-1#02-ZZA123#005") << QStringLiteral("ZZA123");
        // The text contains what looks like a code, yet it comes back whole because it has no #
        // sign. Cutting it down to ZZA123 would match a foreign attribute to a property it does
        // not name.
        QTest::newRow("other text without an IRDI's separator")
            << QStringLiteral("X-ZZA123-1") << QStringLiteral("X-ZZA123-1");
        // Where propertyCode gives an empty string, attributeCode falls back to its input, so an
        // attribute without a recognisable code still keeps a name of its own.
        QTest::newRow("IRDI-like text without a code") << QStringLiteral("9999-1#02-zz#005")
                                                       << QStringLiteral("9999-1#02-zz#005");
        QTest::newRow("empty") << QString() << QString();
    }
    void attributeCode()
    {
        QFETCH(QString, attributeId);
        QFETCH(QString, code);
        QCOMPARE(Ids::attributeCode(attributeId), code);
    }

    // Only the version goes: codes whose digits repeat the version stay apart.
    void versionStripped_data()
    {
        QTest::addColumn<QString>("irdi");
        QTest::addColumn<QString>("stripped");
        // The version is taken off the end and the # stays. Replacing the text 005 wherever it
        // occurs would give 9999-1#02-ZZA# and lose the digits of the code.
        QTest::newRow("digits equal to the version")
            << QStringLiteral("9999-1#02-ZZA005#005") << QStringLiteral("9999-1#02-ZZA005#");
        // Here 001 occurs three times and just the last one may go.
        QTest::newRow("version elsewhere in the text")
            << QStringLiteral("9999-1#001-ZZA001#001") << QStringLiteral("9999-1#001-ZZA001#");
        QTest::newRow("other version") << QStringLiteral("9999-1#02-ZZA123#002") << QStringLiteral("9999-1#02-ZZA123#");
        // Two characters cannot hold a three-digit version, so the result is empty rather than the
        // input or a part of it.
        QTest::newRow("too short") << QStringLiteral("01") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void versionStripped()
    {
        QFETCH(QString, irdi);
        QFETCH(QString, stripped);
        QCOMPARE(Ids::versionStripped(irdi), stripped);
    }

    // Shows why stripped texts can be used for matching: ZZA005#005 and ZZA005#007 both end in
    // ZZA005# and meet, while ZZA006#005 ends in ZZA006# and stays a different property.
    void strippedIdentifiersKeepPropertiesApart()
    {
        QVERIFY(Ids::versionStripped(QStringLiteral("9999-1#02-ZZA005#005"))
                != Ids::versionStripped(QStringLiteral("9999-1#02-ZZA006#005")));
        QCOMPARE(Ids::versionStripped(QStringLiteral("9999-1#02-ZZA005#005")),
                 Ids::versionStripped(QStringLiteral("9999-1#02-ZZA005#007")));
    }

    // The key holds the three arguments in the order given. Both class codes have the same form,
    // so no type would reveal a swap; the second check makes sure that the swapped pair is another
    // key.
    void ruleKeyOrder()
    {
        const QStringList key = Ids::ruleKey(QStringLiteral("ZZA001"), QStringLiteral("99-01-02-03"),
                                             QStringLiteral("99-01-01-01"));
        QCOMPARE(key, (QStringList{QStringLiteral("ZZA001"), QStringLiteral("99-01-02-03"), QStringLiteral("99-01-01-01")}));
        QVERIFY(key != Ids::ruleKey(QStringLiteral("ZZA001"), QStringLiteral("99-01-01-01"), QStringLiteral("99-01-02-03")));
    }

    // Source type, target type -> compatible. Written from the families the
    // stage allows, not read from the code's table.
    void dataTypes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("compatible");
        // The row's name and its data come from the same two literals, so the name reported for a
        // failure cannot differ from what was tested.
        const auto row = [](const char *source, const char *target, bool compatible) {
            QTest::addRow("%s to %s", source, target) << QString::fromLatin1(source) << QString::fromLatin1(target)
                                                       << compatible;
        };
        row("INTEGER", "INTEGER", true);
        // An integer fits a real target, but REAL to INTEGER further down does not, since the
        // fraction could be lost. Source and target are therefore not interchangeable.
        row("INTEGER", "REAL", true);
        row("INTEGER", "INTEGER_MEASURE", true);
        row("INTEGER", "RATIONAL_MEASURE", true);
        row("INTEGER", "BOOLEAN", false);
        row("INTEGER_COUNT", "INTEGER", true);
        row("INTEGER_MEASURE", "REAL_COUNT", true);
        row("INTEGER_CURRENCY", "INTEGER_CURRENCY", true);
        row("REAL", "INTEGER", false);
        row("REAL", "REAL_MEASURE", true);
        row("REAL", "REAL_CURRENCY", true);
        // The pairs cannot be worked out by chaining. REAL_COUNT fits REAL_MEASURE and
        // REAL_MEASURE fits REAL, yet REAL_COUNT does not fit REAL. A new type needs its pairs
        // settled one by one.
        row("REAL", "REAL_COUNT", false);
        row("REAL_COUNT", "REAL", false);
        row("REAL_COUNT", "REAL_MEASURE", true);
        row("REAL_MEASURE", "REAL", true);
        row("REAL_MEASURE", "REAL_CURRENCY", true);
        row("REAL_MEASURE", "INTEGER", false);
        row("REAL_CURRENCY", "REAL_MEASURE", true);
        row("RATIONAL", "RATIONAL_MEASURE", true);
        // RATIONAL stays with its own measure type and does not widen to REAL, although INTEGER
        // does.
        row("RATIONAL", "REAL", false);
        row("RATIONAL_MEASURE", "RATIONAL", true);
        row("BOOLEAN", "INTEGER", false);
        // Text targets take values of other kinds, here a boolean and, in the next row, a measure.
        row("BOOLEAN", "STRING", true);
        row("REAL_MEASURE", "STRING_TRANSLATABLE", true);
        // A target without a type sets no condition. A source without a type fits only such a
        // target: empty to INTEGER fails, empty to empty passes.
        row("DATE", "", true);
        row("", "INTEGER", false);
        row("", "", true);
    }
    void dataTypes()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, compatible);
        // Lengths and units stay empty, which gives no reason against a match, so the verdict
        // depends on the data types alone.
        const Compat::Result result = Compat::check({QStringLiteral("ZZA001"), {}, source, {}},
                                                    {QStringLiteral("ZZB001"), {}, target, {}}, Compat::dataTypeFamilies());
        QCOMPARE(result.compatible, compatible);
        // The result replaces a missing type by the word EMPTY, so that a reason stays readable:
        // an empty source against INTEGER gives "- DATATYPE EMPTY is not compatible with INTEGER".
        QCOMPARE(result.sourceDataType, source.isEmpty() ? QStringLiteral("EMPTY") : source);
        QCOMPARE(result.targetDataType, target.isEmpty() ? QStringLiteral("EMPTY") : target);
        if (!compatible)
            QCOMPARE(result.reasons, QStringList{QStringLiteral("- DATATYPE %1 is not compatible with %2")
                                                     .arg(result.sourceDataType, result.targetDataType)});
    }

    void lengthsAndUnits_data()
    {
        QTest::addColumn<QString>("sourceLength");
        QTest::addColumn<QString>("targetLength");
        QTest::addColumn<QString>("sourceUnit");
        QTest::addColumn<QString>("targetUnit");
        QTest::addColumn<int>("targetLengthNumber");
        QTest::addColumn<QStringList>("reasons");
        // A source length of 10 is more than the 5 the target offers, so values could be cut off.
        // The last number is the target length as the check returns it, with -1 when there is no
        // usable one.
        QTest::newRow("shorter target") << "10" << "5" << "" << "" << 5
                                        << QStringList{QStringLiteral("- Available LENGTH 10 is not compatible with 5")};
        // Lengths must be compared as numbers. As text, 5 sorts after 10 and this row would
        // wrongly be refused.
        QTest::newRow("longer target") << "5" << "10" << "" << "" << 10 << QStringList{};
        QTest::newRow("no target length") << "10" << "" << "" << "" << -1 << QStringList{};
        // An unknown source length does not stand in the way, but the target's limit of 8 is still
        // returned.
        QTest::newRow("no source length") << "" << "8" << "" << "" << 8 << QStringList{};
        // A target length that is not a number counts as a mismatch, not as no limit. It returns
        // -1 just like a missing length, so the reason is what tells the two apart.
        QTest::newRow("target length not a number") << "10" << "x" << "" << "" << -1
                                                    << QStringList{QStringLiteral("- Available LENGTH 10 is not compatible with x")};
        // Units follow the same pattern as types: a target without a unit accepts millimetre,
        // while a target with one refuses both a different unit and a missing one.
        QTest::newRow("no target unit") << "" << "" << "millimetre" << "" << -1 << QStringList{};
        QTest::newRow("source without unit") << "" << "" << "" << "metre" << -1
                                             << QStringList{QStringLiteral("- No automatic UNIT conversion from EMPTY to metre")};
        QTest::newRow("other unit") << "" << "" << "metre" << "millimetre" << -1
                                    << QStringList{QStringLiteral("- No automatic UNIT conversion from metre to millimetre")};
        // The check does not stop at the first mismatch. It gathers them in a fixed order: length,
        // data type, unit.
        QTest::newRow("all three, in order")
            << "20" << "4" << "metre" << "gram" << 4
            << QStringList{QStringLiteral("- Available LENGTH 20 is not compatible with 4"),
                           QStringLiteral("- DATATYPE REAL is not compatible with INTEGER"),
                           QStringLiteral("- No automatic UNIT conversion from metre to gram")};
    }
    void lengthsAndUnits()
    {
        QFETCH(QString, sourceLength);
        QFETCH(QString, targetLength);
        QFETCH(QString, sourceUnit);
        QFETCH(QString, targetUnit);
        QFETCH(int, targetLengthNumber);
        QFETCH(QStringList, reasons);
        // Data types are not a column of this table; the one row that needs a clash is found by
        // its name. Renaming that row without changing this text would leave both types empty, and
        // its DATATYPE reason would be missing.
        const bool typeClash = QTest::currentDataTag() == QByteArray("all three, in order");
        const Compat::Property source{QStringLiteral("ZZA001"), sourceLength, typeClash ? QStringLiteral("REAL") : QString(),
                                      sourceUnit};
        const Compat::Property target{QStringLiteral("ZZB002"), targetLength,
                                      typeClash ? QStringLiteral("INTEGER") : QString(), targetUnit};
        const Compat::Result result = Compat::check(source, target, Compat::dataTypeFamilies());
        QCOMPARE(result.reasons, reasons);
        // The verdict is tied to the reasons: a pair is compatible exactly when the list is empty.
        QCOMPARE(result.compatible, reasons.isEmpty());
        QCOMPARE(result.targetLength, targetLengthNumber);
        // A match gives one line. A mismatch gives a heading line followed by the reasons,
        // unchanged and in the same order, so the row with three reasons must produce four lines.
        if (reasons.isEmpty())
            QCOMPARE(result.lines, QStringList{QStringLiteral(
                                       "     - ZZA001 -----> ZZB002: because there are no majore differences")});
        else
            QCOMPARE(result.lines, QStringList{QStringLiteral("     - ZZA001 not compatible with ZZB002: ")} + reasons);
    }
};

IV_TEST_CLASS(TestAttributeRules)
#include "tst_attribute_rules.moc"
