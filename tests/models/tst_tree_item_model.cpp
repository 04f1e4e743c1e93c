// The tree model over OV_TreeItem nodes: the Qt model protocol checked by
// QAbstractItemModelTester while nodes are inserted, moved and removed, and
// the cases at the edges of its rows, columns, roles and the saving hook.

#include "TestMain.h"

#include "core/datadef/OV_DataDef.h"
#include "models/OV_TreeItemModel.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// A tree model as a subclass configures it: two columns of the nodes'
// definition, headers, a check column; saveItem records its calls.
class TreeModel : public OV_TreeItemModel
{
public:
    // The number passed in must be that of the nodes' definition, since the column table is keyed
    // by it. Column 0 then shows field 357 and column 1 field 358.
    explicit TreeModel(int dataDefNo)
    {
        m_columnTable.insert(dataDefNo, {357, 358});
        m_headerKey = dataDefNo;
        // Only field 357 gets a text, so column 1 has a header that is empty but valid;
        // checkColumnAndHeaders() depends on that difference.
        m_headerTexts.insert(357, QStringLiteral("Name"));
        m_columnCount = 2;
        // A column position, not a field number: the check box sits in column 1 and its state goes
        // to field 358.
        m_checkColumn = 1;
    }
    // Reports success each time and notes the node's name at the moment of saving, so the length
    // of the list is the number of saves.
    bool saveItem(OV_TreeItem *item) override
    {
        saved.append(item->value(357).toString());
        return true;
    }
    void setManualSave(int on) { m_manualSave = on; }
    QStringList saved;
};

OV_DataDef nodeDefinition()
{
    // Built once, so that the nodes share one definition and the number taken from one node fits
    // the others. The name is the view key: a node without a name is one whose key is incomplete.
    static const OV_DataDef def = [] {
        OV_DataDef d;
        OV_DataDef::fromJson(QJsonObject{{"dataDefId", "Nodes"},
                                         {"fields", QJsonArray{"Name", "Used"}},
                                         {"viewKey", QJsonArray{"Name"}}},
                             d);
        return d;
    }();
    return def;
}

OV_TreeItemPtr node(const QString &name)
{
    OV_TreeItemPtr n(new OV_TreeItem);
    n->setDataDef(nodeDefinition());
    // A null name leaves the field unset, while an empty but non-null string would be stored.
    // Tests use the null form for a node whose view key is missing.
    if (!name.isNull())
        n->setValue(357, name);
    return n;
}

// root: "α" (children "α.1", "α.2"), "東京", "🍺"
OV_TreeItemPtr sampleTree()
{
    // Each call builds new nodes, so a test may change its tree without touching another's.
    OV_TreeItemPtr root = node(QStringLiteral("root"));
    OV_TreeItemPtr first = node(QStringLiteral("α"));
    first->appendChild(node(QStringLiteral("α.1")));
    first->appendChild(node(QStringLiteral("α.2")));
    root->appendChild(first);
    root->appendChild(node(QStringLiteral("東京")));
    root->appendChild(node(QStringLiteral("🍺")));
    return root;
}

// Lists the direct children only. A child whose own row or parent disagrees with its place adds a
// marker entry, so a plain comparison with the expected names also fails on broken links.
QStringList names(const OV_TreeItem *parent)
{
    QStringList result;
    for (int i = 0; i < parent->childCount(); ++i) {
        result.append(parent->child(i)->value(357).toString());
        if (parent->child(i)->row() != i || parent->child(i)->parentItem() != parent)
            result.append(QStringLiteral("<bad row or parent>"));
    }
    return result;
}

} // namespace

// Tests build their own model and tree and share only defNo, which is read from a throwaway node
// so that it matches the nodes made later.
class TestTreeItemModel : public QObject
{
    Q_OBJECT
    const int defNo = node(QString())->dataDefNo();

private Q_SLOTS:
    void protocolHoldsThroughChanges()
    {
        TreeModel model(defNo);
        // The tester watches from the empty model on, so it also sees both changes of root.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.index(0, 0).isValid());
        model.setRootItem(sampleTree());
        const QModelIndex first = model.index(0, 0);
        QVERIFY(model.insertItem(1, node(QStringLiteral("β")), first));
        // A row past the end is taken as "append": with three children present, 99 puts the node
        // at row 3.
        QVERIFY(model.insertItem(99, node(QStringLiteral("end"))));
        // Lifts "α.1" out of "α" to the top, giving α.1, α, 東京, 🍺, end.
        QVERIFY(model.moveRows(first, 0, 1, QModelIndex(), 0));
        // The destination counts rows as they are before the move, so 3 means "in front of 🍺" and
        // the result is α, 東京, α.1, 🍺, end. The removal of two rows below then takes α and 東京.
        QVERIFY(model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));
        QVERIFY(model.setData(model.index(0, 1), int(Qt::Checked), Qt::CheckStateRole));
        QVERIFY(model.removeRows(0, 2));
        // Row 0 is "α.1" by now, which has no children, so there is nothing to remove below it.
        // The next call removes the node itself.
        QVERIFY(!model.removeItem(0, model.index(0, 0)));
        QVERIFY(model.removeItem(0));
        QCOMPARE(names(model.rootItem()), (QStringList{"🍺", "end"}));
        model.setRootItem(sampleTree());
        QCOMPARE(model.rowCount(), 3);
    }

    // Moves keep every node's row and parent in step with the view's rows,
    // whichever direction they go.
    void moveRows_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QStringList>("order");
        // The target is the row to insert before, counted while the node is still in place. Moving
        // 0 to 2 puts "α" in front of "🍺", and it ends at row 1.
        QTest::newRow("down") << 0 << 2 << true << QStringList{"東京", "α", "🍺"};
        // A target equal to the child count means the end; 4 is one too many and is refused below.
        QTest::newRow("to the end") << 0 << 3 << true << QStringList{"東京", "🍺", "α"};
        QTest::newRow("up") << 2 << 0 << true << QStringList{"🍺", "α", "東京"};
        QTest::newRow("onto itself") << 1 << 1 << false << QStringList{"α", "東京", "🍺"};
        QTest::newRow("past the end") << 0 << 4 << false << QStringList{"α", "東京", "🍺"};
        QTest::newRow("negative source") << -1 << 0 << false << QStringList{"α", "東京", "🍺"};
    }
    void moveRows()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, moved);
        QFETCH(QStringList, order);
        TreeModel model(defNo);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootItem(sampleTree());
        // A persistent index on a node that is not itself moved still has to follow it. In the
        // "down" case "東京" goes from row 1 to row 0, which works only if the model announces the
        // move properly.
        const QPersistentModelIndex kept = model.index(1, 0);
        QCOMPARE(model.moveRows(QModelIndex(), from, 1, QModelIndex(), to), moved);
        QCOMPARE(names(model.rootItem()), order);
        QCOMPARE(model.data(kept).toString(), QStringLiteral("東京"));
        QCOMPARE(kept.row(), order.indexOf(QStringLiteral("東京")));
    }

    // A node cannot move below itself.
    void moveIntoOwnSubtreeIsRefused()
    {
        TreeModel model(defNo);
        model.setRootItem(sampleTree());
        const QModelIndex first = model.index(0, 0);
        QVERIFY(!model.moveRows(QModelIndex(), 0, 1, first, 0));
        // The target here is "α.1", a child of the moved node, so comparing the node with the
        // target parent alone is not enough: the check has to cover ancestors as well.
        QVERIFY(!model.moveRows(QModelIndex(), 0, 1, model.index(0, 0, first), 0));
        QCOMPARE(names(model.rootItem()), (QStringList{"α", "東京", "🍺"}));
    }

    void parentsAndIndexes()
    {
        TreeModel model(defNo);
        model.setRootItem(sampleTree());
        const QModelIndex top = model.index(0, 1);
        // Top-level nodes hang below the root node, but the root has no index, so their parent is
        // the invalid one.
        QVERIFY(!model.parent(top).isValid());
        const QModelIndex child = model.index(1, 1, model.index(0, 0));
        // The child is taken from column 1, yet its parent index is in column 0, the usual Qt
        // convention for trees.
        QCOMPARE(model.parent(child), model.index(0, 0));
        QCOMPARE(model.data(child).toString(), QString());
        QCOMPARE(model.data(model.index(1, 0, model.index(0, 0))).toString(), QStringLiteral("α.2"));
        // An index built from a node points to column 0, even when the node was found through
        // column 1.
        QCOMPARE(model.indexForItem(model.itemFor(child)), model.index(1, 0, model.index(0, 0)));
        // "α" has two children, but only column 0 carries them; other columns report none.
        QCOMPARE(model.rowCount(model.index(0, 1)), 0);
        QVERIFY(!model.index(3, 0).isValid());
        QVERIFY(!model.index(0, 2).isValid());
        QVERIFY(!model.indexForItem(model.rootItem()).isValid());
    }

    // Removal refuses counts and rows outside the children and announces
    // nothing then.
    void removeRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("one") << 1 << 1 << true << QStringList{"α", "🍺"};
        QTest::newRow("all") << 0 << 3 << true << QStringList{};
        // Removing zero rows counts as refused, not as a success that did nothing.
        QTest::newRow("none") << 0 << 0 << false << QStringList{"α", "東京", "🍺"};
        // Row 2 exists, but 2 + 2 goes beyond the three children; the request is refused whole and
        // not cut down to one row.
        QTest::newRow("past the end") << 2 << 2 << false << QStringList{"α", "東京", "🍺"};
        QTest::newRow("negative row") << -1 << 1 << false << QStringList{"α", "東京", "🍺"};
    }
    void removeRows()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(bool, removed);
        QFETCH(QStringList, left);
        TreeModel model(defNo);
        model.setRootItem(sampleTree());
        // Views act on this signal before the rows go, so a refused removal must not send it.
        QSignalSpy announced(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        QCOMPARE(model.removeRows(row, count), removed);
        QCOMPARE(announced.count(), removed ? 1 : 0);
        QCOMPARE(names(model.rootItem()), left);
    }

    // Field roles read and write any field whatever the column; the check
    // column stores the check state it is given; saving follows the
    // manual-save flag and the view key of new nodes.
    void editing_data()
    {
        QTest::addColumn<int>("manualSave");
        QTest::addColumn<bool>("newNode");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("saves");
        QTest::newRow("field role, saved at once") << 0 << false << 300 << true << 1;
        QTest::newRow("field role, manual save") << 1 << false << 300 << true << 0;
        // False here means the node was not saved, not that the value was lost: editing() still
        // reads "ø" back through role 300, while no change signal is expected.
        QTest::newRow("field role, new node without key") << 0 << true << 300 << false << 0;
        QTest::newRow("field role, new node, manual save") << 1 << true << 300 << true << 0;
        QTest::newRow("edit role, saved at once") << 0 << false << int(Qt::EditRole) << true << 1;
        // The edit goes to column 1, field 358, so the key field stays empty and the node is not
        // saved, yet the edit itself counts as done.
        QTest::newRow("edit role, new node without key") << 0 << true << int(Qt::EditRole) << true << 0;
        QTest::newRow("tool tip role refused") << 0 << false << int(Qt::ToolTipRole) << false << 0;
    }
    void editing()
    {
        QFETCH(int, manualSave);
        QFETCH(bool, newNode);
        QFETCH(int, role);
        QFETCH(bool, result);
        QFETCH(int, saves);
        TreeModel model(defNo);
        model.setManualSave(manualSave);
        OV_TreeItemPtr root = node(QStringLiteral("root"));
        OV_TreeItemPtr leaf = node(newNode ? QString() : QStringLiteral("leaf"));
        if (newNode)
            leaf->setState(OrveloItem::StateNew, false);
        root->appendChild(leaf);
        model.setRootItem(root);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Column 1 shows field 358. Writing through role 300 from this cell shows that a field
        // role ignores the column, and the value is later read back from column 0.
        const QModelIndex cell = model.index(0, 1);
        QCOMPARE(model.setData(cell, QStringLiteral("ø"), role), result);
        QCOMPARE(model.saved.size(), saves);
        QCOMPARE(changed.count(), result ? 1 : 0);
        if (role == 300)
            QCOMPARE(model.data(model.index(0, 0), 300).toString(), QStringLiteral("ø"));
        // The same value again is no change: nothing saved.
        model.setData(cell, QStringLiteral("ø"), role);
        // For the refused role this holds as well: two refusals, no save.
        QCOMPARE(model.saved.size(), saves);
    }

    void checkColumnAndHeaders()
    {
        TreeModel model(defNo);
        model.setRootItem(sampleTree());
        const QModelIndex check = model.index(0, 1);
        QVERIFY(model.flags(check) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
        QVERIFY(model.setData(check, int(Qt::Checked), Qt::CheckStateRole));
        // The field holds the check state as an int, 2 for Checked, not a bool. Code that reads it
        // has to compare with the Qt value.
        QCOMPARE(model.itemFor(check)->value(358), QVariant(int(Qt::Checked)));
        QCOMPARE(model.data(check, Qt::CheckStateRole), QVariant(int(Qt::Checked)));
        QVERIFY(model.setData(check, int(Qt::Unchecked), Qt::CheckStateRole));
        // Unchecked is a valid value of 0. The name column returns an invalid value for the same
        // role, and that is what keeps a view from drawing a box there.
        QCOMPARE(model.data(check, Qt::CheckStateRole), QVariant(int(Qt::Unchecked)));
        QVERIFY(!model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("")));
        // Past the last column the header is invalid, unlike the empty text of column 1.
        QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        QCOMPARE(model.valuesForKey(defNo), (QList<int>{357, 358}));
        QVERIFY(model.valuesForKey(defNo + 1000).isEmpty());
    }

    // Replacing the root lets the old tree go unless someone holds it.
    void rootReplacement()
    {
        TreeModel model(defNo);
        OV_TreeItemPtr old = sampleTree();
        model.setRootItem(old);
        // One reference is the local pointer, the other the model's.
        QCOMPARE(int(old->ref.loadRelaxed()), 2);
        model.setRootItem(sampleTree());
        QCOMPARE(int(old->ref.loadRelaxed()), 1);
        // The tree that was let go stays whole for its remaining holder: names() also checks the
        // links between root and children.
        QCOMPARE(names(old.data()), (QStringList{"α", "東京", "🍺"}));
    }
};

IV_TEST_CLASS(TestTreeItemModel)
#include "tst_tree_item_model.moc"
