// The dynamic tree model: the column count follows the column list, and a
// detail list handed in comes back in row order with the edits made in the
// tree, without changing the caller's list.

#include "TestMain.h"

#include "models/OV_DynamicTreeModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Field 357 and 358 of plain items in the two columns.
class DetailTree : public OV_DynamicTreeModel
{
public:
    // The columns are registered under the definition number of a plain OrveloItem, which is the
    // kind of item detailList makes: field 357 shows in column 0 and field 358 in column 1.
    DetailTree()
    {
        m_columnTable.insert(OrveloItem().dataDefNo(), {357, 358});
        m_manualSave = 1;
    }
};

// Field 358 holds ten times the position, so "a", "b" get 0 and 10. This ties each item to its row
// even where names are equal.
QList<OrveloItem> detailList(const QStringList &names)
{
    QList<OrveloItem> list;
    for (int i = 0; i < names.size(); ++i) {
        OrveloItem item;
        item.setValue(357, names.at(i));
        item.setValue(358, i * 10);
        list.append(item);
    }
    return list;
}

QStringList namesOf(const QList<OrveloItem> &items)
{
    QStringList names;
    for (const OrveloItem &item : items)
        names.append(item.value(357).toString());
    return names;
}

} // namespace

class TestDynamicTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnCountFollowsColumnList_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("one") << QList<int>{357};
        QTest::newRow("three") << QList<int>{357, 358, 359};
    }

    void columnCountFollowsColumnList()
    {
        QFETCH(QList<int>, columns);
        DetailTree model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // With no columns set the model has none, although the class registers two fields for its
        // items.
        QCOMPARE(model.columnCount(), 0);
        // The items go in before the columns, so the column change happens while rows exist and
        // the tester checks it in that state.
        model.setItems(detailList({QStringLiteral("a"), QStringLiteral("b")}));
        model.setColumns(columns);
        QCOMPARE(model.columnCount(), columns.size());
        // Items report the same column count as the root, which has no item of its own.
        QCOMPARE(model.columnCount(model.index(0, 0)), columns.size());
        QCOMPARE(model.columns(), columns);
    }

    void itemsRoundTrip_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << QStringList{};
        QTest::newRow("one") << QStringList{QStringLiteral("Länge")};
        // The last name is a null QString: an item without a name must still take up a row.
        QTest::newRow("real-world text")
            << QStringList{QStringLiteral("Schraube M8 🔩"), QStringLiteral("東京タワー"), QStringLiteral("ελληνικά"),
                           QStringLiteral("עברית"), QStringLiteral("tab\there\nnew line"), QString()};
        // The names alone cannot tell the two "x" apart; their second fields, 0 and 10, show
        // whether they were swapped.
        QTest::newRow("equal names keep their order")
            << QStringList{QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("y")};
    }

    void itemsRoundTrip()
    {
        QFETCH(QStringList, names);
        DetailTree model;
        model.setColumns({357, 358});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setItems(detailList(names));
        // Exactly one reset is expected for the whole list, and also when the list is empty.
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), names.size());
        for (int row = 0; row < names.size(); ++row) {
            QCOMPARE(model.index(row, 0).data().toString(), names.at(row));
            QCOMPARE(model.index(row, 1).data().toInt(), row * 10);
            // A detail list is flat, so its rows have no children.
            QCOMPARE(model.rowCount(model.index(row, 0)), 0);
        }
        const QList<OrveloItem> back = model.items();
        QCOMPARE(namesOf(back), names);
        for (int row = 0; row < back.size(); ++row)
            QCOMPARE(back.at(row).value(358).toInt(), row * 10);
    }

    void setItemsReplacesTheList()
    {
        DetailTree model;
        model.setColumns({357});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setItems(detailList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        model.setItems(detailList({QStringLiteral("d")}));
        // The second call must replace the three rows, not add a fourth.
        QCOMPARE(namesOf(model.items()), QStringList{QStringLiteral("d")});
        model.setItems({});
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.items().isEmpty());
    }

    // Edits in the tree reach items(); the list handed in stays as it was.
    void editsComeBackWithoutTouchingTheInput_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("field");
        QTest::newRow("display column") << 0 << int(Qt::EditRole) << 357;
        // The role is itself a field number and wins over the column: on column 0, which shows
        // 357, role 358 writes field 358. With Qt::EditRole the column decides.
        QTest::newRow("field role") << 0 << 358 << 358;
        QTest::newRow("second column") << 1 << int(Qt::EditRole) << 358;
    }

    void editsComeBackWithoutTouchingTheInput()
    {
        QFETCH(int, column);
        QFETCH(int, role);
        QFETCH(int, field);
        DetailTree model;
        model.setColumns({357, 358});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<OrveloItem> input = detailList({QStringLiteral("a"), QStringLiteral("b")});
        model.setItems(input);
        const QString edited = QStringLiteral("geändert ✓");
        // Only row 1 is edited; row 0 serves as the control that must stay unchanged.
        QVERIFY(model.setData(model.index(1, column), edited, role));

        const QList<OrveloItem> back = model.items();
        QCOMPARE(back.size(), 2);
        // Compared as text because the edit also puts a string into field 358, which held a number
        // before.
        QCOMPARE(back.at(1).value(field).toString(), edited);
        QVERIFY(back.at(0).value(field).toString() != edited);
        // The caller's second item must still hold "b" and 10, although it was the source of the
        // edited row.
        QVERIFY(input.at(1).value(field).toString() != edited);
        // A copy handed out does not write back into the tree.
        OrveloItem copy = back.at(0);
        // Changes only the copy; asking the model for its items again must still give "a".
        copy.setValue(357, QStringLiteral("outside"));
        QCOMPARE(model.items().at(0).value(357).toString(), QStringLiteral("a"));
    }
};

IV_TEST_CLASS(TestDynamicTree)
#include "tst_dynamic_tree.moc"
