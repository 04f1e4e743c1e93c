// Loading detail lists on the run's back end: the whole definition tree,
// chunks of masters, dbGroup members, links through two fields, grouped
// lists, and the calls that load nothing or fail.

#include "DynamicFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"

#include <QSignalSpy>
#include <QTest>

#include <QHash>

#include <algorithm>
#include <memory>

using namespace DynamicFixture;

// Item classes with a setValue of their own: rows read into them take every
// value through it.
class SameWrites : public OrveloItem
{
public:
    using OrveloItem::setValue;
    // It changes no value, but being an override it makes reads go value by value through it. Its
    // rows thus serve as the yardstick for rows that are filled at once. The using declaration
    // keeps the base's other setValue overloads visible, which the override would hide.
    bool setValue(int fieldId, const QVariant &value) override { return OrveloItem::setValue(fieldId, value); }
};

class UpperTexts : public OrveloItem
{
public:
    using OrveloItem::setValue;
    bool setValue(int fieldId, const QVariant &value) override
    {
        // A null text is passed on as it is, because toString().toUpper() would turn it into an
        // ordinary string value and the null would be lost.
        if (value.metaType().id() == QMetaType::QString && !value.isNull())
            return OrveloItem::setValue(fieldId, value.toString().toUpper());
        return OrveloItem::setValue(fieldId, value);
    }
};

// Reading picks its path by whether the item class still has the base's setValue. Were an override
// not recognised, rowsReadAsAnOverrideReadsThem would compare one path with itself and pass
// without showing anything.
static_assert(OV_ItemClass::keepsBaseRowWrites<OrveloItem>());
static_assert(!OV_ItemClass::keepsBaseRowWrites<SameWrites>());

// Everything a read row holds: definition, state, flags, and each value with
// its type (nulls told apart from absent values).
QString rowText(const OrveloItem &item)
{
    QStringList parts{item.dataDefName(), QString::number(item.state()),
                      QStringLiteral("new %1 changed %2 deleted %3")
                          .arg(item.isNew())
                          .arg(item.isChanged())
                          .arg(item.isDeleted()),
                      QStringLiteral("originals %1").arg(item.originalValues().size())};
    // Each value becomes key, type name, text and a mark for null, so an int 5 and a text "5"
    // differ, and a null column differs from one the row does not hold.
    for (auto it = item.values().cbegin(); it != item.values().cend(); ++it)
        parts << QStringLiteral("%1 %2 %3%4")
                     .arg(it.key())
                     .arg(QString::fromLatin1(it.value().typeName()))
                     .arg(it.value().toString())
                     .arg(it.value().isNull() ? QStringLiteral(" null") : QString());
    return parts.join(QLatin1Char('|'));
}

// The texts are sorted, so two selects that return the same rows in a different order compare
// equal.
template<class Item>
QStringList rowTexts(const QList<Item> &items)
{
    QStringList texts;
    for (const Item &item : items)
        texts << rowText(item);
    texts.sort();
    return texts;
}

// Orders "<prefix>-<i>", each with one line of article "a<i>".
QList<OrveloItem> ordersWithOneLine(const QString &prefix, int masters)
{
    QList<OrveloItem> orders;
    for (int i = 0; i < masters; ++i) {
        // The tests recover i from the number with mid(2), which cuts off one prefix letter and
        // the dash: "C-17" gives "17". A prefix of more than one letter would break those checks.
        OrveloItem o = order(QStringLiteral("%1-%2").arg(prefix).arg(i), QString());
        addDetail(o, QStringLiteral("DynLine"), line(o, i, QStringLiteral("a%1").arg(i), i));
        orders.append(o);
    }
    return orders;
}

// A table object of the table whose rows become items of class Item.
template<class Item>
std::unique_ptr<Orvelo_DB_Object<Item>> tableAs(const QString &table, const QString &dataDefId,
                                                const Orvelo_DB_Connection &connection)
{
    // The table and the definition are set independently of each other, so a test can read one
    // table under a definition that does not fit it, under an unknown one or under none. The
    // caller owns the object.
    auto object = std::make_unique<Orvelo_DB_Object<Item>>();
    object->setTableName(table);
    object->setDataDefId(dataDefId);
    object->setConnection(connection);
    return object;
}

// The tests share one back end, set up once, and each starts from cleared tables. Most store
// items, read the masters without details, load the lists into them and then compare.
class TestDynamicLoad : public QObject
{
    Q_OBJECT
    Backend backend;
    QString problem;

    // The table object through which the tests load detail lists. The cancel flag and the hold on
    // empty probes are kept on it, so they outlast a single call.
    OV_DynamicDbObject &orders() { return *backend.orders; }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("dynload")); }
    void init()
    {
        IV_REQUIRE_READY(problem);
        backend.clear();
        // cancelledLoadChangesNothing leaves the flag set, and without this reset the loads of
        // later tests would return without having loaded anything.
        orders().setCancelled(false);
    }
    void cleanupTestCase() { backend.tearDown(); }

    void loadsThreeLevels()
    {
        const QList<OrveloItem> sample = sampleOrders();
        // store() returns an error text, so an empty string means that the rows were written.
        QCOMPARE(backend.store(sample), QString());
        const QList<OrveloItem> loaded = backend.loadedOrders();
        QCOMPARE(loaded.size(), 3);
        // The whole trees are compared as text, covering orders, lines and the notes below them in
        // one step.
        QCOMPARE(treeTexts(loaded), treeTexts(sample));

        // The rows of the two dbGroup members come back under their own
        // definitions, each restricted to its own Kind.
        for (const OrveloItem &order : loaded) {
            for (const OrveloItem &line : detailList(order, QStringLiteral("DynLine"))) {
                for (const OrveloItem &n : detailList(line, QStringLiteral("NoteA")))
                    QCOMPARE(n.value(QStringLiteral("Kind")).toInt(), 1);
                for (const OrveloItem &n : detailList(line, QStringLiteral("NoteB"))) {
                    QCOMPARE(n.value(QStringLiteral("Kind")).toInt(), 2);
                    QCOMPARE(n.dataDefName(), QStringLiteral("NoteB"));
                }
            }
        }
    }

    // Masters go in chunks: one select of lines per chunk, every master
    // gets its own line.
    void chunksOfMasters_data()
    {
        QTest::addColumn<int>("masters");
        QTest::addColumn<int>("selects");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 1;
        QTest::newRow("one chunk of 700") << 700 << 1;
        // Exactly two chunks for 3200 masters means 1600 in each. So 3300 splits into 1600, 1600
        // and 100 and takes three selects, while 700 fits into one. A change of the chunk size has
        // to be followed in these rows and in the counts of the other chunk tests.
        QTest::newRow("exactly two chunks") << 3200 << 2;
        QTest::newRow("two chunks and a rest") << 3300 << 3;
    }
    void chunksOfMasters()
    {
        QFETCH(int, masters);
        QFETCH(int, selects);
        QList<OrveloItem> stored = ordersWithOneLine(QStringLiteral("C"), masters);
        QCOMPARE(backend.store(stored), QString());

        QList<OrveloItem> loaded = backend.storedOrders();
        QCOMPARE(loaded.size(), masters);
        // The spy sits on the table object the loader itself uses for DynLine and counts one
        // signal per select. It has to be in place before the load starts.
        QSignalSpy lineSelects(orders().tableObjectForDataDef(QStringLiteral("DynLine")),
                               &Orvelo_DB_BaseObject::itemsToProcess);
        QVERIFY2(orders().loadDetailLists(pointers(loaded), QStringList{QStringLiteral("DynLine")}),
                 qPrintable(orders().lastError()));
        QCOMPARE(lineSelects.count(), selects);
        // std::as_const keeps the loop from detaching the list, which would copy it if it were
        // shared.
        for (const OrveloItem &o : std::as_const(loaded)) {
            const QList<OrveloItem> lines = detailList(o, QStringLiteral("DynLine"));
            QCOMPARE(lines.size(), 1);
            // The article is tied to the order's number: "C-17" must hold the line with "a17". A
            // line filed under the wrong master would still give a count of one, but fails here.
            QCOMPARE(lines.first().value(QStringLiteral("Article")).toString(),
                     QStringLiteral("a") + o.value(QStringLiteral("Number")).toString().mid(2));
        }
    }

    // Masters (1, 23) and (12, 3): the rows of one never reach the other.
    void twoLinkFieldsKeptApart()
    {
        QList<OrveloItem> stored;
        // Put together without a separator, (1, 23) and (12, 3) would both read "123". The pair
        // (1, 3) shares its A with the first and its B with the second, so a match on one field
        // alone would also hand out foreign rows.
        for (const auto &[a, b] : {std::pair{1, 23}, std::pair{12, 3}, std::pair{1, 3}}) {
            OrveloItem pair = newItem(QStringLiteral("DynPair"), {{"A", a}, {"B", b}});
            addDetail(pair, QStringLiteral("DynPairItem"),
                      newItem(QStringLiteral("DynPairItem"),
                              {{"A", a}, {"B", b}, {"Info", QStringLiteral("%1/%2").arg(a).arg(b)}}));
            stored.append(pair);
        }
        QCOMPARE(backend.store(stored), QString());
        QList<OrveloItem> loaded = backend.pairs->select(QVariantList(), everyRow);
        QCOMPARE(loaded.size(), 3);
        // This overload takes the definition of the masters and loads the details it names; the
        // one used with a QStringList loads just the listed definitions.
        QVERIFY(backend.pairs->loadDetailLists(pointers(loaded), def(QStringLiteral("DynPair"))));
        for (const OrveloItem &pair : std::as_const(loaded)) {
            const QList<OrveloItem> items = detailList(pair, QStringLiteral("DynPairItem"));
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.first().value(QStringLiteral("Info")).toString(),
                     QStringLiteral("%1/%2").arg(pair.value(QStringLiteral("A")).toInt())
                         .arg(pair.value(QStringLiteral("B")).toInt()));
        }
    }

    // Over more than one chunk, the IN lists of two link fields also match a
    // row of a master in a later chunk: (0, 1) is first matched by the chunk
    // holding (0, 0) and (5, 1). Each master still gets its row once.
    void twoLinkFieldsAcrossChunks()
    {
        // (5, 1) puts the 1 into the first chunk's list of B values and (0, 0) puts the 0 into its
        // list of A values. Together they make that chunk's select match the row of (0, 1) as
        // well.
        QList<std::pair<int, int>> keys{{5, 1}, {0, 0}};
        for (int a = 1; a < 1700; ++a)
            keys.append({a, 0});
        // The list now has 2 + 1699 + 1 = 1702 keys, and this one stands at index 1701, past the
        // first 1600 and so in the second chunk.
        keys.append({0, 1});
        QList<OrveloItem> stored;
        for (const auto &[a, b] : std::as_const(keys)) {
            OrveloItem pair = newItem(QStringLiteral("DynPair"), {{"A", a}, {"B", b}});
            addDetail(pair, QStringLiteral("DynPairItem"),
                      newItem(QStringLiteral("DynPairItem"),
                              {{"A", a}, {"B", b}, {"Info", QStringLiteral("%1/%2").arg(a).arg(b)}}));
            stored.append(pair);
        }
        QCOMPARE(backend.store(stored), QString());
        QList<OrveloItem> loaded = backend.pairs->select(QVariantList(), everyRow);
        QCOMPARE(loaded.size(), keys.size());
        // The masters in the order above, so (0, 1) is in the last chunk.
        QHash<std::pair<int, int>, qsizetype> position;
        // The select promises no order, so each key's index is kept in order to put the loaded
        // masters back into the sequence the test depends on.
        for (qsizetype i = 0; i < keys.size(); ++i)
            position.insert(keys.at(i), i);
        const auto at = [&position](const OrveloItem &o) {
            return position.value({o.value(QStringLiteral("A")).toInt(), o.value(QStringLiteral("B")).toInt()});
        };
        // Sorting has to come before pointers(loaded) is taken: it moves the items within the
        // list, and the loader cuts its chunks by the position of the pointers.
        std::sort(loaded.begin(), loaded.end(),
                  [&at](const OrveloItem &x, const OrveloItem &y) { return at(x) < at(y); });
        QVERIFY(backend.pairs->loadDetailLists(pointers(loaded), def(QStringLiteral("DynPair"))));
        for (const OrveloItem &pair : std::as_const(loaded)) {
            const QList<OrveloItem> items = detailList(pair, QStringLiteral("DynPairItem"));
            const QString expected = QStringLiteral("%1/%2").arg(pair.value(QStringLiteral("A")).toInt())
                                         .arg(pair.value(QStringLiteral("B")).toInt());
            // For (0, 1) the row is returned by the selects of both chunks. Filing it at each
            // match would give two items here, and dropping it as foreign in the first chunk
            // without filing it in the second would give none.
            QCOMPARE(items.size(), 1);
            QCOMPARE(items.first().value(QStringLiteral("Info")).toString(), expected);
        }
    }

    void mastersWithOneLinkValueShareRows()
    {
        QCOMPARE(backend.store(sampleOrders()), QString());
        QList<OrveloItem> twice;
        for (const OrveloItem &o : backend.storedOrders()) {
            if (o.value(QStringLiteral("Number")).toString() == QLatin1String("A-1")) {
                twice << o << o;
                // Both entries come from one item. Detaching the second gives it data of its own
                // before the load, so the loader must fill two masters with the same Id and cannot
                // pass by filling shared data once.
                twice.last().detach();
            }
        }
        QCOMPARE(twice.size(), 2);
        QVERIFY(orders().loadDetailLists(pointers(twice), def(QStringLiteral("DynOrder"))));
        // Order A-1 has two lines in the sample. Each copy must get both, so the rows are neither
        // divided between the masters nor used up by the first one.
        QCOMPARE(detailList(twice.at(0), QStringLiteral("DynLine")).size(), 2);
        QCOMPARE(treeText(twice.at(0)), treeText(twice.at(1)));
    }

    // A master listed twice, the second time in a later chunk: its rows are
    // filed once, and both copies get them.
    void mastersListedTwiceAcrossChunks_data()
    {
        QTest::addColumn<int>("masters");
        QTest::newRow("one chunk") << 3;
        // The copy is appended at index 1700, which lies in the second chunk, while its original
        // at index 0 is in the first. With 3 masters both are in the same chunk.
        QTest::newRow("copy in the second chunk") << 1700;
    }
    void mastersListedTwiceAcrossChunks()
    {
        QFETCH(int, masters);
        QList<OrveloItem> stored = ordersWithOneLine(QStringLiteral("T"), masters);
        QCOMPARE(backend.store(stored), QString());
        QList<OrveloItem> loaded = backend.storedOrders();
        QCOMPARE(loaded.size(), masters);
        loaded.append(loaded.first());
        loaded.last().detach();
        QVERIFY2(orders().loadDetailLists(pointers(loaded), QStringList{QStringLiteral("DynLine")}),
                 qPrintable(orders().lastError()));
        // The same line is selected by both chunks when the copy is in the second. Filing it again
        // would leave two lines under this Id, so the count of one covers the repeated read.
        for (const OrveloItem &o : std::as_const(loaded))
            QCOMPARE(detailList(o, QStringLiteral("DynLine")).size(), 1);
        QCOMPARE(treeText(loaded.first()), treeText(loaded.last()));
    }

    // A detail that is not loaded automatically stays as the master had it;
    // an unknown definition loads nothing.
    void listsNotLoadedStay()
    {
        // The stored order has a DynMemo row "db" in the database and gets a different one in
        // memory after it is read back. Whichever text is found at the end tells whether the load
        // touched the list.
        OrveloItem stored = order(QStringLiteral("M-1"), QString());
        addDetail(stored, QStringLiteral("DynMemo"),
                  newItem(QStringLiteral("DynMemo"), {{"OrderId", stored.value(QStringLiteral("Id"))}, {"Memo", "db"}}));
        addDetail(stored, QStringLiteral("DynLine"), line(stored, 1, QStringLiteral("pin"), 1));
        QCOMPARE(backend.store({stored}), QString());

        QList<OrveloItem> loaded = backend.storedOrders();
        const OrveloItem memo = newItem(QStringLiteral("DynMemo"), {{"Memo", "in memory"}});
        addDetail(loaded[0], QStringLiteral("DynMemo"), memo);
        // The unknown name comes first and the memo second, so the line at the end also shows that
        // a skipped definition does not end the load of those after it.
        QVERIFY(orders().loadDetailLists(pointers(loaded),
                                         QStringList{QStringLiteral("NoSuchDefinition"), QStringLiteral("DynMemo"),
                                                     QStringLiteral("DynLine")}));
        const QList<OrveloItem> memos = detailList(loaded[0], QStringLiteral("DynMemo"));
        QCOMPARE(memos.size(), 1);
        QCOMPARE(memos.first().value(QStringLiteral("Memo")).toString(), QStringLiteral("in memory"));
        QCOMPARE(detailList(loaded[0], QStringLiteral("DynLine")).size(), 1);

        QList<OrveloItem> untouched = backend.storedOrders();
        // Asking for an unknown definition alone is no failure: the call returns true and adds no
        // list. The same goes for an empty list of masters, checked below.
        QVERIFY(orders().loadDetailLists(pointers(untouched), QStringList{QStringLiteral("NoSuchDefinition")}));
        QVERIFY(untouched.first().dynamicLists().isEmpty());
        QVERIFY(orders().loadDetailLists({}, def(QStringLiteral("DynOrder"))));
    }

    void cancelledLoadChangesNothing()
    {
        QCOMPARE(backend.store(sampleOrders()), QString());
        QList<OrveloItem> loaded = backend.storedOrders();
        orders().setCancelled(true);
        // A cancelled load returns true, so the return value does not distinguish it from a
        // complete one. A caller that needs to know has to look at the flag or at the lists.
        QVERIFY(orders().loadDetailLists(pointers(loaded), def(QStringLiteral("DynOrder"))));
        for (const OrveloItem &o : std::as_const(loaded))
            QVERIFY(o.dynamicLists().isEmpty());
    }

    // A failed select of one definition: false, the table's error, and no
    // master gets the lists already loaded for others.
    void failedSelectGivesNothing()
    {
        QCOMPARE(backend.store(sampleOrders()), QString());
        QList<OrveloItem> loaded = backend.storedOrders();
        // DynLine stands before DynMissing, so there are lines for these masters when the second
        // select fails. That they stay out shows that lists reach the masters only once all
        // selects have succeeded.
        QVERIFY(!orders().loadDetailLists(pointers(loaded),
                                          QStringList{QStringLiteral("DynLine"), QStringLiteral("DynMissing")}));
        QVERIFY(orders().lastError().contains(QLatin1String("select error")));
        QVERIFY(orders().lastError().contains(QLatin1String("DynMissingTable")));
        for (const OrveloItem &o : std::as_const(loaded))
            QVERIFY(o.dynamicLists().isEmpty());
    }

    // Entries of a grouped list: one group per master (the group definition
    // has no key fields, while each entry's own key holds its type), each
    // entry under its type; a later entry of a type replaces an earlier one.
    void groupedEntries()
    {
        QList<OrveloItem> stored{order(QStringLiteral("G-1"), QString()), order(QStringLiteral("G-2"), QString())};
        QCOMPARE(backend.store(stored), QString());
        const auto entry = [](const OrveloItem &o, int type, const QString &value) {
            return newItem(QStringLiteral("DynAttrEntry"),
                           {{"OrderId", o.value(QStringLiteral("Id"))}, {"Type", type}, {"Value", value}});
        };
        // G-1 gets two types, whereas G-2 gets type 1 twice. The entries are stored as rows of
        // their own, without a group item around them; the group comes into being on loading.
        QCOMPARE(backend.store({entry(stored[0], 1, "red"), entry(stored[0], 2, "large"), entry(stored[1], 1, "blue"),
                                entry(stored[1], 1, "green")}),
                 QString());

        QList<OrveloItem> loaded = backend.loadedOrders();
        QCOMPARE(loaded.size(), 2);
        for (const OrveloItem &o : std::as_const(loaded)) {
            QCOMPARE(o.groups().size(), 1);
            const OV_GroupItem group = o.groups().begin().value();
            QCOMPARE(group.dataDefName(), QStringLiteral("DynAttrGroup"));
            if (o.value(QStringLiteral("Number")).toString() == QLatin1String("G-1")) {
                QCOMPARE(group.items().size(), 2);
                // The items of a group are keyed by the entry's Type, so 1 finds "red" and 2 finds
                // "large".
                QCOMPARE(group.items().value(1).value(QStringLiteral("Value")).toString(), QStringLiteral("red"));
                QCOMPARE(group.items().value(2).value(QStringLiteral("Value")).toString(), QStringLiteral("large"));
            } else {
                // Two stored entries of type 1 leave one item. Which of "blue" and "green" remains
                // depends on the order in which the rows arrive, so only the key is checked.
                QCOMPARE(group.items().size(), 1);
                QVERIFY(group.items().contains(1));
            }
            // Entries of a grouped list go into groups() and leave no plain list behind in
            // dynamicLists().
            QVERIFY(o.dynamicLists().isEmpty());
        }
    }

    // A detail list and a group linked through the same master field, read
    // in one load: each master gets its own line and its own entries, in one
    // chunk and across chunks.
    void listAndGroupOverOneMasterField_data()
    {
        QTest::addColumn<int>("masters");
        QTest::newRow("one chunk") << 3;
        QTest::newRow("three chunks") << 3300;
    }
    void listAndGroupOverOneMasterField()
    {
        QFETCH(int, masters);
        QList<OrveloItem> stored = ordersWithOneLine(QStringLiteral("L"), masters);
        QCOMPARE(backend.store(stored), QString());
        QList<OrveloItem> entries;
        for (int i = 0; i < masters; ++i) {
            // The entry carries the same i as the line of its order: order "L-5" has article "a5"
            // and value "v5". Rows swapped between masters, or between the two definitions, show
            // up as a wrong number.
            entries.append(newItem(QStringLiteral("DynAttrEntry"), {{"OrderId", stored.at(i).value(QStringLiteral("Id"))},
                                                                    {"Type", 1},
                                                                    {"Value", QStringLiteral("v%1").arg(i)}}));
        }
        QCOMPARE(backend.store(entries), QString());

        QList<OrveloItem> loaded = backend.storedOrders();
        QCOMPARE(loaded.size(), masters);
        const QStringList both{QStringLiteral("DynLine"), QStringLiteral("DynAttrGroup")};
        // Both definitions take their link value from the same field of the order, so what is
        // worked out for one may serve the other, but the line must still end up in the list and
        // the entry in the group.
        QVERIFY2(orders().loadDetailLists(pointers(loaded), both), qPrintable(orders().lastError()));
        for (const OrveloItem &o : std::as_const(loaded)) {
            const QString i = o.value(QStringLiteral("Number")).toString().mid(2);
            const QList<OrveloItem> lines = detailList(o, QStringLiteral("DynLine"));
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.first().value(QStringLiteral("Article")).toString(), QStringLiteral("a") + i);
            QCOMPARE(o.groups().size(), 1);
            const OV_GroupItem group = o.groups().begin().value();
            QCOMPARE(group.items().size(), 1);
            QCOMPARE(group.items().value(1).value(QStringLiteral("Value")).toString(), QStringLiteral("v") + i);
        }
    }

    // Definitions over the same entry rows (a group definition named twice
    // here, as the two product text groups share their entries) read the
    // rows once per chunk of masters; every master still gets its entries.
    void sharedEntriesReadOnce_data()
    {
        QTest::addColumn<int>("masters");
        QTest::addColumn<int>("selects");
        QTest::newRow("one chunk") << 2 << 1;
        // With 3300 masters there are three chunks. Reading the entries anew for each of the two
        // names would give six selects instead of three.
        QTest::newRow("three chunks") << 3300 << 3;
    }
    void sharedEntriesReadOnce()
    {
        QFETCH(int, masters);
        QFETCH(int, selects);
        QList<OrveloItem> stored;
        for (int i = 0; i < masters; ++i)
            stored.append(order(QStringLiteral("S-%1").arg(i), QString()));
        QCOMPARE(backend.store(stored), QString());
        QList<OrveloItem> entries;
        for (int i = 0; i < masters; ++i) {
            const QVariant id = stored.at(i).value(QStringLiteral("Id"));
            entries.append(newItem(QStringLiteral("DynAttrEntry"),
                                   {{"OrderId", id}, {"Type", 1}, {"Value", QStringLiteral("Farbe %1 – grün 🌿").arg(i)}}));
            // Orders with an even number get a second entry, so S-0 ends with two items and S-1
            // with one. The uneven counts reveal entries that slipped to a neighbouring master.
            if (i % 2 == 0)
                entries.append(newItem(QStringLiteral("DynAttrEntry"), {{"OrderId", id}, {"Type", 2}, {"Value", "groß"}}));
        }
        QCOMPARE(backend.store(entries), QString());

        QList<OrveloItem> loaded = backend.storedOrders();
        QCOMPARE(loaded.size(), masters);
        QSignalSpy entrySelects(orders().tableObjectForDataDef(QStringLiteral("DynAttrEntry")),
                                &Orvelo_DB_BaseObject::itemsToProcess);
        const QStringList twice{QStringLiteral("DynAttrGroup"), QStringLiteral("DynAttrGroup")};
        QVERIFY2(orders().loadDetailLists(pointers(loaded), twice), qPrintable(orders().lastError()));
        // The count is checked before the contents: correct groups alone would not show that the
        // rows had been read twice.
        QCOMPARE(entrySelects.count(), selects);
        for (const OrveloItem &o : std::as_const(loaded)) {
            const int i = o.value(QStringLiteral("Number")).toString().mid(2).toInt();
            // Naming the definition twice still gives one group per order, not two with the same
            // entries.
            QCOMPARE(o.groups().size(), 1);
            const OV_GroupItem group = o.groups().begin().value();
            QCOMPARE(group.items().size(), i % 2 == 0 ? 2 : 1);
            QCOMPARE(group.items().value(1).value(QStringLiteral("Value")).toString(),
                     QStringLiteral("Farbe %1 – grün 🌿").arg(i));
        }
    }

    // Members of one dbGroup asked for together read their shared table
    // with one select per chunk of masters; each row lands in its own
    // member's list, and a row of a kind no member asked for stays out.
    void dbGroupMembersReadTogether_data()
    {
        QTest::addColumn<QStringList>("defs");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("selects");
        const QStringList both{QStringLiteral("NoteA"), QStringLiteral("NoteB")};
        // NoteA is not asked for in this row although its notes are stored, so they must be left
        // out even though they lie in the same table as those of NoteB.
        QTest::newRow("one member") << QStringList{QStringLiteral("NoteB")} << 3 << 1;
        QTest::newRow("both members") << both << 3 << 1;
        QTest::newRow("both members, three chunks") << both << 3300 << 3;
    }
    void dbGroupMembersReadTogether()
    {
        QFETCH(QStringList, defs);
        QFETCH(int, lines);
        QFETCH(int, selects);
        OrveloItem o = order(QStringLiteral("G-1"), QStringLiteral("Grün & Co."));
        QList<OrveloItem> notes;
        for (int i = 0; i < lines; ++i) {
            OrveloItem l = line(o, i, QStringLiteral("Schraube %1").arg(i), 1);
            // The line already has its Id before anything is stored, so the notes can refer to it
            // while it exists only in memory. They are kept in a list of their own and stored
            // after the lines.
            notes << note(QStringLiteral("NoteA"), l, QStringLiteral("prüfen %1 ✓").arg(i));
            if (i % 2 == 0)
                notes << note(QStringLiteral("NoteB"), l, QStringLiteral("zerbrechlich 易碎 %1").arg(i));
            // Kind 3 belongs to no member.
            notes << newItem(QStringLiteral("NoteA"), {{"LineId", l.value(QStringLiteral("Id"))}, {"Kind", 3},
                                                       {"Text", QStringLiteral("fremd %1").arg(i)}});
            addDetail(o, QStringLiteral("DynLine"), l);
        }
        QCOMPARE(backend.store({o}), QString());
        QCOMPARE(backend.store(notes), QString());

        const auto lineTable = backend.tableObject(QStringLiteral("DynLine"));
        // The masters here are the lines, read straight from their table without the orders above
        // them. The loader of the orders still fills them, since the details are named explicitly.
        QList<OrveloItem> masters = lineTable->select(QVariantList(), everyRow);
        QCOMPARE(masters.size(), lines);
        // The spy is on the object for NoteA, yet it also counts the select when NoteB alone is
        // asked for, because the members of the group read through one table object.
        QSignalSpy noteSelects(orders().tableObjectForDataDef(QStringLiteral("NoteA")),
                               &Orvelo_DB_BaseObject::itemsToProcess);
        QVERIFY2(orders().loadDetailLists(pointers(masters), defs), qPrintable(orders().lastError()));
        QCOMPARE(noteSelects.count(), selects);
        for (const OrveloItem &l : std::as_const(masters)) {
            const int i = l.value(QStringLiteral("Pos")).toInt();
            const QList<OrveloItem> a = detailList(l, QStringLiteral("NoteA"));
            const QList<OrveloItem> b = detailList(l, QStringLiteral("NoteB"));
            if (defs.contains(QStringLiteral("NoteA"))) {
                QCOMPARE(a.size(), 1);
                QCOMPARE(a.first().value(QStringLiteral("Text")).toString(), QStringLiteral("prüfen %1 ✓").arg(i));
            } else {
                // detailList gives an empty list for a definition that was not loaded, so no
                // separate check for its presence is needed.
                QVERIFY(a.isEmpty());
            }
            // With three lines, 0 and 2 have a NoteB and 1 has none. A note of kind 3 filed by
            // mistake would raise one of the two counts.
            QCOMPARE(b.size(), i % 2 == 0 ? 1 : 0);
            for (const OrveloItem &n : b) {
                QCOMPARE(n.dataDefName(), QStringLiteral("NoteB"));
                QCOMPARE(n.value(QStringLiteral("Text")).toString(), QStringLiteral("zerbrechlich 易碎 %1").arg(i));
            }
        }
    }

    // A table found empty by one load is read again by the next one unless
    // the probes are held; rows added after the hold ends are read.
    void emptyTableProbedPerLoad_data()
    {
        QTest::addColumn<bool>("holdBetween");
        QTest::newRow("loads on their own") << false;
        QTest::newRow("after a held run") << true;
    }
    void emptyTableProbedPerLoad()
    {
        QFETCH(bool, holdBetween);
        QList<OrveloItem> stored{order(QStringLiteral("P-1"), QStringLiteral("Zoë"))};
        QCOMPARE(backend.store(stored), QString());
        const QStringList lineDef{QStringLiteral("DynLine")};
        if (holdBetween)
            orders().setHoldEmptyProbes(true);
        // At this point the order has no lines, so the load finds the DynLine table empty. This is
        // the result that must not be carried over into the load further down.
        QList<OrveloItem> first = backend.storedOrders();
        QVERIFY(orders().loadDetailLists(pointers(first), lineDef));
        QVERIFY(detailList(first.first(), QStringLiteral("DynLine")).isEmpty());
        // The hold ends before the line is stored. While it lasts, a table once found empty may be
        // passed over, so rows added in the meantime could be missed.
        if (holdBetween)
            orders().setHoldEmptyProbes(false);

        // The line is built from the loaded order, whose Id is the one in the database, and is
        // stored directly as a row of its own.
        QList<OrveloItem> lines{line(first.first(), 1, QStringLiteral("Mutter M8 – verzinkt"), 4)};
        QCOMPARE(backend.store(lines), QString());
        QList<OrveloItem> second = backend.storedOrders();
        QVERIFY(orders().loadDetailLists(pointers(second), lineDef));
        const QList<OrveloItem> loaded = detailList(second.first(), QStringLiteral("DynLine"));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().value(QStringLiteral("Article")).toString(), QStringLiteral("Mutter M8 – verzinkt"));
    }

    // A loaded group and the same group built as an import builds it are
    // one group: the import's entry joins the loaded one.
    void loadedGroupMergesWithImportedGroup()
    {
        QList<OrveloItem> stored{order(QStringLiteral("M-1"), QString())};
        QCOMPARE(backend.store(stored), QString());
        const QVariant orderId = stored[0].value(QStringLiteral("Id"));
        OrveloItem red = newItem(QStringLiteral("DynAttrEntry"), {{"OrderId", orderId}, {"Type", 1}, {"Value", "red"}});
        QCOMPARE(backend.store({red}), QString());

        QList<OrveloItem> loaded = backend.loadedOrders();
        QCOMPARE(loaded.size(), 1);
        OrveloItem &master = loaded[0];
        QCOMPARE(master.groups().size(), 1);

        // createItem returns an item the caller owns. The unique_ptr frees it if one of the checks
        // or calls before the handover ends the test early.
        std::unique_ptr<OrveloItem> imported(OV_DataObjectManager::instance()->createItem(QStringLiteral("DynAttrGroup")));
        QVERIFY(imported);
        // OrderId must be set before the group is added: it is what marks this group as the one
        // already loaded for the order. The group definition has no key fields of its own.
        imported->setValue(QStringLiteral("OrderId"), orderId);
        imported->setItem(2, newItem(QStringLiteral("DynAttrEntry"), {{"OrderId", orderId}, {"Type", 2}, {"Value", "large"}}));
        // release() gives the item up to the master, which owns it from here on, so imported must
        // not be used afterwards.
        master.addToList(defNo("DynAttrGroup"), imported.release());

        QCOMPARE(master.groups().size(), 1);
        const OV_GroupItem group = master.groups().begin().value();
        // The entry from the database and the one from the import stand side by side under their
        // types. Had the new group replaced the loaded one, "red" would be gone.
        QCOMPARE(group.items().value(1).value(QStringLiteral("Value")).toString(), QStringLiteral("red"));
        QCOMPARE(group.items().value(2).value(QStringLiteral("Value")).toString(), QStringLiteral("large"));
    }
    // Rows read into plain items (filled at once) hold what the same rows
    // read through a setValue of the item's own hold: definition defaults,
    // the auto id, null columns, columns the definition does not know, no
    // definition or an unknown one. An override still sees every value.
    void rowsReadAsAnOverrideReadsThem_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::newRow("definition with a default and an auto id") << QStringLiteral("NoteA");
        QTest::newRow("the other member's default") << QStringLiteral("NoteB");
        // The rows of DynNote are read under a definition made for another table, so columns it
        // does not know have to be handled alike on both paths.
        QTest::newRow("a definition without these columns") << QStringLiteral("DynMemo");
        QTest::newRow("no definition") << QString();
        QTest::newRow("an unknown definition") << QStringLiteral("NoSuchDefinition");
    }
    void rowsReadAsAnOverrideReadsThem()
    {
        QFETCH(QString, dataDefId);
        OrveloItem o = order(QStringLiteral("R-1"), QStringLiteral("Kunde"));
        OrveloItem l = line(o, 1, QStringLiteral("Mutter"), 2);
        addDetail(o, QStringLiteral("DynLine"), l);
        QCOMPARE(backend.store({o}), QString());
        const QVariant lineId = l.value(QStringLiteral("Id"));
        OrveloItem noKind = newItem(QStringLiteral("NoteA"), {{"LineId", lineId}, {"Text", QStringLiteral("ohne Art")}});
        // Kind is set to null explicitly, since leaving it out would give it the definition's
        // default. So the table gets a row with a null in a column that has a default, and reading
        // must not put the default in its place on one path alone.
        noKind.setValue(QStringLiteral("Kind"), QVariant());
        // The four rows cover a default left to the definition, a null Kind, a Text that was not
        // set, and a kind that belongs to no member together with a null text.
        const QList<OrveloItem> notes{
            newItem(QStringLiteral("NoteA"), {{"LineId", lineId}, {"Text", QStringLiteral("prüfen ✓")}}),
            noKind,
            newItem(QStringLiteral("NoteB"), {{"LineId", lineId}, {"Kind", 2}}),
            newItem(QStringLiteral("NoteA"), {{"LineId", lineId}, {"Kind", 3}, {"Text", QString()}})};
        QCOMPARE(backend.store(notes), QString());

        const auto plain = backend.tableObject(QStringLiteral("DynNote"));
        plain->setDataDefId(dataDefId);
        const QList<OrveloItem> filled = plain->select(QVariantList(), everyRow);
        QVERIFY2(plain->lastError().isEmpty(), qPrintable(plain->lastError()));
        // The same table, definition and connection as for the plain items; the item class is the
        // one difference, so a deviation in the texts comes from the way the rows are filled.
        const auto own = tableAs<SameWrites>(QStringLiteral("DynNote"), dataDefId, backend.connection);
        const QList<SameWrites> written = own->select(QVariantList(), everyRow);
        QCOMPARE(filled.size(), notes.size());
        QCOMPARE(rowTexts(filled), rowTexts(written));
        // The ids come from the table's own definition, because the rows may have been read under
        // an empty or unknown one, which could not translate the column names.
        const QHash<QString, int> columns = plain->tableDef().fieldIdsByName();
        for (const OrveloItem &row : filled) {
            QVERIFY(!row.value(columns.value(QStringLiteral("Id"))).isNull());
            // Filling a row counts as reading and not as editing, so it has to be unchanged
            // whichever definition was used; otherwise a later save would take it for modified.
            QCOMPARE(row.state(), int(OrveloItem::StateUnchanged));
        }

        const auto upper = tableAs<UpperTexts>(QStringLiteral("DynNote"), dataDefId, backend.connection);
        QStringList texts;
        for (const UpperTexts &row : upper->select(QVariantList(), everyRow))
            texts << row.value(columns.value(QStringLiteral("Text"))).toString();
        texts.sort();
        // The two empty texts belong to the NoteB row without a Text and to the row stored with a
        // null one. After sorting they come first, ahead of the two that the override turned into
        // capitals.
        QCOMPARE(texts, (QStringList{QString(), QString(), QStringLiteral("OHNE ART"), QStringLiteral("PRÜFEN ✓")}));
    }
};

IV_TEST_CLASS(TestDynamicLoad)
#include "tst_dynamic_load.moc"
