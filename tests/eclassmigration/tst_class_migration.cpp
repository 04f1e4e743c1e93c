// The class stage of a step (eClass 10.1 -> ECLASS 11.1) on every back end,
// run on the migration's own thread: the commands, the 9X rule, the skip
// rules, what it leaves for the next stages, and that a step that cannot
// read rules or cannot write leaves the tables as they were.

#include "MigrationSeed.h"
#include "SkipGuard.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "db/OV_DynamicDbObject.h"
#include "eclassmigration/OV_eClassMigration_Classes.h"
#include "eclassmigration/OV_eClassMigration_Log.h"
#include "eclassmigration/OV_eClassMigration_Manager.h"
#include "eclassmigration/OV_eClassMigration_Run.h"
#include "eclassmigration/OV_eClassMigration_Tables.h"
#include "eclassmigration/OV_eClassMigration_Base.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// These texts are row names of the releases and also the System value of Classification rows, and
// they appear in the stage's report and error texts. The step numbers 10 and 11 stand for them in
// calls and as keys of the manager's state.
const QString sourceRelease = QStringLiteral("eClass 10.1");
const QString targetRelease = QStringLiteral("ECLASS 11.1");

} // namespace

// Runs the class stage against seeded rules and classifications. A test adds its rows, prepareRun
// loads them into the manager singleton, runStage runs the stage on the run's thread, and the test
// then compares the tables, the emitted signals and the manager's state. The database and the
// manager are shared by all tests, so init() empties the former and prepareRun resets the latter.
class TestClassMigration : public QObject
{
    Q_OBJECT
    MigrationSeed db;
    // Error text of setUp. While it is not empty there is no usable connection, so init() looks at
    // it first and cleanupTestCase() skips the tear-down.
    QString problem;

    // What the stage emitted: how often it sent an error or a report, and the content of the first
    // of each.
    struct StageResult
    {
        int errors = 0;
        int reports = 0;
        QStringList report;
        QString firstError;
    };

    OV_eClassMigration_Manager *manager() { return OV_eClassMigration_Manager::instance(); }
    // QVERIFY2 returns from this helper, not from the calling test: a failed seed is recorded as a
    // failure, but the test runs on.
    void check(const QString &error) { QVERIFY2(error.isEmpty(), qPrintable(error)); }

    // The cases depend on which codes each release has. 27010101 is in both; 27010102 and 27010501
    // are missing from the target; the 9X code 27010590 is in the target, while 27010190 is in
    // neither.
    void seedReleases()
    {
        check(db.addRelease(sourceRelease, QStringLiteral("eClass"), QStringLiteral("10.1")));
        check(db.addRelease(targetRelease, QStringLiteral("ECLASS"), QStringLiteral("11.1")));
        for (const char *code : {"27010101", "27010102", "27010501"})
            check(db.addClass(sourceRelease, QLatin1String(code), QStringLiteral("Old ") + QLatin1String(code)));
        for (const char *code : {"27010101", "27010201", "27010301", "27010401", "27010402", "27010590"})
            check(db.addClass(targetRelease, QLatin1String(code), QStringLiteral("New ") + QLatin1String(code)));
    }
    // Loads the articles' rows into the manager for the step 10 -> 11.
    void prepareRun(const QList<QUuid> &articles, bool migrateMigrated)
    {
        // The manager is a singleton and would otherwise carry rules, splits and records over from
        // the test before. The releases are set next, then the articles are loaded, and loadData
        // comes last.
        manager()->resetState();
        QVERIFY(manager()->setRunReleases(manager()->loadReleases(db.tables()), 10, 11));
        manager()->setMigrateMigrated(migrateMigrated);
        QVERIFY(manager()->loadArticles(articles, db.tables()));
        // Set by hand, since the stage is started here without the asynchronous load that
        // twoStepsOnOneRunThread uses.
        manager()->state().articleIds = articles;
        QVERIFY(manager()->loadData(db.tables()));
    }
    StageResult runStage(bool deleteExisting, bool resumed = false)
    {
        StageResult result;
        OV_eClassMigration_Run run(db.connection);
        auto *stage = new OV_eClassMigration_Classes_Async(10, 11);
        stage->setRun(&run);
        stage->setDeleteExisting(deleteExisting);
        stage->setResumed(resumed);
        // The spies are connected before the start, because the stage emits from another thread
        // and could be done before a later connect.
        QSignalSpy done(stage, &OV_eClassMigration_Classes_Async::finished);
        QSignalSpy errors(stage, &OV_eClassMigration_Classes_Async::sendError);
        QSignalSpy reports(stage, &OV_eClassMigration_Classes_Async::migratedSystemsAndItems);
        run.start(stage);
        // wait() waits for a new emission, so a stage that has already finished must be noticed
        // through isEmpty(), or the wait would run into its timeout.
        if (done.isEmpty() && !done.wait(IvTest::scaledTimeout(30000)))
            qWarning("class stage did not finish");
        // finished can arrive before the job has returned on its thread. Waiting here makes sure
        // that nothing is still running when the results are read and the run is destroyed.
        run.waitForDone();
        result.errors = int(errors.count());
        // The spies keep copies of the arguments, so they can be read without touching the stage,
        // which may be gone by now.
        if (!errors.isEmpty())
            result.firstError = errors.first().first().toString();
        result.reports = int(reports.count());
        if (!reports.isEmpty())
            result.report = reports.first().first().toStringList();
        return result;
    }
    // GroupIds of the article's rows in the system, sorted.
    QStringList codesOf(const QUuid &articleId, const QString &system)
    {
        QStringList codes;
        QList<OrveloItem> rows;
        OV_DynamicDbObject *table = db.tables().classifications();
        // The select is by article; the system is compared in the loop below.
        table->select(rows, {QVariant::fromValue(articleId)}, -1);
        for (const OrveloItem &row : std::as_const(rows)) {
            if (row.value(QStringLiteral("System")).toString() == system)
                codes.append(row.value(QStringLiteral("GroupId")).toString());
        }
        // The order of the selected rows is not fixed, so the codes are sorted and expected lists
        // must be given in sorted order.
        codes.sort();
        return codes;
    }
    // Returns the first matching row, or an empty item when the article has none in the system.
    // With several rows the select's order decides, so it suits articles with a single row there.
    OrveloItem rowOf(const QUuid &articleId, const QString &system)
    {
        QList<OrveloItem> rows;
        db.tables().classifications()->select(rows, {QVariant::fromValue(articleId)}, -1);
        for (const OrveloItem &row : std::as_const(rows)) {
            if (row.value(QStringLiteral("System")).toString() == system)
                return row;
        }
        return OrveloItem();
    }
    // Statement that creates or drops a trigger refusing to insert a classification with the code
    // FAIL0000. It lets a test make one write fail in the middle of a stage while other rows go
    // through.
    QString triggerSql(bool create) const
    {
        const QString table = db.sqlTable(QStringLiteral("Classification"));
        const QString group = db.fixture.dialect().quote(QStringLiteral("GroupId"));
        // The same text works on all back ends, and IF EXISTS makes it harmless when there is no
        // trigger.
        if (!create)
            return QStringLiteral("DROP TRIGGER IF EXISTS iv_fail_insert");
        // SQLite raises the error with RAISE(ABORT), the others with SIGNAL and the general
        // user-defined state 45000. Both carry the text "injected failure", which the test looks
        // for in the reported error.
        if (db.fixture.expectedKind() == OV_SqlDialect::Sqlite)
            return QStringLiteral("CREATE TRIGGER iv_fail_insert BEFORE INSERT ON ") + table + QStringLiteral(" WHEN NEW.")
                   + group + QStringLiteral(" = 'FAIL0000' BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
        return QStringLiteral("CREATE TRIGGER iv_fail_insert BEFORE INSERT ON ") + table
               + QStringLiteral(" FOR EACH ROW BEGIN IF NEW.") + group
               + QStringLiteral(" = 'FAIL0000' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'injected failure'; "
                                "END IF; END");
    }

private Q_SLOTS:
    // The error is kept rather than checked here, so that init() can deal with it before each
    // test.
    void initTestCase() { problem = db.setUp(QStringLiteral("eclcls")); }
    void init()
    {
        // Has to come before clear(), which needs the open connection.
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        seedReleases();
    }
    void cleanupTestCase()
    {
        if (problem.isEmpty())
            db.tearDown();
    }

    // A rule is written as COMMAND|source code|target code. The three flags are, in order, an
    // existing target row, deleteExisting and migrateMigrated. An empty target list means that the
    // article has no row in the target release afterwards.
    void commands_data()
    {
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sourceStatus");
        QTest::addColumn<bool>("existingTarget");
        QTest::addColumn<bool>("deleteExisting");
        QTest::addColumn<bool>("migrateMigrated");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("splitCandidates");
        QTest::addColumn<QString>("description");

        // A rule for codes that no class has. A release without any rule stops the step with an
        // error, so the DEFAULT case needs at least one that does not touch its source.
        const QStringList other{"MOVE|27999999|27999998"};
        QTest::newRow("DEFAULT keeps the code") << other << "27010101" << "" << false << false << false
                                                << QStringList{"27010101"} << QStringList() << "New 27010101";
        QTest::newRow("MOVE") << QStringList{"MOVE|27010101|27010201"} << "27010101" << "" << false << false << false
                              << QStringList{"27010201"} << QStringList() << "New 27010201";
        // The row is written all the same, with the code from the rule; just its description stays
        // empty, as there is no class to take it from.
        QTest::newRow("MOVE to a class the release lacks")
            << QStringList{"MOVE|27010101|27770000"} << "27010101" << "" << false << false << false
            << QStringList{"27770000"} << QStringList() << "";
        // Two sources lead to one target; the article has the second of them, so one row is
        // expected.
        QTest::newRow("JOIN") << QStringList{"JOIN|27010101|27010301", "JOIN|27010102|27010301"} << "27010102" << ""
                              << false << false << false << QStringList{"27010301"} << QStringList() << "New 27010301";
        // No target row is written. Both candidates are kept in the manager's state instead, for a
        // later choice.
        QTest::newRow("SPLIT waits for the user")
            << QStringList{"SPLIT|27010101|27010401", "SPLIT|27010101|27010402"} << "27010101" << "" << false << false
            << false << QStringList() << QStringList{"27010401", "27010402"} << "";
        // 27010190 has 9 as its seventh digit. The target release still has 27010101, so that code
        // stays and the rule's target is not used.
        QTest::newRow("9X target keeps the code the release has")
            << QStringList{"MOVE|27010101|27010190"} << "27010101" << "" << false << false << false
            << QStringList{"27010101"} << QStringList() << "New 27010101";
        // The opposite case: 27010501 is missing from the target release, so the 9X class 27010590
        // is taken.
        QTest::newRow("9X target the release lacks the code of")
            << QStringList{"MOVE|27010501|27010590"} << "27010501" << "" << false << false << false
            << QStringList{"27010590"} << QStringList() << "New 27010590";
        // The first rule is for another source. The second names 27010201 for this source but is a
        // DEFAULT row, so the code stays 27010101.
        QTest::newRow("commands in any case; DEFAULT rows ignored")
            << QStringList{"move|27010102|27010201", "Default|27010101|27010201"} << "27010101" << "" << false
            << false << false << QStringList{"27010101"} << QStringList() << "New 27010101";
        // One row is written, not two, and it has the target of the rule added second.
        QTest::newRow("two MOVE rows of one source: one target")
            << QStringList{"MOVE|27010101|27010201", "MOVE|27010101|27010301"} << "27010101" << "" << false << false
            << false << QStringList{"27010301"} << QStringList() << "New 27010301";
        QTest::newRow("lower-case move") << QStringList{"move|27010101|27010201"} << "27010101" << "" << false << false
                                         << false << QStringList{"27010201"} << QStringList() << "New 27010201";
        QTest::newRow("split in lower case") << QStringList{"split|27010101|27010401"} << "27010101" << "" << false
                                             << false << false << QStringList() << QStringList{"27010401"} << "";
        // EXISTING is no class code but a marker: if it is still there afterwards, the stage has
        // neither replaced nor joined the old target row.
        QTest::newRow("existing target kept: skipped")
            << QStringList{"MOVE|27010101|27010201"} << "27010101" << "" << true << false << false
            << QStringList{"EXISTING"} << QStringList() << "";
        QTest::newRow("existing target replaced")
            << QStringList{"MOVE|27010101|27010201"} << "27010101" << "" << true << true << false
            << QStringList{"27010201"} << QStringList() << "New 27010201";
        // The source's status 1 is decisive before deleteExisting is: a skipped article must not
        // lose its old target row.
        QTest::newRow("replace, but the source is migrated: skipped")
            << QStringList{"MOVE|27010101|27010201"} << "27010101" << "1" << true << true << false
            << QStringList{"EXISTING"} << QStringList() << "";
        QTest::newRow("migrated source, not migrated again")
            << QStringList{"MOVE|27010101|27010201"} << "27010101" << "1" << false << false << false << QStringList()
            << QStringList() << "";
        // With migrateMigrated set the status 1 no longer holds the article back, and
        // deleteExisting then removes the old row.
        QTest::newRow("migrated source migrated again, target replaced")
            << QStringList{"MOVE|27010101|27010201"} << "27010101" << "1" << true << true << true
            << QStringList{"27010201"} << QStringList() << "New 27010201";
    }
    void commands()
    {
        QFETCH(QStringList, rules);
        QFETCH(QString, source);
        QFETCH(QString, sourceStatus);
        QFETCH(bool, existingTarget);
        QFETCH(bool, deleteExisting);
        QFETCH(bool, migrateMigrated);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, splitCandidates);
        QFETCH(QString, description);
        for (const QString &rule : std::as_const(rules)) {
            const QStringList parts = rule.split(QLatin1Char('|'));
            check(db.addClassRule(sourceRelease, parts[0], parts[1], parts[2]));
        }
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(1, &articles));
        const QUuid article = articles[0].id;
        check(db.addClassification(QStringLiteral("S"), article, sourceRelease, source, sourceStatus));
        // The source gets an attribute and a value so that the counts further down can show that
        // the stage leaves them alone and copies none: both tables must still hold one row.
        check(db.addAttribute(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("9999-1#02-ZZA001#001")));
        check(db.addValue(QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("de"), QStringLiteral("rot")));
        if (existingTarget)
            check(db.addClassification(QStringLiteral("T"), article, targetRelease, QStringLiteral("EXISTING")));
        prepareRun({article}, migrateMigrated);

        const StageResult result = runStage(deleteExisting);
        QCOMPARE(result.errors, 0);
        QCOMPARE(result.reports, 1);
        QCOMPARE(codesOf(article, targetRelease), targets);
        // The source row and its attribute and value rows stay.
        QCOMPARE(codesOf(article, sourceRelease), QStringList{source});
        QCOMPARE(db.count(QStringLiteral("ClassificationAttributes")), 1);
        QCOMPARE(db.count(QStringLiteral("AttributesValues")), 1);
        const OrveloItem written = rowOf(article, targetRelease);
        // Skipped, split and kept targets are left out, because there the stage has written no row
        // whose status and description could be compared.
        if (!targets.isEmpty() && targets.first() != QLatin1String("EXISTING")) {
            QCOMPARE(written.value(QStringLiteral("MigrationStatus")).toString(), QStringLiteral("0"));
            QCOMPARE(written.value(QStringLiteral("GroupDescription")).toString(), description);
        }

        const OV_eClassMigration_ManagerData &state = manager()->state();
        // Keyed by the number of the source release and then by the source code. value() yields an
        // empty list for a missing key, so cases without a split end up with no candidates.
        const QList<OV_eClassMigration_SplitCase> splits = state.pendingSplits.value(10).value(source);
        QStringList candidates;
        if (!splits.isEmpty()) {
            // One article gives one split case, whose first entry holds the list of candidate
            // class rows.
            QCOMPARE(splits.size(), 1);
            for (const OrveloItem &row : splits.first().begin().value())
                candidates.append(row.value(QStringLiteral("GroupId")).toString());
            candidates.sort();
        }
        QCOMPARE(candidates, splitCandidates);
        const bool migrated = !targets.isEmpty() && targets.first() != QLatin1String("EXISTING");
        const QList<OV_ClassMigration_Item> records = state.classRows.value(10);
        // A split leaves a record too, although no row was written; skipped articles leave none.
        // So MOVE and SPLIT give 1, and EXISTING gives 0.
        QCOMPARE(records.size(), migrated || !splitCandidates.isEmpty() ? 1 : 0);
        if (migrated) {
            QCOMPARE(records.first().value(OV_ClassMigration_Item::FieldArticleId).value<QUuid>(), article);
            QCOMPARE(records.first().targetItem.value(QStringLiteral("GroupId")).toString(), targets.first());
            // Each new classification is linked to its source row for later use; with one article
            // that is one entry.
            QCOMPARE(state.sourceRowsByNewClassification.size(), 1);
        }
    }

    void nineXSourcesForTheAttributeStage()
    {
        // Three rules with a 9X code, of which one counts. 27010101 to 27010190 is listed, as the
        // target release has 27010101. 27010501 to 27010590 is not, as 27010501 is missing there.
        // 27010190 to 27010290 is not, as its source is itself a 9X code.
        check(db.addClassRule(sourceRelease, QStringLiteral("MOVE"), QStringLiteral("27010101"),
                              QStringLiteral("27010190")));
        check(db.addClassRule(sourceRelease, QStringLiteral("MOVE"), QStringLiteral("27010501"),
                              QStringLiteral("27010590")));
        check(db.addClassRule(sourceRelease, QStringLiteral("MOVE"), QStringLiteral("27010190"),
                              QStringLiteral("27010290")));
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(1, &articles));
        check(db.addClassification(QStringLiteral("S"), articles[0].id, sourceRelease, QStringLiteral("27010101")));
        prepareRun({articles[0].id}, false);
        QCOMPARE(runStage(false).errors, 0);
        // Only the rule whose source the target release still has; a 9X source is never changed.
        QCOMPARE(manager()->state().nineXSourceClasses.value(10), QStringList{"27010101"});
    }

    // Five articles, worked out for the report: the first two are joined into 27010301 (2 classes
    // copied), the next two wait for a split (2 products), and the last has no row in the source
    // release (not in 1 products).
    void reportCountsAndJoin()
    {
        check(db.addClassRule(sourceRelease, QStringLiteral("JOIN"), QStringLiteral("27010101"),
                              QStringLiteral("27010301")));
        check(db.addClassRule(sourceRelease, QStringLiteral("JOIN"), QStringLiteral("27010102"),
                              QStringLiteral("27010301")));
        check(db.addClassRule(sourceRelease, QStringLiteral("SPLIT"), QStringLiteral("27010501"),
                              QStringLiteral("27010401")));
        check(db.addClassRule(sourceRelease, QStringLiteral("SPLIT"), QStringLiteral("27010501"),
                              QStringLiteral("27010402")));
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(5, &articles));
        check(db.addClassification(QStringLiteral("S0"), articles[0].id, sourceRelease, QStringLiteral("27010101")));
        check(db.addClassification(QStringLiteral("S1"), articles[1].id, sourceRelease, QStringLiteral("27010102")));
        check(db.addClassification(QStringLiteral("S2"), articles[2].id, sourceRelease, QStringLiteral("27010501")));
        check(db.addClassification(QStringLiteral("S3"), articles[3].id, sourceRelease, QStringLiteral("27010501")));
        // Has the code of the first JOIN rule but another system, so it must not be migrated: rows
        // are picked by system and code, not by code alone.
        check(db.addClassification(QStringLiteral("O4"), articles[4].id, QStringLiteral("eClass 9.1"),
                                   QStringLiteral("27010101")));
        QList<QUuid> ids;
        for (const MigrationSeed::Article &a : articles)
            ids.append(a.id);
        prepareRun(ids, false);
        const StageResult result = runStage(false);
        QCOMPARE(result.errors, 0);
        QCOMPARE(codesOf(articles[0].id, targetRelease), QStringList{"27010301"});
        QCOMPARE(codesOf(articles[1].id, targetRelease), QStringList{"27010301"});
        QCOMPARE(codesOf(articles[2].id, targetRelease), QStringList());
        QVERIFY2(result.report.contains(QStringLiteral("2 classes copied")), qPrintable(result.report.join('|')));
        // Both split targets stand in one line with the number of products, not in one line per
        // article.
        QVERIFY(result.report.contains(
            QStringLiteral("Split from classid 27010501 to classids \"27010401, 27010402\" for 2 products")));
        QVERIFY(result.report.contains(QStringLiteral("System eClass 10.1 not in 1 products")));
        QCOMPARE(result.report.first(), QStringLiteral("eClass 10.1---->ECLASS 11.1"));
        // One split case per article under the shared source code, so each product can be decided
        // on its own.
        QCOMPARE(manager()->state().pendingSplits.value(10).value(QStringLiteral("27010501")).size(), 2);
    }

    void alreadyMigratedReported_data()
    {
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<bool>("reported");
        // A resumed run leaves out the line about products already migrated; what is copied is the
        // same in both cases.
        QTest::newRow("new run") << false << true;
        QTest::newRow("resumed run") << true << false;
    }
    void alreadyMigratedReported()
    {
        QFETCH(bool, resumed);
        QFETCH(bool, reported);
        check(db.addClassRule(sourceRelease, QStringLiteral("MOVE"), QStringLiteral("27010101"),
                              QStringLiteral("27010201")));
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(2, &articles));
        // Of the two articles the first has status 1 and is skipped, the second has status 0 and
        // is copied, hence "1 products" in one line and "1 classes copied" in the other.
        check(db.addClassification(QStringLiteral("S0"), articles[0].id, sourceRelease, QStringLiteral("27010101"),
                                   QStringLiteral("1")));
        check(db.addClassification(QStringLiteral("S1"), articles[1].id, sourceRelease, QStringLiteral("27010101"),
                                   QStringLiteral("0")));
        prepareRun({articles[0].id, articles[1].id}, false);
        const StageResult result = runStage(false, resumed);
        QCOMPARE(result.errors, 0);
        QCOMPARE(result.report.contains(QStringLiteral("\"eClass 10.1\"  has already been migrated for 1 products")),
                 reported);
        // "0" is no mark: that row is migrated.
        QCOMPARE(codesOf(articles[0].id, targetRelease), QStringList());
        QCOMPARE(codesOf(articles[1].id, targetRelease), QStringList{"27010201"});
        QVERIFY(result.report.contains(QStringLiteral("1 classes copied")));
    }

    // When a source marked as migrated is migrated again and its rule is a SPLIT, the target is
    // open once more. The mark must then go back from 1 to 0, or the row would count as done
    // without a target.
    void splitOfAMigratedSourceResetsItsStatus()
    {
        check(db.addClassRule(sourceRelease, QStringLiteral("SPLIT"), QStringLiteral("27010101"),
                              QStringLiteral("27010401")));
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(1, &articles));
        check(db.addClassification(QStringLiteral("S"), articles[0].id, sourceRelease, QStringLiteral("27010101"),
                                   QStringLiteral("1")));
        prepareRun({articles[0].id}, true);
        QCOMPARE(runStage(false).errors, 0);
        QCOMPARE(rowOf(articles[0].id, sourceRelease).value(QStringLiteral("MigrationStatus")).toString(),
                 QStringLiteral("0"));
    }

    void noRulesStopBeforeAnyWrite_data()
    {
        QTest::addColumn<bool>("otherReleaseOnly");
        QTest::newRow("no rule at all") << false;
        QTest::newRow("rules of another release only") << true;
    }
    void noRulesStopBeforeAnyWrite()
    {
        QFETCH(bool, otherReleaseOnly);
        // This rule belongs to the target release. It must not be taken for one of the source
        // release, although the table is then not empty and its source code matches the article.
        if (otherReleaseOnly)
            check(db.addClassRule(targetRelease, QStringLiteral("MOVE"), QStringLiteral("27010101"),
                                  QStringLiteral("27010201")));
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(1, &articles));
        check(db.addClassification(QStringLiteral("S"), articles[0].id, sourceRelease, QStringLiteral("27010101")));
        prepareRun({articles[0].id}, false);
        const StageResult result = runStage(false);
        QCOMPARE(result.errors, 1);
        QCOMPARE(result.reports, 0);
        // The message names the release whose rules are lacking. There is no report, and the
        // seeded source row is still the only classification.
        QVERIFY2(result.firstError.contains(sourceRelease), qPrintable(result.firstError));
        QCOMPARE(db.count(QStringLiteral("Classification")), 1);
        // The manager's state must stay empty as well, or later stages would work on classes that
        // were never written.
        QVERIFY(manager()->state().classRows.value(10).isEmpty());
    }

    // The first article would be migrated with its old target replaced, the second hits the
    // trigger. Both belong to one write, so the failure of one must bring back the other's deleted
    // row too.
    void failedWriteLeavesTablesAsBefore()
    {
        check(db.addClassRule(sourceRelease, QStringLiteral("MOVE"), QStringLiteral("27010101"),
                              QStringLiteral("27010201")));
        check(db.addClassRule(sourceRelease, QStringLiteral("MOVE"), QStringLiteral("27010102"),
                              QStringLiteral("FAIL0000")));
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(2, &articles));
        check(db.addClassification(QStringLiteral("S0"), articles[0].id, sourceRelease, QStringLiteral("27010101")));
        check(db.addClassification(QStringLiteral("T0"), articles[0].id, targetRelease, QStringLiteral("EXISTING")));
        check(db.addAttribute(QStringLiteral("A0"), QStringLiteral("T0"), QStringLiteral("9999-1#02-ZZA001#001")));
        check(db.addClassification(QStringLiteral("S1"), articles[1].id, sourceRelease, QStringLiteral("27010102")));
        // Loaded before the trigger exists, so the stage's own insert is what fails.
        prepareRun({articles[0].id, articles[1].id}, false);
        const QString trigger = BackendFixture::exec(db.connection.database(), triggerSql(true));
        QVERIFY2(trigger.isEmpty(), qPrintable(trigger));
        // The journal is shared and grows across tests, so its size is compared with this starting
        // point; the failure adds one line.
        const qsizetype journal = OV_eClassMigration_Log::instance()->lines().size();
        const StageResult result = runStage(true);
        // Dropped before any comparison, since a failed QCOMPARE returns at once and would leave
        // the trigger to the tests that follow.
        BackendFixture::exec(db.connection.database(), triggerSql(false));
        QCOMPARE(result.errors, 1);
        QCOMPARE(result.reports, 0);
        QVERIFY2(result.firstError.contains(QStringLiteral("injected failure")), qPrintable(result.firstError));
        // The replaced target row and its attribute are back; nothing new stays.
        QCOMPARE(codesOf(articles[0].id, targetRelease), QStringList{"EXISTING"});
        QCOMPARE(codesOf(articles[1].id, targetRelease), QStringList());
        // The three rows are the seeded S0, T0 and S1; the attribute counted next is the one of
        // T0, which went with its row and came back.
        QCOMPARE(db.count(QStringLiteral("Classification")), 3);
        QCOMPARE(db.count(QStringLiteral("ClassificationAttributes")), 1);
        // The memory of the manager must match the tables: no record and no link may remain for
        // rows that were rolled back.
        QVERIFY(manager()->state().classRows.value(10).isEmpty());
        QVERIFY(manager()->state().sourceRowsByNewClassification.isEmpty());
        QCOMPARE(OV_eClassMigration_Log::instance()->lines().size(), journal + 1);
    }

    // Takes one article from eClass 9.1 over 10.1 to 11.1 in a single run: 27010101 becomes
    // 27010103, and that becomes 27010201. The second step works on a row that did not exist when
    // the run loaded its data. The second article has no classification and must come out without
    // one.
    void twoStepsOnOneRunThread()
    {
        const QString first = QStringLiteral("eClass 9.1");
        check(db.addRelease(first, QStringLiteral("eClass"), QStringLiteral("9.1")));
        check(db.addClass(first, QStringLiteral("27010101"), QStringLiteral("First")));
        check(db.addClass(sourceRelease, QStringLiteral("27010103"), QStringLiteral("Old 27010103")));
        check(db.addClassRule(first, QStringLiteral("MOVE"), QStringLiteral("27010101"), QStringLiteral("27010103")));
        check(db.addClassRule(sourceRelease, QStringLiteral("MOVE"), QStringLiteral("27010103"),
                              QStringLiteral("27010201")));
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(2, &articles));
        check(db.addClassification(QStringLiteral("S"), articles[0].id, first, QStringLiteral("27010101")));
        const QList<QUuid> ids{articles[0].id, articles[1].id};
        OV_eClassMigration_Manager *m = manager();
        m->resetState();
        QVERIFY(m->setRunReleases(m->loadReleases(db.tables()), 9, 11));

        // One run serves the load, the ticket, both stages and the step marks. A Qt database
        // connection may be used only on the thread that opened it, so work with run.tables() is
        // sent to the run's thread.
        OV_eClassMigration_Run run(db.connection);
        bool ticketWritten = false;
        // Lets a plain function be started as a job of the run.
        struct Work : QRunnable
        {
            std::function<void()> work;
            void run() override { work(); }
        };
        // Waits for the job before it returns, which is why the work may capture locals by
        // reference. The QVERIFY leaves just the lambda, so callers check a result flag of their
        // own.
        const auto onRun = [&](const std::function<void()> &work) {
            auto *job = new Work;
            job->work = work;
            run.start(job);
            QVERIFY(run.waitForDone(IvTest::scaledTimeout(30000)));
        };
        // Loads through the asynchronous job here, not through prepareRun, so that the whole
        // sequence runs on the run's thread.
        auto *load = new OV_eClassMigration_Manager_Async(ids);
        load->setRun(&run);
        run.start(load);
        QVERIFY(run.waitForDone(IvTest::scaledTimeout(30000)));
        onRun([&]() { ticketWritten = m->createJobTicket(run.tables()); });
        QVERIFY(ticketWritten);
        // The step number is that of the source release. A step is marked as done before the next
        // one starts.
        for (int step : {9, 10}) {
            auto *stage = new OV_eClassMigration_Classes_Async(step, step + 1);
            stage->setRun(&run);
            // New spies for each stage, connected before it starts, so the counts of one step do
            // not mix with the other's.
            QSignalSpy errors(stage, &OV_eClassMigration_Classes_Async::sendError);
            QSignalSpy reports(stage, &OV_eClassMigration_Classes_Async::migratedSystemsAndItems);
            run.start(stage);
            QVERIFY(run.waitForDone(IvTest::scaledTimeout(30000)));
            QCOMPARE(errors.count(), 0);
            QCOMPARE(reports.count(), 1);
            bool marked = false;
            onRun([&]() { marked = m->markStepDone(step, run.tables()); });
            QVERIFY(marked);
        }
        // The rows of all three releases stay side by side; a step adds its target and does not
        // remove its source.
        QCOMPARE(codesOf(articles[0].id, first), QStringList{"27010101"});
        QCOMPARE(codesOf(articles[0].id, sourceRelease), QStringList{"27010103"});
        QCOMPARE(codesOf(articles[0].id, targetRelease), QStringList{"27010201"});
        QCOMPARE(codesOf(articles[1].id, targetRelease), QStringList());
        QCOMPARE(db.count(QStringLiteral("MigrationJobs")), 2);
        const QString select = QStringLiteral("SELECT ") + db.fixture.dialect().quote(QStringLiteral("LastEditedVersion"))
                               + QStringLiteral(" FROM ") + db.sqlTable(QStringLiteral("MigrationJobTickets"));
        // After the last mark the ticket names the release the run has arrived at, not the source
        // of the last step.
        QCOMPARE(db.scalar(select).toString(), targetRelease);
    }

    // Moves the class rule table out of the way, so that reading rules fails with an SQL error.
    // That differs from an empty table, which noRulesStopBeforeAnyWrite covers.
    void ruleTableMissing()
    {
        QList<MigrationSeed::Article> articles;
        check(db.addArticles(1, &articles));
        check(db.addClassification(QStringLiteral("S"), articles[0].id, sourceRelease, QStringLiteral("27010101")));
        prepareRun({articles[0].id}, false);
        const OV_SqlDialect &dialect = db.fixture.dialect();
        const QString from = db.sqlTable(QStringLiteral("sys_class_system_tu_cc"));
        const bool sqlite = db.fixture.expectedKind() == OV_SqlDialect::Sqlite;
        const QString away = QStringLiteral("iv_rules_away");
        // SQLite's ALTER TABLE takes the new name without a database, as the table stays where it
        // is, so it is just quoted. RENAME TABLE gets the fixture's full name on both sides.
        const QString rename = sqlite ? QStringLiteral("ALTER TABLE ") + from + QStringLiteral(" RENAME TO ")
                                            + dialect.quote(away)
                                      : QStringLiteral("RENAME TABLE ") + from + QStringLiteral(" TO ")
                                            + db.fixture.classTable(away);
        const QString back = sqlite ? QStringLiteral("ALTER TABLE ") + db.fixture.classTable(away)
                                          + QStringLiteral(" RENAME TO ")
                                          + dialect.quote(QStringLiteral("sys_class_system_tu_cc"))
                                    : QStringLiteral("RENAME TABLE ") + db.fixture.classTable(away) + QStringLiteral(" TO ")
                                          + from;
        // Runs after prepareRun, so loading the articles is not affected and the stage's reading
        // of the rules is what fails.
        const QString renamed = BackendFixture::exec(db.connection.eclassDatabase(), rename);
        QVERIFY2(renamed.isEmpty(), qPrintable(renamed));
        // First the reading alone, without a run: loadRules returns false, sends one error and
        // leaves no rows behind that could be taken for a complete set.
        OV_eClassMigration_Base base;
        {
            OV_eClassMigration_Tables own(db.connection, false);
            base.setTables(&own);
            QSignalSpy errors(&base, &OV_eClassMigration_Base::sendErrorFromBase);
            QVERIFY(!base.loadRules(db.id(sourceRelease), QStringLiteral("CC")));
            QCOMPARE(errors.count(), 1);
            QVERIFY(errors.first().first().toString().startsWith(QStringLiteral("Error while preparing sql:\n")));
            QVERIFY(base.ruleRows.isEmpty());
        }
        const StageResult result = runStage(false);
        // Renamed back before the stage's results are compared, since a failed comparison ends the
        // test at once.
        const QString restored = BackendFixture::exec(db.connection.eclassDatabase(), back);
        QVERIFY2(restored.isEmpty(), qPrintable(restored));
        // A failed read stops the step before any write, reported once.
        QCOMPARE(result.errors, 1);
        QCOMPARE(result.reports, 0);
        QCOMPARE(db.count(QStringLiteral("Classification")), 1);
    }

    void progressPerHundredth_data()
    {
        QTest::addColumn<int>("articles");
        QTest::addColumn<int>("reports");
        // The counts fit one signal per articles/100 items in integer division: 99/100 is 0 and
        // gives none, 100/100 is 1 and gives 100, and 250/100 is 2 and gives 125.
        QTest::newRow("99: none") << 99 << 0;
        QTest::newRow("100: each") << 100 << 100;
        QTest::newRow("250: every second") << 250 << 125;
    }
    void progressPerHundredth()
    {
        QFETCH(int, articles);
        QFETCH(int, reports);
        manager()->resetState();
        // Calls the migration object directly, without run, rules or prepareRun; the two maps
        // filled below are its input.
        OV_eClassMigration_Classes migration;
        for (int i = 0; i < articles; ++i) {
            const QUuid id = QUuid::createUuid();
            // An empty row is enough here, as the class code comes from defaultByArticle.
            manager()->state().classifications[id].insert(QUuid::createUuid(), OrveloItem());
            migration.defaultByArticle.insert(id, QStringLiteral("27010101"));
        }
        QSignalSpy total(&migration, &OV_eClassMigration_Classes::itemsToProcess);
        QSignalSpy done(&migration, &OV_eClassMigration_Classes::itemsProcessed);
        migration.migrateClasses();
        QCOMPARE(total.count(), 1);
        QCOMPARE(total.first().first().toInt(), 100);
        // One more than the table says, because the progress starts with a signal for 0 and then
        // counts up by one. The 99 articles thus give a single signal.
        QCOMPARE(done.count(), reports + 1);
        for (int i = 0; i <= reports; ++i)
            QCOMPARE(done.at(i).first().toInt(), i);
        QCOMPARE(migration.newClassifications.size(), articles);
        QVERIFY(migration.migratedInfos.contains(QStringLiteral("%1 classes copied").arg(articles)));
    }

    void classesOfASystemByCodes()
    {
        // The target release has the first two codes but not "1", which is left out of the result
        // without an error. An unknown release likewise gives an empty list.
        const QList<OrveloItem> rows = OV_eClassMigration_Classes::classesOfSystemByCodes(
            targetRelease, {QStringLiteral("27010401"), QStringLiteral("27010402"), QStringLiteral("1")}, db.tables());
        QCOMPARE(rows.size(), 2);
        QVERIFY(OV_eClassMigration_Classes::classesOfSystemByCodes(QStringLiteral("none"), {QStringLiteral("27010401")},
                                                                  db.tables())
                    .isEmpty());
    }

    void nineXCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("nineX");
        // A 9X code has exactly eight digits with 9 as the seventh. 27010190 fits; 27010109 has
        // the 9 one place too late, 270101901 has nine digits, and AB010190 has the 9 in place but
        // letters in front.
        QTest::newRow("seventh digit 9") << "27010190" << true;
        QTest::newRow("ordinary") << "27010101" << false;
        QTest::newRow("eighth digit 9") << "27010109" << false;
        QTest::newRow("too long") << "270101901" << false;
        QTest::newRow("letters") << "AB010190" << false;
    }
    void nineXCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, nineX);
        QCOMPARE(OV_eClassMigration_Classes::isNineXClass(code), nineX);
    }
};

// The generated .moc file is included below because a class with Q_OBJECT is defined in this
// source file, not in a header.
IV_TEST_CLASS(TestClassMigration)
#include "tst_class_migration.moc"
