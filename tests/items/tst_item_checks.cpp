/*
 * Checks the calls that look at a whole item tree: whether it holds data, whether its mandatory,
 * key and list values are in order, whether it was modified, and what clearing empties or marks.
 * The items come from ItemFixture, get detail lists, groups and sub-items attached, and are then
 * inspected through their getters. Results arrive in two ways: in tables such as missing and
 * invalid, which the tests clear before reuse, and as states written into the items of the tree.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OrveloItem.h"

#include <QTest>

// Whole-tree checks and the clearing before a replacing import.
class TestItemChecks : public QObject
{
    Q_OBJECT

    static int detailNo() { return ItemFixture::no("IvDetail"); }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row, but the _data functions outside them.
    // The rows therefore hold plain numbers and flags, and the items are built in the test bodies.
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void hasData_data()
    {
        QTest::addColumn<int>("content");
        QTest::addColumn<bool>("hasData");
        // The number picks a case in hasData(); 0 has no case there and leaves the item as the
        // fixture made it.
        QTest::newRow("nothing") << 0 << false;
        QTest::newRow("internal field only") << 1 << false;
        QTest::newRow("built-in fields only") << 2 << false;
        QTest::newRow("value under an unnamed id") << 3 << false;
        QTest::newRow("empty detail list") << 4 << false;
        QTest::newRow("group without data") << 5 << false;
        QTest::newRow("data field") << 6 << true;
        QTest::newRow("one sub-item") << 7 << true;
        QTest::newRow("one detail entry") << 8 << true;
        QTest::newRow("group with data") << 9 << true;
        QTest::newRow("empty text is data") << 10 << true;
    }
    void hasData()
    {
        QFETCH(int, content);
        QFETCH(bool, hasData);
        // IvDetail binds an auto id, which is a field of the definition: use
        // a definition without one.
        OrveloItem item = ItemFixture::item("IvPlain");
        switch (content) {
        case 1: {
            // Switches to IvMaster for its internal field Note, and clears the item first so that
            // Note is the only value left.
            item = ItemFixture::item("IvMaster");
            item.removeAllValues();
            item.setValue(QStringLiteral("Note"), QStringLiteral("internal"));
            break;
        }
        case 2: item.setNew(true); item.addChangeCount(3); break;
        case 3: item.setValue(4711, 1); break;
        // The list is set but has no entries. Case 8 is the counterpart: a single entry without
        // values is enough to count as data.
        case 4: item.setList(detailNo(), {}); break;
        case 5: {
            OV_GroupItem *g = new OV_GroupItem(ItemFixture::group());
            // Lang alone does not give a group data; case 9 sets LONG instead, and the item then
            // counts as filled.
            g->setValue(QStringLiteral("Lang"), 1);
            item.addToList(ItemFixture::no("IvTextGroup"), g);
            break;
        }
        case 6: item.setValue(QStringLiteral("Value"), QStringLiteral("v")); break;
        case 7: item.setItem(1, OrveloItem()); break;
        case 8: item.setList(detailNo(), {OrveloItem()}); break;
        case 9: {
            OV_GroupItem *g = new OV_GroupItem(ItemFixture::group());
            g->setValue(QStringLiteral("LONG"), QStringLiteral("text"));
            item.addToList(ItemFixture::no("IvTextGroup"), g);
            break;
        }
        // The text is empty but not null, so it counts as a value that was set.
        case 10: item.setValue(QStringLiteral("Value"), QStringLiteral("")); break;
        }
        QCOMPARE(item.hasData(), hasData);
    }

    void hasMandatoryValues()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        QVERIFY(!master.hasMandatoryValues());
        master.setValue(QStringLiteral("Name"), QString());   // a typed null is still null
        QVERIFY(!master.hasMandatoryValues());
        master.setValue(QStringLiteral("Name"), QStringLiteral("n"));
        QVERIFY(master.hasMandatoryValues());
        // Nothing is set on this item, and it passes, because IvPlain has no mandatory field that
        // could be missing.
        QVERIFY(ItemFixture::item("IvPlain").hasMandatoryValues());
        // Detail entries are not looked at.
        master.setList(detailNo(), {ItemFixture::item("IvDetail")});
        QVERIFY(master.hasMandatoryValues());
    }

    void checkKeyFieldsWholeTree()
    {
        // Neither Code on the master nor Kind on the first entry is set, so the check has to go
        // down into the list and report each gap under the name of its kind.
        OrveloItem master = ItemFixture::item("IvMaster");
        OrveloItem badDetail = ItemFixture::item("IvDetail");
        OrveloItem goodDetail = ItemFixture::item("IvDetail", {{"Kind", "k"}});
        master.setList(detailNo(), {badDetail, goodDetail});
        QHash<QString, QStringList> missing;
        QVERIFY(!master.checkKeyFields(missing));
        QCOMPARE(missing.value("IvMaster"), QStringList{"Code"});
        QCOMPARE(missing.value("IvDetail"), QStringList{"Kind"});
        QCOMPARE(master.state(), int(OrveloItem::StateInvalid));
        // Read back through the master, since the mark is set on the entry in the list. The
        // complete entry next to it keeps state 0, so one bad entry does not mark its neighbours.
        QCOMPARE(master.list(detailNo()).at(0).state(), int(OrveloItem::StateInvalid));
        QCOMPARE(master.list(detailNo()).at(1).state(), 0);
        QVERIFY(!master.checkKeyFields(missing));
        // The second run adds Code again, which makes two entries. A caller who wants the result
        // of one run has to clear the table first, as is done below.
        QCOMPARE(missing.value("IvMaster").size(), 2);   // every run appends

        OrveloItem complete = ItemFixture::item("IvMaster", {{"Code", "c"}});
        missing.clear();
        QVERIFY(complete.checkKeyFields(missing));
        QVERIFY(missing.isEmpty());
    }

    void checkValidListValues()
    {
        // The table is keyed by kind and field name joined together, so IvMasterName covers the
        // field Name of IvMaster. Fields without an entry, here Code and the Text of IvSub, are
        // not restricted.
        const QHash<QString, QStringList> valid{{"IvMasterName", {"ok", "fine"}}, {"IvDetailKind", {"good"}}};
        OrveloItem master = ItemFixture::item("IvMaster", {{"Name", "OK"}, {"Code", "anything"}});
        master.setList(detailNo(), {ItemFixture::item("IvDetail", {{"Kind", "good"}}),
                                    ItemFixture::item("IvDetail", {{"Kind", "bad"}})});
        master.setList(ItemFixture::no("IvSub"), {ItemFixture::item("IvSub", {{"Text", "t"}})});
        // Taken before the check, to show below that the check writes into data shared between
        // copies.
        const OrveloItem copy = master;
        QHash<QString, QStringList> invalid;
        // There are two reactions to a rejected value. On the master the value is removed and the
        // item stays; in the detail list the entry with the bad Kind is dropped, so two entries
        // become one. Both are reported as field name, comma, value.
        QVERIFY(!master.checkValidListValues(invalid, valid));
        QCOMPARE(invalid.value("IvMaster"), QStringList{"Name,OK"});   // case matters
        QVERIFY(!master.value(QStringLiteral("Name")).isValid());
        QCOMPARE(master.value(QStringLiteral("Code")).toString(), QStringLiteral("anything"));
        QCOMPARE(invalid.value("IvDetail"), QStringList{"Kind,bad"});
        QCOMPARE(master.list(detailNo()).size(), 1);
        QCOMPARE(master.list(ItemFixture::no("IvSub")).size(), 1);
        // Both changes are shared writes.
        QCOMPARE(copy.list(detailNo()).size(), 1);
        QVERIFY(!copy.value(QStringLiteral("Name")).isValid());

        // A parent with valid values stays valid when an entry is dropped.
        OrveloItem parent = ItemFixture::item("IvMaster", {{"Name", "fine"}});
        parent.setList(detailNo(), {ItemFixture::item("IvDetail", {{"Kind", "bad"}})});
        invalid.clear();
        // The result is true although an entry was dropped, so it does not tell a caller that the
        // lists are unchanged. With its only entry gone, the list itself disappears from
        // dynamicLists().
        QVERIFY(parent.checkValidListValues(invalid, valid));
        QVERIFY(!parent.dynamicLists().contains(detailNo()));
        // Without a table of valid values nothing is rejected.
        QVERIFY(parent.checkValidListValues(invalid));
    }

    void isModified_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("modified");
        QTest::newRow("fresh") << 0 << false;
        QTest::newRow("state new") << 1 << true;
        QTest::newRow("state removal") << 2 << true;
        // Neither StateModified nor the flags of the next row count as a modification by
        // themselves, while the states for new and for removal do.
        QTest::newRow("state modified") << 3 << false;
        QTest::newRow("flags") << 4 << false;
        QTest::newRow("tracked change") << 5 << true;
        QTest::newRow("untracked write") << 6 << false;
        QTest::newRow("changed detail") << 7 << true;
        QTest::newRow("new group") << 8 << true;
        QTest::newRow("new sub-item") << 9 << true;
    }
    void isModified()
    {
        QFETCH(int, change);
        QFETCH(bool, modified);
        OrveloItem item = ItemFixture::item("IvMaster");
        OrveloItem child = ItemFixture::item("IvDetail");
        switch (change) {
        case 1: item.setState(OrveloItem::StateNew); break;
        case 2: item.setState(OrveloItem::StateRemove); break;
        case 3: item.setState(OrveloItem::StateModified); break;
        case 4: item.setNew(true); item.setChanged(true); item.setDeleted(true); break;
        // changeValue records the change; setValue in case 6 writes the same value without a
        // record, and isModified then stays false.
        case 5: item.changeValue(QStringLiteral("Name"), QStringLiteral("n")); break;
        case 6: item.setValue(QStringLiteral("Name"), QStringLiteral("n")); break;
        // In this case and the two after it the item's own fields are untouched, so the answer has
        // to come from what is attached to it.
        case 7:
            child.changeValue(QStringLiteral("Label"), QStringLiteral("l"));
            item.setList(detailNo(), {child});
            break;
        case 8: {
            OV_GroupItem *g = new OV_GroupItem(ItemFixture::group());
            g->setState(OrveloItem::StateNew);
            item.addToList(ItemFixture::no("IvTextGroup"), g);
            break;
        }
        case 9:
            child.setState(OrveloItem::StateNew);
            item.setItem(2, child);
            break;
        }
        QCOMPARE(item.isModified(), modified);
    }

    void clearValues_data()
    {
        QTest::addColumn<bool>("clear");
        // The flag decides whether values are emptied or kept; the removal marks on the children
        // are expected either way.
        QTest::newRow("clear") << true;
        QTest::newRow("mark only") << false;
    }
    void clearValues()
    {
        QFETCH(bool, clear);
        OrveloItem master = ItemFixture::item("IvMaster", {{"Code", "key"}, {"Name", "n"}, {"Price", 1.5}});
        OrveloItem stored = ItemFixture::item("IvDetail", {{"Kind", "k"}, {"Label", "l"}});
        OrveloItem fresh = ItemFixture::item("IvDetail", {{"Kind", "f"}, {"Label", "new"}});
        // This state is what separates the entry from the stored one: it exempts the entry from
        // both marking and emptying.
        fresh.setState(OrveloItem::StateNew);
        master.setList(detailNo(), {stored, fresh});
        OV_GroupItem *g = new OV_GroupItem(ItemFixture::group());
        g->setValue(QStringLiteral("Lang"), 1);
        master.addToList(ItemFixture::no("IvTextGroup"), g);
        master.setItem(1, ItemFixture::item("IvPlain", {{"Value", "v"}}));
        QSet<int> lists;
        // One call on the master has to reach the list entries, the group and the sub-item.
        master.clearValues(0, lists, clear);

        QCOMPARE(master.value(QStringLiteral("Code")).toString(), QStringLiteral("key"));   // key kept
        QCOMPARE(master.value(QStringLiteral("Name")).isValid(), !clear);
        // Clearing keeps the old n among the original values, under the field's id. With marking
        // only, nothing is recorded there and the lookup gives an empty text.
        QCOMPARE(master.originalValues().value(ItemFixture::id("IvMaster", "Name")).toString(),
                 clear ? QStringLiteral("n") : QString());
        // The master itself is not marked for removal, only what hangs below it.
        QCOMPARE(master.state(), 0);

        const QList<OrveloItem> details = master.list(detailNo());
        // Entries are marked, not taken out, so index 0 is still the stored one. Its key field
        // Kind also survives the clearing, like Code on the master.
        QCOMPARE(details.at(0).state(), int(OrveloItem::StateRemove));
        QVERIFY(details.at(0).isDeleted());
        QCOMPARE(details.at(0).value(QStringLiteral("Label")).isValid(), !clear);
        QCOMPARE(details.at(0).value(QStringLiteral("Kind")).toString(), QStringLiteral("k"));
        // A new entry survives untouched.
        QCOMPARE(details.at(1).state(), int(OrveloItem::StateNew));
        QVERIFY(!details.at(1).isDeleted());
        QCOMPARE(details.at(1).value(QStringLiteral("Label")).toString(), QStringLiteral("new"));

        const OV_GroupItem group = master.groups().begin().value();
        QCOMPARE(group.state(), int(OrveloItem::StateRemove));
        QVERIFY(group.isDeleted());
        QCOMPARE(master.items().value(1).state(), int(OrveloItem::StateRemove));
        QVERIFY(master.items().value(1).isDeleted());
        QCOMPARE(master.items().value(1).value(QStringLiteral("Value")).isValid(), !clear);
    }

    void articleFieldsAreProtected()
    {
        OrveloItem article = ItemFixture::item("article", {{"Code", "c"}, {"EAN", "4006381333931"},
                                                           {"Published", true}, {"Name", "n"}});
        QSet<int> lists;
        // Runs with emptying switched on, so EAN and Published survive because they are protected
        // on this kind, while Name is emptied as usual.
        article.clearValues(4, lists, true);
        QCOMPARE(article.value(QStringLiteral("EAN")).toString(), QStringLiteral("4006381333931"));
        QVERIFY(article.value(QStringLiteral("Published")).toBool());
        QVERIFY(!article.value(QStringLiteral("Name")).isValid());
    }

    // Modes 6 and 7 keep some entries when clearing.
    void clearingKeepsEntriesByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("classificationKept");
        QTest::addColumn<bool>("orvMediaKept");
        // The flags describe the first entry of each list. The second entries, eClass 7.0 and B1,
        // are marked for removal in all three modes.
        QTest::newRow("replace existing") << 4 << false << false;
        QTest::newRow("by kind and system") << 6 << true << true;
        QTest::newRow("by kind") << 7 << false << true;
    }
    void clearingKeepsEntriesByMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, classificationKept);
        QFETCH(bool, orvMediaKept);
        OrveloItem master = ItemFixture::item("IvMaster");
        master.setList(ItemFixture::no("Classification"),
                       {ItemFixture::item("Classification", {{"System", "eClass 6.2"}, {"ClassCode", "1"}}),
                        ItemFixture::item("Classification", {{"System", "eClass 7.0"}, {"ClassCode", "2"}})});
        master.setList(ItemFixture::no("Medien"),
                       {ItemFixture::item("Medien", {{"DOKUMENTART", "ORV"}}),
                        ItemFixture::item("Medien", {{"DOKUMENTART", "B1"}})});
        QSet<int> lists;
        master.clearDynamicLists(mode, lists, true);
        const QList<OrveloItem> classes = master.list(ItemFixture::no("Classification"));
        // Kept means no more than not marked for removal: mode 7 expects the comparison to be true
        // here, mode 6 expects false.
        QCOMPARE(classes.at(0).state() == OrveloItem::StateRemove, !classificationKept);
        QCOMPARE(classes.at(1).state(), int(OrveloItem::StateRemove));
        const QList<OrveloItem> media = master.list(ItemFixture::no("Medien"));
        QCOMPARE(media.at(0).state() == OrveloItem::StateRemove, !orvMediaKept);
        QCOMPARE(media.at(1).state(), int(OrveloItem::StateRemove));
    }
};

IV_TEST_CLASS(TestItemChecks)
#include "tst_item_checks.moc"
