// The class selection tree's node: children found by key along paths of
// class codes, the filing kept in step when children leave the node.

#include "TestMain.h"

#include "models/OV_ClassificationClassItem.h"
#include "models/OV_TreeItemModel.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Sets just the field that the tests read back to see which record landed on a node.
OrveloItem classRecord(const QString &name)
{
    OrveloItem record;
    record.setValue(10312, name);
    return record;
}

// Lists the direct children in tree order, without descending. The cast relies on the nodes below
// having been created by addPath on a class item.
QStringList keysOf(const OV_TreeItem *node)
{
    QStringList keys;
    for (int i = 0; i < node->childCount(); ++i)
        keys.append(static_cast<const OV_ClassificationClassItem *>(node->child(i))->key());
    return keys;
}

} // namespace

// Each test builds its own root, so nothing carries over from one to the next.
class TestClassificationClassItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Paths share their common nodes; the record lands on the last node.
    void paths_data()
    {
        QTest::addColumn<QList<QStringList>>("paths");
        QTest::addColumn<QStringList>("topKeys");
        QTest::addColumn<QStringList>("keysUnderFirst");
        QTest::newRow("one path") << QList<QStringList>{{"X", "Y"}} << QStringList{"X"} << QStringList{"Y"};
        QTest::newRow("shared first node") << QList<QStringList>{{"X", "Y"}, {"X", "Z"}} << QStringList{"X"}
                                           << QStringList{"Y", "Z"};
        // The second call has to land on the nodes of the first, so one key is expected on each
        // level, not two.
        QTest::newRow("same path twice") << QList<QStringList>{{"27", "27-14"}, {"27", "27-14"}} << QStringList{"27"}
                                         << QStringList{"27-14"};
        // Just the children of the first top node are compared, which is why 京, below 東, is not in
        // the expected list.
        QTest::newRow("two roots") << QList<QStringList>{{"Ä", "Ö"}, {"東", "京"}} << QStringList{"Ä", "東"}
                                   << QStringList{"Ö"};
    }
    void paths()
    {
        QFETCH(QList<QStringList>, paths);
        QFETCH(QStringList, topKeys);
        QFETCH(QStringList, keysUnderFirst);
        OV_ClassificationClassItem root;
        // The record is named after its whole path, "X/Z" for instance, so the check on the leaf
        // also tells which call's record it holds.
        for (const QStringList &path : paths)
            root.addPath(path, classRecord(path.join(QLatin1Char('/'))));
        QCOMPARE(keysOf(&root), topKeys);
        OV_ClassificationClassItem *first = root.childByKey(topKeys.first());
        QVERIFY(first);
        QCOMPARE(keysOf(first), keysUnderFirst);
        const QStringList last = paths.last();
        // Looks exactly two levels down, so the last path of a data row needs two codes.
        OV_ClassificationClassItem *leaf = root.childByKey(last.at(0))->childByKey(last.at(1));
        QCOMPARE(leaf->value(10312).toString(), last.join(QLatin1Char('/')));
        // A node that was merely passed through on the way to the leaf gets no record of its own.
        QVERIFY(!first->value(10312).isValid());
    }

    void emptyPathSetsTheNodesRecord()
    {
        OV_ClassificationClassItem root;
        root.addPath({}, classRecord("root"));
        QCOMPARE(root.value(10312).toString(), QStringLiteral("root"));
        QCOMPARE(root.childCount(), 0);
    }

    // A child taken out is no longer found by its key, so a later path
    // creates a new node instead of reaching a node outside the tree.
    void takenChildIsNoLongerFound()
    {
        OV_ClassificationClassItem root;
        root.addPath({"X", "Y"}, classRecord("x/y"));
        root.addPath({"W"}, classRecord("w"));
        // The pointer keeps the removed node alive, so its subtree can still be looked at below.
        OV_TreeItemPtr taken = root.takeChild(0);
        QVERIFY(taken);
        QVERIFY(!root.childByKey("X"));
        root.addPath({"X"}, classRecord("new x"));
        // W moved up when X was taken out, and the new X is appended behind it.
        QCOMPARE(keysOf(&root), (QStringList{"W", "X"}));
        QCOMPARE(root.childByKey("X")->value(10312).toString(), QStringLiteral("new x"));
        // The old X still has its single child Y: the later path did not touch it.
        QCOMPARE(static_cast<OV_ClassificationClassItem *>(taken.data())->childCount(), 1);
    }

    void shownByTheTreeModel()
    {
        // The model is given the shared pointer; the raw pointer serves only to reach addPath, and
        // the tree is complete before the model sees it.
        OV_TreeItemPtr root(new OV_ClassificationClassItem);
        auto *node = static_cast<OV_ClassificationClassItem *>(root.data());
        node->addPath({"27", "27-14", "27-14-01"}, classRecord("Schraube"));
        node->addPath({"27", "27-15"}, classRecord("Mutter"));
        OV_TreeItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootItem(root);
        // The root itself is not a row. Row 0 is "27" with the children "27-14" and "27-15", and
        // the leaf is the first child of "27-14". Its name is read by passing the field id as the
        // role.
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex top = model.index(0, 0);
        QCOMPARE(model.rowCount(top), 2);
        const QModelIndex leaf = model.index(0, 0, model.index(0, 0, top));
        QCOMPARE(model.data(leaf, 10312).toString(), QStringLiteral("Schraube"));
    }
};

IV_TEST_CLASS(TestClassificationClassItem)
#include "tst_classification_class_item.moc"
