/*
 * Tests import conditions, which compare cells of a row with a stored value, and constraints,
 * which combine several conditions. The first tests match rows directly; the later ones store
 * conditions as JSON, read them back, and feed in texts that must be refused. Matching needs the
 * addressed columns to exist in the row. Loading adds conditions to those already present, and a
 * failed load leaves the target as it was.
 */
#include "TestMain.h"

#include "db/OV_ConstraintOperator.h"
#include "import/OV_ImportConstraint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Builds a condition in one expression for the data rows. The defaults give a null compare value,
// column 0, no second column (-1) and an empty value list, so a row spells out only what its
// operator uses.
OV_ImportConstraintEntry cond(int op, const QVariant &value = QVariant(), int column = 0, int column2 = -1,
                                   const QSet<QString> &values = {})
{
    OV_ImportConstraintEntry entry;
    entry.setOp(op);
    entry.setCompareValue(value);
    entry.setColumn(column);
    entry.setColumn2(column2);
    entry.setValues(values);
    return entry;
}

} // namespace

class TestImportConstraint : public QObject
{
    Q_OBJECT

private slots:
    void condition_data()
    {
        using Op = OV_ConstraintOperator;
        QTest::addColumn<OV_ImportConstraintEntry>("entry");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("matches");

        // A condition nobody has configured accepts a row as long as its column exists: one cell
        // is enough, an empty row is not.
        const OV_ImportConstraintEntry fresh;
        QTest::newRow("new condition, one cell") << fresh << QStringList{"x"} << true;
        QTest::newRow("new condition, empty row") << fresh << QStringList{} << false;
        QTest::newRow("equal hit") << cond(Op::equal, "ABC") << QStringList{"ABC"} << true;
        QTest::newRow("equal case differs") << cond(Op::equal, "ABC") << QStringList{"abc"} << false;
        QTest::newRow("not equal") << cond(Op::notEqual, "ABC") << QStringList{"abc"} << true;
        // The compare value is the left operand and the cell the right one: "b" less "c" holds.
        // Swapping the operands would turn around the meaning of stored conditions.
        QTest::newRow("less: value before cell") << cond(Op::less, "b") << QStringList{"c"} << true;
        QTest::newRow("greater: value after cell") << cond(Op::greater, "b") << QStringList{"a"} << true;
        QTest::newRow("greater fails") << cond(Op::greater, "b") << QStringList{"c"} << false;
        QTest::newRow("in list") << cond(Op::Contains, {}, 0, -1, {"P", "Q"}) << QStringList{"P"} << true;
        QTest::newRow("in list needs whole text") << cond(Op::Contains, {}, 0, -1, {"P", "Q"}) << QStringList{"PQ"}
                                                  << false;
        QTest::newRow("not in list") << cond(Op::NotContains, {}, 0, -1, {"P"}) << QStringList{"R"} << true;
        // Cells are not trimmed before the check, so a single space counts as content.
        QTest::newRow("not empty") << cond(Op::NotEmpty) << QStringList{" "} << true;
        QTest::newRow("empty") << cond(Op::Empty) << QStringList{""} << true;
        QTest::newRow("empty fails") << cond(Op::Empty) << QStringList{"x"} << false;
        QTest::newRow("wildcard hit") << cond(Op::WildCard, "4006*") << QStringList{"4006381333931"} << true;
        QTest::newRow("wildcard miss") << cond(Op::WildCard, "4006*") << QStringList{"5006381333931"} << false;
        // The fox is one character but two UTF-16 units. The question mark has to take both, while
        // the two letters in "AbbC" are too many for it.
        QTest::newRow("wildcard question mark is one character")
            << cond(Op::WildCard, "A?C") << QStringList{"A\U0001F98AC"} << true;
        QTest::newRow("wildcard question mark is not two") << cond(Op::WildCard, "A?C") << QStringList{"AbbC"}
                                                           << false;
        // Here the star covers "/b/". Matching in the style of file paths would stop at a slash,
        // which is wrong for cell texts.
        QTest::newRow("wildcard star spans slashes") << cond(Op::WildCard, "a*z") << QStringList{"a/b/z"}
                                                     << true;
        QTest::newRow("wildcard does not match an empty cell") << cond(Op::WildCard, "x*") << QStringList{""}
                                                               << false;
        QTest::newRow("regexp hit") << cond(Op::RegExp, "^\\d{13}$") << QStringList{"4006381333931"} << true;
        // The cell has twelve digits where the anchored pattern asks for thirteen.
        QTest::newRow("regexp miss") << cond(Op::RegExp, "^\\d{13}$") << QStringList{"400638133393"} << false;
        // A pattern without anchors may match in the middle or at the start of a longer text,
        // unlike a wildcard or list value.
        QTest::newRow("regexp part of the text") << cond(Op::RegExp, "\u0141u") << QStringList{"\u0141u\u017eica"}
                                                 << true;
        // A pattern that does not compile makes the condition false, even though the cell holds
        // the very same text.
        QTest::newRow("invalid regexp matches nothing") << cond(Op::RegExp, "(") << QStringList{"("} << false;
        QTest::newRow("none with second column") << cond(Op::none, {}, 0, 1) << QStringList{"a", "b"} << true;
        // With a second column set, both cells have to satisfy the operator against the same
        // compare value; the two cells are not compared with each other. So "a" equals "a" twice
        // here, and the next row fails on its "b".
        QTest::newRow("equal with second column, all equal") << cond(Op::equal, "a", 0, 1)
                                                             << QStringList{"a", "a"} << true;
        QTest::newRow("equal with second column, other differs") << cond(Op::equal, "a", 0, 1)
                                                                 << QStringList{"a", "b"} << false;
        QTest::newRow("less with second column") << cond(Op::less, "a", 0, 1) << QStringList{"b", "c"} << true;
        // The first cell passes, but index 5 does not exist in a row of one cell, and a missing
        // cell fails the condition.
        QTest::newRow("second column beyond the row") << cond(Op::NotEmpty, {}, 0, 5) << QStringList{"a"}
                                                      << false;
        // Even the operator that compares nothing needs its column to exist.
        QTest::newRow("column beyond the row") << cond(Op::none, {}, 3) << QStringList{"a"} << false;
        // A code outside the known operators can be stored in a condition but matches nothing.
        QTest::newRow("unknown operator code") << cond(42) << QStringList{"a"} << false;
        QTest::newRow("control characters") << cond(Op::equal, "a\u0001") << QStringList{"a\u0001"} << true;
    }
    void condition()
    {
        QFETCH(OV_ImportConstraintEntry, entry);
        QFETCH(QStringList, row);
        QFETCH(bool, matches);
        QCOMPARE(entry.matches(row), matches);
    }

    // A constraint without conditions accepts even an empty row. With conditions they must all
    // hold, so the last row fails because it has no cell at index 1.
    void constraintMatchesAll()
    {
        OV_ImportConstraint constraint;
        QVERIFY(constraint.matches({}));
        constraint.setEntries({cond(OV_ConstraintOperator::NotEmpty),
                               cond(OV_ConstraintOperator::Contains, {}, 1, -1, {"P"})});
        QVERIFY(constraint.matches({"x", "P"}));
        QVERIFY(!constraint.matches({"", "P"}));
        QVERIFY(!constraint.matches({"x", "Q"}));
        QVERIFY(!constraint.matches({"x"}));
    }

    // Stored conditions and the profile-file form read back what was written.
    void roundTrip()
    {
        using Op = OV_ConstraintOperator;
        OV_ImportConstraint constraint;
        constraint.setName(QStringLiteral("Nur Fryslan \U0001F98A"));
        QList<OV_ImportConstraintEntry> entries;
        // Walks the operator codes by number, so an operator is covered only if its code lies from
        // equal to none. Columns cycle through 0 to 2: code 4 gives value "v4", column 1 and no
        // second column. Only Contains gets a value list.
        for (int op = Op::equal; op <= Op::none; ++op)
            entries << cond(op, QStringLiteral("v%1").arg(op), op % 3, op == 0 ? 2 : -1,
                                 op == Op::Contains ? QSet<QString>{"P", "Q", "\u0141u\u017eica"} : QSet<QString>{});
        // Adds a number next to the texts above, to cover a compare value that is not a string.
        entries << cond(Op::equal, 12.5, 1);
        constraint.setEntries(entries);

        // Compares by position, so the order of conditions must survive too. Compare values are
        // checked as text: 12.5 may come back as a number or as "12.5".
        auto same = [&](const QList<OV_ImportConstraintEntry> &read) {
            QCOMPARE(read.size(), entries.size());
            for (int i = 0; i < read.size(); ++i) {
                QCOMPARE(read.at(i).op(), entries.at(i).op());
                QCOMPARE(read.at(i).column(), entries.at(i).column());
                QCOMPARE(read.at(i).column2(), entries.at(i).column2());
                QCOMPARE(read.at(i).compareValue().toString(), entries.at(i).compareValue().toString());
                QCOMPARE(read.at(i).values(), entries.at(i).values());
            }
        };

        OV_ImportConstraint fromTable;
        // Starts from a new constraint because loading appends; existing conditions would shift
        // the positions compared below.
        QVERIFY(fromTable.setValue(OV_ImportConstraint::FieldJson, constraint.value(OV_ImportConstraint::FieldJson)));
        same(fromTable.entries());
        QCOMPARE(QJsonDocument::fromJson(constraint.conditionsJson()).object().value("version").toString(),
                 QStringLiteral("1.0"));

        const QJsonArray array = OV_ImportConstraint::listToJson({constraint});
        QList<OV_ImportConstraint> read;
        // The list form carries id and name besides the conditions. Serialising to text and
        // parsing again makes sure that nothing depends on the in-memory JSON objects.
        const OV_Result<> listRead
            = OV_ImportConstraint::listFromJson(QJsonDocument::fromJson(QJsonDocument(array).toJson()).array(), read);
        QVERIFY2(listRead.ok(), qPrintable(listRead.errorMessage()));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).id(), constraint.id());
        QCOMPARE(read.at(0).name(), constraint.name());
        same(read.at(0).entries());
    }

    // Each condition holds only its own values.
    void valuesPerCondition()
    {
        // The second entry names no second column, which must read as -1, and its list must not
        // pick up "P" or "Q" from the first.
        const QByteArray json(R"({"entries":[{"column":0,"op":"Contains","values":["P","Q"]},
                                             {"column":1,"op":"Contains","values":["R"]}]})");
        OV_ImportConstraint constraint;
        QVERIFY(constraint.setValue(OV_ImportConstraint::FieldJson, json));
        QCOMPARE(constraint.entries().size(), 2);
        QCOMPARE(constraint.entries().at(1).values(), QSet<QString>{"R"});
        QCOMPARE(constraint.entries().at(1).column2(), -1);
        // Reading again appends.
        QVERIFY(constraint.setValue(OV_ImportConstraint::FieldJson, json));
        QCOMPARE(constraint.entries().size(), 4);
    }

    // An unknown operator, a missing one, or a broken text is a load error
    // that leaves the constraint as it was.
    void loadErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Holds only a part of the expected error text, since the test looks it up with contains.
        QTest::addColumn<QString>("message");
        // The valid first entry shows that a load is all or nothing: it must not stay behind when
        // the second one fails.
        QTest::newRow("unknown operator") << QByteArray(R"({"entries":[{"column":0,"op":"equal"},{"op":"Between"}]})")
                                          << "unknown constraint operator \"Between\"";
        // An absent operator is reported as an empty name instead of falling back to a default
        // one.
        QTest::newRow("missing operator") << QByteArray(R"({"entries":[{"column":0}]})")
                                          << "unknown constraint operator \"\"";
        QTest::newRow("operator in the wrong case") << QByteArray(R"({"entries":[{"op":"wildcard"}]})")
                                                    << "unknown constraint operator \"wildcard\"";
        QTest::newRow("broken text") << QByteArray(R"({"entries":[)") << "constraint read error";
    }
    void loadErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        OV_ImportConstraint constraint;
        // One condition is present beforehand, so a count of 1 after the failed load rules out
        // both clearing and partial appending.
        constraint.setEntries({cond(OV_ConstraintOperator::NotEmpty)});
        QVERIFY(!constraint.setValue(OV_ImportConstraint::FieldJson, json));
        QCOMPARE(constraint.entries().size(), 1);
        QVERIFY2(constraint.loadError().contains(message), qPrintable(constraint.loadError()));

        // The same conditions in a profile file: nothing is appended.
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        // Text that does not parse has no object to put into a list, so that row ends here.
        if (doc.isNull())
            return;
        // Gives the faulty conditions a name and places them behind a good element. The good one
        // must not reach the output list either.
        QJsonObject element = doc.object();
        element.insert("name", "c");
        QList<OV_ImportConstraint> read;
        const OV_Result<> listRead
            = OV_ImportConstraint::listFromJson(QJsonArray{QJsonObject{{"name", "ok"}}, element}, read);
        QVERIFY(!listRead.ok());
        QVERIFY(read.isEmpty());
        QVERIFY2(listRead.errorMessage().contains(message), qPrintable(listRead.errorMessage()));
    }

    void fieldIds()
    {
        OV_ImportConstraintEntry entry;
        QVERIFY(entry.setValue(OV_ImportConstraintEntry::FieldColumn2, 3));
        QCOMPARE(entry.column2(), 3);
        // The list becomes a set, so three strings with one duplicate leave two values.
        QVERIFY(entry.setValue(OV_ImportConstraintEntry::FieldValues, QStringList{"a", "b", "a"}));
        QCOMPARE(entry.values(), (QSet<QString>{"a", "b"}));
        // An unknown field number is refused: writing returns false and reading gives an invalid
        // variant.
        QVERIFY(!entry.setValue(400, 1));
        QVERIFY(!entry.value(400).isValid());

        OV_ImportConstraint constraint;
        QVERIFY(!constraint.id().isNull());
        const QUuid id = QUuid::createUuid();
        // The id is passed as the 16 bytes of its binary form and must come back as the same
        // QUuid.
        QVERIFY(constraint.setValue(OV_ImportConstraint::FieldId, id.toRfc4122()));
        QCOMPARE(constraint.id(), id);
        QVERIFY(constraint.setValue(OV_ImportConstraint::FieldEntries,
                                    QVariant::fromValue(QList<OV_ImportConstraintEntry>{entry})));
        QCOMPARE(constraint.entries().size(), 1);
        QVERIFY(!constraint.setValue(400, 1));

        // Two new constraints have different ids.
        QVERIFY(OV_ImportConstraint().id() != OV_ImportConstraint().id());
    }
};

IV_TEST_CLASS(TestImportConstraint)
#include "tst_constraint.moc"
