/*
 * Checks how OrveloItem takes over data from another item, by merging in the different import
 * modes and by plain copying. A typical test builds a stored item and an incoming one through
 * ItemFixture, runs mergeFrom or one of its partial merges, and then reads the return value, the
 * state of the entries and the counters that the merge leaves on the parent item. Removal is
 * checked as a mark on an entry that stays in its list, so sizes and states have to be read
 * together. The static helpers build and find list entries, and init and cleanup surround each
 * test function and data row. The last part holds copyFrom against copyPlainFrom on equal targets.
 */
#include "TestMain.h"

#include "ItemFixture.h"

#include "core/items/OV_GroupItem.h"
#include "core/items/OV_GroupMap.h"
#include "core/items/OV_ItemMerger.h"
#include "core/items/OrveloItem.h"

#include <QDateTime>
#include <QTest>
#include <QUuid>

// Merging an imported item into a stored one, in every import option.
class TestItemMerge : public QObject
{
    Q_OBJECT

    static int detailNo() { return ItemFixture::no("IvDetail"); }
    // The default label is a null string and leaves the field out of the entry altogether. An
    // empty but non-null label would be stored as a value, and a merge treats an empty field
    // differently from a missing one.
    static OrveloItem detail(const QString &kind, const QString &label = QString())
    {
        QVariantMap values{{"Kind", kind}};
        if (!label.isNull())
            values.insert("Label", label);
        return ItemFixture::item("IvDetail", values);
    }
    // The entry of a list with the given value in a field.
    static OrveloItem entry(const OrveloItem &item, int n, const QString &field, const QString &value)
    {
        // The first match wins and is returned as a copy, so changing the result does not change
        // the list in the item.
        for (const OrveloItem &e : item.list(n)) {
            if (e.value(field).toString() == value)
                return e;
        }
        // A miss does not fail by itself. The caller gets a default-constructed item and notices
        // only through the values or the state it compares.
        return OrveloItem();
    }
    // The counters are ordinary values of the item under their field numbers. A counter that was
    // never written reads as 0, because toInt turns an invalid variant into 0.
    static int counter(const OrveloItem &item, int field) { return item.value(field).toInt(); }
    static QSet<int> noLists() { return {}; }

private Q_SLOTS:
    // QTest calls this before every test function and again for every data row, so no row sees
    // fixture data left by the one before.
    void init() { ItemFixture::setUp(); }
    void cleanup() { ItemFixture::tearDown(); }

    void invalidImportChangesNothing()
    {
        OrveloItem stored = ItemFixture::item("IvMaster", {{"Name", "old"}});
        OrveloItem imported = ItemFixture::item("IvMaster", {{"Name", "new"}});
        imported.setList(detailNo(), {detail("a")});
        // The state of the incoming item alone blocks the merge. Mode 1 and takeEmpty are set on
        // purpose, since they would otherwise reach furthest into the stored item.
        imported.setState(OrveloItem::StateInvalid);
        QSet<int> lists;
        QVERIFY(!stored.mergeFrom(imported, 1, lists, true));
        QCOMPARE(stored.value(QStringLiteral("Name")).toString(), QStringLiteral("old"));
        // The detail list must not even be created, so the check is on the lists as a whole and
        // not on the size of one.
        QVERIFY(stored.dynamicLists().isEmpty());
        QVERIFY(!stored.isChanged());
    }

    // Which fields an import changes, with and without takeEmpty.
    void fieldValues_data()
    {
        QTest::addColumn<bool>("takeEmpty");
        QTest::addColumn<QVariant>("imported");     // invalid: the import does not hold the field
        // This one column is checked three ways: the return value of mergeFrom, isChanged, and
        // whether Name has an original value on record.
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("value") << false << QVariant("new") << true << QVariant("new");
        QTest::newRow("same value") << false << QVariant("old") << false << QVariant("old");
        // QVariant(QString()) is a valid variant holding a null string, so the import does carry
        // the field, but empty. The default QVariant() of the next row is invalid and stands for a
        // field that is absent.
        QTest::newRow("empty kept") << false << QVariant(QString()) << false << QVariant("old");
        QTest::newRow("missing kept") << false << QVariant() << false << QVariant("old");
        // The expected result is an invalid variant. It is compared as text, so it stands for a
        // cleared field.
        QTest::newRow("takeEmpty: empty clears") << true << QVariant(QString()) << true << QVariant();
        QTest::newRow("takeEmpty: missing kept") << true << QVariant() << false << QVariant("old");
        QTest::newRow("takeEmpty: value") << true << QVariant("new") << true << QVariant("new");
    }
    void fieldValues()
    {
        QFETCH(bool, takeEmpty);
        QFETCH(QVariant, imported);
        QFETCH(bool, changed);
        QFETCH(QVariant, result);
        OrveloItem stored = ItemFixture::item("IvMaster", {{"Name", "old"}});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        // Leaves Name as the only value the import can hold, whatever a freshly built item brings
        // along, such as its id.
        incoming.removeAllValues();
        if (imported.isValid())
            incoming.setValue(QStringLiteral("Name"), imported);
        QSet<int> lists;
        QCOMPARE(stored.mergeFrom(incoming, 0, lists, takeEmpty), changed);
        QCOMPARE(stored.isChanged(), changed);
        const QVariant now = stored.value(QStringLiteral("Name"));
        // Comparing as text makes an invalid variant and an empty string equal, so this shows that
        // the field is empty but not how it is stored.
        QCOMPARE(now.toString(), result.toString());
        // Original values are keyed by field id. A merge that changes nothing must not leave an
        // entry here, otherwise the item would look edited.
        QCOMPARE(stored.originalValues().contains(ItemFixture::id("IvMaster", "Name")), changed);
    }

    // With takeEmpty a null boolean clears the stored true. The field has to vanish from the
    // values and not turn into false, which is what toBool would make of the null.
    void takeEmptyTurnsNullBooleansIntoInvalid()
    {
        OrveloItem stored = ItemFixture::item("IvMaster", {{"Flag", true}});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setValueShared(QStringLiteral("Flag"), QVariant());
        // A variant built from a type alone is valid but null, which is neither a missing field
        // nor the value false.
        incoming.storeValue(QStringLiteral("Flag"), QVariant(QMetaType(QMetaType::Bool)));
        QSet<int> lists;
        QVERIFY(stored.mergeFrom(incoming, 0, lists, true));
        QVERIFY(!stored.values().contains(ItemFixture::id("IvMaster", "Flag")));
    }

    // Mode 1 on x, y with an import of y, z.
    void replaceDetails()
    {
        OrveloItem stored = ItemFixture::item("IvMaster", {{"Code", "M"}});
        // Both entries start with label 1, so the 2 found on y afterwards can only come from the
        // import.
        stored.appendList(detailNo(), {detail("x", "1"), detail("y", "1")});
        OrveloItem incoming = ItemFixture::item("IvMaster", {{"Code", "M"}});
        incoming.setList(detailNo(), {detail("y", "2"), detail("z", "3")});
        QSet<int> lists;
        QVERIFY(stored.mergeFrom(incoming, 1, lists, false));

        const OrveloItem x = entry(stored, detailNo(), "Kind", "x");
        // x is missing from the import. It is marked and not taken out of the list, which is why
        // the list still has three entries at the end.
        QCOMPARE(x.state(), int(OrveloItem::StateRemove));
        QVERIFY(x.isDeleted());
        const OrveloItem y = entry(stored, detailNo(), "Kind", "y");
        QCOMPARE(y.state(), int(OrveloItem::StateModified));
        QCOMPARE(y.value(QStringLiteral("Label")).toString(), QStringLiteral("2"));
        const OrveloItem z = entry(stored, detailNo(), "Kind", "z");
        QCOMPARE(z.state(), int(OrveloItem::StateNew));
        QVERIFY(z.isNew());
        // The list already holds two entries, and x counts although it is marked as removed, so z
        // gets number 3.
        QCOMPARE(z.sequence(), 3);
        // The merge links a new entry to its new parent: the key has to be the id of the stored
        // item, not that of the item it was imported with.
        QCOMPARE(z.value(QStringLiteral("MasterId")), stored.value(QStringLiteral("Id")));
        // One entry of each sort gives 1 in each counter: x removed, z added, y changed. The
        // counters sit on the item that owns the list.
        QCOMPARE(counter(stored, OrveloItem::FieldRemovedCount), 1);
        QCOMPARE(counter(stored, OrveloItem::FieldAddedCount), 1);
        QCOMPARE(counter(stored, OrveloItem::FieldChangedCount), 1);
        QCOMPARE(stored.list(detailNo()).size(), 3);
    }

    // Stored entries that are not matched, by mode (the list is a detail of
    // the stored definition, so replacing modes replace it).
    void unmatchedStoredEntry_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        QTest::newRow("update") << 0 << int(OrveloItem::StateKept);
        QTest::newRow("replace details") << 1 << int(OrveloItem::StateRemove);
        QTest::newRow("replace existing (done by the article)") << 4 << int(OrveloItem::StateKept);
        // The import brings an entry of Kind new and none of Kind x, and still x goes. The
        // restriction by kind or system, shown in the media and classification tests below, does
        // not apply to this list.
        QTest::newRow("by kind and system") << 5 << int(OrveloItem::StateRemove);
        // The entry carries no begin date, and the list is replaced as in mode 1.
        QTest::newRow("without future prices") << 8 << int(OrveloItem::StateRemove);
    }
    void unmatchedStoredEntry()
    {
        QFETCH(int, mode);
        QFETCH(int, state);
        OrveloItem stored = ItemFixture::item("IvMaster");
        stored.setList(detailNo(), {detail("x")});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(detailNo(), {detail("new")});
        QSet<int> lists;
        // True in each row, also where x is kept, because the entry new is added in all modes.
        QVERIFY(stored.mergeFrom(incoming, mode, lists, false));
        QCOMPARE(entry(stored, detailNo(), "Kind", "x").state(), state);
        QCOMPARE(counter(stored, OrveloItem::FieldRemovedCount), state == OrveloItem::StateRemove ? 1 : 0);
    }

    // A list is replaced when it is a detail of the definition or named in lists.
    void replacedListsByNumber()
    {
        const int classNo = ItemFixture::no("Classification");
        // The set is taken by value, so each run hands mergeFrom a local set of its own and the
        // two calls below cannot influence each other.
        auto run = [classNo](QSet<int> lists) {
            OrveloItem stored = ItemFixture::item("IvMaster");
            stored.setList(classNo, {ItemFixture::item("Classification", {{"System", "S"}, {"ClassCode", "1"}})});
            OrveloItem incoming = ItemFixture::item("IvMaster");
            // Code 2 does not match the stored code 1, which leaves the stored row unmatched. What
            // then happens to it depends only on the set passed in.
            incoming.setList(classNo, {ItemFixture::item("Classification", {{"System", "S"}, {"ClassCode", "2"}})});
            stored.mergeFrom(incoming, 1, lists, false);
            return entry(stored, classNo, "ClassCode", "1").state();
        };
        QCOMPARE(run({}), int(OrveloItem::StateKept));
        QCOMPARE(run({classNo}), int(OrveloItem::StateRemove));
    }

    // A match has to lift the removal mark even when it was set before the merge began, and the
    // label is merged as for any other match. With 1 stored and 2 imported the entry ends as
    // modified.
    void restoredEntryIsMerged()
    {
        OrveloItem stored = ItemFixture::item("IvMaster");
        OrveloItem y = detail("y", "1");
        y.setDeleted(true);
        stored.setList(detailNo(), {y});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(detailNo(), {detail("y", "2")});
        QSet<int> lists;
        QVERIFY(stored.mergeFrom(incoming, 1, lists, false));
        const OrveloItem merged = entry(stored, detailNo(), "Kind", "y");
        QVERIFY(!merged.isDeleted());
        QCOMPARE(merged.state(), int(OrveloItem::StateModified));
        QCOMPARE(merged.value(QStringLiteral("Label")).toString(), QStringLiteral("2"));
        // Marked (1) and restored (1) in the same run.
        QCOMPARE(counter(stored, OrveloItem::FieldRemovedCount), 0);
    }

    // A match with equal content gets a state of its own, which sets it apart from an unmatched
    // entry that was merely kept. Being matched is not a change, so the merge returns false and
    // the total stays 0.
    void matchedEntryWithoutChange()
    {
        OrveloItem stored = ItemFixture::item("IvMaster");
        stored.setList(detailNo(), {detail("y", "1")});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(detailNo(), {detail("y", "1")});
        QSet<int> lists;
        QVERIFY(!stored.mergeFrom(incoming, 0, lists, false));
        QCOMPARE(entry(stored, detailNo(), "Kind", "y").state(), int(OrveloItem::StateMergedUnchanged));
        QCOMPARE(stored.changeCountTotal(), 0);
    }

    // A stored entry that is not saved yet (state 1) stays new when matched.
    void newStoredEntryStaysNew_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("label");
        QTest::newRow("same content, replacing") << 1 << "1";
        QTest::newRow("changed, replacing") << 1 << "2";
        QTest::newRow("changed, update") << 0 << "2";
        QTest::newRow("same content, update") << 0 << "1";
    }
    void newStoredEntryStaysNew()
    {
        QFETCH(int, mode);
        QFETCH(QString, label);
        OrveloItem stored = ItemFixture::item("IvMaster");
        OrveloItem fresh = detail("y", "1");
        // Marks the entry as not yet saved. Only this state separates the setup from an ordinary
        // match.
        fresh.setState(OrveloItem::StateNew);
        stored.setList(detailNo(), {fresh});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(detailNo(), {detail("y", label)});
        QSet<int> lists;
        stored.mergeFrom(incoming, mode, lists, false);
        const OrveloItem merged = entry(stored, detailNo(), "Kind", "y");
        QCOMPARE(merged.state(), int(OrveloItem::StateNew));
        // The imported label is taken over in all rows. Staying new concerns the state only, not
        // the content.
        QCOMPARE(merged.value(QStringLiteral("Label")).toString(), label);
        // Changing label 1 to 2 on an unsaved entry is not counted as a change, since the entry as
        // a whole is still new.
        QCOMPARE(counter(stored, OrveloItem::FieldChangedCount), 0);
    }

    // An invalid incoming entry is not added, and does not undo what the
    // merge changed before it.
    void invalidIncomingEntryKeepsChangedResult()
    {
        OrveloItem stored = ItemFixture::item("IvMaster");
        OrveloItem incoming = ItemFixture::item("IvMaster");
        OrveloItem invalid = detail("bad");
        invalid.setState(OrveloItem::StateInvalid);
        // One list: the valid entry is added, the invalid one skipped.
        incoming.setList(detailNo(), {detail("good"), invalid});
        QSet<int> lists;
        // The result must be true because of the good entry, although the invalid one is handled
        // after it in the same list.
        QVERIFY(stored.mergeDynamicLists(incoming, 0, lists, false));
        QCOMPARE(stored.list(detailNo()).size(), 1);
        QCOMPARE(stored.list(detailNo()).first().value(QStringLiteral("Kind")).toString(), QStringLiteral("good"));
        QCOMPARE(counter(stored, OrveloItem::FieldAddedCount), 1);

        OrveloItem onlyInvalid = ItemFixture::item("IvMaster");
        onlyInvalid.setList(detailNo(), {invalid});
        OrveloItem untouched = ItemFixture::item("IvMaster");
        // With nothing but an invalid entry there is no change to report, and the target list
        // stays empty.
        QVERIFY(!untouched.mergeDynamicLists(onlyInvalid, 0, lists, false));
        QVERIFY(untouched.list(detailNo()).isEmpty());
    }

    // Mode 5 replaces, in a media list, only the document kinds the import brings.
    void replaceMediaByDocumentKind()
    {
        const int n = ItemFixture::no("Medien");
        auto media = [](const char *kind, const char *type, const char *file) {
            return ItemFixture::item("Medien", {{"DOKUMENTART", kind}, {"DOKUMENTTYP", type}, {"Filename", file}});
        };
        OrveloItem stored = ItemFixture::item("IvMaster");
        // Traced with the import B1/a: old-a has the same kind and type and is updated in place,
        // old-b has the imported kind B1 but no counterpart and is marked, b2 has kind B2, which
        // the import does not mention, and is kept.
        stored.setList(n, {media("B1", "a", "old-a"), media("B1", "b", "old-b"), media("B2", "a", "b2")});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(n, {media("B1", "a", "new-a")});
        QSet<int> lists;
        QVERIFY(stored.mergeFrom(incoming, 5, lists, false));
        const QList<OrveloItem> result = stored.list(n);
        // Still three, because new-a takes the place of old-a and the marked old-b stays in the
        // list.
        QCOMPARE(result.size(), 3);
        // The entry is found by its new file name, so finding it already shows that the value was
        // taken over.
        QCOMPARE(entry(stored, n, "Filename", "new-a").state(), int(OrveloItem::StateModified));
        QVERIFY(!entry(stored, n, "Filename", "new-a").isDeleted());
        QCOMPARE(entry(stored, n, "Filename", "old-b").state(), int(OrveloItem::StateRemove));
        QCOMPARE(entry(stored, n, "Filename", "b2").state(), int(OrveloItem::StateKept));
        QCOMPARE(counter(stored, OrveloItem::FieldRemovedCount), 1);
    }

    // Mode 5 limits the replacement of classifications to the systems the import brings, just as
    // it limits media to the document kinds.
    void replaceClassificationBySystem()
    {
        const int n = ItemFixture::no("Classification");
        auto row = [](const char *system, const char *code) {
            return ItemFixture::item("Classification", {{"System", system}, {"ClassCode", code}});
        };
        OrveloItem stored = ItemFixture::item("IvMaster");
        // The import has only eClass with code 3. Code 1 is of the same system and is marked, ETIM
        // code 2 is left alone, and code 3 comes in as a new row because it matches neither.
        stored.setList(n, {row("eClass", "1"), row("ETIM", "2")});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(n, {row("eClass", "3")});
        // The list number has to be named: replacedListsByNumber shows for mode 1 that these rows
        // are otherwise kept.
        QSet<int> lists{n};
        QVERIFY(stored.mergeFrom(incoming, 5, lists, false));
        QCOMPARE(entry(stored, n, "ClassCode", "1").state(), int(OrveloItem::StateRemove));
        QCOMPARE(entry(stored, n, "ClassCode", "2").state(), int(OrveloItem::StateKept));
        QCOMPARE(entry(stored, n, "ClassCode", "3").state(), int(OrveloItem::StateNew));
    }

    // Mode 8 keeps the stored prices that begin now or later.
    void replacePricesWithoutFuturePrices()
    {
        const int n = ItemFixture::no("EK_PREIS");
        // Read once and reused, so the stored and the imported future price begin at exactly the
        // same moment. Two separate readings could differ by milliseconds, and the prices might no
        // longer match.
        const QDateTime now = QDateTime::currentDateTime();
        auto price = [](const QDateTime &begin, double amount) {
            QVariantMap values{{"LAND", "DE"}, {"PREIS", amount}};
            // An invalid begin leaves the field out, which makes the price with amount 3 one
            // without a begin.
            if (begin.isValid())
                values.insert("GUELTIGKEITSBEGINN", begin);
            return ItemFixture::item("EK_PREIS", values);
        };
        OrveloItem stored = ItemFixture::item("IvMaster");
        // The price of 1.0 began a year ago and is marked as removed. The price of 2.0 begins in a
        // month and is updated to 2.5 by the import. The price of 3.0 has no begin and is treated
        // like the first.
        stored.setList(n, {price(now.addYears(-1), 1.0), price(now.addMonths(1), 2.0), price(QDateTime(), 3.0)});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(n, {price(now.addMonths(1), 2.5)});
        QSet<int> lists;
        QVERIFY(stored.mergeFrom(incoming, 8, lists, false));
        // The helper compares text, and QVariant writes the double 1.0 as 1, without decimals.
        QCOMPARE(entry(stored, n, "PREIS", "1").state(), int(OrveloItem::StateRemove));
        QCOMPARE(entry(stored, n, "PREIS", "2.5").state(), int(OrveloItem::StateModified));
        QCOMPARE(entry(stored, n, "PREIS", "3").state(), int(OrveloItem::StateRemove));   // no begin: begun
        QCOMPARE(counter(stored, OrveloItem::FieldRemovedCount), 2);
    }

    // Groups are matched by language. The import changes language 1, adds language 2 and brings
    // language 3 without text, while language 9 exists only in the stored item.
    void mergeGroups()
    {
        const int n = ItemFixture::no("IvTextGroup");
        auto group = [](int lang, const QVariant &text) {
            OV_GroupItem *g = new OV_GroupItem(ItemFixture::group());
            g->setValue(QStringLiteral("Lang"), lang);
            // A group that has only its language set counts as having no data, so the text is left
            // out entirely when the variant is invalid.
            if (text.isValid())
                g->setValue(QStringLiteral("LONG"), text);
            return g;
        };
        OrveloItem stored = ItemFixture::item("IvMaster", {{"Code", "M"}});
        stored.addToList(n, group(1, "old"));
        stored.addToList(n, group(9, "only stored"));
        // Drops the originals recorded while the stored item was built, so a group that reports
        // itself as modified later was changed by the merge.
        stored.clearOriginalValuesRecursive();
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.addToList(n, group(1, "new"));
        incoming.addToList(n, group(2, "added"));
        incoming.addToList(n, group(3, QVariant()));   // no data: ignored
        QSet<int> lists;
        QVERIFY(stored.mergeGroups(incoming, 0, lists, false));
        // Languages 1, 2 and 9. Language 3 would make it four.
        QCOMPARE(stored.groups().size(), 3);
        const int longId = ItemFixture::id("IvTextGroup", "LONG");
        for (const OV_GroupItem &g : stored.groups()) {
            const int lang = g.value(QStringLiteral("Lang")).toInt();
            if (lang == 1) {
                QCOMPARE(g.value(longId).toString(), QStringLiteral("new"));
                QVERIFY(g.isModified());
            } else if (lang == 2) {
                QCOMPARE(g.state(), int(OrveloItem::StateNew));
                QVERIFY(g.isNew());
                QCOMPARE(g.value(QStringLiteral("OwnerId")), stored.value(QStringLiteral("Id")));
                // The incoming item was given no Code, so M has to come from the stored item the
                // group is added to.
                QCOMPARE(g.value(QStringLiteral("MasterCode")).toString(), QStringLiteral("M"));
            } else {
                // Any other language ends here and fails, which also catches the group without
                // data if it slipped in.
                QCOMPARE(lang, 9);
                // A stored group the import does not mention keeps state 0 in mode 0.
                QCOMPARE(g.state(), 0);
            }
        }
        QCOMPARE(counter(stored, OrveloItem::FieldAddedCount), 1);
        QCOMPARE(counter(stored, OrveloItem::FieldChangedCount), 1);
    }

    // A group marked for removal comes back when the import holds it again. The content is the
    // same on both sides, so only the restoring can account for the final state.
    void removedGroupIsRestored()
    {
        const int n = ItemFixture::no("IvTextGroup");
        OrveloItem stored = ItemFixture::item("IvMaster");
        OV_GroupItem *g = new OV_GroupItem(ItemFixture::group());
        g->setValue(QStringLiteral("Lang"), 1);
        g->setValue(QStringLiteral("LONG"), QStringLiteral("same"));
        stored.addToList(n, g);
        QSet<int> lists;
        stored.clearGroups(0, lists, false);
        // clearGroups marks the group but leaves it in the container, where the merge can find it
        // again. There is just one group, so the first is the one meant.
        QCOMPARE(stored.groups().begin().value().state(), int(OrveloItem::StateRemove));
        OrveloItem incoming = ItemFixture::item("IvMaster");
        OV_GroupItem *h = new OV_GroupItem(ItemFixture::group());
        h->setValue(QStringLiteral("Lang"), 1);
        h->setValue(QStringLiteral("LONG"), QStringLiteral("same"));
        incoming.addToList(n, h);
        stored.mergeGroups(incoming, 0, lists, false);
        const OV_GroupItem restored = stored.groups().begin().value();
        // Unlike an equal list entry that was never removed, the restored group counts as
        // modified.
        QCOMPARE(restored.state(), int(OrveloItem::StateModified));
        QVERIFY(!restored.isDeleted());
    }

    // Single items are matched by their key: 1 exists on both sides and is updated, 2 is added as
    // new, and 3 is left out.
    void mergeItems()
    {
        OrveloItem stored = ItemFixture::item("IvMaster");
        stored.setItem(1, ItemFixture::item("IvPlain", {{"Value", "old"}}));
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setItem(1, ItemFixture::item("IvPlain", {{"Value", "new"}}));
        incoming.setItem(2, ItemFixture::item("IvPlain", {{"Value", "added"}}));
        OrveloItem createdByImport = ItemFixture::item("IvPlain", {{"Value", "skipped"}});
        // An incoming item that is itself in state new is not taken over, so key 3 must be absent
        // from the stored item afterwards.
        createdByImport.setState(OrveloItem::StateNew);
        incoming.setItem(3, createdByImport);
        QSet<int> lists;
        QVERIFY(stored.mergeItems(incoming, 0, lists, false));
        QCOMPARE(stored.items().value(1).value(QStringLiteral("Value")).toString(), QStringLiteral("new"));
        QCOMPARE(stored.items().value(2).state(), int(OrveloItem::StateNew));
        QVERIFY(stored.items().value(2).isNew());
        QVERIFY(!stored.items().contains(3));
        QCOMPARE(counter(stored, OrveloItem::FieldAddedCount), 1);
        QCOMPARE(counter(stored, OrveloItem::FieldChangedCount), 1);

        // A skipped entry does not undo the change found before it.
        OrveloItem onlySkipped = ItemFixture::item("IvMaster");
        onlySkipped.setItem(3, createdByImport);
        OrveloItem target = ItemFixture::item("IvMaster");
        // A merge that only skips reports no change.
        QVERIFY(!target.mergeItems(onlySkipped, 0, lists, false));
    }

    // Copying overwrites instead of merging: no entry is matched or marked, and what the source
    // lacks stays as it was in the target.
    void copyFrom()
    {
        OrveloItem target = ItemFixture::item("IvMaster", {{"Name", "target"}, {"Code", "T"}});
        target.setList(detailNo(), {detail("t1"), detail("t2")});
        target.setList(ItemFixture::no("IvPlain"), {ItemFixture::item("IvPlain")});
        OrveloItem source = ItemFixture::item("IvMaster", {{"Name", "source"}});
        source.setList(detailNo(), {detail("s1")});
        OV_GroupItem *empty = new OV_GroupItem(ItemFixture::group());
        empty->setValue(QStringLiteral("Lang"), 4);
        source.addToList(ItemFixture::no("IvTextGroup"), empty);
        source.setItem(5, ItemFixture::item("IvPlain", {{"Value", "sub"}}));
        QVERIFY(target.copyFrom(source));
        QCOMPARE(target.value(QStringLiteral("Name")).toString(), QStringLiteral("source"));
        QCOMPARE(target.value(QStringLiteral("Code")).toString(), QStringLiteral("T"));   // source has none
        // The two stored entries are gone and not marked as removed, since a list present in the
        // source replaces the target list as a whole.
        QCOMPARE(target.list(detailNo()).size(), 1);
        // The source has no list with this number, so the one in the target survives.
        QCOMPARE(target.list(ItemFixture::no("IvPlain")).size(), 1);
        QVERIFY(target.groups().isEmpty());   // groups without data are not copied
        QCOMPARE(target.items().value(5).value(QStringLiteral("Value")).toString(), QStringLiteral("sub"));
        QCOMPARE(target.state(), 0);
        // Name went from target to source, yet the item does not count as changed after the copy.
        QVERIFY(!target.isChanged());
    }

    // copyPlainFrom leaves an item as copyFrom does: values, kept original
    // values and the details' key values (target: Name "orig" changed to
    // "a" unless the row names Name).
    void copyPlainFromAsCopyFrom_data()
    {
        QTest::addColumn<QVariantMap>("target");
        QTest::addColumn<QVariantMap>("source");
        QTest::addColumn<bool>("withDetails");
        // These nulls are valid variants with a type, so the source does contain the field. That
        // differs from a row where the field is not listed at all.
        const QVariant nullText{QMetaType::fromType<QString>()};
        const QVariant nullInt{QMetaType::fromType<int>()};
        QTest::newRow("nothing in the source") << QVariantMap{} << QVariantMap{} << false;
        QTest::newRow("new, equal and missing values")
            << QVariantMap{{"Code", "T"}, {"Amount", 5}, {"Price", 1.5}}
            << QVariantMap{{"Code", "S"}, {"Amount", 5}, {"Note", "n"}} << false;
        QTest::newRow("nulls in the source keep the target's")
            << QVariantMap{{"Code", "T"}, {"Amount", 5}}
            << QVariantMap{{"Name", nullText}, {"Code", nullText}, {"Amount", nullInt}} << false;
        QTest::newRow("a null in the target is replaced") << QVariantMap{{"Note", nullText}}
                                                          << QVariantMap{{"Note", "n"}} << false;
        // The number 5 meets the text "5". Both ways of copying have to agree on whether this is a
        // change and on the type that remains.
        QTest::newRow("equal after conversion") << QVariantMap{{"Amount", 5}} << QVariantMap{{"Amount", "5"}}
                                                << false;
        // The target goes from orig to a during setup, and the copy brings orig back, so the
        // record of the original value is what this row tests.
        QTest::newRow("back to the original value") << QVariantMap{} << QVariantMap{{"Name", "orig"}} << false;
        // Name goes from orig to a and then to b. The original on record should be orig, not the
        // value in between.
        QTest::newRow("a second change keeps the first original")
            << QVariantMap{} << QVariantMap{{"Name", "b"}} << false;
        QTest::newRow("false over true") << QVariantMap{{"Flag", true}} << QVariantMap{{"Flag", false}} << false;
        QTest::newRow("the id is not copied") << QVariantMap{{"Id", QUuid::createUuid()}}
                                              << QVariantMap{{"Id", QUuid::createUuid()}, {"Code", "S"}} << false;
        // Only this row builds details. Code and Stamp differ between the two sides, so values
        // derived from them in the details have to follow the copy.
        QTest::newRow("key values reach the details")
            << QVariantMap{{"Code", "T"}, {"Stamp", QDateTime(QDate(2024, 1, 2), QTime(3, 4))}}
            << QVariantMap{{"Code", "S"}, {"Stamp", QDateTime(QDate(2025, 1, 2), QTime(3, 4))}} << true;
    }
    // copyFrom serves as the yardstick here. The test proves that both ways give the same result,
    // not what that result is, so a change in the behaviour of copyFrom has to be caught by the
    // test above.
    void copyPlainFromAsCopyFrom()
    {
        QFETCH(QVariantMap, target);
        QFETCH(QVariantMap, source);
        QFETCH(bool, withDetails);
        // Two equal targets that share nothing (new items get new ids).
        const QUuid id = QUuid::createUuid();
        // Fixed outside the lambda, so that both targets hold the same detail ids. Ids created
        // inside would make the value comparison at the end fail.
        const QList<QUuid> detailIds{QUuid::createUuid(), QUuid::createUuid()};
        const auto make = [&]() {
            OrveloItem item = ItemFixture::item("IvMaster", target);
            // A row may bring its own Id, which must not be overwritten.
            if (!target.contains(QStringLiteral("Id")))
                item.setValue(QStringLiteral("Id"), id);
            if (!target.contains(QStringLiteral("Name"))) {
                item.setValue(QStringLiteral("Name"), QStringLiteral("orig"));
                // The order matters: orig is set first and then changed to a, so the item starts
                // with a kept original value.
                item.changeValue(QStringLiteral("Name"), QStringLiteral("a"));
            }
            if (withDetails) {
                QList<OrveloItem> details;
                for (const QUuid &detailId : detailIds)
                    details.append(ItemFixture::item("IvDetail", {{"DetailId", detailId}, {"Kind", "k"}}));
                item.setList(detailNo(), details);
            }
            return item;
        };
        const OrveloItem from = ItemFixture::item("IvMaster", source);
        OrveloItem byField = make();
        OrveloItem plain = make();
        QVERIFY(byField.copyFrom(from));
        // Both copies have to return true in every row, even when the source holds none of the
        // listed fields.
        QVERIFY(OV_ItemMerger::copyPlainFrom(plain, from));
        QCOMPARE(plain.values(), byField.values());
        QCOMPARE(plain.originalValues(), byField.originalValues());
        QCOMPARE(plain.isChanged(), byField.isChanged());
        const QList<OrveloItem> details = plain.list(detailNo());
        const QList<OrveloItem> expected = byField.list(detailNo());
        // Checked before the loop, because QCOMPARE leaves the function on failure and so at(i)
        // cannot run past the end of the shorter list. Rows without details have two empty lists
        // and skip the loop.
        QCOMPARE(details.size(), expected.size());
        for (qsizetype i = 0; i < details.size(); ++i)
            QCOMPARE(details.at(i).values(), expected.at(i).values());
    }

    // The merge reaches entries of entries with the same mode and lists:
    // here only the inner list is replaced.
    void mergeRecurses()
    {
        const int subNo = ItemFixture::no("IvSub");
        OrveloItem storedDetail = detail("d");
        storedDetail.setList(subNo, {ItemFixture::item("IvSub", {{"Text", "keep"}}),
                                     ItemFixture::item("IvSub", {{"Text", "drop"}})});
        OrveloItem stored = ItemFixture::item("IvPlain");
        stored.setList(detailNo(), {storedDetail});
        OrveloItem incomingDetail = detail("d");
        incomingDetail.setList(subNo, {ItemFixture::item("IvSub", {{"Text", "keep"}})});
        OrveloItem incoming = ItemFixture::item("IvPlain");
        incoming.setList(detailNo(), {incomingDetail});
        // Only the inner list is named. The set passes down unchanged, which is how the merge of
        // the detail d knows that its own list is to be replaced.
        QSet<int> lists{subNo};
        // False, although an entry one level down gets marked as removed. The return value does
        // not show that, the total checked at the end does.
        QVERIFY(!stored.mergeFrom(incoming, 1, lists, false));
        const OrveloItem merged = stored.list(detailNo()).first();
        QCOMPARE(merged.state(), int(OrveloItem::StateMergedUnchanged));
        QCOMPARE(entry(merged, subNo, "Text", "drop").state(), int(OrveloItem::StateRemove));
        QCOMPARE(entry(merged, subNo, "Text", "keep").state(), int(OrveloItem::StateMergedUnchanged));
        // The removal is counted on the detail that owns the inner list, not on the outermost
        // item.
        QCOMPARE(counter(merged, OrveloItem::FieldRemovedCount), 1);
        // The total includes the counters of nested entries: the one removal below d makes it 1.
        QCOMPARE(stored.changeCountTotal(), 1);
    }

    // A replaced entry whose content differs takes all of the imported values.
    void replacedEntryTakesAllValues_data()
    {
        // Both rows merge the same data. Only the mode decides whether a field the import lacks
        // survives in a matched entry.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("keepsOtherField");
        QTest::newRow("update") << 0 << true;
        QTest::newRow("replace details") << 1 << false;
    }
    void replacedEntryTakesAllValues()
    {
        QFETCH(int, mode);
        QFETCH(bool, keepsOtherField);
        const int n = ItemFixture::no("Medien");
        OrveloItem stored = ItemFixture::item("IvMaster");
        // Changed is set only on the stored side. The equal kind and type make the two entries
        // match, and the differing file name makes the content differ.
        stored.setList(n, {ItemFixture::item("Medien", {{"DOKUMENTART", "B1"}, {"DOKUMENTTYP", "a"},
                                                        {"Filename", "old"}, {"Changed", true}})});
        OrveloItem incoming = ItemFixture::item("IvMaster");
        incoming.setList(n, {ItemFixture::item("Medien", {{"DOKUMENTART", "B1"}, {"DOKUMENTTYP", "a"},
                                                          {"Filename", "new"}})});
        QSet<int> lists;
        QVERIFY(stored.mergeFrom(incoming, mode, lists, false));
        const QList<OrveloItem> result = stored.list(n);
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().state(), int(OrveloItem::StateModified));
        QCOMPARE(result.first().value(QStringLiteral("Filename")).toString(), QStringLiteral("new"));
        // In mode 0 the stored true is still there. In mode 1 it is gone even though takeEmpty is
        // false, since the entry takes over the imported values as a whole.
        QCOMPARE(result.first().value(QStringLiteral("Changed")).isValid(), keepsOtherField);
    }
};

// The moc file has to be included below because the class with Q_OBJECT is declared in this source
// file and not in a header.
IV_TEST_CLASS(TestItemMerge)
#include "tst_item_merge.moc"
