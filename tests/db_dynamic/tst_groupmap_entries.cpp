// The group-map entry operations of the GroupMapEntry table object on the
// run's back end: new entries inserted, changed ones updated with one
// history row each, the entries of one group map read back.

#include "DynamicFixture.h"
#include "TestMain.h"

#include "db/tables/OV_GroupMapEntry_Db_Object.h"

#include <QTest>
#include <QUuid>

using namespace DynamicFixture;

// The table object under test is a shared singleton, so it borrows this class's connection from
// initTestCase() until cleanupTestCase(). init() checks the set-up result and then clears the back
// end, so the tests can count rows from zero.
class TestGroupMapEntries : public QObject
{
    Q_OBJECT
    Backend backend;
    QString problem;

    OV_GroupMapEntry_Db_Object &entries() { return *OV_GroupMapEntry_Db_Object::instance(); }

    // Gives the entry a fresh Id on each call. Two calls with the same group map, EAN and group
    // therefore differ in Id alone, which the refusal check at the end relies on.
    static OrveloItem entry(const QUuid &groupMap, const QString &ean, const QString &group)
    {
        OrveloItem e = newItem(QStringLiteral("GroupMapEntry"),
                               {{"Id", QUuid::createUuid()}, {"GroupMapId", groupMap}, {"EAN", ean}, {"Group", group}});
        return e;
    }
    // "EAN/Group" of each row, sorted; the rows are read by field id.
    static QStringList texts(const QList<OrveloItem> &rows)
    {
        // The ids come from the table definition by name. Sorting the texts afterwards keeps the
        // comparisons independent of the order in which the rows are selected.
        const QHash<QString, int> &ids = def(QStringLiteral("GroupMapEntry")).fieldIdsByName();
        QStringList result;
        for (const OrveloItem &row : rows)
            result << row.value(ids.value("EAN")).toString() + QLatin1Char('/') + row.value(ids.value("Group")).toString();
        result.sort();
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = backend.setUp(QStringLiteral("groupmap"));
        if (problem.isEmpty())
            entries().setConnection(backend.connection);
    }
    void init()
    {
        IV_REQUIRE_READY(problem);
        backend.clear();
    }
    void cleanupTestCase()
    {
        // The singleton outlives this class, so it gets an empty connection before the back end is
        // torn down.
        entries().setConnection(Orvelo_DB_Connection());
        backend.tearDown();
    }

    void insertUpdateSelect()
    {
        const QUuid mapA = QUuid::createUuid();
        const QUuid mapB = QUuid::createUuid();
        QList<OrveloItem> a{entry(mapA, "4000000000017", "Obst"), entry(mapA, "4000000000024", "Gemüse 🥕")};
        QVERIFY2(entries().insertGroupMapEntries(a), qPrintable(entries().lastError()));
        // Uses an EAN of mapA again under mapB: this must be accepted and must not show up when
        // mapA is read.
        QVERIFY2(entries().insertGroupMapEntries({entry(mapB, "4000000000017", "Brot")}),
                 qPrintable(entries().lastError()));

        QCOMPARE(texts(entries().selectGroupMapEntries(mapA)),
                 (QStringList{"4000000000017/Obst", "4000000000024/Gemüse 🥕"}));
        QCOMPARE(texts(entries().selectGroupMapEntries(mapB)), (QStringList{"4000000000017/Brot"}));
        QVERIFY(entries().selectGroupMapEntries(QUuid::createUuid()).isEmpty());
        // An unknown group map is an empty result and not an error.
        QVERIFY(entries().lastError().isEmpty());

        // The changed item still carries the Id it was inserted with, so the update reaches the
        // stored row.
        a[1].setValue(QStringLiteral("Group"), QStringLiteral("Salat"));
        QVERIFY2(entries().updateGroupMapEntries({a[1]}), qPrintable(entries().lastError()));
        QCOMPARE(texts(entries().selectGroupMapEntries(mapA)),
                 (QStringList{"4000000000017/Obst", "4000000000024/Salat"}));
        // Three inserts and one update have run by now, so a count of 1 also shows that inserts
        // write no history.
        QCOMPARE(backend.count(QStringLiteral("GroupMapEntryhistory")), 1);
        QCOMPARE(texts(entries().selectGroupMapEntries(mapB)), (QStringList{"4000000000017/Brot"}));

        // A second entry of a group map with the same EAN and group is refused.
        QVERIFY(!entries().insertGroupMapEntries({entry(mapA, "4000000000017", "Obst")}));
        QVERIFY(!entries().lastError().isEmpty());
        // Still Obst and Salat: the refused entry left no row behind.
        QCOMPARE(entries().selectGroupMapEntries(mapA).size(), 2);
    }
};

IV_TEST_CLASS(TestGroupMapEntries)
#include "tst_groupmap_entries.moc"
