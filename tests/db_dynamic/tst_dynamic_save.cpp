// Saving and deleting detail lists on the run's back end: the round trip of
// a three-level tree, rows by state (deleted, updated with history,
// inserted, left alone), group entries, grouped deletes, the checks of
// deleteItems, and the transaction that leaves nothing half written.

#include "DynamicFixture.h"
#include "TestMain.h"

#include <QTest>
#include <QUuid>

using namespace DynamicFixture;

// Saves, changes and deletes trees of orders, lines and notes through OV_DynamicDbObject and then
// looks at what the tables hold. The back end is set up once, emptied before each test and torn
// down at the end. Most tests store a sample, load it back as trees, change items or their states
// in memory, save, and check by counting rows or loading again. The line table object comes from
// the orders object, so both work on the same run's tables; errors of a tree save are read from
// the orders object, those of a direct delete from the object that ran it.
class TestDynamicSave : public QObject
{
    Q_OBJECT
    Backend backend;
    // Set once by initTestCase and looked at by init before each test, so a failed set-up is
    // reported there and not as a row of odd failures.
    QString problem;

    OV_DynamicDbObject &orders() { return *backend.orders; }
    OV_DynamicDbObject &lineTable() { return *orders().tableObjectForDataDef(QStringLiteral("DynLine")); }

    QString where(const QString &column) const
    {
        // A column name cannot be bound, so it is quoted the way the current dialect wants it. The
        // value is left as a placeholder and bound by the caller.
        return QStringLiteral(" WHERE ") + backend.dialect().quote(column) + QStringLiteral("=?");
    }
    int linesWith(const QString &article)
    {
        return backend.count(QStringLiteral("DynLine"), where(QStringLiteral("Article")), {article});
    }
    double storedQty(const QString &article)
    {
        // Reads all lines and returns the quantity of the first match. The -1 for a missing
        // article cannot be mistaken for the 2.5 or 3.0 the tests expect.
        const QList<OrveloItem> lines = lineTable().select(QVariantList(), everyRow);
        for (const OrveloItem &l : lines) {
            if (l.value(QStringLiteral("Article")).toString() == article)
                return l.value(QStringLiteral("Qty")).toDouble();
        }
        return -1;
    }
    // The id of a stored note.
    QVariant storedNoteId()
    {
        // Any stored note will do: the id serves to provoke a duplicate. With no notes the result
        // is an invalid variant, which callers check before they rely on it.
        const QList<OrveloItem> notes = lineTable().tableObjectForDataDef(QStringLiteral("NoteA"))->select(QVariantList(), everyRow);
        return notes.isEmpty() ? QVariant() : notes.first().value(QStringLiteral("Id"));
    }
    static int indexOf(const QList<OrveloItem> &items, const QString &field, const QVariant &value)
    {
        // The result is -1 when nothing matches. Callers that use it directly as an index count on
        // the item being in the sample.
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items.at(i).value(field) == value)
                return int(i);
        }
        return -1;
    }
    // The loaded order of that number.
    static OrveloItem *orderOf(QList<OrveloItem> &orders, const QString &number)
    {
        // The pointer leads into the caller's list, so changes through it reach the tree. It holds
        // only as long as that list is neither resized nor destroyed.
        const int i = indexOf(orders, QStringLiteral("Number"), number);
        return i < 0 ? nullptr : &orders[i];
    }

    // In order A-1 of the loaded sample: bolt's Qty changed to 3, screw
    // added (new). Returns A-1's lines as they now stand.
    static QList<OrveloItem> changeFirstOrder(OrveloItem &a1)
    {
        // This is a list of its own: changes to it reach the order only through setList below.
        QList<OrveloItem> lines = detailList(a1, QStringLiteral("DynLine"));
        const int bolt = indexOf(lines, QStringLiteral("Article"), QStringLiteral("bolt"));
        lines[bolt].changeValue(QStringLiteral("Qty"), 3.0);
        // The new line goes last, and callers find it with lines.last(). Its number 3 follows the
        // two lines A-1 already has.
        lines.append(line(a1, 3, QStringLiteral("screw"), 7));
        a1.setList(defNo("DynLine"), lines);
        return lines;
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("dynsave")); }
    void init()
    {
        // The check stands before clear, which needs a back end that was set up.
        IV_REQUIRE_READY(problem);
        // With empty tables at the start, the tests can compare absolute row counts.
        backend.clear();
    }
    void cleanupTestCase() { backend.tearDown(); }

    void savesAndLoadsThreeLevels_data()
    {
        QTest::addColumn<bool>("itemWithDetails");
        QTest::newRow("detail lists") << false;
        QTest::newRow("item with details") << true;
    }
    void savesAndLoadsThreeLevels()
    {
        QFETCH(bool, itemWithDetails);
        QList<OrveloItem> sample = sampleOrders();
        if (itemWithDetails) {
            for (OrveloItem &o : sample) {
                // One call stores the order with everything below it and then marks the order
                // unchanged.
                QVERIFY2(orders().saveItemWithDetails(&o, -1), qPrintable(orders().lastError()));
                QCOMPARE(o.state(), int(OrveloItem::StateUnchanged));
            }
        } else {
            // Here the same work is done in two steps: the orders must be in their table before
            // the rows that link to them are saved. Both ways have to end in the same stored tree.
            QVERIFY(orders().insertMulti(sample));
            QVERIFY2(orders().saveDetailLists(rows(sample), QUuid::createUuid()), qPrintable(orders().lastError()));
            // Saving leaves the states as they were.
            QCOMPARE(detailList(sample.first(), QStringLiteral("DynLine")).first().state(),
                     int(OrveloItem::StateNew));
        }
        QCOMPARE(backend.count(QStringLiteral("DynLine")), 3);
        QCOMPARE(backend.count(QStringLiteral("DynNote")), 4);
        QCOMPARE(backend.count(QStringLiteral("DynLinehistory")), 0);
        // Counts do not show which parent a row hangs under, so the loaded trees are compared with
        // those that were saved.
        QCOMPARE(treeTexts(backend.loadedOrders()), treeTexts(sample));
    }

    // One removal-marked, one modified, one unchanged and one new line: the
    // first is deleted, the second updated with history, the third left
    // alone, the fourth inserted; then the new and the modified lines' own
    // new notes are saved.
    void savesRowsByState()
    {
        // store returns the error text, and an empty one means success.
        QCOMPARE(backend.store(sampleOrders()), QString());
        QList<OrveloItem> loaded = backend.loadedOrders();
        OrveloItem *a1 = orderOf(loaded, QStringLiteral("A-1"));
        QVERIFY(a1);
        QList<OrveloItem> lines = changeFirstOrder(*a1);
        lines[indexOf(lines, QStringLiteral("Article"), QStringLiteral("nut"))].setState(OrveloItem::StateRemove);
        // Both references point into lines, so nothing may be added to or removed from the list
        // while they are in use.
        OrveloItem &bolt = lines[indexOf(lines, QStringLiteral("Article"), QStringLiteral("bolt"))];
        OrveloItem &screw = lines.last();
        addDetail(bolt, QStringLiteral("NoteB"), note(QStringLiteral("NoteB"), bolt, QStringLiteral("under bolt")));
        addDetail(screw, QStringLiteral("NoteA"), note(QStringLiteral("NoteA"), screw, QStringLiteral("under screw")));
        // The notes were added to the lines of the local list. Without this second setList the
        // order would still hold the lines as changeFirstOrder left them, and neither note would
        // be saved.
        a1->setList(defNo("DynLine"), lines);

        const QUuid changeId = QUuid::createUuid();
        QVERIFY2(orders().saveDetailLists(rows(loaded), changeId), qPrintable(orders().lastError()));

        QCOMPARE(linesWith(QStringLiteral("nut")), 0);
        QCOMPARE(linesWith(QStringLiteral("screw")), 1);
        QCOMPARE(linesWith(QStringLiteral("washer")), 1);
        QCOMPARE(storedQty(QStringLiteral("bolt")), 3.0);
        // Only the modified line has a history row: its new image.
        QCOMPARE(backend.count(QStringLiteral("DynLinehistory")), 1);
        // The history row is looked up by the change id given to the save, in the form this back
        // end stores uuids. That ties the row to this save and not just to the table.
        const QList<OrveloItem> history =
            lineTable().historyTable()->select({lineTable().uuidToSqlValue(changeId)}, 257);
        QCOMPARE(history.size(), 1);
        // History rows are read without a data definition: by field id.
        const QHash<QString, int> &ids = def(QStringLiteral("DynLine")).fieldIdsByName();
        QCOMPARE(history.first().value(ids.value("Article")).toString(), QStringLiteral("bolt"));
        QCOMPARE(history.first().value(ids.value("Qty")).toDouble(), 3.0);
        QCOMPARE(backend.count(QStringLiteral("DynNote"), where(QStringLiteral("Text")), {"under bolt"}), 1);
        QCOMPARE(backend.count(QStringLiteral("DynNote"), where(QStringLiteral("Text")), {"under screw"}), 1);
        QCOMPARE(backend.count(QStringLiteral("DynNotehistory")), 0);

        QList<OrveloItem> again = backend.loadedOrders();
        const QList<OrveloItem> storedLines = detailList(*orderOf(again, QStringLiteral("A-1")), QStringLiteral("DynLine"));
        // Of A-1's lines nut is gone and screw has come, so bolt and screw remain. The washer
        // counted above belongs to another order.
        QCOMPARE(storedLines.size(), 2);
        const OrveloItem storedBolt = storedLines.at(indexOf(storedLines, QStringLiteral("Article"), QStringLiteral("bolt")));
        // Two notes of the sample plus "under bolt": updating a line must not cost it the notes it
        // had.
        QCOMPARE(detailList(storedBolt, QStringLiteral("NoteB")).size(), 3);
    }

    // A new group's entries are inserted as rows of the entry definition,
    // whatever their own state; the group itself writes nothing.
    void savesGroupEntries()
    {
        QList<OrveloItem> stored{order(QStringLiteral("G-1"), QString())};
        QCOMPARE(backend.store(stored), QString());
        OV_GroupItem group;
        group.setDataDef(def(QStringLiteral("DynAttrGroup")));
        OrveloItem entry = newItem(QStringLiteral("DynAttrEntry"),
                                   {{"OrderId", stored[0].value(QStringLiteral("Id"))}, {"Type", 5}, {"Value", "v5"}});
        // In a plain list an unchanged row is left alone. If the entry's own state decided here,
        // DynAttr would stay empty.
        entry.setState(OrveloItem::StateUnchanged, false);
        // The entry is set under its Type. After loading, the group offers it under the same
        // number, which the last check uses.
        group.setItem(5, entry);
        group.setState(OrveloItem::StateNew, false);
        stored[0].addGroups({{group.groupKey(), group}});

        QVERIFY2(orders().saveDetailLists(rows(stored), QUuid::createUuid()), qPrintable(orders().lastError()));
        QCOMPARE(backend.count(QStringLiteral("DynAttr")), 1);
        const QList<OrveloItem> loaded = backend.loadedOrders();
        QCOMPARE(loaded.first().groups().size(), 1);
        QCOMPARE(loaded.first().groups().begin().value().items().value(5).value(QStringLiteral("Value")).toString(),
                 QStringLiteral("v5"));
    }

    // Group entries marked for removal are deleted, and a removed group
    // deletes its entries; neither leaves a history row.
    void removesGroupEntries_data()
    {
        QTest::addColumn<bool>("wholeGroup");
        QTest::newRow("entry marked") << false;
        QTest::newRow("group marked") << true;
    }
    void removesGroupEntries()
    {
        QFETCH(bool, wholeGroup);
        QList<OrveloItem> stored{order(QStringLiteral("R-1"), QString())};
        QCOMPARE(backend.store(stored), QString());
        const QVariant orderId = stored[0].value(QStringLiteral("Id"));
        // The entries are stored as plain rows of one order. Loading gathers them into a single
        // group with two items, keyed 1 and 2.
        QCOMPARE(backend.store({newItem(QStringLiteral("DynAttrEntry"), {{"OrderId", orderId}, {"Type", 1}, {"Value", "red"}}),
                                newItem(QStringLiteral("DynAttrEntry"), {{"OrderId", orderId}, {"Type", 2}, {"Value", "large"}})}),
                 QString());

        QList<OrveloItem> loaded = backend.loadedOrders();
        QCOMPARE(loaded.size(), 1);
        // The pointers lead into the loaded order, so a state set on the group is seen by the save
        // without writing the group back.
        const QList<OV_GroupItem *> groups = loaded[0].groupList(defNo("DynAttrGroup"));
        QCOMPARE(groups.size(), 1);
        OV_GroupItem *group = groups.first();
        QCOMPARE(group->items().size(), 2);
        if (wholeGroup) {
            group->setState(OrveloItem::StateRemove, false);
        } else {
            // Unlike the group, the entry is taken out as a copy. Without setItem the mark would
            // be lost and "red" would stay in the table.
            OrveloItem red = group->items().value(1);
            red.setState(OrveloItem::StateRemove, false);
            group->setItem(1, red);
        }

        QVERIFY2(orders().saveDetailLists(rows(loaded), QUuid::createUuid()), qPrintable(orders().lastError()));
        QCOMPARE(backend.count(QStringLiteral("DynAttr")), wholeGroup ? 0 : 1);
        QCOMPARE(backend.count(QStringLiteral("DynAttr"), where(QStringLiteral("Value")), {"red"}), 0);
        QCOMPARE(backend.count(QStringLiteral("DynAttrhistory")), 0);
    }

    // A failure two levels down rolls back the level above: no new line,
    // no changed line, no history row.
    void failedSaveWritesNothing_data()
    {
        QTest::addColumn<bool>("duplicateNote");
        QTest::addColumn<QString>("error");
        QTest::newRow("duplicate note") << true << "";
        QTest::newRow("no table for new rows") << false << "insert new Items : dbobject not found for key 987654";
    }
    void failedSaveWritesNothing()
    {
        QFETCH(bool, duplicateNote);
        QFETCH(QString, error);
        QCOMPARE(backend.store(sampleOrders()), QString());
        QList<OrveloItem> loaded = backend.loadedOrders();
        OrveloItem *a1 = orderOf(loaded, QStringLiteral("A-1"));
        QList<OrveloItem> lines = changeFirstOrder(*a1);
        OrveloItem &screw = lines.last();
        const QVariant takenId = storedNoteId();
        // Without a real id the note would be no duplicate, and the test would fail for the wrong
        // reason.
        QVERIFY(takenId.isValid());
        OrveloItem bad = note(QStringLiteral("NoteA"), screw, QStringLiteral("bad"));
        if (duplicateNote) {
            bad.setValue(QStringLiteral("Id"), takenId);
            addDetail(screw, QStringLiteral("NoteA"), bad);
        } else {
            // The number belongs to no definition, so addDetail, which takes a definition's name,
            // cannot be used. The list is put under the bare number and the whole map set back.
            OV_ListMap lists = screw.dynamicLists();
            lists[987654].append(bad);
            screw.setLists(lists);
        }
        // The bad note was added to screw inside the local list, so the list has to go back into
        // the order before the save.
        a1->setList(defNo("DynLine"), lines);

        QVERIFY(!orders().saveDetailLists(rows(loaded), QUuid::createUuid()));
        QVERIFY(!orders().lastError().isEmpty());
        QVERIFY2(orders().lastError().contains(error), qPrintable(orders().lastError()));
        if (!duplicateNote)
            QVERIFY(orders().lastErrorDetail().contains(QLatin1String("bad")));
        // All values are those from before the save. Had the upper level been kept, there would be
        // 4 lines with screw among them, bolt at 3.0 and one history row.
        QCOMPARE(backend.count(QStringLiteral("DynLine")), 3);
        QCOMPARE(linesWith(QStringLiteral("screw")), 0);
        QCOMPARE(storedQty(QStringLiteral("bolt")), 2.5);
        QCOMPARE(backend.count(QStringLiteral("DynLinehistory")), 0);
        QCOMPARE(backend.count(QStringLiteral("DynNote")), 4);
    }

    // A new master whose details fail is not stored and stays new; once the
    // fault is gone the same item saves.
    void itemWithDetailsRollsBack()
    {
        QCOMPARE(backend.store(sampleOrders()), QString());
        const QVariant takenId = storedNoteId();
        QVERIFY(takenId.isValid());
        OrveloItem fresh = order(QStringLiteral("N-1"), QStringLiteral("New"));
        OrveloItem pin = line(fresh, 1, QStringLiteral("pin"), 1);
        OrveloItem bad = note(QStringLiteral("NoteA"), pin, QStringLiteral("bad"));
        bad.setValue(QStringLiteral("Id"), takenId);
        // The tree is built from the inside out: the note goes into the line first, then the line
        // into the order.
        addDetail(pin, QStringLiteral("NoteA"), bad);
        addDetail(fresh, QStringLiteral("DynLine"), pin);

        QVERIFY(!orders().saveItemWithDetails(&fresh, -1));
        // The state decides what the next save does. An order marked unchanged after the rollback
        // would not be inserted by the second try, though it is in no table.
        QCOMPARE(fresh.state(), int(OrveloItem::StateNew));
        QCOMPARE(backend.count(QStringLiteral("DynOrder"), where(QStringLiteral("Number")), {"N-1"}), 0);
        QCOMPARE(linesWith(QStringLiteral("pin")), 0);

        OrveloItem good = note(QStringLiteral("NoteA"), pin, QStringLiteral("good"));
        // This replaces the line's note list, so the bad note is gone. The line then has to be set
        // into the order again, as the order still has the earlier one.
        pin.setList(defNo("NoteA"), {good});
        fresh.setList(defNo("DynLine"), {pin});
        QVERIFY2(orders().saveItemWithDetails(&fresh, -1), qPrintable(orders().lastError()));
        QCOMPARE(fresh.state(), int(OrveloItem::StateUnchanged));
        QCOMPARE(linesWith(QStringLiteral("pin")), 1);
        QCOMPARE(backend.count(QStringLiteral("DynNote"), where(QStringLiteral("Text")), {"good"}), 1);
    }

    // More rows than one delete statement takes on any back end's limit.
    void deletesManyRowsByKey()
    {
        OrveloItem big = order(QStringLiteral("D-1"), QString());
        OrveloItem other = order(QStringLiteral("D-2"), QString());
        // The line of the second order is not listed for deletion and shows that the statements
        // touch nothing beyond the given rows.
        addDetail(other, QStringLiteral("DynLine"), line(other, 1, QStringLiteral("kept"), 1));
        for (int i = 0; i < 2500; ++i)
            addDetail(big, QStringLiteral("DynLine"), line(big, i, QStringLiteral("gone"), i));
        QCOMPARE(backend.store({big, other}), QString());
        QCOMPARE(backend.count(QStringLiteral("DynLine")), 2501);

        const QList<OrveloItem> lines = detailList(big, QStringLiteral("DynLine"));
        // The rows come from the order in memory and not from a reload, so the ids they were built
        // with must be the ones stored.
        QVERIFY2(orders().deleteGrouped({{defNo("DynLine"), rows(lines)}}), qPrintable(orders().lastError()));
        QCOMPARE(linesWith(QStringLiteral("gone")), 0);
        QCOMPARE(linesWith(QStringLiteral("kept")), 1);
    }

    // Rows of a two-column key are deleted exactly: (1, 23) and (12, 3)
    // leave (1, 3) and (12, 23).
    void deletesRowsOfTwoColumnKeys()
    {
        QList<OrveloItem> pairs;
        // These are all four pairings of A in 1, 12 and B in 23, 3. A condition that tests each
        // column against its own list of values would match every one of them and leave the table
        // empty.
        for (const auto &[a, b] : {std::pair{1, 23}, std::pair{12, 3}, std::pair{1, 3}, std::pair{12, 23}})
            pairs.append(newItem(QStringLiteral("DynPair"), {{"A", a}, {"B", b}}));
        QCOMPARE(backend.store(pairs), QString());
        QVERIFY2(orders().deleteGrouped({{defNo("DynPair"), rows(pairs.mid(0, 2))}}), qPrintable(orders().lastError()));
        QStringList left;
        for (const OrveloItem &p : backend.pairs->select(QVariantList(), everyRow))
            left << QStringLiteral("%1/%2").arg(p.value(QStringLiteral("A")).toInt()).arg(p.value(QStringLiteral("B")).toInt());
        // The select gives no promise about order, so the texts are sorted. "1/3" comes before
        // "12/23" because the slash sorts before digits.
        left.sort();
        QCOMPARE(left, (QStringList{"1/3", "12/23"}));

        // deleteItems with key values: rows that pair the values crosswise
        // stay.
        const auto key = [](int a, int b) {
            // A KeyMap goes by field id, so the names are looked up in the definition first.
            const QHash<QString, int> &ids = def(QStringLiteral("DynPair")).fieldIdsByName();
            return Orvelo_DB_BaseObject::KeyMap{{ids.value("A"), a}, {ids.value("B"), b}};
        };
        // Both pairs were already deleted above. The call still succeeds with nothing to delete,
        // and the two rows that pair the values crosswise remain.
        QVERIFY(backend.pairs->deleteItems(-1, {key(1, 23), key(12, 3)}));
        QCOMPARE(backend.count(QStringLiteral("DynPair")), 2);
        QVERIFY(backend.pairs->deleteItems(-1, {key(1, 3)}));
        QCOMPARE(backend.count(QStringLiteral("DynPair")), 1);
    }

    // A key list longer than the back end's bound-value limit is split into
    // statements; the listed rows go, the others stay.
    void deleteItemsSplitsLongKeyLists()
    {
        QCOMPARE(backend.store(sampleOrders()), QString());
        const int idField = def(QStringLiteral("DynLine")).fieldIdsByName().value(QStringLiteral("Id"));
        const QList<OrveloItem> stored = lineTable().select(QVariantList(), everyRow);
        QVERIFY(stored.size() >= 2);
        QList<Orvelo_DB_BaseObject::KeyMap> keys;
        // These ids are fresh and match no row. They only make the list long, at one bound value
        // per key.
        for (int i = 0; i < 70000; ++i)
            keys.append({{idField, QUuid::createUuid()}});
        // One real key sits in the middle and the other at the very end, so the test fails if a
        // statement between the first and the last, or the shorter last one, is left out.
        keys.insert(35000, {{idField, stored.first().value(idField)}});
        keys.append({{idField, stored.at(1).value(idField)}});
        QVERIFY2(lineTable().deleteItems(-1, keys), qPrintable(lineTable().lastError()));
        QCOMPARE(backend.count(QStringLiteral("DynLine")), int(stored.size()) - 2);
    }

    // deleteItems checks every row before it deletes any.
    void deleteItemsRefusesIncompleteRows()
    {
        QCOMPARE(backend.store(sampleOrders()), QString());
        const int idField = def(QStringLiteral("DynLine")).fieldIdsByName().value(QStringLiteral("Id"));
        const QVariant firstId = lineTable().select(QVariantList(), everyRow).first().value(idField);
        OV_DynamicDbObject &lines = lineTable();
        // The first row is complete; the second names the field after the id and so lacks the key.
        // Checking each row just before deleting it would already have removed the first.
        QVERIFY(!lines.deleteItems(-1, {{{idField, firstId}}, {{idField + 1, firstId}}}));
        QVERIFY(lines.lastError().contains(QLatin1String("deleteRecords:  missing where item")));
        QCOMPARE(backend.count(QStringLiteral("DynLine")), 3);

        // This object has a connection but no table definition, hence no key fields to build a
        // condition from. It must refuse, since a delete without a condition would empty a table.
        OV_DynamicDbObject keyless;
        keyless.setConnection(backend.connection);
        QVERIFY(!keyless.deleteItems(-1, {{{idField, firstId}}}));
        QVERIFY(keyless.lastError().contains(QLatin1String("deleteRecords:  sql delete without where")));
        QCOMPARE(backend.count(QStringLiteral("DynLine")), 3);
    }
};

IV_TEST_CLASS(TestDynamicSave)
#include "tst_dynamic_save.moc"
