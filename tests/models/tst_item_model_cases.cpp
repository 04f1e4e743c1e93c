// The table model in memory: the Qt model protocol checked by
// QAbstractItemModelTester while rows are inserted, edited and removed, and
// the index and flag cases at the edges of its rows and columns.

#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "models/OV_ItemModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

class TestItemModelCases : public QObject
{
    Q_OBJECT

    static OrveloItem item(const QString &a, const QString &b)
    {
        OrveloItem row;
        row.setValue(357, a);
        row.setValue(358, b);
        return row;
    }
    static void fill(OV_ItemModel<OrveloItem> &model)
    {
        model.columns = {357, 358, -1};
        model.hiddenColumns = {359};
        model.checkColumn = 2;
        model.editable = true;
        model.resetRows({item("ä", "1"), item("東京", "2"), item("🍺\t\n", "3")});
    }

private Q_SLOTS:
    void protocolHoldsThroughChanges()
    {
        OV_ItemModel<OrveloItem> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(model);
        QVERIFY(model.insertRows(1, 2));
        QVERIFY(model.insertRow(-3, item("x", "y"), false));
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("z")));
        QVERIFY(model.setData(model.index(0, 2), int(Qt::Checked), Qt::CheckStateRole));
        QVERIFY(model.updateRow(1, item("u", "v")));
        QVERIFY(model.removeRows(2, 3));
        QVERIFY(!model.removeRows(1, 5));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 3);
        fill(model);
        QCOMPARE(model.rowCount(), 3);
    }

    // index answers an invalid index outside the rows and outside the
    // visible and hidden columns, and for any valid parent.
    void indexRange_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("valid");
        QTest::newRow("first cell") << 0 << 0 << true;
        QTest::newRow("last visible column") << 2 << 2 << true;
        QTest::newRow("hidden column") << 2 << 3 << true;
        QTest::newRow("past hidden columns") << 0 << 4 << false;
        QTest::newRow("row past the rows") << 3 << 0 << false;
        QTest::newRow("negative row") << -1 << 0 << false;
        QTest::newRow("negative column") << 0 << -1 << false;
        QTest::newRow("far out") << 1000000 << 1000000 << false;
    }
    void indexRange()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, valid);
        OV_ItemModel<OrveloItem> model;
        fill(model);
        const QModelIndex index = model.index(row, column);
        QCOMPARE(index.isValid(), valid);
        QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
        // Nothing outside the range is read or changed.
        if (!valid) {
            QVERIFY(!model.setData(index, QStringLiteral("w")));
            QVERIFY(!model.data(index).isValid());
            QCOMPARE(model.flags(index), Qt::NoItemFlags);
        }
    }

    // The hidden column answers its field; flags follow editable, the read
    // only columns and the check column.
    void hiddenColumnsAndFlags()
    {
        OV_ItemModel<OrveloItem> model;
        fill(model);
        model.item(0)->setValue(359, QStringLiteral("hidden"));
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("hidden"));
        QCOMPARE(model.data(model.index(0, 0), 359).toString(), QStringLiteral("hidden"));
        model.readOnlyColumns = {1};
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        const Qt::ItemFlags check = model.flags(model.index(0, 2));
        QVERIFY(check & Qt::ItemIsUserCheckable);
        QVERIFY(check & Qt::ItemIsEditable);
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("")));
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
    }
};

IV_TEST_CLASS(TestItemModelCases)
#include "tst_item_model_cases.moc"
