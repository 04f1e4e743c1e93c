/*
 * Checks the item type as a value whose copies share one payload: ordinary writes split a copy
 * off, shared writes reach its siblings, and tracked writes remember the value they replaced.
 * Table-driven slots pair a data function with a body, so one body runs once for each named row.
 * Items come from ItemFixture, which has to be set up before a definition or field number is
 * looked up. The later slots use small item subclasses that record which number they were asked
 * for, which makes the walk along a path visible step by step.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/QtCompat.h"
#include "core/Uuid.h"
#include "core/items/OV_DataDefPath.h"
#include "core/items/OV_UiParameterSet.h"
#include "core/items/OrveloItem.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QtConcurrent/QtConcurrentMap>
#include <QUuid>

// Sharing, ordinary and shared writes, change tracking, states and flags.
class TestItemCore : public QObject
{
    Q_OBJECT

    static int f(const char *field) { return ItemFixture::id("IvMaster", QLatin1String(field)); }

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row as well as each test function, so what
    // one row writes cannot leak into the next.
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    // An unbound item reports definition number -1, while state and item type start at 0.
    void freshItem()
    {
        const OrveloItem item;
        QCOMPARE(item.state(), 0);
        QCOMPARE(item.itemType(), 0);
        QVERIFY(item.values().isEmpty());
        QCOMPARE(item.dataDefNo(), -1);
        // Two unbound items point at the same definition data, so sharing is checked here and not
        // just equality.
        QVERIFY(item.dataDef().sharesDataWith(OrveloItem().dataDef()));
        QCOMPARE(OrveloItem(2).itemType(), 2);
    }

    // The value is set before the copy is made, so both items start from one payload and a later
    // difference can only come from the write to b.
    void copiesShareUntilWritten()
    {
        OrveloItem a = ItemFixture::item("IvMaster");
        a.setValue(f("Name"), QStringLiteral("one"));
        OrveloItem b = a;
        QVERIFY(a.isSharedWith(b));
        b.setValue(f("Name"), QStringLiteral("two"));
        QVERIFY(!a.isSharedWith(b));
        QCOMPARE(a.value(f("Name")).toString(), QStringLiteral("one"));
        QCOMPARE(b.value(f("Name")).toString(), QStringLiteral("two"));
        // Self-assignment must not release or reset the payload it is about to take over, so the
        // value is read again afterwards.
        a = a;
        QCOMPARE(a.value(f("Name")).toString(), QStringLiteral("one"));
    }

    // Every ordinary write detaches; the copy keeps the value it had.
    void ordinaryWritesDetach_data()
    {
        // The row carries only a number that the switch in the test body maps to a call, so a new
        // row needs a new case. A number without a case would leave the copy shared and fail the
        // first check.
        QTest::addColumn<int>("write");
        QTest::newRow("setValue") << 0;
        QTest::newRow("setValue by name") << 1;
        QTest::newRow("changeValue") << 2;
        QTest::newRow("changeValue by name") << 3;
        QTest::newRow("removeAllValues") << 4;
        QTest::newRow("clearFieldValues") << 5;
        QTest::newRow("setPackageOwn") << 6;
        QTest::newRow("storeValue") << 7;
    }
    void ordinaryWritesDetach()
    {
        QFETCH(int, write);
        OrveloItem original = ItemFixture::item("IvMaster");
        original.setValue(f("Name"), QStringLiteral("kept"));
        // From here both items share one payload, so the write in the switch is the first thing
        // that can separate them.
        OrveloItem copy = original;
        switch (write) {
        case 0: copy.setValue(f("Name"), QStringLiteral("x")); break;
        case 1: copy.setValue(QStringLiteral("Name"), QStringLiteral("x")); break;
        case 2: copy.changeValue(f("Name"), QStringLiteral("x")); break;
        case 3: copy.changeValue(QStringLiteral("Name"), QStringLiteral("x")); break;
        case 4: copy.removeAllValues(); break;
        case 5: copy.clearFieldValues(); break;
        // Package ownership is not a field value, yet writing it must detach too.
        case 6: copy.setPackageOwn(true); break;
        case 7: copy.storeValue(QStringLiteral("Name"), QStringLiteral("x")); break;
        }
        QVERIFY(!copy.isSharedWith(original));
        QCOMPARE(original.value(f("Name")).toString(), QStringLiteral("kept"));
        // changeValue records an original value along with the new one. That record belongs to the
        // copy's payload and must not turn up in the item it was copied from.
        QVERIFY(original.originalValues().isEmpty());
        QVERIFY(!original.packageOwn());
    }

    // Shared writes reach every copy.
    void sharedWritesReachCopies_data()
    {
        // Numbers select a case as in the detaching test, but here a number without a case would
        // do no write and still pass the closing sharing check. Add the row and its case together.
        QTest::addColumn<int>("write");
        QTest::newRow("setValueShared") << 0;
        QTest::newRow("setValueShared by name") << 1;
        QTest::newRow("setState") << 2;
        QTest::newRow("setNew") << 3;
        QTest::newRow("setChanged") << 4;
        QTest::newRow("setDeleted") << 5;
        QTest::newRow("clearOriginalValues") << 6;
        QTest::newRow("resetChangeInfo") << 7;
    }
    void sharedWritesReachCopies()
    {
        QFETCH(int, write);
        OrveloItem original = ItemFixture::item("IvMaster");
        // The tracked change and the new flag give the clearing cases something to remove. Without
        // them clearOriginalValues, setNew(false) and resetChangeInfo would pass without doing
        // anything.
        original.changeValue(f("Name"), QStringLiteral("changed"));
        original.setNew(true);
        OrveloItem copy = original;
        switch (write) {
        case 0:
            // The write goes through the copy and the check reads the original, here and in the
            // other cases, so a write that detached first would be caught.
            copy.setValueShared(f("Price"), 2.5);
            QCOMPARE(original.value(f("Price")).toDouble(), 2.5);
            break;
        case 1:
            copy.setValueShared(QStringLiteral("Price"), 2.5);
            QCOMPARE(original.value(f("Price")).toDouble(), 2.5);
            break;
        case 2:
            copy.setState(OrveloItem::StateModified);
            QCOMPARE(original.state(), int(OrveloItem::StateModified));
            break;
        case 3:
            copy.setNew(false);
            QVERIFY(!original.isNew());
            break;
        case 4:
            copy.setChanged(true);
            QVERIFY(original.isChanged());
            break;
        case 5:
            copy.setDeleted(true);
            QVERIFY(original.isDeleted());
            break;
        case 6:
            copy.clearOriginalValues();
            QVERIFY(original.originalValues().isEmpty());
            break;
        case 7:
            copy.resetChangeInfo();
            QVERIFY(!original.isNew());
            break;
        }
        // The payload must still be one and the same afterwards; equal values in two separate
        // payloads would not be enough.
        QVERIFY(copy.isSharedWith(original));
    }

    // Null rules of setValue and setValueShared.
    void setValueNullRules_data()
    {
        // The two setters treat null differently: setValue keeps null strings, dates and datetimes
        // but drops other nulls, while setValueShared drops every null listed here.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("storedBySetValue");
        QTest::addColumn<bool>("storedByShared");
        QTest::newRow("invalid") << QVariant() << false << false;
        // In Qt 6 a QVariant holding a null QString, QDate or QUuid does not itself report
        // isNull(), so these rows need a rule that looks at the contained value.
        QTest::newRow("null string") << QVariant(QString()) << true << false;
        QTest::newRow("null date") << QVariant(QDate()) << true << false;
        QTest::newRow("null datetime") << QVariant(QDateTime()) << true << false;
        QTest::newRow("null uuid") << QVariant(QUuid()) << false << false;
        // This variant is valid and knows its type but holds no value, unlike the invalid one in
        // the first row. Both setters treat the two alike.
        QTest::newRow("typed null int") << QVariant(QMetaType(QMetaType::Int)) << false << false;
        QTest::newRow("null bytes") << QVariant(QByteArray()) << false << false;
        // An empty string that is not null counts as a value, as do zero and false, so both
        // setters store it.
        QTest::newRow("empty string") << QVariant(QString("")) << true << true;
        QTest::newRow("zero") << QVariant(0) << true << true;
        QTest::newRow("false") << QVariant(false) << true << true;
    }
    void setValueNullRules()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, storedBySetValue);
        QFETCH(bool, storedByShared);
        const int field = f("Name");
        // The field starts with a value, so an unstored null has to remove the entry. Leaving
        // "before" in place would fail the contains check.
        OrveloItem a = ItemFixture::item("IvMaster", {{"Name", "before"}});
        // The setter returns true even when the result is that the field is emptied, so the return
        // value does not tell whether an entry exists.
        QVERIFY(a.setValue(field, value));
        QCOMPARE(a.values().contains(field), storedBySetValue);
        // A stored null keeps its type: a null string must come back as a string variant and not
        // as an invalid one.
        if (storedBySetValue)
            QCOMPARE(a.value(field).metaType(), value.metaType());
        OrveloItem b = ItemFixture::item("IvMaster", {{"Name", "before"}});
        QVERIFY(b.setValueShared(field, value));
        QCOMPARE(b.values().contains(field), storedByShared);
    }

    // changeValue keeps the value before the first change as the original.
    void changeTracking_data()
    {
        QTest::addColumn<QVariantList>("initial");   // empty list: field not set
        QTest::addColumn<QVariantList>("changes");
        QTest::addColumn<bool>("force");
        // One expected return value per change, in the same order. Both lists must have the same
        // length, because the loop indexes this one by the position of the change.
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<bool>("hasOriginal");
        QTest::addColumn<QVariant>("original");
        QTest::addColumn<QVariant>("finalValue");

        const QVariantList x{QStringLiteral("x")};
        // Name holds x and changeValue(y) returns true. The entry x is kept as original and y
        // becomes the current value.
        QTest::newRow("x to y") << x << QVariantList{"y"} << false << QList<bool>{true} << true
                                << QVariant("x") << QVariant("y");
        // The first change stores x as original. The second finds an original already there and
        // leaves it, so y is never recorded.
        QTest::newRow("x to y to z keeps x") << x << QVariantList{"y", "z"} << false << QList<bool>{true, true}
                                             << true << QVariant("x") << QVariant("z");
        // The second call still returns true because y became x, but the value now equals the
        // recorded original, so that record is dropped and the item counts as unmodified.
        QTest::newRow("back to x forgets original") << x << QVariantList{"y", "x"} << false
                                                    << QList<bool>{true, true} << false << QVariant()
                                                    << QVariant("x");
        QTest::newRow("same value") << x << QVariantList{"x"} << false << QList<bool>{false} << false
                                    << QVariant() << QVariant("x");
        // Without force a null is refused: the call returns false, x stays and no original is
        // recorded.
        QTest::newRow("null without force") << x << QVariantList{QVariant()} << false << QList<bool>{false}
                                            << false << QVariant() << QVariant("x");
        QTest::newRow("null string without force") << x << QVariantList{QVariant(QString())} << false
                                                    << QList<bool>{false} << false << QVariant()
                                                    << QVariant("x");
        // Force lets the null through, so the field ends up empty while x is kept as its original.
        QTest::newRow("emptied with force") << x << QVariantList{QVariant()} << true << QList<bool>{true}
                                            << true << QVariant("x") << QVariant();
        // An original can be recorded and still be invalid: it says that the field was unset
        // before. Presence of the entry is therefore the sign of a change, not validity of its
        // value.
        QTest::newRow("unset field keeps invalid original") << QVariantList() << QVariantList{"y"} << false
                                                            << QList<bool>{true} << true << QVariant()
                                                            << QVariant("y");
        // Setting y records "unset" as the original, and emptying the field returns to exactly
        // that, so the record goes away just as it does on the way back to x.
        QTest::newRow("unset, set, emptied with force") << QVariantList() << QVariantList{"y", QVariant()}
                                                        << true << QList<bool>{true, true} << false
                                                        << QVariant() << QVariant();
        // Qt 5 equality: the int 5 and the text "5" are the same value.
        QTest::newRow("number equals its text") << QVariantList{5} << QVariantList{QStringLiteral("5")}
                                                << false << QList<bool>{false} << false << QVariant()
                                                << QVariant(5);
    }
    void changeTracking()
    {
        QFETCH(QVariantList, initial);
        QFETCH(QVariantList, changes);
        QFETCH(bool, force);
        QFETCH(QList<bool>, results);
        QFETCH(bool, hasOriginal);
        QFETCH(QVariant, original);
        QFETCH(QVariant, finalValue);
        const int field = f("Name");
        OrveloItem item = ItemFixture::item("IvMaster");
        // Starting with setValue matters: it records no original, so the changes that follow are
        // the only tracked writes.
        if (!initial.isEmpty())
            item.setValue(field, initial.first());
        for (int i = 0; i < changes.size(); ++i)
            QCOMPARE(item.changeValue(field, changes.at(i), force), results.at(i));
        QCOMPARE(item.originalValues().contains(field), hasOriginal);
        if (hasOriginal) {
            // Validity is compared apart from equality, so that an unset original cannot pass for
            // an empty or converted value.
            QCOMPARE(item.originalValues().value(field).isValid(), original.isValid());
            QVERIFY(Qt5Compat::equals(item.originalValues().value(field), original));
            QCOMPARE(item.originalValue(field), item.originalValues().value(field));
        } else {
            // Without a recorded original, originalValue falls back to the current value.
            QCOMPARE(item.originalValue(field), item.value(field));
        }
        QCOMPARE(item.value(field).isValid(), finalValue.isValid());
        QVERIFY(Qt5Compat::equals(item.value(field), finalValue));
        // The item has no children here, so isModified depends only on its own recorded originals.
        QCOMPARE(item.isModified(), hasOriginal);
    }

    void clearOriginalValuesRecursive()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        master.changeValue(f("Name"), QStringLiteral("n"));
        OrveloItem detail = ItemFixture::item("IvDetail");
        // The detail is changed before it goes into the list, so the entry in the master carries
        // its own recorded original.
        detail.changeValue(QStringLiteral("Label"), QStringLiteral("l"));
        master.setList(ItemFixture::no("IvDetail"), {detail});
        // This clears the master's own record only. isModified looks into the lists as well, so it
        // stays true until the recursive call has reached the detail.
        master.clearOriginalValues();
        QVERIFY(master.originalValues().isEmpty());
        QVERIFY(master.isModified());   // the detail still is
        master.clearOriginalValuesRecursive();
        QVERIFY(!master.isModified());
    }

    void nameResolution()
    {
        OrveloItem item = ItemFixture::item("IvMaster");
        // fieldId answers -1 for an unknown name, which lets a caller detect it. Reading and
        // writing by name give no such sign.
        QCOMPARE(item.fieldId(QStringLiteral("Name")), f("Name"));
        QCOMPARE(item.fieldId(QStringLiteral("NoSuchField")), -1);
        // Unknown names read and write field id 0.
        QVERIFY(!item.value(QStringLiteral("NoSuchField")).isValid());
        item.setValue(QStringLiteral("NoSuchField"), 3);
        QCOMPARE(item.value(0).toInt(), 3);
        // Two different unknown names meet in the same slot: the 3 written under "NoSuchField" is
        // read back under "Other".
        QCOMPARE(item.value(QStringLiteral("Other")).toInt(), 3);
        QCOMPARE(item.dataDefName(), QStringLiteral("IvMaster"));
        QCOMPARE(item.dataDefNo(), ItemFixture::no("IvMaster"));
        QCOMPARE(OrveloItem(QStringLiteral("NotRegistered")).dataDefNo(), -1);
    }

    void bindingAppliesDefaultsAndAutoId()
    {
        OrveloItem item = ItemFixture::item("IvMaster");
        // Nothing was written to Amount, so the 7 comes from binding the definition.
        QCOMPARE(item.value(f("Amount")).toInt(), 7);
        const QUuid id = item.value(f("Id")).toUuid();
        QVERIFY(!id.isNull());
        QCOMPARE(id.version(), QUuid::Time);
        QCOMPARE(id.variant(), QUuid::DCE);
        // Binding again fills only what is empty.
        item.setValue(f("Amount"), 3);
        // The second binding must keep both the generated id and the 3, and may not fall back to
        // the default of 7.
        item.setDataDef(ItemFixture::def("IvMaster"));
        QCOMPARE(item.value(f("Id")).toUuid(), id);
        QCOMPARE(item.value(f("Amount")).toInt(), 3);
        // A value already in the auto-id field is kept.
        OrveloItem preset;
        const QUuid given = QUuid::createUuid();
        // The id is written before the item has a definition, so binding finds the auto-id field
        // filled and generates nothing.
        preset.setValue(f("Id"), given);
        preset.setDataDef(QStringLiteral("IvMaster"));
        QCOMPARE(preset.value(f("Id")).toUuid(), given);
    }

    void timeBasedUuids()
    {
        // Taken before the first id is created, so it is a lower limit for the time read back out
        // of that id.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QUuid a = createUuid(1);
        const QUuid b = createUuid(1);
        QVERIFY(a != b);
        QCOMPARE(a.version(), QUuid::Time);
        // A time-based id spreads its 60-bit time over three parts: data1 holds the low 32 bits,
        // data2 the middle 16 and data3 the high 12. The mask removes the version, which takes the
        // top four bits of data3.
        const quint64 t = (quint64(a.data3 & 0x0FFF) << 48) | (quint64(a.data2) << 32) | a.data1;
        // The time counts steps of 100 ns, 10000 to a millisecond. The subtraction moves it to the
        // epoch that currentMSecsSinceEpoch uses, so both ends of the range compare directly.
        const qint64 ms = qint64((t - 0x01B21DD213814000ULL) / 10000ULL);
        QVERIFY(ms >= before && ms <= QDateTime::currentMSecsSinceEpoch());
        // data4[2] is the first byte of the node part, after two bytes of clock sequence. Its
        // lowest bit marks a node number that is not a network card's address.
        QVERIFY(a.data4[2] & 0x01);
        QCOMPARE(createUuid(0).version(), QUuid::Random);
    }

    void setStateProtectsInvalidAndDuplicate_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("childExpected");
        // A plain write has no protection: 8 is replaced by 2 and the children stay at 0.
        QTest::newRow("plain over invalid") << 8 << 2 << false << 2 << 0;
        QTest::newRow("plain over duplicate") << 16 << 32 << false << 32 << 0;
        // Writing the new state behaves like a recursive write even without the flag. The
        // protected 8 stays, and the children are not touched either.
        QTest::newRow("new over invalid") << 8 << 1 << false << 8 << 0;
        // The same state 32 that a plain write puts over 16 is refused when it is recursive.
        QTest::newRow("recursive over duplicate") << 16 << 32 << true << 16 << 0;
        // From 0 the new state is accepted and also reaches the children, although recursive is
        // false.
        QTest::newRow("new passes down") << 0 << 1 << false << 1 << 1;
        QTest::newRow("recursive passes down") << 2 << 32 << true << 32 << 32;
        QTest::newRow("plain stays") << 0 << 2 << false << 2 << 0;
    }
    void setStateProtectsInvalidAndDuplicate()
    {
        QFETCH(int, start);
        QFETCH(int, state);
        QFETCH(bool, recursive);
        QFETCH(int, expected);
        QFETCH(int, childExpected);
        OrveloItem master = ItemFixture::item("IvMaster");
        master.setList(ItemFixture::no("IvDetail"), {ItemFixture::item("IvDetail")});
        master.setItem(1, ItemFixture::item("IvPlain"));
        // The start states in the table are set without recursion and leave the children at 0, so
        // a child that differs from 0 later was reached by the call under test.
        master.setState(start);
        master.setState(state, recursive);
        QCOMPARE(master.state(), expected);
        QCOMPARE(master.list(ItemFixture::no("IvDetail")).first().state(), childExpected);
        // Children live in two places, the lists and the single items, and the walk has to pass
        // through both.
        QCOMPARE(master.items().value(1).state(), childExpected);
    }

    void setStateSkipsProtectedChildren()
    {
        OrveloItem master = ItemFixture::item("IvMaster");
        OrveloItem invalid = ItemFixture::item("IvDetail");
        OrveloItem subOfInvalid = ItemFixture::item("IvSub");
        invalid.setList(ItemFixture::no("IvSub"), {subOfInvalid});
        // Set without recursion and only after the sub-item was added, so the sub-item is still at
        // 0 when the master is written.
        invalid.setState(OrveloItem::StateInvalid);
        master.setList(ItemFixture::no("IvDetail"), {invalid, ItemFixture::item("IvDetail")});
        master.setState(OrveloItem::StateNew);
        const QList<OrveloItem> details = master.list(ItemFixture::no("IvDetail"));
        QCOMPARE(details.at(0).state(), int(OrveloItem::StateInvalid));
        // A protected child shuts off what lies below it: its sub-item is not protected itself but
        // stays at 0, while the sibling detail becomes new.
        QCOMPARE(details.at(0).list(ItemFixture::no("IvSub")).first().state(), 0);
        QCOMPARE(details.at(1).state(), int(OrveloItem::StateNew));
    }

    void flags_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("set");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("one") << QVariant(1) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << true;
        // QVariant turns text into false only when it is empty, "0" or "false" in any case, so "x"
        // reads as a set flag.
        QTest::newRow("text x") << QVariant(QStringLiteral("x")) << true;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false;
    }
    void flags()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, set);
        OrveloItem item;
        // The raw value goes straight into the flag's field, past the setter, to show how the
        // getters interpret what is stored there.
        item.setValue(OrveloItem::FieldNewFlag, stored);
        item.setValue(OrveloItem::FieldChangedFlag, stored);
        item.setValue(OrveloItem::FieldDeletedFlag, stored);
        QCOMPARE(item.isNew(), set);
        QCOMPARE(item.isChanged(), set);
        QCOMPARE(item.isDeleted(), set);
        item.setNew(false);
        // Clearing a flag removes its entry and does not store false, so an item whose flag was
        // cleared looks like one that never had it.
        QVERIFY(!item.values().contains(OrveloItem::FieldNewFlag));
        item.setDeleted(true);
        QCOMPARE(item.value(OrveloItem::FieldDeletedFlag), QVariant(true));
    }

    void changeCounters()
    {
        OrveloItem item;
        // Counts of zero or less are ignored and do not even create an entry.
        item.addChangeCount(0);
        item.addChangeCount(-3);
        QVERIFY(!item.values().contains(OrveloItem::FieldChangedCount));
        item.addChangeCount(2);
        item.addChangeCount(2);
        QCOMPARE(item.value(OrveloItem::FieldChangedCount).toInt(), 4);
        item.addNewCount(1);
        OrveloItem child;
        child.addNewCount(5);
        item.setItem(3, child);
        // The total adds both counters and goes into the child: 4 changed and 1 new here, plus 5
        // new in the child, makes 10.
        QCOMPARE(item.changeCountTotal(), 10);
        item.setNew(true);
        item.setChanged(true);
        item.resetChangeInfo();
        // The total can only be 0 if the reset also cleared the child's count of 5.
        QCOMPARE(item.changeCountTotal(), 0);
        QVERIFY(!item.isNew() && !item.isChanged());
    }

    void childrenDetachTheirList()
    {
        const int n = ItemFixture::no("IvDetail");
        OrveloItem master = ItemFixture::item("IvMaster");
        master.setList(n, {ItemFixture::item("IvDetail", {{"Label", "a"}})});
        const OrveloItem copy = master;
        // children hands out pointers for writing into the master's own entries, so the list must
        // be separated from the copy's before they are used.
        const QList<OrveloItem *> entries = master.children(n);
        QCOMPARE(entries.size(), 1);
        entries.first()->setValue(QStringLiteral("Label"), QStringLiteral("b"));
        QCOMPARE(master.list(n).first().value(QStringLiteral("Label")).toString(), QStringLiteral("b"));
        QCOMPARE(copy.list(n).first().value(QStringLiteral("Label")).toString(), QStringLiteral("a"));
        // A number without a list gives an empty result, not a null entry.
        QVERIFY(master.children(999).isEmpty());
        QCOMPARE(master.children(QStringLiteral("IvDetail")).size(), 1);
        QVERIFY(master.list(QStringLiteral("NoSuchDefinition")).isEmpty());
    }

    void clearFieldValuesWholeTree()
    {
        const int n = ItemFixture::no("IvDetail");
        // Name is a data field and Note is not, so one item shows both outcomes. Id is filled by
        // the binding.
        OrveloItem master = ItemFixture::item("IvMaster", {{"Name", "m"}, {"Note", "internal"}});
        master.setState(OrveloItem::StateModified);
        master.setNew(true);
        master.setList(n, {ItemFixture::item("IvDetail", {{"Label", "l"}, {"Kind", "k"}})});
        // The copy shares the detail list as well, so it shows whether clearing below the master
        // splits that list off first.
        const OrveloItem copy = master;
        master.clearFieldValues();
        QVERIFY(!master.value(QStringLiteral("Name")).isValid());
        QVERIFY(master.value(QStringLiteral("Note")).isValid());   // not a data field
        QVERIFY(master.value(QStringLiteral("Id")).isValid());
        // Flags and state describe the item and not its data, so they outlive the clearing.
        QVERIFY(master.isNew());
        QCOMPARE(master.state(), int(OrveloItem::StateModified));
        QVERIFY(master.originalValues().isEmpty());
        QVERIFY(!master.list(n).first().value(QStringLiteral("Label")).isValid());
        QCOMPARE(copy.list(n).first().value(QStringLiteral("Label")).toString(), QStringLiteral("l"));
    }

    void valueOfReadsItemOrGroup()
    {
        OrveloItem master = ItemFixture::item("IvMaster", {{"Name", "m"}});
        OV_GroupItem *group = new OV_GroupItem(ItemFixture::group());
        group->setValue(QStringLiteral("Lang"), 1);
        master.addToList(ItemFixture::no("IvTextGroup"), group);
        QCOMPARE(master.valueOf(QStringLiteral("IvMaster"), QStringLiteral("Name")).toString(), QStringLiteral("m"));
        // The first name picks the definition to look under, the second the field. Here the match
        // is a group in the list, and not the master itself.
        QCOMPARE(master.valueOf(QStringLiteral("IvTextGroup"), QStringLiteral("Lang")).toInt(), 1);
        // With no entry for that definition the answer is an invalid value.
        QVERIFY(!master.valueOf(QStringLiteral("IvDetail"), QStringLiteral("Label")).isValid());
    }

    // Copies made and written in other threads leave the shared payload alone.
    void copiesAcrossThreads()
    {
        OrveloItem original = ItemFixture::item("IvMaster", {{"Name", "shared"}});
        // Label is left unset on purpose: if a thread wrote into the shared detail, the last check
        // would find a value there.
        original.setList(ItemFixture::no("IvDetail"), {ItemFixture::item("IvDetail", {{"Kind", "k"}})});
        QList<int> numbers;
        for (int i = 0; i < 200; ++i)
            numbers.append(i);
        // The lambda holds its own copy, and each call copies from that one, so many threads share
        // and release one payload at once. Results come back in input order, which lets
        // names.at(i) be compared with i.
        const QList<QString> names = QtConcurrent::blockingMapped(numbers, [original](int i) {
            OrveloItem copy = original;
            copy.setValue(QStringLiteral("Name"), QString::number(i));
            // This detaches one level further down: the list entry has to separate from the shared
            // one, not just the item around it.
            copy.children(ItemFixture::no("IvDetail")).first()->setValue(QStringLiteral("Label"), i);
            return copy.value(QStringLiteral("Name")).toString();
        });
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(names.at(i), QString::number(i));
        QCOMPARE(original.value(QStringLiteral("Name")).toString(), QStringLiteral("shared"));
        QVERIFY(!original.list(ItemFixture::no("IvDetail")).first().value(QStringLiteral("Label")).isValid());
    }

    // Being private slots is what makes Qt Test run these. The bodies come after the helper items
    // they use.
    void walkPathEndsAtTheItemThatAnswersItself();
    void pathOperations_data();
    void pathOperations();
    void pathOperationsWithoutPathOrItem();
    void parameterSet();
};

namespace {

// An item that steps into its n-th sub-item for a path level.
class SteppingItem : public OrveloItem
{
public:
    // Used up from the front, one entry per question. An empty list means the item answers itself,
    // and a null entry means a dead end.
    QList<OrveloItem *> next;
    QList<int> askedNumbers;
    // The number is recorded before the answer is chosen, so the question that ends a walk is in
    // the record too.
    OrveloItem *itemForRead(int dataDefNo, const OV_UiParameter *) override
    {
        askedNumbers.append(dataDefNo);
        return next.isEmpty() ? this : next.takeFirst();
    }
};

// An item that steps into a given item for a data-definition number (none
// when that item is null) and answers itself for any other number. It
// reads its values with a marker of how they were read.
class PathItem : public OrveloItem
{
public:
    // A key with a null pointer is a dead end, while a missing key falls back to the item itself.
    // The two must not be mixed up when steps are added.
    QHash<int, OrveloItem *> steps;
    bool ownPackage = false;
    // Keeps the kind of question with its number, such as "read 10", so a test can tell a reading
    // walk from a writing one.
    QStringList calls;
    OrveloItem *itemForRead(int dataDefNo, const OV_UiParameter *) override
    {
        calls.append(QStringLiteral("read %1").arg(dataDefNo));
        return steps.value(dataDefNo, this);
    }
    OrveloItem *itemForWrite(int dataDefNo, const OV_UiParameter *) override
    {
        calls.append(QStringLiteral("write %1").arg(dataDefNo));
        return steps.value(dataDefNo, this);
    }
    // The flag pointer is optional and is written only when given.
    QVariant effectiveValue(int fieldId, bool *packageOwn) const override
    {
        if (packageOwn)
            *packageOwn = ownPackage;
        return value(fieldId);
    }
    // The parameter is used without a null check, so this may be called only when the level in
    // question has one. The "@" shows that the value was read this way: child with parameter L1
    // gives "child@L1".
    QVariant contextValue(int fieldId, const OV_UiParameter *parameter) const override
    {
        return QString(value(fieldId).toString() + QLatin1Char('@') + parameter->value().toString());
    }
};

// The path reads field 1 and the path write goes to field 2, so the names that identify the items
// stay intact during the test.
constexpr int NameField = 1;
constexpr int EditField = 2;

} // namespace

// A tree start -(10)-> child -(20)-> grand; start answers none for 99 and
// child for 98. The path's own number is 5, which every item answers with
// itself.
void TestItemCore::pathOperations_data()
{
    // Each entry is the number asked at that level, counted from 0. Past the end of the list the
    // path asks its own number, 5.
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QList<int>>("parameterLevels");
    QTest::addColumn<QString>("reached");   // empty: none
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("packageOwn");

    QTest::newRow("ends at once") << QList<int>{} << QList<int>{} << "start" << QVariant("start") << false;
    // Level 0 asks 5 and start answers itself, which ends the walk, so the 10 behind it is never
    // asked.
    QTest::newRow("own number first") << QList<int>{5, 10} << QList<int>{} << "start" << QVariant("start") << false;
    QTest::newRow("one level") << QList<int>{10} << QList<int>{} << "child" << QVariant("child") << false;
    // 10 leads to child and 20 to grand, then the path's own 5 makes grand answer itself. Only
    // grand owns its package, hence the single true in this column.
    QTest::newRow("two levels") << QList<int>{10, 20} << QList<int>{} << "grand" << QVariant("grand") << true;
    QTest::newRow("unknown number stays") << QList<int>{10, 77} << QList<int>{} << "child" << QVariant("child")
                                          << false;
    // A null answer ends the walk with no item at all. It does not fall back to the last item
    // reached.
    QTest::newRow("dead end at start") << QList<int>{99} << QList<int>{} << "" << QVariant() << false;
    QTest::newRow("dead end below") << QList<int>{10, 98} << QList<int>{} << "" << QVariant() << false;
    // Level 0 asks 10 and moves to child. Level 1 asks 5 and child answers itself, so level 1 is
    // where the walk ends and its parameter L1 shapes the value.
    QTest::newRow("parameter on the last level") << QList<int>{10} << QList<int>{1} << "child"
                                                 << QVariant("child@L1") << false;
    // Level 0 was only passed through, so its parameter has no influence and the value is read the
    // ordinary way.
    QTest::newRow("parameter on a passed level") << QList<int>{10} << QList<int>{0} << "child"
                                                 << QVariant("child") << false;
    QTest::newRow("parameter beyond the walk") << QList<int>{10} << QList<int>{5} << "child" << QVariant("child")
                                               << false;
}

void TestItemCore::pathOperations()
{
    QFETCH(QList<int>, levels);
    QFETCH(QList<int>, parameterLevels);
    QFETCH(QString, reached);
    QFETCH(QVariant, value);
    QFETCH(bool, packageOwn);

    PathItem start, child, grand;
    start.setValue(NameField, QStringLiteral("start"));
    child.setValue(NameField, QStringLiteral("child"));
    grand.setValue(NameField, QStringLiteral("grand"));
    grand.ownPackage = true;
    start.steps = {{10, &child}, {99, nullptr}};
    child.steps = {{20, &grand}, {98, nullptr}};
    const QHash<QString, OrveloItem *> byName{{"start", &start}, {"child", &child}, {"grand", &grand}};

    const OV_DataDefPath path(levels, 5, NameField);
    OV_UiParameterSet parameters;
    for (int level : parameterLevels) {
        OV_UiParameter p;
        p.setValue(QStringLiteral("L%1").arg(level));
        parameters.setParameter(level, p);
    }

    // Starts as the opposite of the expected result, so a flag that is never written fails. That
    // covers dead ends and values read with a parameter, where contextValue has no flag to set.
    bool own = !packageOwn;
    QCOMPARE(start.valueByPath(&path, &parameters, &own), value);
    QCOMPARE(own, packageOwn);
    QVERIFY(!start.calls.isEmpty());
    QVERIFY(start.calls.first().startsWith(QLatin1String("read ")));

    // Emptied so that the first entry afterwards belongs to itemByPath, which must ask for writing
    // although valueByPath asked for reading.
    start.calls.clear();
    // An empty name is not in the hash, so the lookup gives null, which is the expected answer for
    // a dead end.
    QCOMPARE(OrveloItem::itemByPath(&start, &path, &parameters), byName.value(reached));
    QVERIFY(start.calls.first().startsWith(QLatin1String("write ")));

    QCOMPARE(OrveloItem::changeValueByPath(&start, EditField, QStringLiteral("new"), &path, &parameters),
             !reached.isEmpty());
    // All three items are checked, not just the one reached, so a write that landed on a passed
    // item would show.
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        const bool changed = it.key() == reached;
        QCOMPARE(it.value()->value(EditField).toString(), changed ? QStringLiteral("new") : QString());
        // Tracked: the field was not set before.
        QCOMPARE(it.value()->originalValues().contains(EditField), changed);
    }
    // The same value again changes nothing.
    QVERIFY(!OrveloItem::changeValueByPath(&start, EditField, QStringLiteral("new"), &path, &parameters));
}

void TestItemCore::pathOperationsWithoutPathOrItem()
{
    PathItem item;
    item.setValue(NameField, QStringLiteral("x"));
    const OV_DataDefPath path({}, 5, NameField);
    // Starts true to prove that a missing path resets the flag and does not leave it as it was.
    bool own = true;
    QVERIFY(!item.valueByPath(nullptr, nullptr, &own).isValid());
    QVERIFY(!own);
    // A path without levels ends at the item itself, and both the parameters and the flag may be
    // null.
    QCOMPARE(item.valueByPath(&path, nullptr, nullptr), QVariant(QStringLiteral("x")));
    QCOMPARE(OrveloItem::itemByPath(nullptr, &path, nullptr), nullptr);
    QCOMPARE(OrveloItem::itemByPath(&item, nullptr, nullptr), nullptr);
    // A missing item or path makes the write return false, and the checks below show that the item
    // was neither changed nor asked.
    QVERIFY(!OrveloItem::changeValueByPath(nullptr, NameField, 1, &path, nullptr));
    QVERIFY(!OrveloItem::changeValueByPath(&item, NameField, 1, nullptr, nullptr));
    QCOMPARE(item.value(NameField), QVariant(QStringLiteral("x")));
    QVERIFY(item.calls.size() == 1);   // only the one walk with a path
    // A null value empties the field, tracked (the path write forces).
    QVERIFY(OrveloItem::changeValueByPath(&item, NameField, QVariant(), &path, nullptr));
    QVERIFY(!item.value(NameField).isValid());
    QCOMPARE(item.originalValue(NameField), QVariant(QStringLiteral("x")));
}

void TestItemCore::parameterSet()
{
    OV_UiParameterSet set;
    QVERIFY(set.isEmpty());
    // A level without a parameter gives a null pointer, so callers have to check before they use
    // it.
    QCOMPARE(set.parameter(1), nullptr);
    QVERIFY(set.isEmpty());   // asking adds no level

    // Taken while the set is still empty. Unlike items, the sets stay joined when one is written,
    // so this const copy sees the levels added below.
    const OV_UiParameterSet copy = set;
    OV_UiParameter first;
    first.setValue(QStringLiteral("de"));
    set.setParameter(1, first);
    OV_UiParameter second;
    second.setValue(QStringLiteral("fr"));
    // Setting a level that is already filled replaces its parameter: "de" gives way to "fr".
    set.setParameter(1, second);
    QVERIFY(!set.isEmpty());
    QCOMPARE(set.parameter(1)->value(), QVariant(QStringLiteral("fr")));
    // The copy shares the record.
    QVERIFY(!copy.isEmpty());
    QCOMPARE(copy.parameter(1)->value(), QVariant(QStringLiteral("fr")));
    // Changed through the pointer, seen by every copy.
    set.parameter(1)->setValue(QStringLiteral("it"));
    QCOMPARE(copy.parameter(1)->value(), QVariant(QStringLiteral("it")));
    QCOMPARE(copy.parameter(0), nullptr);
}

void TestItemCore::walkPathEndsAtTheItemThatAnswersItself()
{
    OrveloItem plain;
    // The base item answers itself: the walk ends at once.
    QCOMPARE(OrveloItem::walkPath(&plain, [](int) { return 5; }, nullptr, false), &plain);

    SteppingItem start;
    SteppingItem middle;
    // Start is asked 100 at level 0 and steps to middle. Middle is asked 101 at level 1, has no
    // entry left and answers itself, so the walk returns middle.
    start.next = {&middle};
    QCOMPARE(OrveloItem::walkPath(&start, [](int level) { return 100 + level; }, nullptr, false),
             static_cast<OrveloItem *>(&middle));
    // Start must not be asked again once the walk has left it, and the level number has to rise by
    // one with each step.
    QCOMPARE(start.askedNumbers, QList<int>{100});
    QCOMPARE(middle.askedNumbers, QList<int>{101});

    SteppingItem dead;
    // A null entry makes the first answer a dead end, and the walk must return null without asking
    // further.
    dead.next = {nullptr};
    QCOMPARE(OrveloItem::walkPath(&dead, [](int) { return 1; }, nullptr, false), nullptr);
    // Writing walks use itemForWrite, which the base answers with the item.
    QCOMPARE(OrveloItem::walkPath(&start, [](int) { return 1; }, nullptr, true), static_cast<OrveloItem *>(&start));
}

// The .moc include has to come after the class, because a Q_OBJECT class in a .cpp file needs its
// generated code compiled where the full class is known.
IV_TEST_CLASS(TestItemCore)
#include "tst_item_core.moc"
