// The view-state record of the editor's list views and its JSON form.

#include "TestMain.h"

#include "gui/editor/uikit/OV_ViewState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that does not parse gives an empty object and no error, so a typing mistake in a test's
// JSON looks like a record with no fields.
QJsonObject viewStateJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Walks positions 0 to 9 in order, so the text does not depend on how the columns are stored. Gaps
// are skipped and positions from 10 on are left out: columns at 0, 1 and 3 give "0:A:10 1:B:20
// 3:D:5".
QString columnsText(const OV_ViewState &state)
{
    QStringList parts;
    const auto columns = state.columns();
    for (int pos = 0; pos < 10; ++pos) {
        // Looks things up with contains() and value(), which add nothing. column() would create
        // the entry it is asked for.
        if (columns.contains(pos))
            parts << QStringLiteral("%1:%2:%3").arg(pos).arg(columns.value(pos).name).arg(columns.value(pos).width);
    }
    return parts.join(QLatin1Char(' '));
}
} // namespace

class ViewStateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsEmpty()
    {
        OV_ViewState state;
        QCOMPARE(state.type(), -1);
        QCOMPARE(state.lastSelected(), 0);
        QCOMPARE(state.sortColumn(), -1);
        QCOMPARE(state.sortOrder(), -1);
        // Has to come before the first column() call, because that call creates an entry.
        QCOMPARE(state.columnCount(), 0);
        // An entry addressed before it exists: empty name, width -1.
        QCOMPARE(state.column(4).width, -1);
        QVERIFY(state.column(4).name.isEmpty());
        // Still one entry after two calls for position 4: the count is the number of entries, not
        // the highest position plus one.
        QCOMPARE(state.columnCount(), 1);
    }

    void jsonRoundTrip()
    {
        // Each value set here differs from that of a new record, for example type 0 against -1, so
        // a field lost on the way cannot pass unnoticed.
        OV_ViewState state;
        state.setType(0);
        state.setDataDefId(QStringLiteral("Preise_Ü_日本"));
        state.setLastSelected(7);
        state.setSort(2, 1);
        state.column(0) = {QStringLiteral("EAN"), 120};
        state.column(1) = {QStringLiteral("Anzahl 🧮"), 64};
        const QJsonObject json = state.toJson();
        // QJsonObject returns its keys sorted, so this list is alphabetical and says nothing about
        // the order of writing.
        QCOMPARE(json.keys(), (QStringList{"Columns", "DataDefId", "LastSelected", "Sorted", "Type"}));
        QCOMPARE(json.value("Sorted").toObject().value("Column").toInt(), 2);
        QCOMPARE(json.value("Sorted").toObject().value("Order").toInt(), 1);
        QCOMPARE(json.value("Columns").toArray().size(), 2);

        OV_ViewState read;
        read.readJson(json);
        QCOMPARE(read.type(), 0);
        QCOMPARE(read.dataDefId(), QStringLiteral("Preise_Ü_日本"));
        QCOMPARE(read.lastSelected(), 7);
        QCOMPARE(read.sortColumn(), 2);
        QCOMPARE(read.sortOrder(), 1);
        QCOMPARE(columnsText(read), QStringLiteral("0:EAN:120 1:Anzahl 🧮:64"));
    }

    // The written text follows the positions, not the order the columns came in.
    void columnsWrittenByPosition()
    {
        OV_ViewState forward;
        OV_ViewState backward;
        // Both records get the same 40 columns, one from 0 upwards and one from 39 downwards. Only
        // the order of insertion differs, so their JSON must be equal.
        for (int c = 0; c < 40; ++c)
            forward.column(c) = {QStringLiteral("Spalte %1").arg(c), 10 + c};
        for (int c = 39; c >= 0; --c)
            backward.column(c) = {QStringLiteral("Spalte %1").arg(c), 10 + c};
        const QJsonArray columns = forward.toJson().value("Columns").toArray();
        QCOMPARE(columns.size(), 40);
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(columns.at(c).toObject().value("Pos").toInt(), c);
        QCOMPARE(backward.toJson(), forward.toJson());
    }

    // Columns merge into what is there, but single values do not: a missing LastSelected or Sorted
    // is read as 0 and replaces the old value. The first case therefore turns 9 and 5 into 0 while
    // both columns stay.
    void readMerges_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("lastSelected");
        QTest::addColumn<int>("sortColumn");
        QTest::newRow("empty Columns keeps the entries")
            << QByteArray(R"({"Type":1,"Columns":[]})") << "0:A:10 1:B:20" << 0 << 0;
        QTest::newRow("an entry overwrites its position only")
            << QByteArray(R"({"Columns":[{"Pos":1,"Name":"Neu","Width":33}],"LastSelected":4})")
            << "0:A:10 1:Neu:33" << 4 << 0;
        // Position 2 stays absent. Adding position 3 does not fill the gap before it.
        QTest::newRow("new position added")
            << QByteArray(R"({"Columns":[{"Pos":3,"Name":"D","Width":5}],"Sorted":{"Column":3,"Order":0}})")
            << "0:A:10 1:B:20 3:D:5" << 0 << 3;
        // toInt() does not convert strings, so "Pos":"1" is read as 0. The entry replaces column
        // 0, not column 1, and its width "9" becomes 0 as well.
        QTest::newRow("non-numbers read as 0")
            << QByteArray(R"({"LastSelected":"x","Sorted":{"Column":"y"},"Columns":[{"Pos":"1","Name":"Z","Width":"9"}]})")
            << "0:Z:0 1:B:20" << 0 << 0;
    }
    void readMerges()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, columns);
        QFETCH(int, lastSelected);
        QFETCH(int, sortColumn);
        OV_ViewState state;
        // The starting values are not 0, so a value that was reset can be told from one that was
        // kept.
        state.setLastSelected(9);
        state.setSort(5, 1);
        state.column(0) = {QStringLiteral("A"), 10};
        state.column(1) = {QStringLiteral("B"), 20};
        state.readJson(viewStateJson(json.constData()));
        QCOMPARE(columnsText(state), columns);
        QCOMPARE(state.lastSelected(), lastSelected);
        QCOMPARE(state.sortColumn(), sortColumn);
    }

    void moveAndBack_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("moved");
        // The column is taken out and put back at its new position, and those in between move up
        // by one. From 1 to 3, b leaves, c and d slide to 1 and 2, and b lands on 3. It is no swap
        // of b and d.
        QTest::newRow("1 to 3") << 1 << 3 << "0:a:1 1:c:3 2:d:4 3:b:2 4:e:5";
        QTest::newRow("3 to 1") << 3 << 1 << "0:a:1 1:d:4 2:b:2 3:c:3 4:e:5";
        QTest::newRow("0 to 4") << 0 << 4 << "0:b:2 1:c:3 2:d:4 3:e:5 4:a:1";
        QTest::newRow("same place") << 2 << 2 << "0:a:1 1:b:2 2:c:3 3:d:4 4:e:5";
    }
    void moveAndBack()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, moved);
        OV_ViewState state;
        const QStringList names{"a", "b", "c", "d", "e"};
        // Widths 1 to 5 belong to the names a to e, so the text also shows whether each width
        // travels with its name.
        for (int i = 0; i < names.size(); ++i)
            state.column(i) = {names.at(i), i + 1};
        const QString before = columnsText(state);
        state.moveColumn(from, to);
        QCOMPARE(columnsText(state), moved);
        // A move is undone by the same call with its arguments swapped: after 1 to 3, the call 3
        // to 1 restores the first order.
        state.moveColumn(to, from);
        QCOMPARE(columnsText(state), before);
    }

    void copiesAreIndependent()
    {
        OV_ViewState a;
        a.column(0) = {QStringLiteral("x"), 1};
        OV_ViewState b = a;
        // column() returns a reference, so this writes straight into b's entry. If the two records
        // shared their columns, a would change too.
        b.column(0).width = 50;
        b.setLastSelected(3);
        QCOMPARE(a.column(0).width, 1);
        QCOMPARE(a.lastSelected(), 0);
    }
};

IV_TEST_CLASS(ViewStateTest)
#include "tst_view_state.moc"
