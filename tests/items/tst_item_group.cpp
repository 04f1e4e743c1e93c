/*
 * Checks a group item whose group columns are not stored among its own values but in entry rows,
 * held in items() under the field id of the column. Tests write through setValue(), changeValue()
 * or groupEntry() and then look at both sides: what the group answers for the column, and which
 * field, state and original value the entry got. LONG lands in the entry's Text and LongLocked in
 * the Locked field of the same entry, while Lang stays an ordinary field of the group. The fixture
 * must be set up before the first id lookup, which init() takes care of.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OV_GroupItem.h"
#include "core/items/OrveloItem.h"

#include <QTest>

// The group item: group columns kept in entry rows.
class TestGroupItem : public QObject
{
    Q_OBJECT

    static int g(const char *field) { return ItemFixture::id("IvTextGroup", QLatin1String(field)); }
    // Ids are looked up by name on each call, so no test depends on a fixed field number.
    static int e(const char *field) { return ItemFixture::id("IvTextEntry", QLatin1String(field)); }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and also around each data row,
    // so the rows of changeValue() start from a fresh fixture.
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void readingCreatesNothing()
    {
        const OV_GroupItem group = ItemFixture::group();
        QCOMPARE(group.itemType(), int(OrveloItem::TypeGroup));
        QVERIFY(!group.value(g("LONG")).isValid());
        QVERIFY(!group.value(g("LongLocked")).isValid());
        QVERIFY(group.items().isEmpty());
        QVERIFY(group.isValid());
    }

    void writingCreatesTheEntry()
    {
        OV_GroupItem group = ItemFixture::group();
        // The language is set before the column, so it is there to be copied into LangId when the
        // next write creates the entry.
        group.setValue(QStringLiteral("Lang"), 3);
        QVERIFY(group.setValue(g("LONG"), QStringLiteral("long text")));
        QCOMPARE(group.items().size(), 1);
        const OrveloItem entry = group.items().value(g("LONG"));
        QCOMPARE(entry.dataDefName(), QStringLiteral("IvTextEntry"));
        QCOMPARE(entry.state(), int(OrveloItem::StateNew));
        QCOMPARE(entry.value(e("TypeId")).toInt(), g("LONG"));
        QCOMPARE(entry.value(e("Text")).toString(), QStringLiteral("long text"));
        QCOMPARE(entry.value(e("LangId")).toInt(), 3);   // the group's master value
        QVERIFY(!entry.value(e("EntryId")).toUuid().isNull());
        QCOMPARE(group.value(g("LONG")).toString(), QStringLiteral("long text"));
        // The group's own values hold no group column.
        QVERIFY(!group.values().contains(g("LONG")));
    }

    void linkedColumnWritesTheMappedField()
    {
        OV_GroupItem group = ItemFixture::group();
        group.setValue(g("LongLocked"), true);
        QCOMPARE(group.items().size(), 1);
        // The entry is found under the id of LONG although LongLocked was written: the linked
        // column has no entry of its own.
        const OrveloItem entry = group.items().value(g("LONG"));
        QVERIFY(entry.value(e("Locked")).toBool());
        QVERIFY(!entry.value(e("Text")).isValid());
        QVERIFY(group.value(g("LongLocked")).toBool());
        QVERIFY(!group.value(g("LONG")).isValid());
    }

    void otherFieldsAreOrdinary()
    {
        OV_GroupItem group = ItemFixture::group();
        group.setValue(g("Lang"), 2);
        QCOMPARE(group.value(g("Lang")).toInt(), 2);
        QVERIFY(group.items().isEmpty());
        QVERIFY(group.changeValue(g("Lang"), 5));
        QCOMPARE(group.originalValues().value(g("Lang")).toInt(), 2);
        // Starts as true so that the later check for false proves that effectiveValue() wrote the
        // flag.
        bool own = true;
        QCOMPARE(group.effectiveValue(g("Lang"), &own).toInt(), 5);
        QVERIFY(!own);
        group.setPackageOwn(true);
        group.effectiveValue(g("Lang"), &own);
        QVERIFY(own);
    }

    void changeValue_data()
    {
        QTest::addColumn<int>("entryState");     // -1: no entry yet
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("stateAfter");
        QTest::addColumn<bool>("tracked");
        // Qt Test runs this function before init(), so the rows hold plain values and look up no
        // ids. A null without force changes nothing; with force the entry goes from state 0 to 32
        // and its old text is not tracked.
        QTest::newRow("null, no force") << 0 << QVariant() << false << false << 0 << false;
        QTest::newRow("null, force") << 0 << QVariant() << true << true << 32 << false;
        QTest::newRow("value on stored entry") << 0 << QVariant("new") << false << true << 0 << true;
        QTest::newRow("same value on stored entry") << 0 << QVariant("old") << false << false << 0 << false;
        QTest::newRow("value on new entry") << 1 << QVariant("new") << false << true << 1 << false;
        // Writing over a deleted row gives state 1 and no original value, the same result as
        // creating the entry.
        QTest::newRow("value on deleted row") << 128 << QVariant("new") << false << true << 1 << false;
        QTest::newRow("value creates entry") << -1 << QVariant("new") << false << true << 1 << false;
    }
    void changeValue()
    {
        QFETCH(int, entryState);
        QFETCH(QVariant, value);
        QFETCH(bool, force);
        QFETCH(bool, result);
        QFETCH(int, stateAfter);
        QFETCH(bool, tracked);
        OV_GroupItem group = ItemFixture::group();
        // With -1 nothing is written beforehand, so changeValue() has to create the entry itself.
        if (entryState >= 0) {
            group.setValue(g("LONG"), QStringLiteral("old"));
            group.groupEntry(g("LONG"))->setState(entryState);
        }
        QCOMPARE(group.changeValue(g("LONG"), value, force), result);
        const OrveloItem entry = group.items().value(g("LONG"));
        QCOMPARE(entry.state(), stateAfter);
        QCOMPARE(entry.originalValues().contains(e("Text")), tracked);
        if (stateAfter == OrveloItem::StateRemove) {
            QVERIFY(entry.isDeleted());
            // Refused rows skip this check, because there the column still holds "old" rather than
            // the passed value.
            QVERIFY(!entry.value(e("Text")).isValid());
        } else if (result) {
            QCOMPARE(group.value(g("LONG")), value);
        }
        // The group item keeps no original values of its own for a column.
        QVERIFY(!group.originalValues().contains(g("LONG")));
    }

    void groupEntryOfOrdinaryField()
    {
        OV_GroupItem group = ItemFixture::group();
        QCOMPARE(group.groupEntry(g("Lang")), nullptr);
        // Asking for the entry is enough to create it: no value was written, yet SHORT and LONG
        // make up the two items counted below.
        QVERIFY(group.groupEntry(g("SHORT")) != nullptr);
        QCOMPARE(group.groupEntry(g("LongLocked")), group.groupEntry(g("LONG")));
        QCOMPARE(group.items().size(), 2);
    }

    void writesDetachTheGroup()
    {
        OV_GroupItem group = ItemFixture::group();
        group.setValue(g("LONG"), QStringLiteral("a"));
        // The copy may share data with the group until it is written; the write must then separate
        // the nested entry too, or "b" would show up in both.
        OV_GroupItem copy = group;
        copy.setValue(g("LONG"), QStringLiteral("b"));
        QCOMPARE(group.value(g("LONG")).toString(), QStringLiteral("a"));
        QCOMPARE(copy.value(g("LONG")).toString(), QStringLiteral("b"));
    }

    void hasData()
    {
        OV_GroupItem group = ItemFixture::group();
        group.setValue(g("Lang"), 1);
        group.setValue(g("MasterCode"), QStringLiteral("M"));
        QVERIFY(!group.hasData());
        // A list that is present but empty does not count as data, whereas a list with one
        // default-made item does.
        group.setList(ItemFixture::no("IvPlain"), {});
        QVERIFY(!group.hasData());
        group.setList(ItemFixture::no("IvPlain"), {OrveloItem()});
        QVERIFY(group.hasData());
        OV_GroupItem withEntry = ItemFixture::group();
        withEntry.setValue(g("SHORT"), QStringLiteral("s"));
        QVERIFY(withEntry.hasData());
    }

    void joinGroupEntries()
    {
        OV_GroupItem a = ItemFixture::group();
        a.setValue(g("LONG"), QStringLiteral("a-long"));
        OV_GroupItem b = ItemFixture::group();
        b.setValue(g("LONG"), QStringLiteral("b-long"));
        b.setValue(g("SHORT"), QStringLiteral("b-short"));
        // LONG exists on both sides and SHORT only in b, so the union has two entries, not three.
        QVERIFY(a.joinGroupEntries(&b));
        QCOMPARE(a.items().size(), 2);
        QCOMPARE(a.value(g("LONG")).toString(), QStringLiteral("b-long"));   // the joined entry wins
        QCOMPARE(a.value(g("SHORT")).toString(), QStringLiteral("b-short"));

        OrveloItem otherDefinition = ItemFixture::item("IvPlain");
        QVERIFY(!a.joinGroupEntries(&otherDefinition));
        QCOMPARE(a.items().size(), 2);

        // A group without a definition has nothing to merge into and takes over b as a whole,
        // sharing its data.
        OV_GroupItem unnamed;
        QVERIFY(unnamed.joinGroupEntries(&b));
        QVERIFY(unnamed.isSharedWith(b));
    }
};

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included below it.
IV_TEST_CLASS(TestGroupItem)
#include "tst_item_group.moc"
