/*
 * Tests the tree model and the tree node base classes with small nodes made for the purpose.
 * TmNode is a handle on shared data and feeds TreeModel through TmModel, which sets the columns
 * and can refuse a removal. TmPointerNode is a heap node used by raw pointer that counts its
 * deletions and setParent() calls. Two of the model tests also attach QAbstractItemModelTester,
 * which checks the model's signals and indexes while the test changes it.
 */
#include "TestMain.h"

#include "core/TreeItem.h"
#include "core/TreeModel.h"

#include <QAbstractItemModelTester>
#include <QHash>
#include <QTest>

#include <memory>

namespace {

// A handle node: copies are the same node; values by field id.
class TmNode : public TreeItemBase<TmNode>
{
public:
    // A node made this way has no data and stands for "no node". The accessors of values, children
    // and parent read the data directly, so isNull() has to be asked first.
    TmNode() = default;
    static TmNode make(const QString &name, bool keep = false)
    {
        TmNode node;
        node.d = std::make_shared<Data>();
        node.d->values.insert(1, name);
        node.d->values.insert(2, keep);
        return node;
    }
    bool isNull() const { return !d; }

    void appendChild(const TmNode &child) override { insertChild(childCount(), child); }
    void appendChildCopy(const TmNode &child) override { appendChild(child); }
    void insertChild(int position, const TmNode &child) override
    {
        // Positions outside the list are clamped: with two children, -3 becomes 0 and 99 becomes
        // 2.
        d->children.insert(qBound(0, position, int(d->children.size())), child);
        // Handle and stored copy share one record, so the child in the list sees this parent as
        // well.
        child.d->parent = d;
    }
    TmNode takeChild(int position) override
    {
        if (position < 0 || position >= d->children.size())
            return TmNode();
        return d->children.takeAt(position);
    }
    void setParent(const TmNode &parent) override { d->parent = parent.d; }
    QList<TmNode> children() const override { return d->children; }
    // QList::value() gives a default TmNode for a position outside the list, which is the null
    // node.
    TmNode child(int position) const override { return d->children.value(position); }
    int childCount() const override { return int(d->children.size()); }
    QVariant value(int role) const override { return d->values.value(role); }
    // Role 99 is refused so that a failing write can be produced; other roles are stored
    // unchecked.
    bool setValue(int role, const QVariant &value) override
    {
        if (role == 99)
            return false;
        d->values.insert(role, value);
        return true;
    }
    QVariant data(int, int) const override { return QVariant(); }
    int row() const override { return 0; }
    TmNode parent() const override
    {
        TmNode up;
        // Without a living parent, lock() gives an empty pointer and the result is the null node.
        up.d = d->parent.lock();
        return up;
    }

private:
    struct Data
    {
        QHash<int, QVariant> values;
        QList<TmNode> children;
        // Parents hold their children strongly. A strong link back would make a cycle that is
        // never freed, so a child does not keep its parent alive.
        std::weak_ptr<Data> parent;
    };
    std::shared_ptr<Data> d;
};

// Keeps nodes whose field 2 is set.
class TmModel : public TreeModel<TmNode>
{
public:
    // A check value of -1 means that no column shows a check state.
    TmModel(QList<int> visible, QList<int> hidden, int check)
    {
        columnRoles = visible;
        hiddenFieldIds = hidden;
        checkColumn = check;
    }
    bool canRemoveItem(const TmNode &item) const override { return !item.value(2).toBool(); }
};

TmNode tmTree(const QList<QPair<QString, bool>> &children)
{
    TmNode root = TmNode::make(QStringLiteral("root"));
    for (const auto &child : children)
        root.appendChild(TmNode::make(child.first, child.second));
    return root;
}

} // namespace

class TestTreeModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutRoot()
    {
        TmModel model({1}, {}, -1);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.index(0, 0).isValid());
        QVERIFY(!model.removeRows(0, 1));
    }

    // The result tells whether the range begins at an existing row, not whether a row went. From
    // row 0, five rows are cut to three: a and c go, and b stays because its field 2 is set. Row 1
    // alone meets only b, so nothing is removed, and the answer is still true.
    void removeRowsAsksEachNode_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("more than there are") << 0 << 5 << true << QStringList{"b"};
        QTest::newRow("from the middle") << 1 << 1 << true << QStringList{"a", "b", "c"};
        QTest::newRow("kept one first") << 1 << 2 << true << QStringList{"a", "b"};
        QTest::newRow("past the end") << 3 << 1 << false << QStringList{"a", "b", "c"};
        QTest::newRow("negative") << -1 << 1 << false << QStringList{"a", "b", "c"};
    }
    void removeRowsAsksEachNode()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        TmModel model({1, 2}, {}, -1);
        // Attached before the root is set, so that the change of root is watched as well as the
        // removal.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootItem(tmTree({{"a", false}, {"b", true}, {"c", false}}));
        QTEST(model.removeRows(row, count), "result");
        QStringList left;
        for (int r = 0; r < model.rowCount(); ++r)
            left.append(model.index(r, 0).data().toString());
        QTEST(left, "left");
    }

    void dataAndSetDataByColumnAndRole()
    {
        // Column 0 shows field 1 and column 1 shows field 2, which is also the check column; field
        // 3 is hidden.
        TmModel model({1, 2}, {3}, 1);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootItem(tmTree({{"Größe 📦", true}}));
        const QModelIndex name = model.index(0, 0);
        const QModelIndex flag = model.index(0, 1);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(name.data().toString(), QStringLiteral("Größe 📦"));
        // Check state only in the check column.
        QCOMPARE(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QVERIFY(!name.data(Qt::CheckStateRole).isValid());
        QVERIFY(model.flags(flag) & Qt::ItemIsUserCheckable);
        QVERIFY(!(model.flags(name) & Qt::ItemIsEditable));
        // Roles from 256 reach any field, shown or not.
        QVERIFY(model.setData(name, QStringLiteral("verborgen"), 256 + 44));
        QCOMPARE(name.data(256 + 44).toString(), QStringLiteral("verborgen"));
        // The cell is not flagged as editable, yet this write succeeds: the flag tells views what
        // to offer and does not block setData().
        QVERIFY(model.setData(name, QStringLiteral("neu"), Qt::EditRole));
        QCOMPARE(name.data().toString(), QStringLiteral("neu"));
        QVERIFY(model.setData(flag, false, Qt::CheckStateRole));
        QCOMPARE(flag.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!model.setData(name, 1, Qt::ToolTipRole));
        QVERIFY(!model.setData(name, 1, 99));
        QVERIFY(!model.setData(QModelIndex(), 1, Qt::EditRole));
        // No header captions.
        QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(1, Qt::Vertical).isValid());
    }

    // The field holds true, so a missing check state can only come from the check column being -1.
    void checkStateOffWithoutCheckColumn()
    {
        TmModel model({2}, {}, -1);
        model.setRootItem(tmTree({{"a", true}}));
        QVERIFY(!model.index(0, 0).data(Qt::CheckStateRole).isValid());
    }

    void insertItemClamps()
    {
        TmModel model({1}, {}, -1);
        model.setRootItem(tmTree({{"a", false}, {"b", false}}));
        QVERIFY(model.insertItem(-3, QModelIndex(), TmNode::make("front")));
        QVERIFY(model.insertItem(99, QModelIndex(), TmNode::make("end")));
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names.append(model.index(r, 0).data().toString());
        QCOMPARE(names, QStringList({"front", "a", "b", "end"}));
    }
};

// The pointer node of the data-definition trees.
class TmPointerNode : public TreeItem<TmPointerNode>
{
public:
    // The counter is optional and not owned; it has to outlive the node, since the destructor
    // writes to it.
    explicit TmPointerNode(int *deleted = nullptr) : m_deleted(deleted) {}
    ~TmPointerNode() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    int setParentCalls = 0;
    void setParent(TmPointerNode *const &parent) override
    {
        ++setParentCalls;
        // The base class sets the link, so without this call the node would count but have no
        // parent.
        TreeItem<TmPointerNode>::setParent(parent);
    }

private:
    int *m_deleted;
};

class TestTreeItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void childManagement()
    {
        int deleted = 0;
        auto root = std::make_unique<TmPointerNode>(&deleted);
        auto *a = new TmPointerNode(&deleted);
        auto *b = new TmPointerNode(&deleted);
        auto *c = new TmPointerNode(&deleted);
        root->appendChild(a);
        // appendChild() links the parent without going through the virtual setParent(), while
        // appendChildCopy() calls it once. An override therefore sees only the second way.
        QCOMPARE(a->setParentCalls, 0);
        QCOMPARE(a->parent(), root.get());
        root->appendChildCopy(b);
        QCOMPARE(b->setParentCalls, 1);
        root->insertChild(-4, c);
        // -4 was clamped to 0, so c stands first and b moves to row 2.
        QCOMPARE(root->children(), QList<TmPointerNode *>({c, a, b}));
        QCOMPARE(b->row(), 2);
        QCOMPARE(root->row(), 0);
        QVERIFY(!root->child(3));
        QVERIFY(!root->takeChild(3));
        QCOMPARE(root->childCount(), 3);
        // Once taken, the node is no longer freed by the root, so the test has to own it.
        std::unique_ptr<TmPointerNode> taken(root->takeChild(1));
        QCOMPARE(taken.get(), a);
        QVERIFY(!a->parent());
        QCOMPARE(a->row(), 0);
        // The base class has no type, columns or values of its own; these are the answers a node
        // gives without overriding anything.
        QCOMPARE(root->itemType(), -1);
        QCOMPARE(root->columnCount(), 0);
        QVERIFY(!root->value(356).isValid());
        QVERIFY(!root->setValue(356, 1));
        // Freed first and alone, which makes 1; the root then takes b and c with it, which makes
        // 4.
        taken.reset();
        QCOMPARE(deleted, 1);
        root.reset();
        // The root and its two children, each once.
        QCOMPARE(deleted, 4);
    }
};

IV_TEST_CLASS(TestTreeModel)
IV_TEST_CLASS(TestTreeItem)
#include "tst_tree_model.moc"
