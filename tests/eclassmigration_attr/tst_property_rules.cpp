// Sorting the property rules of a step into their look-up tables.

#include "TestMain.h"
#include "eclassmigration/OV_eClassMigration_PropertyRules.h"

#include <QTest>

namespace {

using Rules = OV_eClassMigration_PropertyRules;

// Maps column positions to header names. ruleRow() fills the same positions 0 to 6, so a change to
// the order here must be made there as well.
const Rules::Columns kRuleColumns{{0, QStringLiteral("Command")},
                                  {1, QStringLiteral("IrdiCCSourceRelease")},
                                  {2, QStringLiteral("CodedNameSourceRelease")},
                                  {3, QStringLiteral("IrdiPRSourceRelease")},
                                  {4, QStringLiteral("IrdiCCTargetRelease")},
                                  {5, QStringLiteral("CodedNameTargetRelease")},
                                  {6, QStringLiteral("IrdiPRTargetRelease")}};

// Positions 1 and 4, the IRDIs of the two classes, stay empty; the expectations below therefore
// rest on the command, the class names and the property IRDIs alone.
QHash<int, QString> ruleRow(const QString &command, const QString &sourceClass, const QString &sourceIrdi,
                            const QString &targetClass, const QString &targetIrdi)
{
    return {{0, command}, {1, QString()}, {2, sourceClass}, {3, sourceIrdi}, {4, QString()}, {5, targetClass}, {6, targetIrdi}};
}

const QString kFrom = QStringLiteral("99-01-01-01");
const QString kTo = QStringLiteral("99-01-02-01");

// The part between "02-" and the last "#" is the code that sort() is expected to cut out:
// irdi("ZZA001") gives "9999-1#02-ZZA001#001", and the tables then hold "ZZA001".
QString irdi(const char *code)
{
    return QStringLiteral("9999-1#02-%1#001").arg(QLatin1String(code));
}

} // namespace

class TestPropertyRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands()
    {
        Rules rules;
        // The rows pair each plain case with its exception. Row 0 has the command in lower case
        // and still counts as closed; row 1 has equal classes and row 3 names a source, so both
        // end up as plain copies. Rows 4 and 5 share one source property and target class to show
        // how several replacements are gathered.
        const Rules::Rows rows{
            {0, ruleRow(QStringLiteral("closed"), kFrom, irdi("ZZA001"), kTo, irdi("ZZA001"))},
            {1, ruleRow(QStringLiteral("CLOSED"), kFrom, irdi("ZZA002"), kFrom, irdi("ZZA002"))},
            {2, ruleRow(QStringLiteral("NEW"), QString(), QString(), kTo, irdi("ZZB456"))},
            {3, ruleRow(QStringLiteral("NEW"), kFrom, irdi("ZZA003"), kTo, irdi("ZZA009"))},
            {4, ruleRow(QStringLiteral("REPLACED_PROP_INCOMPATIBLE"), kFrom, irdi("ZZA004"), kTo, irdi("ZZC111"))},
            {5, ruleRow(QStringLiteral("REPLACED_PROP_INCOMPATIBLE"), kFrom, irdi("ZZA004"), kTo,
                        QStringLiteral("9999-1#02-ZZC222#003"))},
            {6, ruleRow(QStringLiteral("REST"), kFrom, irdi("ZZA005"), kTo, irdi("ZZD005"))},
            {7, ruleRow(QStringLiteral("Default"), kFrom, irdi("ZZA006"), kTo, QString())},
        };
        QStringList debug;
        Rules::Hooks hooks;
        hooks.debugLine = [&debug](const QString &line) { debug << line; };
        // The two empty arguments leave out the class lists that nineXClassCopiesTheSource()
        // passes, so no target is redirected to its source here.
        rules.sort(kRuleColumns, rows, {}, {}, hooks);

        // The tables are keyed by source code, target class and source class, in that order. The
        // target class comes before the source class, the reverse of the rule columns.
        const auto key = [](const char *code, const QString &to) { return QStringList{QLatin1String(code), to, kFrom}; };
        // Comparing the whole table also proves that row 1 is not in it, although its command is
        // CLOSED.
        QCOMPARE(rules.closedTargetCodes, (QHash<QStringList, QString>{{key("ZZA001", kTo), QStringLiteral("ZZA001")}}));
        QCOMPARE(rules.restTargetCodes.value(key("ZZA002", kFrom)), QStringLiteral("ZZA002"));
        QCOMPARE(rules.newPropertyCodes, QStringList{kTo + QStringLiteral("ZZB456")});
        // A new property has no source, so only the middle part of its key, the target class, is
        // filled.
        const QStringList newKey{QString(), kTo, QString()};
        QCOMPARE(rules.sourceIrdis.value(newKey), QString());
        // value() returns an empty string for a missing key too, so contains() is needed to show
        // that the entry exists.
        QVERIFY(rules.targetIrdis.contains(newKey));
        QCOMPARE(rules.targetIrdis.value(newKey), irdi("ZZB456"));
        QCOMPARE(rules.restTargetCodes.value(key("ZZA003", kTo)), QStringLiteral("ZZA009"));
        QCOMPARE(rules.replacedTargetCodes.value(key("ZZA004", kTo)),
                 (QStringList{QStringLiteral("ZZC111"), QStringLiteral("ZZC222")}));
        // The codes of rows 4 and 5 are collected in a list, but there is one target IRDI per key,
        // and the one from row 5 is kept.
        QCOMPARE(rules.replacedTargetIrdis.value(key("ZZA004", kTo)), QStringLiteral("9999-1#02-ZZC222#003"));
        QCOMPARE(rules.replacedSourceIrdis.value(key("ZZA004", kTo)), irdi("ZZA004"));
        QCOMPARE(rules.restTargetCodes.value(key("ZZA005", kTo)), QStringLiteral("ZZD005"));
        // Row 7 has no target IRDI. Its key must be present with an empty code, which value()
        // alone could not tell from a missing key.
        QVERIFY(rules.restTargetCodes.contains(key("ZZA006", kTo)));
        QCOMPARE(rules.restTargetCodes.value(key("ZZA006", kTo)), QString());
        // Eight rows give seven keys, because rows 4 and 5 have the same one.
        QCOMPARE(rules.sourceIrdis.size(), 7);
        // Messages count rows from 1, so the row with key 1 is reported as "Row 2". The texts are
        // compared exactly, including the trailing space of the first one.
        QCOMPARE(debug,
                 (QStringList{QStringLiteral("Row 2 has command \"CLOSED\" but ClassFrom(%1) is equal to ClassTo(%1). "
                                             "Attribute will just be copied. PrCodeFrom: ZZA002 ")
                                  .arg(kFrom),
                              QStringLiteral("Row 4 has command \"NEW\" but ClassFrom(%1) does already exist. Attribute will "
                                             "just be copied. PrCodeFrom: ZZA003")
                                  .arg(kFrom)}));
    }

    // A rule into a property of a 9X class copies the source property.
    void nineXClassCopiesTheSource()
    {
        Rules rules;
        const Rules::Rows rows{{0, ruleRow(QStringLiteral("REPLACED_PROP_INCOMPATIBLE"), kFrom, irdi("ZZA001"), kTo, irdi("ZZX001"))},
                               {1, ruleRow(QStringLiteral("CLOSED"), kFrom, irdi("ZZA002"), kTo, irdi("ZZY002"))}};
        // ZZX001 is listed for the source class kFrom and ZZY002 is not. Row 0 therefore becomes a
        // copy with its own source code and IRDI as target, while row 1 stays an ordinary closed
        // rule.
        rules.sort(kRuleColumns, rows, {kFrom}, {{kFrom, {QStringLiteral("ZZX001")}}});
        const QStringList key{QStringLiteral("ZZA001"), kTo, kFrom};
        QCOMPARE(rules.restTargetCodes.value(key), QStringLiteral("ZZA001"));
        QCOMPARE(rules.targetIrdis.value(key), irdi("ZZA001"));
        QVERIFY(rules.replacedTargetCodes.isEmpty());
        QCOMPARE(rules.closedTargetCodes.value({QStringLiteral("ZZA002"), kTo, kFrom}), QStringLiteral("ZZY002"));
    }

    void progress_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("progressSignals");
        QTest::newRow("99 rows") << 99 << 0;
        QTest::newRow("250 rows") << 250 << 125;
    }
    // The announced total is 100 for both data rows, while the number of progress signals depends
    // on the row count: none for 99 rows, 125 for 250. The last reported value equals the number
    // of signals, so the reports end on their own count and not on the total.
    void progress()
    {
        QFETCH(int, rowCount);
        QFETCH(int, progressSignals);
        Rules::Rows rows;
        for (int i = 0; i < rowCount; ++i)
            rows.insert(i, ruleRow(QStringLiteral("REST"), kFrom, irdi("ZZA001"), kTo, irdi("ZZA001")));
        QList<int> total;
        QList<int> processed;
        Rules::Hooks hooks;
        hooks.itemsToProcess = [&total](int n) { total << n; };
        hooks.itemsProcessed = [&processed](int n) { processed << n; };
        Rules rules;
        rules.sort(kRuleColumns, rows, {}, {}, hooks);
        QCOMPARE(total, QList<int>{100});
        QCOMPARE(processed.size(), progressSignals);
        // last() must not be called on an empty list, which is what the 99 row case yields.
        if (progressSignals)
            QCOMPARE(processed.last(), progressSignals);
    }

    void clearEmpties()
    {
        Rules rules;
        rules.sort(kRuleColumns, {{0, ruleRow(QStringLiteral("NEW"), QString(), QString(), kTo, irdi("ZZB001"))}}, {}, {});
        // Checked before clear(), since otherwise the test would also pass if sort() had stored
        // nothing.
        QVERIFY(!rules.isEmpty());
        rules.clear();
        QVERIFY(rules.isEmpty());
    }
};

IV_TEST_CLASS(TestPropertyRules)
#include "tst_property_rules.moc"
