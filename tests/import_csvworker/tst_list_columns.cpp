// Splitting rows whose list columns hold several values: one row per value
// index, the other fields copied; a list column with fewer values than
// another repeats its first value.

#include "TestMain.h"

#include "core/items/ORVMapEntry.h"
#include "import/OV_ImportCSVWorker.h"

#include <QTest>

namespace {

using Rows = QList<QStringList>;

// A mapping entry of the column; a negative column nests the entry of
// -column - 1 as the child of an entry without separator.
struct ListColumn
{
    int column;
    // Left empty, the column is not a list: the "no list column" case passes QString() and expects
    // "a|b" to stay whole.
    QString separator;
};

// Builds one top-level entry per ListColumn and keeps their order, which the case with two entries
// for column 1 depends on.
QList<ORVMapEntry> entriesOf(const QList<ListColumn> &columns)
{
    QList<ORVMapEntry> entries;
    for (const ListColumn &c : columns) {
        ORVMapEntry entry;
        entry.setListSeperator(c.separator);
        if (c.column >= 0) {
            entry.setColumn(c.column);
            entries.append(entry);
            continue;
        }
        // Shifted by one so that column 0 can be nested too: -1 gives column 0, -2 gives column 1.
        entry.setColumn(-c.column - 1);
        ORVMapEntry parent;
        // The rows below have at most three fields, so the parent's own column matches none of
        // them and a split can only come from the child.
        parent.setColumn(99);
        // The list takes a copy of the entry, so its column and separator have to be set before
        // this line.
        parent.setChildren({entry});
        entries.append(parent);
    }
    return entries;
}

} // namespace

// QTest keeps the table's values by meta type, which addColumn and QFETCH need for this list of a
// local struct.
Q_DECLARE_METATYPE(QList<ListColumn>)

class TestListColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data()
    {
        QTest::addColumn<QList<ListColumn>>("columns");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Rows>("expected");
        const QString bar = QStringLiteral("|");

        QTest::newRow("three values of the second column, in value order")
            << QList<ListColumn>{{1, bar}} << Rows{{"4006381333931", "rot|grün|blau", "Kühn"}}
            << Rows{{"4006381333931", "rot", "Kühn"}, {"4006381333931", "grün", "Kühn"},
                    {"4006381333931", "blau", "Kühn"}};
        QTest::newRow("no separator in the field: the row passes once")
            << QList<ListColumn>{{1, bar}} << Rows{{"4006381333931", "刀削面", "x"}}
            << Rows{{"4006381333931", "刀削面", "x"}};
        // Empty values count, so a field gives one row more than it has separators: two bars,
        // three rows.
        QTest::newRow("two separators in a row: an empty middle value")
            << QList<ListColumn>{{1, bar}} << Rows{{"e", "a||b"}} << Rows{{"e", "a"}, {"e", ""}, {"e", "b"}};
        QTest::newRow("trailing separator: an empty last value")
            << QList<ListColumn>{{1, bar}} << Rows{{"e", "😀|"}} << Rows{{"e", "😀"}, {"e", ""}};
        QTest::newRow("no list column: rows unchanged")
            << QList<ListColumn>{{1, QString()}} << Rows{{"e", "a|b"}, {"f", "c"}} << Rows{{"e", "a|b"}, {"f", "c"}};
        // Two lists of two values give two rows, not the four of a cross product.
        QTest::newRow("two list columns pair their values by index")
            << QList<ListColumn>{{0, bar}, {2, bar}} << Rows{{"4006381333931|4012345000016", "Säge", "S-1|S-2"}}
            << Rows{{"4006381333931", "Säge", "S-1"}, {"4012345000016", "Säge", "S-2"}};
        // At index 2 the second list has run out, so the third row takes its value 0, "1", and not
        // the last one, "2".
        QTest::newRow("a shorter list repeats its first value")
            << QList<ListColumn>{{0, bar}, {1, bar}} << Rows{{"a|b|c", "1|2"}}
            << Rows{{"a", "1"}, {"b", "2"}, {"c", "1"}};
        // The same rule with a list of one: "fest" has no index 1, so value 0 fills the second
        // row.
        QTest::newRow("one of two list columns without separator: one row per value")
            << QList<ListColumn>{{0, bar}, {1, bar}} << Rows{{"a|b", "fest"}} << Rows{{"a", "fest"}, {"b", "fest"}};
        // Column 3 does not exist in a row of two fields, and the bar in column 1 stays because no
        // entry names that column.
        QTest::newRow("list column beyond the row's end: the row passes once")
            << QList<ListColumn>{{3, bar}} << Rows{{"e", "a|b"}} << Rows{{"e", "a|b"}};
        QTest::newRow("separator of a child entry counts")
            << QList<ListColumn>{{-2, bar}} << Rows{{"e", "x|y"}} << Rows{{"e", "x"}, {"e", "y"}};
        // Only the comma splits here; the bar remains as text inside the first value.
        QTest::newRow("a later entry of the column replaces the separator")
            << QList<ListColumn>{{1, bar}, {1, QStringLiteral(",")}} << Rows{{"e", "a|b,c"}}
            << Rows{{"e", "a|b"}, {"e", "c"}};
        QTest::newRow("separator longer than one character, case-sensitive")
            << QList<ListColumn>{{1, QStringLiteral(" UND ")}} << Rows{{"e", "Öl UND Essig und Salz"}}
            << Rows{{"e", "Öl"}, {"e", "Essig und Salz"}};
        QTest::newRow("rows keep their order, split or not")
            << QList<ListColumn>{{1, bar}} << Rows{{"1", "a|b"}, {"2", "c"}, {"3", "d|e"}}
            << Rows{{"1", "a"}, {"1", "b"}, {"2", "c"}, {"3", "d"}, {"3", "e"}};
    }

    void split()
    {
        QFETCH(QList<ListColumn>, columns);
        QFETCH(Rows, rows);
        QFETCH(Rows, expected);
        // Called on the class, so no worker or database is set up; the comparison covers the order
        // and number of rows as well as their fields.
        QCOMPARE(OV_ImportCSVWorker::splitListColumns(entriesOf(columns), rows), expected);
    }
};

IV_TEST_CLASS(TestListColumns)
#include "tst_list_columns.moc"
