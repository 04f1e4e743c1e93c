// The dynamic object model: columns from a definition's table-view fields,
// new rows through the definition's item class with sequence, parent value
// and default values, the search by field values (role 257), the row item
// under role 256 and the drop surface; the Qt model protocol checked by
// QAbstractItemModelTester.

#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "models/OV_DynamicObjectModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

// Fields (name order): Label 357, Parent 358, Seq 359, Value 360.
enum Field { Label = 357, Parent, Seq, Value };

// The static initialiser runs once, so the definition is registered with the manager a single time
// however many tests ask for it. The registration lets the model be set up by the name
// "TstDynamicRows".
OV_DataDef definition()
{
    static const OV_DataDef def = [] {
        OV_DataDef d;
        OV_DataDef::fromJson(QJsonObject{{"dataDefId", "TstDynamicRows"},
                                         {"fields", QJsonArray{"Label", "Parent", "Seq", "Value"}},
                                         {"tableViewFields", QJsonArray{"Value", "Label"}},
                                         {"sequenceField", "Seq"}},
                             d);
        OV_DataObjectManager::instance()->addDataDef(d);
        return d;
    }();
    return def;
}

// Leaves Seq and Parent unset; a test that depends on them has to set them itself.
OrveloItem row(const QString &label, const QVariant &value)
{
    OrveloItem item;
    item.setDataDef(definition());
    item.setValue(Label, label);
    item.setValue(Value, value);
    return item;
}

// The table name also decides the columns: a name without a definition leaves the model with none,
// as the end of columnsFromTheDefinition checks.
void configure(OV_DynamicObjectModel &model)
{
    model.dataDef = definition();
    model.setTableName(QStringLiteral("TstDynamicRows"));
}

} // namespace

class TestDynamicObjectModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void protocolHoldsThroughChanges()
    {
        OV_DynamicObjectModel model;
        // Attached before the model is configured, so the tester also watches the resets. In this
        // mode a broken protocol rule counts as a failure of the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        configure(model);
        model.resetRows({row("a", 1), row("ß", 2)});
        // Asks for three rows but adds one, as newRows checks too. The count therefore runs 2, 3,
        // then 4 after the next insert, and removing two leaves the 2 expected at the end.
        QVERIFY(model.insertRows(1, 3));
        // A position past the end is accepted, not refused.
        QVERIFY(model.insertRow(99, row("🍺", 3), true));
        QVERIFY(model.setData(model.index(0, 0), 5));
        QVERIFY(model.removeRows(0, 2));
        QCOMPARE(model.rowCount(), 2);
    }

    void columnsFromTheDefinition()
    {
        OV_DynamicObjectModel model;
        configure(model);
        // The order is that of "tableViewFields", Value before Label, and not the order of the
        // field ids. Parent and Seq are not listed there and get no column.
        QCOMPARE(model.columns, (QList<int>{Value, Label}));
        QVERIFY(model.editable);
        QCOMPARE(model.submitPolicy, 0);
        // headerTexts is keyed by field id, setSectionHeader by column position. Label is the
        // second column, so its text shows up in section 1.
        model.headerTexts.insert(Label, QStringLiteral("Bezeichnung"));
        model.setSectionHeader(0, QStringLiteral("Wert"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Wert"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bezeichnung"));
        QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        model.setTableName(QStringLiteral("NoSuchDefinition"));
        QCOMPARE(model.columnCount(), 0);
    }

    // New rows: sequence one past the largest (at least 2), the parent value,
    // then the default values (null ones skipped), which win.
    void newRows_data()
    {
        QTest::addColumn<QList<int>>("sequences");
        QTest::addColumn<bool>("throughInsertRows");
        QTest::addColumn<QVariant>("defaultParent");
        QTest::addColumn<int>("expectedSequence");
        QTest::addColumn<QVariant>("expectedParent");
        QTest::newRow("empty model") << QList<int>{} << true << QVariant() << 2 << QVariant("P");
        // The largest sequence counts, not the last one: 4 gives 5, although the last row holds 3.
        QTest::newRow("after 1, 4, 3") << QList<int>{1, 4, 3} << true << QVariant() << 5 << QVariant("P");
        QTest::newRow("default wins over parent") << QList<int>{7} << true << QVariant("D") << 8 << QVariant("D");
        QTest::newRow("insertRow, default wins") << QList<int>{} << false << QVariant("D") << 2 << QVariant("D");
        // A QVariant of a string type without a value is null but still valid. It passes the
        // isValid test in newRows and reaches the model, which has to skip it and keep the parent
        // value "P". A plain QVariant(), by contrast, means that no defaults are set at all.
        QTest::newRow("insertRow, null default skipped") << QList<int>{2} << false << QVariant(QMetaType(QMetaType::QString)) << 3 << QVariant("P");
    }
    void newRows()
    {
        QFETCH(QList<int>, sequences);
        QFETCH(bool, throughInsertRows);
        QFETCH(QVariant, defaultParent);
        QFETCH(int, expectedSequence);
        QFETCH(QVariant, expectedParent);
        OV_DynamicObjectModel model;
        configure(model);
        QList<OrveloItem> rows;
        for (int sequence : sequences) {
            // row() puts the number into Value only, so Seq is set separately on the copy in the
            // list.
            rows.append(row("r", sequence));
            rows.last().setValue(Seq, sequence);
        }
        model.resetRows(rows);
        // Parent field, parent value and defaults have to be in place before the insert, since
        // they are applied to the row as it is created.
        model.setParentField(Parent);
        model.setParentValue(QStringLiteral("P"));
        if (defaultParent.isValid())
            model.setDefaultValues({{Parent, defaultParent}});
        // Both ways of adding a row must give the same result: the model building the item itself,
        // and the caller handing one over.
        if (throughInsertRows)
            QVERIFY(model.insertRows(0, 3));
        else
            QVERIFY(model.insertRow(0, row("new", 0), true));
        QCOMPARE(model.rowCount(), sequences.size() + 1);
        // The insert was at row 0, so the new row is the first and the existing ones moved down.
        const OrveloItem &added = model.rows.first();
        QCOMPARE(added.value(Seq).toInt(), expectedSequence);
        QCOMPARE(added.value(Parent), expectedParent);
        QCOMPARE(added.state(), int(OrveloItem::StateNew));
        QCOMPARE(added.dataDefName(), QStringLiteral("TstDynamicRows"));
    }

    // Role 257 finds the rows whose fields equal every condition, from the
    // start row on, once each.
    void searchByFieldValues_data()
    {
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QList<int>>("hits");
        // Rows 0 and 6 hold "x" with 1. Rows 1 and 4 share the label only, and rows 2, 3 and 5 the
        // value only.
        QTest::newRow("both conditions") << QList<int>{Label, Value} << QVariantList{"x", 1} << -1 << QList<int>{0, 6};
        QTest::newRow("first only is no hit") << QList<int>{Label, Value} << QVariantList{"x", 2} << -1 << QList<int>{1};
        // Rows 0, 1 and 4 also hold "x" but lie before the start, and the search does not wrap
        // round to them.
        QTest::newRow("from row 5") << QList<int>{Label} << QVariantList{"x"} << 5 << QList<int>{6};
        QTest::newRow("emoji value") << QList<int>{Label} << QVariantList{"🍺"} << -1 << QList<int>{3};
        // An empty condition list finds nothing, instead of matching all rows.
        QTest::newRow("no conditions") << QList<int>{} << QVariantList{} << -1 << QList<int>{};
    }
    void searchByFieldValues()
    {
        QFETCH(QList<int>, fields);
        QFETCH(QVariantList, values);
        QFETCH(int, startRow);
        QFETCH(QList<int>, hits);
        OV_DynamicObjectModel model;
        configure(model);
        model.resetRows({row("x", 1), row("x", 2), row("y", 1), row("🍺", 1), row("x", 3), row("z", 1), row("x", 1)});
        // Fields and values are paired by position, so both lists need the same length and order.
        OV_DynamicObjectModeltListEntry conditions{fields, values};
        // A start row of -1 gives an invalid index, and the search then begins at the first row.
        // The hit limit of 1 does not cap this role: "both conditions" expects two rows.
        const QModelIndexList found = model.match(model.index(startRow, 0), OV_DynamicObjectModel::SearchRole,
                                                  QVariant::fromValue(conditions), 1, Qt::MatchExactly);
        QList<int> rows;
        for (const QModelIndex &index : found) {
            QCOMPARE(index.column(), 0);
            rows.append(index.row());
        }
        QCOMPARE(rows, hits);
    }

    void itemPointerAndColours()
    {
        OV_DynamicObjectModel model;
        configure(model);
        model.resetRows({row("a", 1), row("b", 2)});
        OrveloItem *item = model.data(model.index(1, 1), OV_DynamicObjectModel::ItemRole).value<OrveloItem *>();
        // The role hands out the address of the model's own item, not a copy, so a change made
        // through it changes the row.
        QCOMPARE(item, model.item(1));
        // Checked before the two calls below, to show that the gray comes from them and is not
        // there by default.
        QVERIFY(!model.data(model.index(0, 0), Qt::ForegroundRole).isValid());
        model.setColor(QColor(Qt::gray));
        model.setReadOnly(true);
        QCOMPARE(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    }

    void dropSurface_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("uri list, copy") << "text/uri-list" << int(Qt::CopyAction) << true;
        QTest::newRow("uri list, move") << "text/uri-list" << int(Qt::MoveAction) << true;
        QTest::newRow("uri list, link") << "text/uri-list" << int(Qt::LinkAction) << false;
        // The payload is the same as in the other cases, so it is the format alone that gets this
        // one refused.
        QTest::newRow("plain text") << "text/plain" << int(Qt::CopyAction) << false;
    }
    void dropSurface()
    {
        QFETCH(QString, format);
        QFETCH(int, action);
        QFETCH(bool, accepted);
        OV_DynamicObjectModel model;
        configure(model);
        model.resetRows({row("a", 1)});
        QMimeData data;
        data.setData(format, QByteArrayLiteral("file:///tmp/x"));
        QCOMPARE(model.canDropMimeData(&data, Qt::DropAction(action), 0, 0, QModelIndex()), accepted);
        // Even a drop that canDropMimeData accepts is answered with false here, so the model does
        // not report it as handled.
        QVERIFY(!model.dropMimeData(&data, Qt::DropAction(action), 0, 0, QModelIndex()));
        // The invalid index stands for the empty area outside the rows, where a drop is possible
        // as well.
        QCOMPARE(model.flags(QModelIndex()), Qt::ItemIsDropEnabled);
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsDropEnabled);
        QCOMPARE(model.mimeTypes(), QStringList{"text/uri-list"});
        // mimeData passes ownership to the caller, so the result needs an owner here.
        std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(0, 0)}));
        QVERIFY(dragged && dragged->hasFormat("text/uri-list"));
    }
};

IV_TEST_CLASS(TestDynamicObjectModel)
#include "tst_dynamic_object_model.moc"
