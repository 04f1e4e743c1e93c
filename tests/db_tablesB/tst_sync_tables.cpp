// Publish states, target-system validation links and the synchronisation
// runs with their items: where definitions with their bind order and sort
// order, the items insert (one transaction on the object's own connection),
// the update of one item by run and GTIN, and the cascades.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/items/OV_AssortmentSync.h"
#include "core/items/OV_TargetSystemToValidationProfile.h"
#include "db/OV_TransactionScope.h"
#include "db/tables/OV_ArticlePublishState_Db_Object.h"
#include "db/tables/OV_AssortmentSync_Db_Object.h"
#include "db/tables/OV_AssortmentSync_Items_Db_Object.h"
#include "db/tables/OV_GroupMapEntryPublishState_Db_Object.h"
#include "db/tables/OV_TargetSystemToValidationProfile_Db_Object.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

namespace {

// Ids of the item table. They overlap with those of the run table below: 1 is the run's id in an
// item but also the id field of a run, so the two sets must not be mixed.
enum SyncItemField { ItemId = 0, ItemRun = 1, ItemEan = 2, ItemDone = 3 };
enum SyncField { SyncId = 1, SyncAssortment = 2, SyncStart = 3, SyncEnd = 4, SyncDone = 5 };

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0), Qt::UTC);
}

} // namespace

class TestSyncTables : public QObject
{
    Q_OBJECT
    TablesFixture t;
    QString problem;
    // Parent of the runs that addRun creates. init makes a new id and row after clearing the
    // tables, so no test sees another's assortment.
    QUuid assortment;

    OV_AssortmentSync_Items_Db_Object &items() { return *OV_AssortmentSync_Items_Db_Object::instance(); }
    OV_AssortmentSync_Db_Object &runs() { return *OV_AssortmentSync_Db_Object::instance(); }

    // The defaults describe an open run: an invalid end date and done unset. A failed insert is
    // only logged and the id returned regardless, since QVERIFY returns without a value and cannot
    // stand in a function that has a result.
    QUuid addRun(const QDateTime &end = QDateTime(), bool done = false)
    {
        OV_AssortmentSync run;
        const QUuid id = QUuid::createUuid();
        run.setValue(SyncId, id);
        run.setValue(SyncAssortment, assortment);
        run.setValue(SyncStart, at(1, 8));
        run.setValue(SyncEnd, end);
        run.setValue(SyncDone, done);
        if (!runs().insertItem(run))
            qWarning("%s", qPrintable(runs().lastError()));
        return id;
    }
    // Sorted as text, so that comparisons do not depend on the order in which select returns rows.
    // The expected list has to be sorted the same way.
    QStringList eansOf(const QUuid &run)
    {
        QStringList eans;
        for (const OrveloItem &row : items().select({run}))
            eans.append(row.value(ItemEan).toString());
        eans.sort();
        return eans;
    }
    // Makes the insert of GTIN "bad" fail on the server.
    QString addRefusingTrigger()
    {
        const QString table = t.tableName(items());
        // RAISE(ABORT) undoes just the failing statement and leaves the transaction open. Rows
        // written by earlier statements therefore go away only if insertItems rolls back, which is
        // what the test wants to see.
        if (t.fixture.backend() == BackendFixture::Sqlite)
            return t.exec(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON %1 WHEN NEW.EAN = 'bad' "
                                         "BEGIN SELECT RAISE(ABORT, 'bad gtin'); END")
                              .arg(table));
        // The other backend takes MySQL's trigger syntax, where SIGNAL with state 45000 raises a
        // user-defined error. On both paths the result is the error text of exec, empty if the
        // trigger was created.
        return t.exec(
            QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON %1 FOR EACH ROW BEGIN "
                           "IF NEW.EAN = 'bad' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bad gtin'; "
                           "END IF; END")
                .arg(table));
    }

private Q_SLOTS:
    void initTestCase() { problem = t.setUp(QStringLiteral("tablesB_sync")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        t.clear();
        assortment = QUuid::createUuid();
        QVERIFY(t.insert(QStringLiteral("Assortments"), {{Stub::AssortmentId, assortment}}).isEmpty());
    }
    void cleanupTestCase() { t.tearDown(); }

    void insertItemsWritesOneRowPerGtin_data()
    {
        QTest::addColumn<QStringList>("gtins");
        // An empty list must succeed and write nothing.
        QTest::newRow("none") << QStringList();
        QTest::newRow("one") << QStringList {QStringLiteral("4000000000017")};
        // Given in descending order, which is why the test sorts its expected list before
        // comparing.
        QTest::newRow("three") << QStringList {QStringLiteral("4000000000031"),
                                               QStringLiteral("4000000000024"),
                                               QStringLiteral("4000000000017")};
    }
    void insertItemsWritesOneRowPerGtin()
    {
        QFETCH(QStringList, gtins);
        const QUuid run = addRun();
        QVERIFY2(items().insertItems(run, gtins), qPrintable(items().lastError()));
        const QList<OrveloItem> rows = items().select({run});
        QCOMPARE(rows.size(), gtins.size());
        // A set drops duplicates, so its size equals the number of GTINs only if each row got an
        // id of its own. The null id is ruled out separately, as a single row with a null id would
        // pass the size check.
        QSet<QUuid> ids;
        for (const OrveloItem &row : rows) {
            ids.insert(row.value(ItemId).toUuid());
            QCOMPARE(row.value(ItemRun).toUuid(), run);
            QCOMPARE(row.value(ItemDone).toBool(), false);
        }
        QCOMPARE(ids.size(), gtins.size());
        QVERIFY(!ids.contains(QUuid()));
        QStringList expected = gtins;
        expected.sort();
        QCOMPARE(eansOf(run), expected);
        // Stored as the very text: a comparison by value finds each.
        for (const QString &gtin : gtins)
            QCOMPARE(t.count(items(), QStringLiteral("EAN = ?"), {gtin}), 1);
    }

    void insertItemsForAMissingRunFails()
    {
        // No run with this id is ever inserted, so the items would refer to nothing and the insert
        // has to fail.
        const QUuid missing = QUuid::createUuid();
        QVERIFY(!items().insertItems(missing, {QStringLiteral("4000000000017")}));
        // The wording is part of the check: the message starts with the method and the failing
        // step and later quotes the SQL.
        QVERIFY2(items().lastError().startsWith(
                     QLatin1String("OV_AssortmentSync_Items_Db_Object::insertItems (exec) : error ")),
                 qPrintable(items().lastError()));
        QVERIFY(items().lastError().contains(QLatin1String(" sql: INSERT INTO ")));
        QCOMPARE(t.count(items()), 0);
    }

    void insertItemsIsAllOrNothing()
    {
        const QUuid run = addRun();
        // Written by a call of its own before the trigger exists, so it must outlive the failed
        // call below.
        QVERIFY(items().insertItems(run, {QStringLiteral("kept")}));
        const QString trigger = addRefusingTrigger();
        if (!trigger.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(QStringLiteral("no trigger here: ") + trigger);
        // "bad" stands third, with two rows before it and one after, so both a missing rollback
        // and a continued loop would leave rows behind.
        const bool ok = items().insertItems(
            run, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("bad"), QStringLiteral("c")});
        const QString error = items().lastError();
        // The trigger is dropped before the result is checked: a failing QVERIFY returns at once
        // and would leave it in place for later tests.
        QVERIFY(t.exec(QStringLiteral("DROP TRIGGER refuse_bad")).isEmpty());
        QVERIFY(!ok);
        QVERIFY2(error.contains(QLatin1String("(exec)")), qPrintable(error));
        // Neither the rows before the failing one nor those after it stay.
        QCOMPARE(eansOf(run), QStringList {QStringLiteral("kept")});
    }

    void insertItemsRunsOnTheObjectsConnection()
    {
        const QUuid run = addRun();
        Orvelo_DB_Connection worker = t.fixture.open();
        QVERIFY(worker.isOpen());
        // A separate object, so that the shared instance behind items() keeps its own connection.
        OV_AssortmentSync_Items_Db_Object own;
        own.setConnection(worker);
        {
            // A transaction of the worker's connection takes the rows in:
            // rolled back, none stays.
            OV_TransactionScope scope(worker);
            QVERIFY2(own.insertItems(run, {QStringLiteral("1"), QStringLiteral("2")}),
                     qPrintable(own.lastError()));
            // Marks the scope as failed, and leaving the block then rolls back. insertItems
            // reported success inside it, so its own transaction must not have committed the outer
            // one.
            scope.fail();
        }
        QCOMPARE(t.count(items()), 0);
        // With no outer scope the same call commits by itself, and both rows stay.
        QVERIFY(own.insertItems(run, {QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(t.count(items()), 2);
        worker.close();
    }

    void updateByRunAndGtinSetsOnlyDone()
    {
        const QUuid run = addRun();
        const QUuid other = addRun();
        QVERIFY(items().insertItems(run, {QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(items().insertItems(other, {QStringLiteral("A")}));
        // No item id is set: the row is found by run and GTIN alone. GTIN "A" exists in both runs
        // and "B" in the same run, so leaving out either half of the key would change a second
        // row.
        OrveloItem fetched;
        fetched.setValue(ItemRun, run);
        fetched.setValue(ItemEan, QStringLiteral("A"));
        fetched.setValue(ItemDone, true);
        QVERIFY2(items().update({fetched}, 0), qPrintable(items().lastError()));
        const QString done = QStringLiteral("AssortmentSyncId = ? AND EAN = ? AND Done = ?");
        QCOMPARE(t.count(items(), done, {t.uuid(run), QStringLiteral("A"), true}), 1);
        QCOMPARE(t.count(items(), done, {t.uuid(run), QStringLiteral("B"), false}), 1);
        QCOMPARE(t.count(items(), done, {t.uuid(other), QStringLiteral("A"), false}), 1);
    }

    void runsOfAnAssortment()
    {
        // The runs are created with ends on days 2, 5, none and 3, so the order of insertion
        // cannot pass for the expected order 5, 3, 2.
        const QUuid early = addRun(at(2, 10), true);
        const QUuid late = addRun(at(5, 10), true);
        const QUuid open = addRun();
        const QUuid middle = addRun(at(3, 10), true);
        QList<QUuid> byEnd;
        for (const OV_AssortmentSync &row : runs().select({assortment}, 1))
            byEnd.append(row.value(SyncId).toUuid());
        // Latest end first; the open run (no end) sorts as null does.
        byEnd.removeAll(open);
        QCOMPARE(byEnd, (QList<QUuid> {late, middle, early}));
        QList<QUuid> byId;
        for (const OV_AssortmentSync &row : runs().select({assortment}))
            byId.append(row.value(SyncId).toUuid());
        QCOMPARE(byId.size(), 4);
        // Definition 0 binds the done flag after the assortment; of the four runs only the open
        // one has false.
        const QList<OV_AssortmentSync> openRuns = runs().select({assortment, false}, 0);
        QCOMPARE(openRuns.size(), 1);
        QCOMPARE(openRuns.first().value(SyncId).toUuid(), open);
    }

    void deletingTheAssortmentDeletesRunsAndItems()
    {
        const QUuid run = addRun();
        QVERIFY(items().insertItems(run, {QStringLiteral("A")}));
        OrveloItem key;
        key.setValue(Stub::AssortmentId, assortment);
        QVERIFY(t.stub(QStringLiteral("Assortments"))->deleteRecords(key));
        // The deletion passes through two levels: the runs belong to the assortment, the items to
        // a run.
        QCOMPARE(t.count(runs()), 0);
        QCOMPARE(t.count(items()), 0);
    }

    void articleStatesByChannelAndAssortment()
    {
        const QUuid article = QUuid::createUuid();
        QVERIFY(t.insert(QStringLiteral("Article"), {{Stub::ArticleId, article}}).isEmpty());
        const QUuid channelA = QUuid::createUuid();
        const QUuid channelB = QUuid::createUuid();
        const QUuid otherAssortment = QUuid::createUuid();
        QList<OrveloItem> states;
        // One article with three states: channel A in both assortments (actions 1 and 3) and
        // channel B in one (action 2). The distinct actions tell which state a select has found.
        for (const auto &[channel, assortmentId, action] :
             {std::tuple {channelA, assortment, 1}, std::tuple {channelB, assortment, 2},
              std::tuple {channelA, otherAssortment, 3}}) {
            OrveloItem state;
            state.setValue(10306, article);
            state.setValue(10307, channel);
            state.setValue(10308, assortmentId);
            state.setValue(10309, action);
            state.setValue(10310, at(1, 12));
            states.append(state);
        }
        auto *table = OV_ArticlePublishState_Db_Object::instance();
        QVERIFY2(table->insertMulti(states), qPrintable(table->lastError()));
        // Channel first, assortment second.
        const QList<OrveloItem> rows = table->select({channelB, assortment}, 3);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(10309).toInt(), 2);
        QCOMPARE(table->select({channelA, otherAssortment}, 3).first().value(10309).toInt(), 3);
        // The same two ids in swapped order must find nothing, which proves the bind order.
        QCOMPARE(table->select({assortment, channelB}, 3).size(), 0);
        // Channel A has a state of this article in two assortments, hence two rows.
        QCOMPARE(table->select({channelA, article}, 4).size(), 2);
        // The update key (article, channel) writes the states of both assortments.
        OrveloItem published = rows.first();
        // The changed row is the state of channel B, which exists in one assortment only. One row
        // with action 7 is therefore expected, and the two states of channel A keep 1 and 3.
        QVERIFY(published.changeValue(10309, 7));
        QVERIFY2(table->updateByKey(&published, -1), qPrintable(table->lastError()));
        QCOMPARE(t.count(*table, QStringLiteral("PublishAction = 7")), 1);
    }

    void groupMapStatesAnswerEachFieldId()
    {
        const QUuid entry = QUuid::createUuid();
        QVERIFY(t.insert(QStringLiteral("GroupMapEntry"), {{Stub::PlainId, entry}}).isEmpty());
        const QUuid channel = QUuid::createUuid();
        const QUuid map = QUuid::createUuid();
        OrveloItem state;
        state.setValue(10306, entry);
        state.setValue(10307, channel);
        state.setValue(10308, assortment);
        // Id 10309 holds the map here, whereas in the article states above it is the publish
        // action; the same number means different columns in the two tables.
        state.setValue(10309, map);
        state.setValue(10314, QStringLiteral("ok"));
        auto *table = OV_GroupMapEntryPublishState_Db_Object::instance();
        QVERIFY2(table->insertItem(state), qPrintable(table->lastError()));
        const QList<OrveloItem> rows = table->select({channel, assortment}, 5);
        QCOMPARE(rows.size(), 1);
        // Four different ids went in, so a pair of swapped columns would show up in one of these
        // comparisons.
        QCOMPARE(rows.first().value(10306).toUuid(), entry);
        QCOMPARE(rows.first().value(10307).toUuid(), channel);
        QCOMPARE(rows.first().value(10308).toUuid(), assortment);
        QCOMPARE(rows.first().value(10309).toUuid(), map);
        QCOMPARE(table->select({channel, map}, 3).size(), 1);
        QCOMPARE(table->select({map}, 0).size(), 1);
    }

    void validationProfilesOfTargetSystems()
    {
        QList<QUuid> systems {QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid()};
        QList<QUuid> profiles {QUuid::createUuid(), QUuid::createUuid()};
        for (const QUuid &id : systems)
            QVERIFY(t.insert(QStringLiteral("TargetSystem"), {{Stub::PlainId, id}}).isEmpty());
        for (const QUuid &id : profiles)
            QVERIFY(t.insert(QStringLiteral("ValidationProfileEntry"), {{Stub::PlainId, id}}).isEmpty());
        QList<OV_TargetSystemToValidationProfile> links;
        // Pairs of indexes into systems and profiles: system 0 has both profiles, system 1 the
        // second, system 2 the first.
        for (const auto &[system, profile] :
             {std::pair {0, 0}, std::pair {0, 1}, std::pair {1, 1}, std::pair {2, 0}}) {
            OV_TargetSystemToValidationProfile row;
            row.setValue(10306, systems.at(system));
            row.setValue(10307, profiles.at(profile));
            links.append(row);
        }
        auto *table = OV_TargetSystemToValidationProfile_Db_Object::instance();
        QVERIFY2(table->insert(links), qPrintable(table->lastError()));
        QCOMPARE(table->select({systems.at(0)}, 1).size(), 2);
        QCOMPARE(table->select({systems.at(0), profiles.at(1)}, 0).size(), 1);
        // Two values for one column: system 0 brings two links and system 1 one, three in all.
        const QList<OV_TargetSystemToValidationProfile> several = table->selectByValues(
            {{QStringLiteral("TargetSystemId"), {systems.at(0), systems.at(1)}}}, 2, 1);
        QCOMPARE(several.size(), 3);
        // Deleting a profile removes its links.
        OrveloItem key;
        key.setValue(Stub::PlainId, profiles.at(1));
        QVERIFY(t.stub(QStringLiteral("ValidationProfileEntry"))->deleteRecords(key));
        // Profile 1 was linked to systems 0 and 1; of the four links, those of profile 0 remain.
        QCOMPARE(t.count(*table), 2);
    }
};

IV_TEST_CLASS(TestSyncTables)
#include "tst_sync_tables.moc"
