// The migration manager and its base on every back end: rule reading, the
// release table, the batched reads, the loads and the job ticket with its
// jobs, each write of the ticket in one transaction.

#include "MigrationSeed.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "db/OV_DynamicDbObject.h"
#include "db/dialect/OV_SqlDriver.h"
#include "eclassmigration/OV_eClassMigration_Base.h"
#include "eclassmigration/OV_eClassMigration_Batches.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"

#include <QSignalSpy>
#include <QTest>

// Runs the migration manager and its base against a seeded database, from reading rules up to
// writing the job ticket with its jobs. Each test seeds its own rows through db, calls the code
// under test and then checks the returned data, the manager's state or the stored rows. The
// manager is a single shared instance, so both the tables and its state are reset before each
// test. Tests that create a ticket first load the releases, set the run's range and load the
// articles, because the ticket is built from that state. Two tests do their loading on a run's
// thread instead of the test's own.
class TestMigrationManager : public QObject
{
    Q_OBJECT
    MigrationSeed db;
    // Error text from the one-time setup; empty means the database is ready. init() checks it
    // before each test, and cleanupTestCase() uses it to decide whether there is anything to tear
    // down.
    QString problem;

    OV_eClassMigration_Manager *manager() { return OV_eClassMigration_Manager::instance(); }
    // The seed helpers report failure as a text, and an empty one means success. A text that is
    // not empty becomes the message of the failed check.
    void check(const QString &error) { QVERIFY2(error.isEmpty(), qPrintable(error)); }
    // The statement has no WHERE, so it names a definite row only while the table holds a single
    // ticket. Names are quoted by the dialect because the quoting differs between back ends.
    QString ticketStatusSql() const
    {
        return QStringLiteral("SELECT ") + db.fixture.dialect().quote(QStringLiteral("Status")) + QStringLiteral(" FROM ")
               + db.sqlTable(QStringLiteral("MigrationJobTickets"));
    }
    QString ticketColumnSql(const QString &column) const
    {
        return QStringLiteral("SELECT ") + db.fixture.dialect().quote(column) + QStringLiteral(" FROM ")
               + db.sqlTable(QStringLiteral("MigrationJobTickets"));
    }
    // The system name comes in three spellings, so matching has to ignore case. "Other 10" has
    // version 10.0, which also gives the number 10; if the system were not checked, it would
    // compete with "eClass 10.1" for the same key.
    void seedReleases()
    {
        check(db.addRelease(QStringLiteral("eClass 9.1"), QStringLiteral("eClass"), QStringLiteral("9.1")));
        check(db.addRelease(QStringLiteral("eClass 10.1"), QStringLiteral("ECLASS"), QStringLiteral("10.1")));
        check(db.addRelease(QStringLiteral("ECLASS 11.1"), QStringLiteral("eclass"), QStringLiteral("11.1")));
        check(db.addRelease(QStringLiteral("Other 10"), QStringLiteral("Other"), QStringLiteral("10.0")));
    }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("eclmig")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // Articles, releases and ticket left in the shared instance by one test would otherwise
        // show up in the next.
        manager()->resetState();
    }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    void rulesOfAKind()
    {
        seedReleases();
        // The blanks around MOVE and after 27010101 are deliberate: the checks below expect both
        // texts without them.
        check(db.addClassRule(QStringLiteral("eClass 10.1"), QStringLiteral(" MOVE "), QStringLiteral("27010101 "),
                              QStringLiteral("27010102")));
        check(db.addClassRule(QStringLiteral("eClass 10.1"), QStringLiteral("JOIN"), QStringLiteral("27010103"),
                              QStringLiteral("27010104")));
        check(db.addClassRule(QStringLiteral("eClass 10.1"), QStringLiteral("SPLIT"), QStringLiteral("27010105"),
                              QStringLiteral("27010106")));
        // Belongs to another release and must stay out of the result, which is why three rows are
        // expected below and not four.
        check(db.addClassRule(QStringLiteral("eClass 9.1"), QStringLiteral("MOVE"), QStringLiteral("1"),
                              QStringLiteral("2")));
        // A property rule has seven texts where a class rule has five. The last one is null here
        // and must read back as an empty text without shifting the columns.
        check(db.addPropertyRule(QStringLiteral("eClass 10.1"),
                                 {QStringLiteral("CLOSE"), QStringLiteral("9999-1#01-A"), QStringLiteral("27010101"),
                                  QStringLiteral("9999-1#02-ZZA001#001"), QStringLiteral("9999-1#01-B"),
                                  QStringLiteral("27010102"), QString()}));
        OV_eClassMigration_Base base;
        base.setTables(&db.tables());
        // Watches the whole test: neither the unknown kind nor the release without rules may emit
        // an error, so the count is still 0 at the end.
        QSignalSpy errors(&base, &OV_eClassMigration_Base::sendErrorFromBase);
        QVERIFY(base.loadRules(db.id(QStringLiteral("eClass 10.1")), QStringLiteral("CC")));
        QCOMPARE(base.ruleRows.size(), 3);
        QCOMPARE(base.ruleColumns.value(2), QStringLiteral("CodedNameSourceRelease"));
        QStringList commands;
        // The rules were seeded as MOVE, JOIN, SPLIT, so the order compared below cannot come from
        // the order of insertion.
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(base.ruleRows.value(row).size(), 5);
            commands.append(base.ruleRows.value(row).value(0));
        }
        // Trimmed texts, in a fixed order.
        QCOMPARE(commands, QStringList({"JOIN", "MOVE", "SPLIT"}));
        // Row 1 is the MOVE rule after sorting, and column 2 is the source class that was seeded
        // with a trailing blank.
        QCOMPARE(base.ruleRows.value(1).value(2), QStringLiteral("27010101"));
        QVERIFY(base.loadRules(db.id(QStringLiteral("eClass 10.1")), QStringLiteral("PR")));
        QCOMPARE(base.ruleRows.size(), 1);
        QCOMPARE(base.ruleRows.value(0).size(), 7);
        QCOMPARE(base.ruleRows.value(0).value(6), QString());
        QCOMPARE(base.ruleRows.value(0).value(3), QStringLiteral("9999-1#02-ZZA001#001"));
        // A kind in lower case is no kind: nothing read, nothing said.
        QVERIFY(!base.loadRules(db.id(QStringLiteral("eClass 10.1")), QStringLiteral("cc")));
        QVERIFY(base.ruleRows.isEmpty());
        QVERIFY(base.ruleColumns.isEmpty());
        // A release without rules is a success with no rows, and the five column names are still
        // filled. That sets it apart from an unknown kind, which returns false and leaves the
        // columns empty too.
        QVERIFY(base.loadRules(QUuid::createUuid(), QStringLiteral("CC")));
        QVERIFY(base.ruleRows.isEmpty());
        QCOMPARE(base.ruleColumns.size(), 5);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(OV_eClassMigration_FileMaster::instance()->ruleFile(11), QString());
    }

    void rulesFromTheRunThread()
    {
        seedReleases();
        check(db.addClassRule(QStringLiteral("eClass 10.1"), QStringLiteral("MOVE"), QStringLiteral("27010101"),
                              QStringLiteral("27010102")));
        OV_eClassMigration_Run run(db.connection);
        // No row count can be -1, so a stage that never ran is told apart from one that read
        // nothing.
        int rows = -1;
        QString connectionName;
        struct Stage : QRunnable
        {
            std::function<void()> work;
            void run() override { work(); }
        };
        auto *stage = new Stage;
        // The work captures the test's locals by reference and only stores results in them; the
        // comparisons are made on the test's thread once the run is done.
        stage->work = [&]() {
            OV_eClassMigration_Base base;
            base.setTables(&run.tables());
            base.loadRules(db.id(QStringLiteral("eClass 10.1")), QStringLiteral("CC"));
            rows = int(base.ruleRows.size());
            connectionName = run.tables().connection().connectionName();
        };
        run.start(stage);
        // Must come before rows and connectionName are read, since the other thread writes them
        // until then.
        QVERIFY(run.waitForDone(30000));
        QCOMPARE(rows, 1);
        // The run thread's own connection.
        QVERIFY(!connectionName.isEmpty());
        // A Qt SQL connection may only be used in the thread that created it, so the run must not
        // hand out the test's connection.
        QVERIFY(connectionName != db.connection.connectionName());
    }

    void releasesBySystemAndVersion()
    {
        seedReleases();
        // The map is keyed by release number, so the keys come out in ascending order whatever
        // order the rows were read in.
        const QMap<int, OV_ClassSystem> releases = manager()->loadReleases(db.tables());
        QCOMPARE(releases.keys(), QList<int>({9, 10, 11}));
        QCOMPARE(releases.value(11).name(), QStringLiteral("ECLASS 11.1"));
        QCOMPARE(manager()->state().versionNumbers.value(QStringLiteral("ECLASS 11.1")), 11);
        // With 9 to 11 the source is release 9, and the targets are the releases after it up to
        // and including 11, here 10 and 11.
        QVERIFY(manager()->setRunReleases(releases, 9, 11));
        QCOMPARE(manager()->state().sourceSystemName, QStringLiteral("eClass 9.1"));
        QCOMPARE(manager()->state().targetSystemName, QStringLiteral("ECLASS 11.1"));
        QCOMPARE(manager()->state().targetVersionNames,
                 QVariantList({QStringLiteral("eClass 10.1"), QStringLiteral("ECLASS 11.1")}));
        QCOMPARE(manager()->state().systemIds.value(10), db.id(QStringLiteral("eClass 10.1")));
        // There is no release 8 in the map, so the range is refused.
        QVERIFY(!manager()->setRunReleases(releases, 8, 11));
        // The number is the part before the dot, 10 for "10.1"; a text without a number gives 0.
        QCOMPARE(OV_eClassMigration_Manager::releaseNumber(QStringLiteral("10.1")), 10);
        QCOMPARE(OV_eClassMigration_Manager::releaseNumber(QStringLiteral("x")), 0);
    }

    void batchesOfKeys_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("none") << 0 << QList<int>();
        QTest::newRow("10000") << 10000 << QList<int>({10000});
        QTest::newRow("10001") << 10001 << QList<int>({10000, 1});
        QTest::newRow("20000: two, no empty third") << 20000 << QList<int>({10000, 10000});
        QTest::newRow("25000") << 25000 << QList<int>({10000, 10000, 5000});
    }
    // Compares only the sizes of the parts. With 10000 keys per batch, 25000 keys give two full
    // parts and a last one of 5000, while no keys give no part at all.
    void batchesOfKeys()
    {
        QFETCH(int, keys);
        QFETCH(QList<int>, sizes);
        QVariantList values;
        for (int i = 0; i < keys; ++i)
            values.append(i);
        QList<int> got;
        for (const QVariantList &part : OV_eClassMigration::batches(values, OV_eClassMigration::maxKeysPerBatch))
            got.append(int(part.size()));
        QCOMPARE(got, sizes);
    }

    // The batch size has to respect several limits at once: the fixed maximum, the values the
    // dialect can bind in one statement and, where the driver names one, the number it binds
    // efficiently. It must also be at least 1, or the keys could not be split.
    void batchesFollowTheBoundLimit()
    {
        OV_DynamicDbObject *table = db.tables().classifications();
        QVERIFY(table);
        const int size = OV_eClassMigration::keysPerBatch(*table);
        QVERIFY(size >= 1);
        QVERIFY(size <= OV_eClassMigration::maxKeysPerBatch);
        const OV_SqlDriver driver(db.connection.driverName());
        QVERIFY(size <= table->dialect().boundValueLimit(driver));
        // A driver that names no efficient number must not lower the size, so the fixed maximum is
        // expected exactly.
        if (driver.efficientBoundValues() > 0)
            QVERIFY(size <= driver.efficientBoundValues());
        else
            QCOMPARE(size, OV_eClassMigration::maxKeysPerBatch);
    }

    void selectsOnlyFullAndLastBatches()
    {
        OV_DynamicDbObject *table = db.tables().classifications();
        const int size = OV_eClassMigration::keysPerBatch(*table);
        QVariantList ids;
        // Exactly two full batches, the case in which a loop that runs once too often would send a
        // third select without keys. The ids are random and match no row.
        for (int i = 0; i < 2 * size; ++i)
            ids.append(QVariant::fromValue(QUuid::createUuid()));
        QList<OrveloItem> rows;
        int statements = 0;
        QVERIFY(OV_eClassMigration_Manager::selectInBatches(*table, QStringLiteral("ArticleId"), ids, rows, &statements));
        QCOMPARE(statements, 2);
        // Set back so that the count checked next belongs to the empty list alone.
        statements = 0;
        // An empty key list succeeds without sending a statement.
        QVERIFY(OV_eClassMigration_Manager::selectInBatches(*table, QStringLiteral("ArticleId"), {}, rows, &statements));
        QCOMPARE(statements, 0);
        QVERIFY(rows.isEmpty());
    }

    void loadsTheRunsRows()
    {
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(3, &articles));
        check(db.addClassification(QStringLiteral("C0"), articles[0].id, QStringLiteral("eClass 10.1"),
                                   QStringLiteral("27010101")));
        // The extra "1" marks this classification as already migrated; C0 goes without it.
        check(db.addClassification(QStringLiteral("C1"), articles[1].id, QStringLiteral("eClass 10.1"),
                                   QStringLiteral("27010101"), QStringLiteral("1")));
        check(db.addAttribute(QStringLiteral("A0"), QStringLiteral("C0"), QStringLiteral("9999-1#02-ZZA001#001")));
        // Two languages of one attribute, so the values have to be collected per attribute and
        // must not replace each other.
        check(db.addValue(QStringLiteral("V0"), QStringLiteral("A0"), QStringLiteral("de"), QStringLiteral("rot")));
        check(db.addValue(QStringLiteral("V1"), QStringLiteral("A0"), QStringLiteral("en"), QStringLiteral("red")));
        QList<QUuid> ids{articles[0].id, articles[1].id, articles[2].id};
        QVERIFY(manager()->loadArticles(ids, db.tables()));
        // loadData() is given only the tables, so the articles of the run are put into the state
        // beforehand.
        manager()->state().articleIds = ids;
        QVERIFY(manager()->loadData(db.tables()));
        const OV_eClassMigration_ManagerData &state = manager()->state();
        // The third article has no classification and still counts as loaded.
        QCOMPARE(state.articles.size(), 3);
        QCOMPARE(state.classifications.size(), 2);
        QCOMPARE(manager()->classificationIds.size(), 2);
        // The marked classification is listed here under its article and also stays among the two
        // loaded ones.
        QCOMPARE(state.alreadyMigrated.value(articles[1].id), QSet<QUuid>({db.id(QStringLiteral("C1"))}));
        QCOMPARE(state.attributesByClassification.value(db.id(QStringLiteral("C0"))).size(), 1);
        QCOMPARE(state.valuesByAttribute.value(db.id(QStringLiteral("A0"))).size(), 2);
        // With "Migrate already migrated classes" the marked row is loaded but not set apart.
        manager()->setMigrateMigrated(true);
        QVERIFY(manager()->loadData(db.tables()));
        QVERIFY(manager()->state().alreadyMigrated.isEmpty());
        QCOMPARE(manager()->state().classifications.size(), 2);
    }

    void ticketWithItsJobs_data()
    {
        QTest::addColumn<int>("articles");
        QTest::newRow("none: nothing written") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("five") << 5;
    }
    void ticketWithItsJobs()
    {
        QFETCH(int, articles);
        seedReleases();
        QVERIFY(manager()->setRunReleases(manager()->loadReleases(db.tables()), 9, 11));
        QList<MigrationSeed::Article> rows;
        if (articles > 0)
            check(db.addArticles(articles, &rows));
        QList<QUuid> ids;
        for (const MigrationSeed::Article &a : rows)
            ids.append(a.id);
        manager()->state().articles.clear();
        QVERIFY(manager()->loadArticles(ids, db.tables()));
        // Without articles the call still returns true, although neither a ticket nor a job is
        // written.
        QVERIFY(manager()->createJobTicket(db.tables()));
        QCOMPARE(db.count(QStringLiteral("MigrationJobTickets")), articles > 0 ? 1 : 0);
        QCOMPARE(db.count(QStringLiteral("MigrationJobs")), articles);
        // The checks below read a ticket row, which does not exist without articles.
        if (articles == 0)
            return;
        QCOMPARE(db.scalar(ticketStatusSql()).toInt(), 1);
        QCOMPARE(db.scalar(ticketColumnSql(QStringLiteral("SelectedArticles"))).toInt(), articles);
        QCOMPARE(db.scalar(ticketColumnSql(QStringLiteral("Sequence"))).toInt(), 1);
        // After each step: "In Progress" and the next step's source release.
        QVERIFY(manager()->markStepDone(9, db.tables()));
        QCOMPARE(db.scalar(ticketStatusSql()).toInt(), 3);
        QCOMPARE(db.scalar(ticketColumnSql(QStringLiteral("LastEditedVersion"))).toString(),
                 QStringLiteral("eClass 10.1"));
        QVERIFY(manager()->updateJobTicketStatus(OV_eClassMigration::TicketFinished, db.tables()));
        QCOMPARE(db.scalar(ticketStatusSql()).toInt(), 2);
        // The next ticket counts the ones there.
        QVERIFY(manager()->createJobTicket(db.tables()));
        // Two tickets are stored by now, so the row is picked by its sequence instead of through
        // the single-row helpers.
        QCOMPARE(db.count(QStringLiteral("MigrationJobTickets"),
                         db.fixture.dialect().quote(QStringLiteral("Sequence")) + QStringLiteral(" = 2")),
                 1);
    }

    void failedJobsLeaveNoTicket()
    {
        seedReleases();
        QVERIFY(manager()->setRunReleases(manager()->loadReleases(db.tables()), 9, 10));
        QList<MigrationSeed::Article> rows;
        check(db.addArticles(2, &rows));
        QVERIFY(manager()->loadArticles({rows[0].id, rows[1].id}, db.tables()));
        // An article that is not stored: its job breaks the foreign key.
        Orvelo_Artikel ghost;
        ghost.setValue(10306, QVariant::fromValue(QUuid::createUuid()));
        // Put straight into the state, next to the two stored articles, because jobs are made from
        // the articles held there. Two jobs could be written and the third cannot.
        manager()->state().articles.insert(ghost.id(), ghost);
        // A copy from before the call, to show that a failed write leaves the ticket in memory as
        // it was.
        const OrveloItem before = manager()->state().jobTicket;
        QSignalSpy errors(manager(), &OV_eClassMigration_Manager::sendError);
        QVERIFY(!manager()->createJobTicket(db.tables()));
        QCOMPARE(errors.count(), 1);
        // The ticket and the jobs share one transaction, so the failing job also takes back the
        // ticket and the jobs of the stored articles.
        QCOMPARE(db.count(QStringLiteral("MigrationJobTickets")), 0);
        QCOMPARE(db.count(QStringLiteral("MigrationJobs")), 0);
        QVERIFY(manager()->state().jobTicket.isEqual(before));
    }

    // The loaded articles keep what the jobs and the split and value pages
    // show, as stored: EAN, article number and TEXT1.
    void loadedArticlesKeepTheShownFields()
    {
        seedReleases();
        QVERIFY(manager()->setRunReleases(manager()->loadReleases(db.tables()), 9, 10));
        QList<MigrationSeed::Article> rows;
        check(db.addArticles(3, &rows));
        QList<QUuid> ids;
        for (const MigrationSeed::Article &a : rows)
            ids.append(a.id);
        QVERIFY(manager()->loadArticles(ids, db.tables()));
        QVERIFY(manager()->createJobTicket(db.tables()));
        const OV_SqlDialect &d = db.fixture.dialect();
        // Reads one field of the row with the given key as text. Table and column names are quoted
        // into the statement, while the id is bound as a value, so its form is left to the driver.
        const auto column = [&](const char *name, const char *table, const char *key, const QUuid &id) {
            return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(d.quote(QLatin1String(name)), db.sqlTable(QLatin1String(table)), d.quote(QLatin1String(key))),
                             {QVariant::fromValue(id)})
                .toString();
        };
        for (const MigrationSeed::Article &a : std::as_const(rows)) {
            const Orvelo_Artikel article = manager()->state().articles.value(a.id);
            const QString ean = column("EAN", "Article", "Id", a.id);
            const QString number = column("ARTIKELNUMMERHST", "Article", "Id", a.id);
            const QString text = column("TEXT1", "Article", "Id", a.id);
            // Empty seed texts would make the comparisons below pass without showing anything.
            QVERIFY(!ean.isEmpty() && !number.isEmpty() && !text.isEmpty());
            QCOMPARE(article.id(), a.id);
            QCOMPARE(article.ean(), ean);
            QCOMPARE(article.value(QStringLiteral("TEXT1")).toString(), text);
            QCOMPARE(column("EAN", "MigrationJobs", "ArticleId", a.id), ean);
            QCOMPARE(column("Artikelnummer", "MigrationJobs", "ArticleId", a.id), number);
            // The job keeps at most the first 55 characters of TEXT1, while the loaded article
            // above holds all of it. A text of 60 characters is cut to 55, a shorter one is stored
            // whole.
            QCOMPARE(column("Text1", "MigrationJobs", "ArticleId", a.id), text.left(55));
        }
    }

    void loadOnTheRunThread()
    {
        QList<MigrationSeed::Article> rows;
        check(db.addArticles(2, &rows));
        check(db.addClassification(QStringLiteral("C0"), rows[0].id, QStringLiteral("eClass 10.1"),
                                   QStringLiteral("27010101")));
        OV_eClassMigration_Run run(db.connection);
        auto *load = new OV_eClassMigration_Manager_Async({rows[0].id, rows[1].id});
        load->setRun(&run);
        // Both spies are connected before the start, as the load may emit from the other thread as
        // soon as it runs.
        QSignalSpy done(load, &OV_eClassMigration_Manager_Async::finished);
        QSignalSpy errors(load, &OV_eClassMigration_Manager_Async::sendError);
        run.start(load);
        QVERIFY(done.wait(30000));
        // The finished signal is sent by the load itself; this also waits until the run has no
        // work left, before the state is read and run goes out of scope.
        QVERIFY(run.waitForDone(30000));
        QCOMPARE(errors.count(), 0);
        // The load sets the article ids in the shared state itself, the step that
        // loadsTheRunsRows() does by hand.
        QCOMPARE(manager()->state().articleIds.size(), 2);
        QCOMPARE(manager()->state().classifications.size(), 1);
    }
};

// The moc file is included below because a Q_OBJECT class declared in a source file needs its
// generated code in the same translation unit.
IV_TEST_CLASS(TestMigrationManager)
#include "tst_migration_manager.moc"
