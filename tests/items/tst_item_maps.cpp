/*
 * Tests the two maps beneath an item, one from int keys to values and one from group keys to
 * groups, and then the shortcuts that fill an item from its definition. The map tests settle
 * order, uniqueness and independence of copies, on which the later comparisons of whole value maps
 * rest. A shortcut, be it for a new item, a row that was read or an item made with spare room, is
 * checked against an item built the plain way from the same definition. Auto ids differ from item
 * to item, so they are checked on their own and kept out of these comparisons.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_ItemFactory.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OV_IntMap.h"
#include "core/items/OrveloItemData.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUuid>
#include <QTest>

#include <memory>

// The flat maps an item keeps its values, lists and groups in, and the
// one-step definition of new items.
class TestItemMaps : public QObject
{
    Q_OBJECT

    static QList<int> keysOf(const OV_ValueMap &map)
    {
        // Walks the iterators instead of calling keys(), so the test can hold both against the
        // expected order independently.
        QList<int> keys;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            keys.append(it.key());
        return keys;
    }

private Q_SLOTS:
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void intMapKeepsKeysSortedAndUnique_data()
    {
        QTest::addColumn<QList<int>>("inserted");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("ascending") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3};
        QTest::newRow("descending") << QList<int>{9, 5, 1} << QList<int>{1, 5, 9};
        QTest::newRow("middle") << QList<int>{1, 100, 50, 75, 25} << QList<int>{1, 25, 50, 75, 100};
        QTest::newRow("repeated") << QList<int>{4, 4, 2, 4} << QList<int>{2, 4};
        QTest::newRow("negative and zero") << QList<int>{0, -1, 3} << QList<int>{-1, 0, 3};
        // Ten falling keys: each insert lands in front of all earlier entries, so the map has to
        // shift and grow at the same time.
        QTest::newRow("past first block") << QList<int>{20, 19, 18, 17, 16, 15, 14, 13, 12, 11}
                                          << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    }
    void intMapKeepsKeysSortedAndUnique()
    {
        QFETCH(QList<int>, inserted);
        QFETCH(QList<int>, expected);
        OV_ValueMap map;
        // Each value is derived from its key, 50 giving 500, so an insert that moved the keys but
        // not their values would show up in the lookup below. In the row with 4, 4, 2, 4 the
        // repeated key must overwrite and not add, leaving two entries.
        for (int key : inserted)
            map.insert(key, key * 10);
        QCOMPARE(keysOf(map), expected);
        QCOMPARE(map.keys(), expected);
        QCOMPARE(map.size(), expected.size());
        for (int key : expected) {
            QVERIFY(map.contains(key));
            QCOMPARE(map.value(key).toInt(), key * 10);
        }
        // No test row uses the key 1000. A missing key gives an invalid value, or the fallback if
        // one is passed.
        QVERIFY(!map.contains(1000));
        QVERIFY(!map.value(1000).isValid());
        QCOMPARE(map.value(1000, 5).toInt(), 5);
    }

    void intMapEditing()
    {
        // The list is out of key order on purpose; the map has to sort it while it is built.
        OV_ValueMap map{{3, QStringLiteral("c")}, {1, QStringLiteral("a")}, {2, QStringLiteral("b")}};
        map.insert(2, QStringLiteral("B"));
        QCOMPARE(map.value(2).toString(), QStringLiteral("B"));
        // remove() returns the number of entries removed, so a second call for the same key gives
        // 0.
        QCOMPARE(map.remove(2), 1);
        QCOMPARE(map.remove(2), 0);
        QCOMPARE(map.keys(), (QList<int>{1, 3}));
        QCOMPARE(map.take(1).toString(), QStringLiteral("a"));
        // Taking a key that is no longer there gives an invalid value and changes nothing.
        QVERIFY(!map.take(1).isValid());
        // Writing through the index operator creates the entry. After this the map holds 3 and 7,
        // which the erase below relies on.
        map[7] = 70;
        map[7] = map[7].toInt() + 1;
        QCOMPARE(map.value(7).toInt(), 71);
        // erase returns the entry after the erased one
        auto it = map.erase(map.constFind(3));
        QCOMPARE(it.key(), 7);
        QCOMPARE(map.keys(), (QList<int>{7}));
        QVERIFY(map.find(3) == map.end());
        map.clear();
        QVERIFY(map.isEmpty());
    }

    void intMapCopiesAreIndependent()
    {
        OV_ValueMap original{{1, 1}, {2, 2}};
        OV_ValueMap copy = original;
        // Copying shares the data; the first write to either copy has to separate them.
        QVERIFY(copy.isSharedWith(original));
        // Two kinds of write are tried on the copy, a new key and the overwriting of an existing
        // one, and neither may reach the original.
        copy.insert(3, 3);
        copy.insert(1, 100);
        QCOMPARE(original.keys(), (QList<int>{1, 2}));
        QCOMPARE(original.value(1).toInt(), 1);
        OV_ValueMap edited = original;
        // Writes through mutable iterators instead of insert(). The map has to separate its data
        // before it hands out references, otherwise the original's 2 would turn into 4 as well.
        for (QVariant &value : edited)
            value = value.toInt() * 2;
        QCOMPARE(original.value(2).toInt(), 2);
        QCOMPARE(edited.value(2).toInt(), 4);
        QVERIFY(edited != original);
        edited = original;
        QVERIFY(edited == original);
        // Appending at the end: the last key replaced, a key above it added,
        // only the last key removed; the shared original stays.
        OV_ValueMap appended = original;
        // On {1, 2}, the first call replaces the value of the last key, the second adds 5 behind
        // it. removeLast(4) then does nothing, because the last key is 5, so the keys are 1, 2, 5.
        appended.insertLast(2, 20);
        appended.insertLast(5, 5);
        appended.removeLast(4);
        QCOMPARE(appended.keys(), (QList<int>{1, 2, 5}));
        QCOMPARE(appended.value(2).toInt(), 20);
        appended.removeLast(5);
        QCOMPARE(appended.keys(), (QList<int>{1, 2}));
        QCOMPARE(original.value(2).toInt(), 2);
        OV_ValueMap empty;
        // On an empty map removeLast has no effect, and insertLast makes the first entry.
        empty.removeLast(1);
        empty.insertLast(1, 1);
        QCOMPARE(empty.keys(), QList<int>{1});
    }

    // Keys are compared by content: german and germanAgain are built separately and still name the
    // same entry. The map also remembers the order of filing, which insertNewest changes and
    // insert leaves alone for a key that is already there.
    void groupMapFilingOrder()
    {
        OV_GroupMap groups;
        const OV_GroupKey german(OV_ValueMap{{1, QStringLiteral("de")}}, {1}, {}, 7);
        const OV_GroupKey english(OV_ValueMap{{1, QStringLiteral("en")}}, {1}, {}, 7);
        const OV_GroupKey germanAgain(OV_ValueMap{{1, QStringLiteral("de")}}, {1}, {}, 7);
        OV_GroupItem first = ItemFixture::group();
        OV_GroupItem second = ItemFixture::group();
        OV_GroupItem third = ItemFixture::group();
        const int no = first.dataDefNo();
        groups.insertNewest(german, first);
        groups.insertNewest(english, second);
        QCOMPARE(groups.size(), 2);
        QVERIFY(groups.contains(germanAgain));
        QList<OV_GroupItem *> newest = groups.newestFirst(no);
        QCOMPARE(newest.size(), 2);
        // Sharing is tested instead of equality, since the three groups come from the same fixture
        // call and their contents would not tell them apart.
        QVERIFY(newest.at(0)->isSharedWith(second));
        QVERIFY(newest.at(1)->isSharedWith(first));
        // An equal key is replaced and becomes the newest.
        groups.insertNewest(germanAgain, third);
        QCOMPARE(groups.size(), 2);
        QVERIFY(groups.newest(no).isSharedWith(third));
        QVERIFY(groups.value(german).isSharedWith(third));
        // insert keeps the place of an equal key.
        groups.insert(english, first);
        // The english entry now holds first, but the german one filed before it stays the newest.
        QVERIFY(groups.newest(no).isSharedWith(third));
        QVERIFY(groups.value(english).isSharedWith(first));
        // For a number without groups the list is empty and newest() gives a default group, so
        // callers get no null pointer to handle.
        QVERIFY(groups.newestFirst(no + 1000).isEmpty());
        QCOMPARE(groups.newest(no + 1000).dataDefNo(), OV_GroupItem().dataDefNo());
        groups.erase(groups.constFind(german));
        QCOMPARE(groups.keys(), (QList<OV_GroupKey>{english}));
    }

    // A new item made in one step equals one given its definition value by value.
    void newItemDefinedInOneStep_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::newRow("defaults and auto id") << QStringLiteral("IvMaster");
        QTest::newRow("detail") << QStringLiteral("IvDetail");
        QTest::newRow("no key") << QStringLiteral("IvPlain");
    }
    void newItemDefinedInOneStep()
    {
        QFETCH(QString, dataDefId);
        OV_DataDef def = OV_DataObjectManager::instance()->dataDef(dataDefId);
        def.setDefault(QStringLiteral("Name"), QString(""));   // a typed null string is kept
        def.setDefault(QStringLiteral("Note"), QVariant());    // an invalid default is not
        OrveloItem stepwise;
        stepwise.setDataDef(def);
        OrveloItem oneStep;
        oneStep.setDataDefOnNewItem(def);
        const int autoId = def.autoIdFieldId();
        OV_ValueMap expected = stepwise.values();
        OV_ValueMap actual = oneStep.values();
        // -1 means that the definition has no auto id. Otherwise both items must have made one of
        // their own: equal ids would mean that a generated id had been stored with the definition
        // and handed out again. After that the field is taken out, so the maps can be compared
        // whole.
        if (autoId != -1) {
            QVERIFY(!actual.value(autoId).toUuid().isNull());
            QVERIFY(actual.value(autoId) != expected.value(autoId));
            expected.remove(autoId);
            actual.remove(autoId);
        }
        QCOMPARE(actual, expected);
        QCOMPARE(oneStep.dataDefName(), dataDefId);
        // The shared defaults are not written through by the item.
        oneStep.setValue(QStringLiteral("Amount"), 99);
        OrveloItem next;
        next.setDataDefOnNewItem(def);
        // The item made after the write of 99 must still get the original default. For definitions
        // without an Amount the id is -1, both lookups give an invalid value and the comparison
        // holds.
        QCOMPARE(next.values().value(def.fieldIdsByName().value(QStringLiteral("Amount"), -1)),
                 stepwise.values().value(def.fieldIdsByName().value(QStringLiteral("Amount"), -1)));
    }

    // A row read in one step holds what setDataDef and a setValue per
    // column in turn give: defaults the row overrides and those it leaves
    // (below, between and above its columns), a null that clears a default,
    // a column the definition does not know, a column given twice, columns
    // out of key order, a value the item held before.
    void readRowAsValueByValue_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("heldBefore");
        // Per column the null an invalid value stands for (none: empty).
        QTest::addColumn<QVariantList>("nulls");
        // A valid variant of type QString that holds a null, unlike QVariant(), which is invalid.
        // The distinction matters here, because an entry of the nulls column replaces invalid
        // values and not this one.
        const QVariant nullText = QVariant(QMetaType::fromType<QString>());
        QTest::newRow("defaults overridden and left")
            << QStringList{"Id", "Name", "Amount", "Flag"}
            << QVariantList{QUuid::createUuid(), "n", 3, true} << false << QVariantList{};
        QTest::newRow("a null clears a default")
            << QStringList{"Id", "Code", "Note"} << QVariantList{QUuid::createUuid(), nullText, QVariant()}
            << false << QVariantList{};
        QTest::newRow("a column unknown to the definition")
            << QStringList{"Id", "Price", "?"} << QVariantList{QUuid::createUuid(), 2.25, "x"}
            << false << QVariantList{};
        // The stepwise item writes 4 and then 5, so the later column has to win in the one-step
        // path too.
        QTest::newRow("a column given twice")
            << QStringList{"Id", "Amount", "Amount"} << QVariantList{QUuid::createUuid(), 4, 5}
            << false << QVariantList{};
        QTest::newRow("a column given twice, null the second time")
            << QStringList{"Id", "Amount", "Amount"} << QVariantList{QUuid::createUuid(), 4, QVariant()}
            << false << QVariantList{};
        QTest::newRow("columns out of key order")
            << QStringList{"Note", "Id", "Code", "Amount"}
            << QVariantList{"late", QUuid::createUuid(), "c", QVariant()} << false << QVariantList{};
        QTest::newRow("no auto id in the row") << QStringList{"Name"} << QVariantList{"only"}
            << false << QVariantList{};
        QTest::newRow("a value held before")
            << QStringList{"Id", "Name"} << QVariantList{QUuid::createUuid(), "n"} << true << QVariantList{};
        QTest::newRow("no columns") << QStringList{} << QVariantList{} << false << QVariantList{};
        // The nulls differ in type, and for Id and Note there is none. The comparison includes
        // type names, so each invalid value has to end up as the null of its own column.
        QTest::newRow("invalid values stand for their column's null")
            << QStringList{"Id", "Code", "Amount", "Note", "Name"}
            << QVariantList{QUuid::createUuid(), QVariant(), QVariant(), QVariant(), QVariant()} << false
            << QVariantList{QVariant(), nullText, QVariant(QMetaType::fromType<int>()), QVariant(),
                            QVariant(QMetaType::fromType<QDate>())};
        // The nulls are offered for Code and Amount too, but must not displace the values "x" and
        // 7 that the row really has.
        QTest::newRow("a value given besides a column's null")
            << QStringList{"Id", "Code", "Amount"} << QVariantList{QUuid::createUuid(), "x", 7} << false
            << QVariantList{QVariant(), nullText, QVariant(QMetaType::fromType<int>())};
    }

    void readRowAsValueByValue()
    {
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QFETCH(bool, heldBefore);
        QFETCH(QVariantList, nulls);
        OV_DataDef def = OV_DataObjectManager::instance()->dataDef(QStringLiteral("IvMaster"));
        // Defaults for Code, Note and Price give the row something to override, clear or leave,
        // depending on the columns it brings.
        def.setDefault(QStringLiteral("Code"), QStringLiteral("C"));
        def.setDefault(QStringLiteral("Note"), QStringLiteral("N"));
        def.setDefault(QStringLiteral("Price"), 1.5);
        QList<int> ids;
        // A column name the definition does not know gets the id 99999, so it still reaches both
        // items as a field without a name.
        for (const QString &name : std::as_const(columns))
            ids.append(def.fieldIdsByName().value(name, 99999));
        OrveloItem filled;
        OrveloItem stepwise;
        // Both items get the same earlier value, so the row is also tried on an item that is not
        // empty.
        if (heldBefore) {
            const int stamp = def.fieldIdsByName().value(QStringLiteral("Stamp"));
            filled.setValue(stamp, QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
            stepwise.setValue(stamp, QDateTime(QDate(2024, 5, 6), QTime(7, 8)));
        }
        // The one-step path works on a copy, because values is needed unchanged for the stepwise
        // item and the id check below.
        QVariantList row = values;
        const OrveloItem::RowShape shape(&def, ids, nulls);
        filled.setReadRow(shape, row);
        stepwise.setDataDef(def);
        for (qsizetype k = 0; k < ids.size(); ++k) {
            // Replaces an invalid value by its column's null, which is what the one-step path has
            // to do by itself. Most test rows pass an empty nulls list; the size check then leaves
            // the invalid value as it is.
            const bool null = !values.at(k).isValid() && k < nulls.size();
            stepwise.setValue(ids.at(k), null ? nulls.at(k) : values.at(k));
        }
        // Turns each value into key, type name and text. The type name is needed because a null
        // text and a null date both give an empty string and would otherwise pass as equal.
        const auto texts = [&def](const OrveloItem &item) {
            QStringList list;
            for (auto it = item.values().cbegin(); it != item.values().cend(); ++it) {
                // An auto id made by the item, not read, is only checked to be there.
                const bool made = it.key() == def.autoIdFieldId() && !it.value().toUuid().isNull();
                list << QStringLiteral("%1 %2 %3")
                            .arg(it.key())
                            .arg(QString::fromLatin1(it.value().typeName()),
                                 made ? QStringLiteral("uuid") : it.value().toString());
            }
            return list;
        };
        // The text form hides the auto id, so it is checked here: an id given in the row must
        // arrive unchanged, and without one the item has to make its own.
        if (!ids.contains(def.autoIdFieldId()))
            QVERIFY(!filled.value(def.autoIdFieldId()).toUuid().isNull());
        else
            QCOMPARE(filled.value(def.autoIdFieldId()), values.at(ids.indexOf(def.autoIdFieldId())));
        QCOMPARE(texts(filled), texts(stepwise));
        QCOMPARE(filled.dataDefName(), QStringLiteral("IvMaster"));
    }

    // The item already has Amount 3 when it gets its definition, whose default for that field is
    // 7. The one-step path may fill the map directly only if it is empty; here it has to respect
    // what is there.
    void oneStepOnAnItemWithValuesGoesValueByValue()
    {
        const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(QStringLiteral("IvMaster"));
        OrveloItem item;
        const int amount = def.fieldIdsByName().value(QStringLiteral("Amount"));
        item.setValue(amount, 3);
        item.setDataDefOnNewItem(def);
        QCOMPARE(item.value(amount).toInt(), 3);   // a set value is not overwritten by the default
    }

    // Room made for values leaves the values as they are (the auto id aside).
    void factoryRoomForValues_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<int>("room");
        QTest::newRow("group item") << QStringLiteral("IvTextGroup") << 12;
        QTest::newRow("defaults and auto id") << QStringLiteral("IvMaster") << 12;
        // Asks for less room than the defaults need; the room is a minimum and must not cut any of
        // them off.
        QTest::newRow("room below the defaults") << QStringLiteral("IvMaster") << 1;
        QTest::newRow("no key") << QStringLiteral("IvPlain") << 40;
    }
    void factoryRoomForValues()
    {
        QFETCH(QString, dataDefId);
        QFETCH(int, room);
        const OV_DataDef def = OV_DataObjectManager::instance()->dataDef(dataDefId);
        // create() returns an object the caller has to delete, so both are held by smart pointers.
        const std::unique_ptr<OrveloItem> plain(OV_ItemFactory::create(def));
        const std::unique_ptr<OrveloItem> roomy(OV_ItemFactory::create(def, room));
        QVERIFY(plain && roomy);
        QCOMPARE(roomy->itemType(), plain->itemType());
        // Compared with >= because the defaults may need more than the room asked for, as with a
        // room of 1.
        QVERIFY(roomy->values().capacity() >= room);
        OV_ValueMap expected = plain->values();
        OV_ValueMap actual = roomy->values();
        const int autoId = def.autoIdFieldId();
        if (autoId != -1) {
            // The id is checked to be there and then removed from both maps, since each item makes
            // a different one.
            QVERIFY(!actual.value(autoId).toUuid().isNull());
            expected.remove(autoId);
            actual.remove(autoId);
        }
        QCOMPARE(actual, expected);
        // Besides the values, the room must not change which sub-items the factory sets up.
        QCOMPARE(roomy->items().keys(), plain->items().keys());
    }

    // The item type depends on the definition: IvTextGroup gives a group item, IvMaster an
    // ordinary one with its default Amount of 7 and a generated id.
    void factoryItemsOfEveryKindGetTheirDefaults()
    {
        // Group items write their defaults through their own setValue.
        std::unique_ptr<OrveloItem> group(
            OV_ItemFactory::create(OV_DataObjectManager::instance()->dataDef(QStringLiteral("IvTextGroup"))));
        QVERIFY(group);
        QCOMPARE(group->itemType(), int(OrveloItem::TypeGroup));
        std::unique_ptr<OrveloItem> master(
            OV_ItemFactory::create(OV_DataObjectManager::instance()->dataDef(QStringLiteral("IvMaster"))));
        QVERIFY(master);
        QCOMPARE(master->value(QStringLiteral("Amount")).toInt(), 7);
        QVERIFY(!master->value(QStringLiteral("Id")).toUuid().isNull());
    }
};

IV_TEST_CLASS(TestItemMaps)
#include "tst_item_maps.moc"
