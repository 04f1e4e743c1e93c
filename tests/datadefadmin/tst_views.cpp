/*
 * Tests a view definition and the tree model that edits its layout, without a database. Small
 * field trees are built by layoutNode, written as one line of text by shape and searched by
 * indexOf. The first test class passes a layout on as text and as a live object and checks that
 * ids, names and columns survive. The second plays drag and drop by handing the result of mimeData
 * to dropMimeData, then compares the shape of the tree. Each test builds its own objects, so the
 * tests do not depend on their order.
 */
#include "TestMain.h"

#include "core/items/OV_ViewDefinition.h"
#include "datadefadmin/OV_DataDefItemTreeModel.h"

#include <QBuffer>
#include <QDataStream>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace {

// Gives the node the same text as id and description, and one level of children made by calling
// itself without a list: layoutNode("a", {"b", "c"}) has the shape a(b,c). Tests that need a
// deeper tree append the result of another call.
OV_DataDefItemPtr layoutNode(const QString &dataDefId, const QStringList &children = {})
{
    OV_DataDefItemPtr node(new OV_DataDefItem);
    node->setDataDef(dataDefId);
    node->setDescription(dataDefId);
    // Each child's raw pointer is wrapped a second time in another pointer type. That works only
    // while the reference count lives in the node itself; two separate counts would both delete
    // it.
    for (const QString &child : children)
        node->appendChild(OV_TreeItemPtr(layoutNode(child).data()));
    return node;
}

// The tree as "a(b,c(d))".
QString shape(const OV_TreeItem *node)
{
    QString text = node->value(OV_DataDefItem::FieldDataDefId).toString();
    // A leaf gets no brackets, so a root without children is just "article" and not "article()".
    if (node->childCount() == 0)
        return text;
    // Children are joined in row order, so comparing shapes also catches a wrong order, not only a
    // wrong set of nodes.
    QStringList parts;
    for (int row = 0; row < node->childCount(); ++row)
        parts.append(shape(node->child(row)));
    return text + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Goes down one level per id: {"Medien", "QUELLE"} looks for Medien at the top and then for QUELLE
// below it. The root node is not part of the path. An empty path gives an invalid index, which
// model calls take as the root.
QModelIndex indexOf(const QAbstractItemModel &model, const QStringList &path)
{
    QModelIndex index;
    for (const QString &id : path) {
        QModelIndex found;
        // There is no break, so of several siblings with the same id the last one is returned.
        for (int row = 0; row < model.rowCount(index); ++row) {
            const QModelIndex candidate = model.index(row, 0, index);
            if (candidate.data(OV_DataDefItem::FieldDataDefId).toString() == id)
                found = candidate;
        }
        // Without this return the invalid index would count as the root in the next round, and the
        // rest of the path would be searched from the top again.
        if (!found.isValid())
            return QModelIndex();
        index = found;
    }
    return index;
}

} // namespace

class TestViewDefinition : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A view has an id of its own before it is stored. Its description must be invalid, not merely
    // empty, because the text exists only when there is a layout.
    void newView()
    {
        OV_ViewDefinition a;
        OV_ViewDefinition b;
        QVERIFY(!a.id().isNull());
        QVERIFY(a.id() != b.id());
        QVERIFY(a.name().isEmpty());
        QVERIFY(!a.layout());
        QVERIFY(!a.value(OV_ViewDefinition::FieldDescription).isValid());
        QVERIFY(a.columnNames().isEmpty());
    }

    void layoutTextRoundTrip_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("plain") << QStringList{"EAN", "TEXT1", "HERSTELLER"};
        QTest::newRow("real-world names") << QStringList{"Größe 📦", "名称", "الاسم", "Line\tTab"};
        // A root without children is still a layout: it has to give text, and reading that text
        // back gives an empty column list.
        QTest::newRow("none") << QStringList{};
    }
    void layoutTextRoundTrip()
    {
        QFETCH(QStringList, columns);
        OV_ViewDefinition view;
        view.setName(QStringLiteral("Ansicht Ünïcode 🚀"));
        view.setLayout(layoutNode("article", columns));
        const QByteArray text = view.value(OV_ViewDefinition::FieldDescription).toByteArray();
        QVERIFY(!text.isEmpty());
        // A second object reads the text, so the bytes alone carry the layout and nothing can be
        // left over from the first.
        OV_ViewDefinition read;
        QVERIFY(read.setValue(OV_ViewDefinition::FieldDescription, text));
        QCOMPARE(read.columnNames(), columns);
        QCOMPARE(read.layout()->dataDefId(), QStringLiteral("article"));
        // The root's id has to come back from the text as well, not just the names.
        QCOMPARE(read.layout()->id(), view.layout()->id());
    }

    void layoutTravelsAsPointer()
    {
        OV_ViewDefinition view;
        // This local pointer keeps the tree alive for the whole test, also after the view lets go
        // of it near the end.
        OV_DataDefItemPtr layout = layoutNode("article", {"EAN"});
        QVERIFY(view.setValue(OV_ViewDefinition::FieldLayout, QVariant::fromValue(layout.data())));
        // Compares addresses, not contents, so a view that made a copy would fail here.
        QCOMPARE(view.value(OV_ViewDefinition::FieldLayout).value<OV_DataDefItem *>(), layout.data());
        // The layout is the object itself: a change in place shows in the text.
        layout->appendChild(OV_TreeItemPtr(layoutNode("TEXT2").data()));
        QCOMPARE(view.columnNames(), QStringList({"EAN", "TEXT2"}));
        QVERIFY(view.value(OV_ViewDefinition::FieldDescription).toByteArray().contains("TEXT2"));
        // A value that is no layout gives none.
        view.setValue(OV_ViewDefinition::FieldLayout, QVariant(QStringLiteral("x")));
        QVERIFY(!view.layout());
        // The text goes with the object: the description is invalid again, as in a new view.
        QVERIFY(!view.value(OV_ViewDefinition::FieldDescription).isValid());
    }

    // Text that cannot be read as a layout still gives a layout object, only without columns.
    // Empty and null text both mean that there is none.
    void textThatIsNoJsonGivesEmptyLayout_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("hasLayout");
        QTest::newRow("garbage") << QByteArray("not json \x01\xff") << true;
        // This is well-formed JSON, but with an array at the top.
        QTest::newRow("array") << QByteArray("[1,2]") << true;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("null") << QByteArray() << false;
    }
    void textThatIsNoJsonGivesEmptyLayout()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, hasLayout);
        OV_ViewDefinition view;
        view.setValue(OV_ViewDefinition::FieldDescription, text);
        // The pointer is turned into a bool first, since QCOMPARE wants the same type on both
        // sides.
        QCOMPARE(view.layout() != nullptr, hasLayout);
        QVERIFY(view.columnNames().isEmpty());
    }

    // A row that comes in as a plain item carries the layout only as text. The view has to build
    // its tree from that text and forget the one it had.
    void rowAssignedFromPlainItemGetsItsLayout()
    {
        OV_ViewDefinition source;
        source.setName("Preise");
        source.setLayout(layoutNode("article", {"EAN", "PREIS"}));
        OrveloItem row;
        row.setValue(OV_ViewDefinition::FieldId, source.id());
        row.setValue(OV_ViewDefinition::FieldName, source.name());
        row.setValue(OV_ViewDefinition::FieldDescription, source.value(OV_ViewDefinition::FieldDescription));
        OV_ViewDefinition view;
        // The view starts with another layout, so a tree kept across the assignment would show up
        // as the column OLD.
        view.setLayout(layoutNode("article", {"OLD"}));
        // The cast selects the assignment of the base class, which takes a plain row.
        static_cast<OrveloItem &>(view) = row;
        QCOMPARE(view.name(), QStringLiteral("Preise"));
        QCOMPARE(view.id(), source.id());
        QCOMPARE(view.columnNames(), QStringList({"EAN", "PREIS"}));
        // Asked twice, the same tree.
        QCOMPARE(view.layout(), view.layout());
    }

    // A copy points to the same tree as its source. setLayout swaps the pointer of one view only,
    // whereas a change in place would show in both.
    void copiesShareTheLayoutUntilOneSetsAnother()
    {
        OV_ViewDefinition view;
        view.setLayout(layoutNode("article", {"EAN"}));
        OV_ViewDefinition copy = view;
        QCOMPARE(copy.layout(), view.layout());
        copy.setLayout(layoutNode("article", {"TEXT1"}));
        QCOMPARE(view.columnNames(), QStringList{"EAN"});
        QCOMPARE(copy.columnNames(), QStringList{"TEXT1"});
    }

    // Layouts are changed in place, so an equal pointer does not prove an unchanged tree. That is
    // why setting the same layout again has to be reported as a change.
    void layoutChangeIsAlwaysReported()
    {
        OV_ViewDefinition view;
        view.setLayout(layoutNode("article", {"EAN"}));
        // Leaves a tracked original value behind, which the layout change below has to clear.
        view.changeValue(OV_ViewDefinition::FieldName, QStringLiteral("neu"), true);
        QVERIFY(!view.originalValues().isEmpty());
        // The same layout again still counts as a change, and the row is
        // written whole (no tracked columns left).
        QVERIFY(view.changeValue(OV_ViewDefinition::FieldLayout, QVariant::fromValue(view.layout()), true));
        QVERIFY(view.originalValues().isEmpty());
        QVERIFY(view.changeValue(OV_ViewDefinition::FieldName, QStringLiteral("neu2"), true));
        // Other fields are still compared: writing "neu2" a second time is no change.
        QVERIFY(!view.changeValue(OV_ViewDefinition::FieldName, QStringLiteral("neu2"), true));
    }
};

// In these tests CopyAction brings nodes in from another model and MoveAction reorders nodes of
// the same one. Row and column -1 are what Qt passes for a drop on an item or on the empty area
// instead of between two rows.
class TestLayoutModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsWithBareArticleRoot()
    {
        OV_DataDefItemTreeModel model;
        QCOMPARE(model.rootNode()->dataDefId(), QStringLiteral("article"));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.mimeTypes(), QStringList{"OV_DataDefItems"});
        // The invalid index stands for the root. If it took no drops, an empty layout could never
        // get its first field.
        QVERIFY(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
        QCOMPARE(model.supportedDragActions(), Qt::DropActions(Qt::CopyAction));
    }

    // A dragged node brings its chain of parents along but not its siblings: QUELLE arrives as
    // Medien(QUELLE), without TYP.
    void dropFromAnotherModelMergesChains()
    {
        OV_DataDefItemTreeModel source;
        OV_DataDefItemPtr tree = layoutNode("article", {"EAN", "TEXT1"});
        // Kept in a pointer of its own so that the ids can be compared after the drop.
        OV_DataDefItemPtr medien = layoutNode("Medien", {"QUELLE", "TYP"});
        tree->appendChild(OV_TreeItemPtr(medien.data()));
        source.setRootItem(OV_TreeItemPtr(tree.data()));
        OV_DataDefItemTreeModel target;
        QCOMPARE(indexOf(source, {"Medien", "QUELLE"}).data().toString(), QStringLiteral("QUELLE"));

        // The caller owns the mime data, so the test can drop the same payload more than once.
        std::unique_ptr<QMimeData> drag(source.mimeData({indexOf(source, {"Medien", "QUELLE"})}));
        QVERIFY(target.dropMimeData(drag.get(), Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(shape(target.rootNode()), QStringLiteral("article(Medien(QUELLE))"));
        // The dragged node keeps its id; the source tree is untouched.
        QCOMPARE(target.rootNode()->childByDataDefId("Medien")->childByDataDefId("QUELLE")->id(),
                 medien->childByDataDefId("QUELLE")->id());
        QCOMPARE(shape(tree.data()), QStringLiteral("article(EAN,TEXT1,Medien(QUELLE,TYP))"));

        // A second drag of the same field adds nothing; a sibling joins its parent.
        QVERIFY(target.dropMimeData(drag.get(), Qt::CopyAction, 0, 0, QModelIndex()));
        drag.reset(source.mimeData({indexOf(source, {"EAN"}), indexOf(source, {"Medien", "TYP"})}));
        QVERIFY(target.dropMimeData(drag.get(), Qt::CopyAction, -1, -1, QModelIndex()));
        // TYP joins the Medien that is already there instead of bringing a second one. EAN comes
        // after Medien because the target follows the order of the drops, not that of the source.
        QCOMPARE(shape(target.rootNode()), QStringLiteral("article(Medien(QUELLE,TYP),EAN)"));
        QCOMPARE(target.rowCount(indexOf(target, {"Medien"})), 2);
    }

    // The same payload is dropped before and after the removal. Whether a field is a duplicate
    // therefore has to be judged by the tree as it stands, not by what was dropped earlier.
    void removedFieldCanBeDraggedAgain()
    {
        OV_DataDefItemTreeModel source;
        source.setRootItem(OV_TreeItemPtr(layoutNode("article", {"EAN", "TEXT1"}).data()));
        OV_DataDefItemTreeModel target;
        std::unique_ptr<QMimeData> drag(source.mimeData({indexOf(source, {"EAN"})}));
        QVERIFY(target.dropMimeData(drag.get(), Qt::CopyAction, -1, -1, QModelIndex()));
        QVERIFY(target.removeRows(0, 1));
        QCOMPARE(target.rowCount(), 0);
        QVERIFY(target.dropMimeData(drag.get(), Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(shape(target.rootNode()), QStringLiteral("article(EAN)"));
    }

    // The row is the gap to drop into, counted before the move. B at row 1 dropped into gap 3
    // lands between C and D, at row 2 once its old place has closed. Gaps 1 and 2 are the two
    // edges of B itself, so nothing moves.
    void moveWithinTheModel_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first to end") << "A" << 4 << "article(B,C,D,A)";
        QTest::newRow("last to front") << "D" << 0 << "article(D,A,B,C)";
        QTest::newRow("down one") << "B" << 3 << "article(A,C,B,D)";
        QTest::newRow("onto own row") << "B" << 1 << "article(A,B,C,D)";
        QTest::newRow("row below") << "B" << 2 << "article(A,B,C,D)";
    }
    void moveWithinTheModel()
    {
        QFETCH(QString, dragged);
        QFETCH(int, row);
        OV_DataDefItemTreeModel model;
        model.setRootItem(OV_TreeItemPtr(layoutNode("article", {"A", "B", "C", "D"}).data()));
        std::unique_ptr<QMimeData> drag(model.mimeData({indexOf(model, {dragged})}));
        QVERIFY(model.dropMimeData(drag.get(), Qt::MoveAction, row, 0, QModelIndex()));
        QTEST(shape(model.rootNode()), "expected");
        // Asks each node for its own row, which finds rows that were not renumbered even when the
        // shape is right.
        for (int r = 0; r < model.rowCount(); ++r)
            QCOMPARE(model.rootNode()->child(r)->row(), r);
    }

    void moveKeepsParentAndIgnoresDropsOntoNodes()
    {
        OV_DataDefItemTreeModel model;
        OV_DataDefItemPtr root = layoutNode("article", {"A", "B"});
        root->appendChild(OV_TreeItemPtr(layoutNode("Medien", {"X", "Y"}).data()));
        model.setRootItem(OV_TreeItemPtr(root.data()));
        const QString before = shape(model.rootNode());
        std::unique_ptr<QMimeData> drag(model.mimeData({indexOf(model, {"A"})}));
        // Under another parent: nothing.
        QVERIFY(model.dropMimeData(drag.get(), Qt::MoveAction, 0, 0, indexOf(model, {"Medien"})));
        // Onto a node: nothing.
        QVERIFY(model.dropMimeData(drag.get(), Qt::MoveAction, -1, -1, indexOf(model, {"B"})));
        // Both drops returned true although nothing moved, so only the shape can tell.
        QCOMPARE(shape(model.rootNode()), before);
        // A child moves among its siblings.
        drag.reset(model.mimeData({indexOf(model, {"Medien", "Y"})}));
        QVERIFY(model.dropMimeData(drag.get(), Qt::MoveAction, 0, 0, indexOf(model, {"Medien"})));
        QCOMPARE(shape(model.rootNode()), QStringLiteral("article(A,B,Medien(Y,X))"));
    }

    // The payload carries addresses as plain numbers. An address has to be found among the model's
    // own nodes before it is used as a pointer, since following the one given here would be
    // undefined behaviour.
    void foreignAddressesAreNeverFollowed()
    {
        OV_DataDefItemTreeModel model;
        model.setRootItem(OV_TreeItemPtr(layoutNode("article", {"A", "B"}).data()));
        // A payload that claims to come from this model with an address that
        // is no node of it.
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The model's real address comes first, so the payload passes for its own. These values
        // are written by hand and have to follow the format that dropMimeData reads.
        out << quint64(reinterpret_cast<quintptr>(&model)) << qint32(1) << QList<OV_DataDefItemPtr>()
            << qint32(1) << quint64(0xdeadbeef);
        QMimeData mime;
        mime.setData("OV_DataDefItems", bytes);
        QVERIFY(!model.dropMimeData(&mime, Qt::MoveAction, 0, 0, QModelIndex()));
        QCOMPARE(shape(model.rootNode()), QStringLiteral("article(A,B)"));
        // Truncated data and other formats change nothing.
        QMimeData truncated;
        // Five bytes are too short even for the first value, a quint64 of eight bytes.
        truncated.setData("OV_DataDefItems", bytes.left(5));
        model.dropMimeData(&truncated, Qt::CopyAction, -1, -1, QModelIndex());
        QMimeData other;
        other.setData("text/plain", "A");
        QVERIFY(!model.dropMimeData(&other, Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(shape(model.rootNode()), QStringLiteral("article(A,B)"));
    }
};

// The classes above carry Q_OBJECT inside a .cpp file, so the moc output has to be included after
// them.
IV_TEST_CLASS(TestViewDefinition)
IV_TEST_CLASS(TestLayoutModel)
#include "tst_views.moc"
