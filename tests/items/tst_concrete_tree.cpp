/*
 * Builds small item trees and single records in memory and compares what they report with fixed
 * expectations. The tree tests run on nodes that count their destructions, so links, row numbers
 * and lifetime are checked together. The attribute tests give a node an item holding language and
 * value pairs, then read it back through numeric ids: 257 to 260 reach flags, 20000 plus a field
 * id reaches the values item, and a plain field id reaches the attribute item. ConcreteFixture
 * supplies ids and definitions and is set up before each test. The price test depends on a
 * process-wide field id that is fixed just once.
 */
#include "TestMain.h"

#include "tst_concrete_fixture.h"

#include "core/items/OV_ClassificationAttribute.h"
#include "core/items/OV_DebugItem.h"
#include "core/items/OV_Price.h"
#include "core/items/OV_TreeItem.h"
#include "core/items/OV_UiParameter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

// Tree nodes and the classification attribute node, price, debug item and
// the UI parameter record.
class TestConcreteTree : public QObject
{
    Q_OBJECT

    // A node that counts its destructions.
    class CountedNode : public OV_TreeItem
    {
    public:
        // The destructor writes through this pointer, so the int passed in must outlive every
        // pointer to the node.
        explicit CountedNode(int *deleted) : m_deleted(deleted) {}
        ~CountedNode() override { ++*m_deleted; }

    private:
        int *m_deleted;
    };

    // Without a counter the node reports to a static int that no test reads, so the destructor
    // needs no null check.
    static OV_TreeItemPtr node(int *deleted = nullptr)
    {
        static int unused = 0;
        return OV_TreeItemPtr(new CountedNode(deleted ? deleted : &unused));
    }

    // Lists the row each child reports, in list order. A result of 0, 1, 2 therefore proves that
    // reported rows and real positions agree.
    static QList<int> rows(const OV_TreeItem &parent)
    {
        QList<int> result;
        for (const OV_TreeItemPtr &child : parent.children())
            result.append(child->row());
        return result;
    }

    // Gives the bare field id. An OrveloItem of this type takes it as it is, while a
    // classification node needs 20000 added to it.
    static int valuesField(const char *name) { return ConcreteFixture::id("ClassAttribValues", QLatin1String(name)); }

    // An attribute item with the given values ("Language", "Value").
    static OrveloItem attribute(const QList<QPair<QString, QString>> &values)
    {
        // Name is the same for every item built here, which lets a test see whether a child node
        // reads its attribute fields from the parent.
        OrveloItem item(QStringLiteral("ClassifiAttribs"));
        item.setValue(ConcreteFixture::id("ClassifiAttribs", "Name"), QStringLiteral("Width"));
        QList<OrveloItem> entries;
        for (const auto &[language, value] : values) {
            OrveloItem entry(QStringLiteral("ClassAttribValues"));
            entry.setValue(valuesField("Language"), language);
            entry.setValue(valuesField("Value"), value);
            entries.append(entry);
        }
        // With no pairs the list is left unset instead of being stored empty.
        if (!entries.isEmpty())
            item.setList(ConcreteFixture::no("ClassAttribValues"), entries);
        return item;
    }

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row as well, so a data-driven test sets the
    // fixture up once per row.
    void init() { ConcreteFixture::setUp(); }
    void cleanup() { ConcreteFixture::tearDown(); }

    // ---- tree nodes ----
    void appendAndTake()
    {
        OV_TreeItemPtr root = node();
        OV_TreeItemPtr a = node(), b = node(), c = node();
        for (const OV_TreeItemPtr &child : {a, b, c})
            root->appendChild(child);
        QCOMPARE(rows(*root), (QList<int>{0, 1, 2}));
        QCOMPARE(b->parentItem(), root.data());
        QCOMPARE(root->row(), -1);

        // Taking row 0 clears the parent and row of a, and moves b and c from rows 1 and 2 to rows
        // 0 and 1.
        const OV_TreeItemPtr taken = root->takeChild(0);
        QCOMPARE(taken.data(), a.data());
        QCOMPARE(a->parentItem(), static_cast<OV_TreeItem *>(nullptr));
        QCOMPARE(a->row(), -1);
        QCOMPARE(rows(*root), (QList<int>{0, 1}));
        // A row outside the list, on either side, yields a null pointer and leaves the remaining
        // two children alone.
        QVERIFY(!root->takeChild(5));
        QVERIFY(!root->takeChild(-1));
        QCOMPARE(root->childCount(), 2);

        // Appending a child of another node moves it.
        OV_TreeItemPtr other = node();
        // No takeChild is needed first: appending removes b from root, and c drops from row 1 to
        // row 0 there.
        other->appendChild(b);
        QCOMPARE(root->childCount(), 1);
        QCOMPARE(root->child(0), c.data());
        QCOMPARE(c->row(), 0);
        QCOMPARE(b->parentItem(), other.data());
        QCOMPARE(b->row(), 0);
    }

    void insertChild_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expectedRow");
        QTest::newRow("front") << 0 << 0;
        QTest::newRow("middle") << 1 << 1;
        QTest::newRow("end") << 2 << 2;
        // Two children exist before the insert, so row 9 is cut back to 2, the first free
        // position.
        QTest::newRow("past the end appends") << 9 << 2;
    }
    void insertChild()
    {
        QFETCH(int, row);
        QFETCH(int, expectedRow);
        OV_TreeItemPtr root = node();
        root->appendChild(node());
        root->appendChild(node());
        OV_TreeItemPtr inserted = node();
        root->insertChild(row, inserted);
        QCOMPARE(root->childCount(), 3);
        // Siblings behind the new node have to be renumbered. Inserting at row 0 moves the two old
        // children from 0 and 1 to 1 and 2.
        QCOMPARE(rows(*root), (QList<int>{0, 1, 2}));
        QCOMPARE(inserted->row(), expectedRow);
        QCOMPARE(root->childAt(expectedRow), inserted.data());
        QCOMPARE(inserted->parentItem(), root.data());
    }

    void setChildAndOwnership()
    {
        // Declared before root so that it is still alive when the nodes' destructors write to it,
        // even if a failed check leaves the test early.
        int deleted = 0;
        OV_TreeItemPtr root = node();
        root->appendChild(node(&deleted));
        root->appendChild(node(&deleted));
        // The test holds no pointer to the first child, so replacing it destroys it at once and
        // the count becomes 1.
        root->setChild(0, node(&deleted));
        QCOMPARE(deleted, 1);
        QCOMPARE(root->childCount(), 2);
        QCOMPARE(root->child(0)->row(), 0);

        // Children that nobody else holds go with their parent.
        OV_TreeItemPtr kept = root->children().at(1);
        // Dropping root destroys the replacement node, which gives 2, while kept holds the last
        // child alive. Its parent link must be cleared, or it would point at a destroyed node.
        // Releasing kept then gives 3.
        root.reset();
        QCOMPARE(deleted, 2);
        QCOMPARE(kept->parentItem(), static_cast<OV_TreeItem *>(nullptr));
        kept.reset();
        QCOMPARE(deleted, 3);
    }

    // ---- classification attribute node ----
    void attributeNodeFlags()
    {
        OV_ClassificationAttribute n;
        // A fresh node has defaults for all four flag ids, and 258 is the one that starts as true.
        QCOMPARE(n.value(257), QVariant(false));
        QCOMPARE(n.value(258), QVariant(true));
        QCOMPARE(n.value(259), QVariant(false));
        QCOMPARE(n.value(260), QVariant(false));
        QVERIFY(n.setValue(257, true));
        QCOMPARE(n.value(257), QVariant(true));
        // A flag also accepts an int, and 1 turns language dependence on.
        QVERIFY(n.setValue(260, 1));
        QVERIFY(n.isLanguageDependent());
        QCOMPARE(n.dataDefNo(), -1);
        // Setting flags does not count as content, so the node still reports itself empty.
        QVERIFY(n.isEmpty());
    }

    void setAttribute_data()
    {
        QTest::addColumn<int>("valueCount");
        QTest::addColumn<int>("expectedChildren");
        QTest::newRow("no values") << 0 << 0;
        QTest::newRow("one value") << 1 << 0;
        // The first value stays on the node itself and each further value gets a child, so three
        // values give two children.
        QTest::newRow("three values") << 3 << 2;
    }
    void setAttribute()
    {
        QFETCH(int, valueCount);
        QFETCH(int, expectedChildren);
        QList<QPair<QString, QString>> values;
        for (int i = 0; i < valueCount; ++i)
            values.append({QStringLiteral("de"), QStringLiteral("v%1").arg(i)});
        OV_ClassificationAttribute n;
        // The flags are set before the attribute, so the loop below shows that children created by
        // setAttribute take them over. Flag 258 starts as true, hence the switch to false here.
        n.setMandatory(true);
        n.setFlag258(false);
        n.setAttribute(attribute(values));
        QVERIFY(n.isAttributeNode());
        QCOMPARE(n.childCount(), expectedChildren);
        QCOMPARE(n.isEmpty(), valueCount == 0);
        QCOMPARE(n.dataDefNo(), -1);
        // The offset selects the values item; the same lookup without it would be taken as a field
        // of the attribute item.
        const int value = 20000 + valuesField("Value");
        QCOMPARE(n.value(value).toString(), valueCount ? QStringLiteral("v0") : QString());
        for (int row = 0; row < n.childCount(); ++row) {
            auto *child = static_cast<OV_ClassificationAttribute *>(n.childAt(row));
            QVERIFY(!child->isAttributeNode());
            // Child rows run one behind the value index: row 0 holds v1, because v0 sits on the
            // parent.
            QCOMPARE(child->value(value).toString(), QStringLiteral("v%1").arg(row + 1));
            // Attribute fields come from the parent.
            QCOMPARE(child->value(ConcreteFixture::id("ClassifiAttribs", "Name")).toString(), QStringLiteral("Width"));
            QVERIFY(child->isMandatory());
            QVERIFY(!child->flag258());
        }
    }

    void languageOfValues_data()
    {
        QTest::addColumn<bool>("languageDependent");
        QTest::addColumn<QString>("expected");
        // Both input values say "de", but a language independent node replaces that with "--" on
        // itself and on its child.
        QTest::newRow("language independent") << false << "--";
        QTest::newRow("language dependent") << true << "de";
    }
    void languageOfValues()
    {
        QFETCH(bool, languageDependent);
        QFETCH(QString, expected);
        OV_ClassificationAttribute n;
        // Language dependence is chosen before setAttribute, which is where the values are spread
        // over node and child.
        n.setLanguageDependent(languageDependent);
        n.setAttribute(attribute({{"de", "a"}, {"de", "b"}}));
        QCOMPARE(n.value(20000 + valuesField("Language")).toString(), expected);
        auto *child = static_cast<OV_ClassificationAttribute *>(n.childAt(0));
        QCOMPARE(child->value(20000 + valuesField("Language")).toString(), expected);
        QCOMPARE(child->value(20000 + valuesField("Value")).toString(), QStringLiteral("b"));
    }

    void valueNodeWithoutParent()
    {
        OV_ClassificationAttribute n;
        n.attributeItem().setValue(ConcreteFixture::id("ClassifiAttribs", "Name"), QStringLiteral("Own"));
        OrveloItem values(QStringLiteral("ClassAttribValues"));
        values.setValue(valuesField("Value"), QStringLiteral("x"));
        // Receiving a values item turns the node into a value node. With no parent to ask, it
        // answers attribute fields from its own attribute item.
        n.setValuesItem(values);
        QVERIFY(!n.isAttributeNode());
        QCOMPARE(n.value(ConcreteFixture::id("ClassifiAttribs", "Name")).toString(), QStringLiteral("Own"));
        QVERIFY(!n.isEmpty());
        // The name "Own" is still in the attribute item, so emptiness is decided by the values
        // item alone.
        n.resetValuesItem();
        QVERIFY(n.isEmpty());
    }

    void firstValueWriteMarksNew()
    {
        OV_ClassificationAttribute n;
        QCOMPARE(n.valuesItem().state(), int(OrveloItem::StateUnchanged));
        // Writing the first value into an empty values item turns its state from unchanged to new.
        QVERIFY(n.setValue(20000 + valuesField("Value"), QStringLiteral("5 mm")));
        QCOMPARE(n.valuesItem().state(), int(OrveloItem::StateNew));
        QCOMPARE(n.value(20000 + valuesField("Value")).toString(), QStringLiteral("5 mm"));

        // A values item that already holds values keeps its state.
        OV_ClassificationAttribute m;
        OrveloItem stored(QStringLiteral("ClassAttribValues"));
        stored.setValue(valuesField("Value"), QStringLiteral("old"));
        m.setValuesItem(stored);
        m.setValue(20000 + valuesField("Value"), QStringLiteral("new"));
        QCOMPARE(m.valuesItem().state(), int(OrveloItem::StateUnchanged));
        // Attribute fields are written to the node's own attribute item.
        QVERIFY(m.setValue(ConcreteFixture::id("ClassifiAttribs", "Name"), QStringLiteral("Height")));
        QCOMPARE(m.attributeItem().value(ConcreteFixture::id("ClassifiAttribs", "Name")).toString(),
                 QStringLiteral("Height"));
    }

    void flagsPassDown()
    {
        OV_ClassificationAttribute root;
        // Three values put "a" on root and give it two children. The grandchild is added by hand
        // below, before any flag is set, so the setters must reach nodes that already exist at
        // both depths.
        root.setAttribute(attribute({{"de", "a"}, {"de", "b"}, {"de", "c"}}));
        auto *grandChildOwner = static_cast<OV_ClassificationAttribute *>(root.childAt(0));
        grandChildOwner->appendChild(OV_TreeItemPtr(new OV_ClassificationAttribute));
        root.setMandatory(true);
        root.setFlag258(false);
        root.setFlag259(true);
        auto *grandChild = static_cast<OV_ClassificationAttribute *>(grandChildOwner->childAt(0));
        QVERIFY(grandChild->isMandatory());
        QVERIFY(!grandChild->flag258());
        // Flag 259 is the exception: it stays with the node it was set on.
        QVERIFY(!grandChild->flag259());
        QVERIFY(root.flag259());
    }

    // ---- price ----
    void priceSequenceFieldIsFixedOnce()
    {
        // The field id is static and outlives the fixture, so the unbound case can be seen only
        // while no price in this process has fixed it.
        if (OV_Price::sequenceFieldId() != -1)
            QSKIP("the sequence field id was fixed earlier in this process");
        OV_Price unbound;
        QCOMPARE(unbound.itemType(), int(OrveloItem::TypePrice));
        QCOMPARE(unbound.dataDefNo(), -1);
        QCOMPARE(unbound.sequence(), 0);
        // Without a definition there is no field to write to: the call stores nothing and leaves
        // the id at -1.
        unbound.setSequence(9);
        QCOMPARE(OV_Price::sequenceFieldId(), -1);
        QVERIFY(unbound.values().isEmpty());

        OV_Price first;
        first.setDataDef(ConcreteFixture::def("PriceA"));
        // The first write on a price with a definition fixes the id, here to 500 from PriceA.
        first.setSequence(3);
        QCOMPARE(OV_Price::sequenceFieldId(), 500);
        QCOMPARE(first.value(500), QVariant(3));

        // Every later price uses the first one's field, whatever its definition.
        OV_Price second;
        second.setDataDef(ConcreteFixture::def("PriceB"));
        second.setSequence(4);
        QCOMPARE(second.value(500), QVariant(4));
        // Field 600 stays unset even though this price is bound to PriceB.
        QVERIFY(!second.value(600).isValid());
        QCOMPARE(second.sequence(), 4);

        // The copy is taken before both writes and shares its data with second. The shared write
        // of 8 shows up in the copy, while the plain write of 9 detaches second and leaves the
        // copy at 8.
        const OV_Price copy = second;
        second.setSequenceShared(8);
        QCOMPARE(copy.sequence(), 8);
        second.setSequence(9);
        QCOMPARE(copy.sequence(), 8);
    }

    // ---- debug item ----
    void debugItemBehavesAsBase()
    {
        OV_DebugItem debug;
        OrveloItem plain;
        // Both items are driven through a base pointer, so any override in the debug item is what
        // runs for the first one.
        for (OrveloItem *item : {static_cast<OrveloItem *>(&debug), &plain}) {
            OrveloItem *stored = item->addToList(ConcreteFixture::no("CtRows"), ConcreteFixture::row("a"));
            QVERIFY(stored);
            // The list passed to appendList holds a copy, so the original row stays owned here and
            // is freed at the end of each pass.
            std::unique_ptr<OrveloItem> b(ConcreteFixture::row("b"));
            item->appendList(ConcreteFixture::no("CtRows"), {*b});
        }
        QCOMPARE(debug.list(ConcreteFixture::no("CtRows")).size(), plain.list(ConcreteFixture::no("CtRows")).size());
        QCOMPARE(debug.list(ConcreteFixture::no("CtRows")).size(), 2);
    }

    // ---- UI parameter ----
    void uiParameterJson_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("texts") << QJsonObject{{"id", "lang"}, {"value", "de"}, {"type", "Language"}} << "lang"
                               << QVariant("de");
        // Only JSON strings are taken over: the number 5 becomes an empty text rather than "5",
        // and the boolean id in the next row is dropped the same way.
        QTest::newRow("number value") << QJsonObject{{"id", "x"}, {"value", 5}} << "x" << QVariant("");
        QTest::newRow("boolean id") << QJsonObject{{"id", true}, {"value", "v"}} << "" << QVariant("v");
    }
    void uiParameterJson()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, id);
        QFETCH(QVariant, value);
        OV_UiParameter p;
        p.fromJson(json);
        QCOMPARE(p.id(), id);
        QCOMPARE(p.value(), value);
        // The same object is passed twice to show that entries are converted one by one, without
        // merging equal ids.
        const QList<OV_UiParameter> list = OV_UiParameter::listFromJson(QJsonArray{json, json});
        QCOMPARE(list.size(), 2);
        // The second entry is written back and read again, which covers both directions of the
        // conversion.
        QCOMPARE(OV_UiParameter::listToJson(list).at(1).toObject().value("value").toString(), value.toString());
        QVERIFY(OV_UiParameter::listFromJson(QJsonArray()).isEmpty());
        QVERIFY(OV_UiParameter::listToJson({}).isEmpty());
        QCOMPARE(uiParameterTypeByName().value("Language"), 1);
        QCOMPARE(uiParameterTypeNames().value(0), QStringLiteral("None"));
    }
};

IV_TEST_CLASS(TestConcreteTree)
#include "tst_concrete_tree.moc"
