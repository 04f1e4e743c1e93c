/*
 * Exercises how an item and the entries below it stay consistent while entries are added,
 * replaced, numbered or removed. Most tests build a tree from the fixture's definitions, an
 * IvMaster with IvDetail lists, IvSub lists below those and IvTextGroup groups, change it through
 * the master and read it back from there. A key written on the master has to reach the entries
 * below it, and an entry that is added has to take over the master's keys and, where its
 * definition has one, a sequence number. Entries with equal keys are joined, replaced or removed,
 * depending on the call.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OV_GroupItem.h"
#include "core/items/OrveloItem.h"
#include "core/items/OrveloItemData.h"

#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <algorithm>

// Detail lists, sequence numbers, keys passed down, groups and duplicates.
class TestItemLists : public QObject
{
    Q_OBJECT

    static int detailNo() { return ItemFixture::no("IvDetail"); }
    // Gives the numbers in list order, so one comparison covers both the numbering and the
    // position of the entries.
    static QList<int> sequences(const QList<OrveloItem> &list)
    {
        QList<int> result;
        for (const OrveloItem &entry : list)
            result.append(entry.sequence());
        return result;
    }
    static OrveloItem detail(const QString &kind)
    {
        // Kind is the one value given here; the duplicate tests use it to tell entries apart and
        // to make them equal.
        return ItemFixture::item("IvDetail", {{"Kind", kind}});
    }

private Q_SLOTS:
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void numbering_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("appended");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("empty list") << QList<int>{} << 1 << QList<int>{1};
        QTest::newRow("after five") << QList<int>{5} << 3 << QList<int>{5, 6, 7, 8};
        QTest::newRow("gaps are not filled") << QList<int>{1, 2, 7} << 1 << QList<int>{1, 2, 7, 8};
        QTest::newRow("highest, not last") << QList<int>{9, 2} << 1 << QList<int>{9, 2, 10};
    }
    // Numbering goes on from the highest number present and leaves the existing entries in their
    // order. For {9, 2} the highest is 9, so the appended entry gets 10 and stands last, giving
    // {9, 2, 10}. For {5} three entries get 6, 7 and 8.
    void numbering()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, appended);
        QFETCH(QList<int>, expected);
        OrveloItem master = ItemFixture::item("IvMaster");
        QList<OrveloItem> stored;
        for (int s : existing) {
            OrveloItem e = detail(QString::number(s));
            e.setSequence(s);
            stored.append(e);
        }
        // setList has to keep the numbers the entries bring along, otherwise the highest number
        // read next would not match the test row.
        master.setList(detailNo(), stored);
        // For an empty range max_element returns end(), which must not be dereferenced, so the
        // expected 0 is given separately.
        QCOMPARE(master.maxSequence(detailNo()), existing.isEmpty() ? 0 : *std::max_element(existing.begin(), existing.end()));
        QList<OrveloItem> added;
        for (int i = 0; i < appended; ++i)
            added.append(detail(QStringLiteral("new%1").arg(i)));
        master.appendList(detailNo(), added);
        QCOMPARE(sequences(master.list(detailNo())), expected);
        // The numbers are shared writes: the caller's entries carry them too.
        QCOMPARE(added.last().sequence(), expected.last());
    }

    void addToListNumbersAndDeletes()
    {
        OrveloItem master = ItemFixture::item("IvMaster", {{"Code", "M1"}});
        // This entry is made with new and handed over without keeping a pointer to it. The one
        // passed to addToListSequenced below is a local variable, so that method must leave it
        // alone: deleting it would destroy it a second time when the test returns.
        OrveloItem *first = master.addToList(detailNo(), new OrveloItem(detail("a")));
        QCOMPARE(first->sequence(), 1);
        QCOMPARE(first->value(QStringLiteral("MasterCode")).toString(), QStringLiteral("M1"));
        // The keys are copied while the entry is added; nothing is written to the master
        // afterwards that could have passed them down.
        QCOMPARE(first->value(QStringLiteral("MasterId")), master.value(QStringLiteral("Id")));
        OrveloItem kept = detail("b");
        OrveloItem *second = master.addToListSequenced(detailNo(), &kept);
        QCOMPARE(second->sequence(), 2);
        QCOMPARE(kept.sequence(), 2);   // the caller's object was numbered and not deleted
        QCOMPARE(master.list(detailNo()).size(), 2);
    }

    // IvPlain has neither a sequence field nor a field for a master key. Adding an entry therefore
    // leaves it with the single value it came with, and setSequence(4) stores nothing, so
    // sequence() still reads 0.
    void definitionWithoutSequence()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        const int plainNo = ItemFixture::no("IvPlain");
        master.addToList(plainNo, new OrveloItem(ItemFixture::item("IvPlain", {{"Value", "v"}})));
        const OrveloItem stored = master.list(plainNo).first();
        QCOMPARE(stored.sequence(), 0);
        QCOMPARE(stored.values().size(), 1);
        OrveloItem plain = ItemFixture::item("IvPlain");
        plain.setSequence(4);
        QCOMPARE(plain.sequence(), 0);
        QVERIFY(plain.values().isEmpty());
    }

    // The whole tree stands before the master's id changes, so the new id found below can have
    // come only from that one setValue. It goes from Id to the detail's MasterId, from there to
    // MasterRef of the sub entry, and to OwnerId of the group.
    void foreignKeysTravelDown()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        OrveloItem d = detail("a");
        // The sub entry is in place before the detail joins the master, so the change has two
        // levels to pass through.
        d.setList(ItemFixture::no("IvSub"), {ItemFixture::item("IvSub", {{"Text", "t"}})});
        master.setList(detailNo(), {d});
        OV_GroupItem *group = new OV_GroupItem(ItemFixture::group());
        group->setValue(QStringLiteral("Lang"), 1);
        master.addToList(ItemFixture::no("IvTextGroup"), group);

        const QUuid newId = QUuid::createUuid();
        master.setValue(QStringLiteral("Id"), newId);
        const OrveloItem storedDetail = master.list(detailNo()).first();
        QCOMPARE(storedDetail.value(QStringLiteral("MasterId")).toUuid(), newId);
        // The detail's MasterId is itself a key its details refer to.
        const OrveloItem sub = storedDetail.list(ItemFixture::no("IvSub")).first();
        QCOMPARE(sub.value(QStringLiteral("MasterRef")).toUuid(), newId);
        // DetailRef follows the detail's own id, not the master's; the two references in one sub
        // entry come from different fields of the detail.
        QCOMPARE(sub.value(QStringLiteral("DetailRef")), storedDetail.value(QStringLiteral("DetailId")));
        QCOMPARE(master.groups().begin().value().value(QStringLiteral("OwnerId")).toUuid(), newId);

        // A null master key removes the field below.
        master.setValue(QStringLiteral("Id"), QVariant());
        // Asks for the field itself, because reading its value could not tell a missing entry from
        // one that holds an invalid value.
        QVERIFY(!master.list(detailNo()).first().values().contains(ItemFixture::id("IvDetail", "MasterId")));
    }

    // Room is reserved on three levels, master, detail and sub entry, so that a squeeze() that
    // stopped at the master would leave spare capacity further down and fail the last check.
    void squeezeFreesRoomAndKeepsTheTree()
    {
        OrveloItem master = ItemFixture::item("IvMaster", {{"Code", "M1"}});
        master.reserveValues(40);
        OrveloItem d = detail("a");
        d.reserveValues(40);
        OrveloItem sub = ItemFixture::item("IvSub", {{"Text", "t"}});
        sub.reserveValues(40);
        d.setList(ItemFixture::no("IvSub"), {sub});
        master.setList(detailNo(), {d, detail("b")});
        OV_GroupItem *group = new OV_GroupItem(ItemFixture::group());
        group->setValue(QStringLiteral("Lang"), 1);
        master.addToList(ItemFixture::no("IvTextGroup"), group);
        // The JSON form holds no reference to the item's storage, so it stays a valid reference
        // while squeeze() rebuilds the maps below.
        const QJsonObject before = master.toJson();

        master.squeeze();
        QCOMPARE(master.toJson(), before);
        const OrveloItem storedDetail = master.list(detailNo()).first();
        const OrveloItem storedSub = storedDetail.list(ItemFixture::no("IvSub")).first();
        for (const OrveloItem &item : {master, storedDetail, storedSub})
            QCOMPARE(item.values().capacity(), item.values().size());
    }

    // The result tells whether the detail has a field that refers to the given master field. Name
    // has none, so the call returns false and changes no value; Id is referred to by MasterId, so
    // it returns true.
    void setForeignKeyValueOfUnmappedField()
    {
        OrveloItem d = detail("a");
        const OV_ValueMap before = d.values();
        QVERIFY(!d.setForeignKeyValue(ItemFixture::id("IvMaster", "Name"), QStringLiteral("x")));
        QCOMPARE(d.values(), before);
        QVERIFY(d.setForeignKeyValue(ItemFixture::id("IvMaster", "Id"), QUuid::createUuid()));
    }

    // One write on the master has to reach three kinds of children: entries of a list, a group,
    // and the single item placed with setItem, which is read back under the same number 7.
    void masterValuesTravelDown()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        master.setList(detailNo(), {detail("a"), detail("b")});
        OV_GroupItem *group = new OV_GroupItem(ItemFixture::group());
        group->setValue(QStringLiteral("Lang"), 1);
        master.addToList(ItemFixture::no("IvTextGroup"), group);
        master.setItem(7, detail("sub"));

        master.setValue(QStringLiteral("Code"), QStringLiteral("NEW"));
        for (const OrveloItem &entry : master.list(detailNo()))
            QCOMPARE(entry.value(QStringLiteral("MasterCode")).toString(), QStringLiteral("NEW"));
        QCOMPARE(master.groups().begin().value().value(QStringLiteral("MasterCode")).toString(), QStringLiteral("NEW"));
        QCOMPARE(master.items().value(7).value(QStringLiteral("MasterCode")).toString(), QStringLiteral("NEW"));

        // storeValue keeps even an empty value and still passes it on.
        master.storeValue(QStringLiteral("Code"), QVariant(QString()));
        QVERIFY(master.values().contains(ItemFixture::id("IvMaster", "Code")));
        // The master keeps its empty Code, but in the detail the field is removed, as happens
        // below a null key.
        QVERIFY(!master.list(detailNo()).first().values().contains(ItemFixture::id("IvDetail", "MasterCode")));
    }

    void replacingLists()
    {
        OrveloItem master = ItemFixture::item("IvMaster", {{"Code", "M"}});
        master.setLists({{105, {detail("a")}}, {107, {detail("b")}}, {109, {detail("c")}}});
        // Replacing works per list number. List 105 now has two entries and 107 becomes empty,
        // while 109, which this call does not mention, keeps its entry from the first call.
        master.setLists({{105, {detail("x"), detail("y")}}, {107, {}}});
        QCOMPARE(master.list(105).size(), 2);
        QVERIFY(master.list(107).isEmpty());
        QCOMPARE(master.list(109).size(), 1);
        // setLists passes no keys; setList and setDynamicLists do.
        QVERIFY(!master.list(105).first().value(QStringLiteral("MasterId")).isValid());
        master.setList(detailNo(), {detail("d")});
        QCOMPARE(master.list(detailNo()).first().value(QStringLiteral("MasterCode")).toString(), QStringLiteral("M"));
        // Unlike setLists, which leaves the other lists in place, this call leaves dynamicLists()
        // with just the number passed here.
        master.setDynamicLists({{detailNo(), {detail("e")}}});
        QCOMPARE(master.dynamicLists().size(), 1);
        QCOMPARE(master.list(detailNo()).first().value(QStringLiteral("MasterId")), master.value(QStringLiteral("Id")));
    }

    void assignNewIds()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        master.addToList(detailNo(), new OrveloItem(detail("a")));
        master.addToList(detailNo(), new OrveloItem(detail("b")));
        // This copy is the reference for the old ids. assignNewIds must not write through to
        // anything the copy still shares with master, or the checks at the end would find new ids
        // here too.
        const OrveloItem before = master;
        const QUuid oldId = master.value(QStringLiteral("Id")).toUuid();
        OrveloItem::assignNewIds(master);
        const QUuid newId = master.value(QStringLiteral("Id")).toUuid();
        // A null id would also differ from the old one, so being different is not enough.
        QVERIFY(newId != oldId && !newId.isNull());
        const QList<OrveloItem> rows = master.list(detailNo());
        QCOMPARE(rows.size(), 2);
        // Each row needs two changes that fit together: an id of its own that is new, and a
        // MasterId that points to the master's new id. If just the first were done, the rows would
        // still refer to the old master.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(rows.at(i).value(QStringLiteral("MasterId")).toUuid(), newId);
            QVERIFY(rows.at(i).value(QStringLiteral("DetailId")) != before.list(detailNo()).at(i).value(QStringLiteral("DetailId")));
        }
        // The item it was copied from keeps its ids.
        QCOMPARE(before.value(QStringLiteral("Id")).toUuid(), oldId);
        QCOMPARE(before.list(detailNo()).first().value(QStringLiteral("MasterId")).toUuid(), oldId);
    }

    // Both groups have Lang 1 and so the same key. The second is merged into the stored one, which
    // then has LONG from the first and SHORT from the second, and addToList returns the stored
    // group instead of a new one. A group with Lang 2 has another key and is filed beside it.
    void groupsJoinUnderAnEqualKey()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        const int groupNo = ItemFixture::no("IvTextGroup");
        OV_GroupItem *first = new OV_GroupItem(ItemFixture::group());
        first->setValue(QStringLiteral("Lang"), 1);
        first->setValue(QStringLiteral("LONG"), QStringLiteral("long"));
        OrveloItem *stored = master.addToList(groupNo, first);
        OV_GroupItem *second = new OV_GroupItem(ItemFixture::group());
        second->setValue(QStringLiteral("Lang"), 1);
        second->setValue(QStringLiteral("SHORT"), QStringLiteral("short"));
        OrveloItem *joined = master.addToList(groupNo, second);
        QCOMPARE(master.groups().size(), 1);
        QCOMPARE(joined, stored);
        QCOMPARE(joined->value(ItemFixture::id("IvTextGroup", "LONG")).toString(), QStringLiteral("long"));
        QCOMPARE(joined->value(ItemFixture::id("IvTextGroup", "SHORT")).toString(), QStringLiteral("short"));
        // Groups are kept in groups() and must not appear a second time as an ordinary list under
        // the same number.
        QVERIFY(!master.dynamicLists().contains(groupNo));

        OV_GroupItem *other = new OV_GroupItem(ItemFixture::group());
        other->setValue(QStringLiteral("Lang"), 2);
        master.addToList(groupNo, other);
        QCOMPARE(master.groups().size(), 2);
        QCOMPARE(master.groupList(groupNo).size(), 2);
    }

    // Works on the item's data directly, so that no keys are passed down and no groups are joined.
    // Inserting Lang 1 and then Lang 2 gives the order 2, 1. Inserting Lang 1 once more replaces
    // the old group and moves it to the front, giving 1, 2, still with two groups.
    void insertGroupAndGroupList()
    {
        OrveloItemData data;
        OV_GroupItem a = ItemFixture::group();
        a.setValue(QStringLiteral("Lang"), 1);
        OV_GroupItem b = ItemFixture::group();
        b.setValue(QStringLiteral("Lang"), 2);
        data.insertGroup(a.groupKey(), a);
        data.insertGroup(b.groupKey(), b);
        const int n = ItemFixture::no("IvTextGroup");
        QList<OV_GroupItem *> list = data.groupList(n);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0)->value(QStringLiteral("Lang")).toInt(), 2);   // newest first
        QCOMPARE(list.at(1)->value(QStringLiteral("Lang")).toInt(), 1);
        OV_GroupItem a2 = ItemFixture::group();
        a2.setValue(QStringLiteral("Lang"), 1);
        // MasterCode serves as a marker that tells the new group from the one it replaces; it is
        // not part of the key, since both still count as the same group.
        a2.setValue(QStringLiteral("MasterCode"), QStringLiteral("again"));
        data.insertGroup(a2.groupKey(), a2);
        // The pointers are fetched again, because the group that the second of them led to has
        // just been replaced.
        list = data.groupList(n);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0)->value(QStringLiteral("MasterCode")).toString(), QStringLiteral("again"));
        QCOMPARE(list.at(1)->value(QStringLiteral("Lang")).toInt(), 2);
        QCOMPARE(data.groups.size(), 2);
        QVERIFY(data.groupList(999).isEmpty());
    }

    // The first group has no value beside its key field. That hasData() is true after the second
    // call shows that the later group's LONG has arrived under the equal key, with still one group
    // filed.
    void addGroupsReplaces()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        OV_GroupItem g = ItemFixture::group();
        g.setValue(QStringLiteral("Lang"), 1);
        QVERIFY(master.addGroups({{g.groupKey(), g}}));
        OV_GroupItem h = ItemFixture::group();
        h.setValue(QStringLiteral("Lang"), 1);
        h.setValue(QStringLiteral("LONG"), QStringLiteral("x"));
        master.addGroups({{h.groupKey(), h}});
        QCOMPARE(master.groups().size(), 1);
        QVERIFY(master.groups().begin().value().hasData());
    }

    // Every repeat after the first occurrence counts as a duplicate, so "a" three times leaves one
    // and reports two. Invalid entries are dropped only if the list has a repeat: x, !y, z stays
    // as it is, whereas x, !y, x loses y as well, though y is not reported among the duplicates.
    void removeDuplicateEntries_data()
    {
        QTest::addColumn<QStringList>("kinds");    // "!" marks an invalid entry
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("duplicates");
        QTest::newRow("x y x z") << QStringList{"x", "y", "x", "z"} << QStringList{"x", "y", "z"}
                                 << QStringList{"x"};
        QTest::newRow("no repeat keeps invalid") << QStringList{"x", "!y", "z"} << QStringList{"x", "y", "z"}
                                                 << QStringList{};
        QTest::newRow("repeat drops invalid") << QStringList{"x", "!y", "x"} << QStringList{"x"}
                                              << QStringList{"x"};
        QTest::newRow("three times") << QStringList{"a", "a", "a"} << QStringList{"a"} << QStringList{"a", "a"};
    }
    void removeDuplicateEntries()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, duplicates);
        OrveloItem master = ItemFixture::item("IvMaster");
        QList<OrveloItem> entries;
        // Taken by value because remove() changes the string in place; the mark has to be looked
        // for before it is stripped.
        for (QString kind : kinds) {
            const bool invalid = kind.startsWith(QLatin1Char('!'));
            OrveloItem e = detail(kind.remove(QLatin1Char('!')));
            if (invalid)
                e.setState(OrveloItem::StateInvalid);
            entries.append(e);
        }
        master.setList(detailNo(), entries);
        // Lists of definitions without key fields are left alone.
        master.setList(ItemFixture::no("IvPlain"), {ItemFixture::item("IvPlain"), ItemFixture::item("IvPlain")});
        QList<OrveloItem> found;
        // The result says whether any duplicate was found, so it stays false for a list that
        // merely has an invalid entry.
        QCOMPARE(OrveloItem::removeDuplicateEntries(master, found), !duplicates.isEmpty());
        QStringList left;
        for (const OrveloItem &e : master.list(detailNo()))
            left.append(e.value(QStringLiteral("Kind")).toString());
        QCOMPARE(left, remaining);
        QStringList dups;
        // The removed entries come back in the order they were found and carry the duplicate
        // state, whatever state they had before.
        for (const OrveloItem &e : found) {
            dups.append(e.value(QStringLiteral("Kind")).toString());
            QCOMPARE(e.state(), int(OrveloItem::StateDuplicate));
        }
        QCOMPARE(dups, duplicates);
        QCOMPARE(master.list(ItemFixture::no("IvPlain")).size(), 2);
    }

    // The detail "a" stands twice in the master's list, and its first occurrence has two equal sub
    // entries, so one call has to find a duplicate on each level.
    void removeDuplicateEntriesDeeper()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        OrveloItem d = detail("a");
        d.setList(ItemFixture::no("IvSub"), {ItemFixture::item("IvSub", {{"Text", "t"}}),
                                             ItemFixture::item("IvSub", {{"Text", "t"}})});
        master.setList(detailNo(), {d, detail("a")});
        QList<OrveloItem> found;
        QVERIFY(OrveloItem::removeDuplicateEntries(master, found));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).dataDefName(), QStringLiteral("IvDetail"));   // the item's own list first
        QCOMPARE(found.at(1).dataDefName(), QStringLiteral("IvSub"));
        // Shows too which detail survived: the second "a" has no sub entries, so keeping that one
        // would give 0 here instead of 1.
        QCOMPARE(master.list(detailNo()).first().list(ItemFixture::no("IvSub")).size(), 1);
    }
};

// The moc output included below is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
IV_TEST_CLASS(TestItemLists)
#include "tst_item_lists.moc"
