// The foreign classification properties clean-up on the database: which
// attribute values go (a table of classifications), the dictionary read
// once per class, the job on the thread pool, its error ends, and the
// roll-back of a failed delete.

#include "DataStateDb.h"
#include "TestMain.h"
#include "datastate/OV_AsyncForeingClassificationPropertiesCleanup.h"
#include "datastate/OV_AsyncPropertiesCleanupWorker.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThreadPool>

using PropertiesWorker = OV_AsyncPropertiesCleanupWorker;

// init() empties the tables and adds the two assortments and three classes anew before each test
// and each data row. foreignValues(), ends() and failedDeleteLeavesTheData() drive the worker on
// this thread through runWorker(); otherAssortmentStays() goes through the job and the thread
// pool, and readsOncePerClass() calls the worker's steps one by one.
class TestPropertiesCleanup : public QObject
{
    Q_OBJECT

    DataStateDb db;
    QUuid pool;
    QUuid otherPool;

    // Reads the table past the worker, in ascending order of the code, so callers compare against
    // a sorted list. A query that fails gives an empty list, the same as a classification without
    // attributes.
    QStringList attributes(const QUuid &classificationId)
    {
        QSqlQuery query(db.connection.database());
        query.prepare(QStringLiteral("SELECT AttributeId FROM %1 WHERE InternalClassId = ? ORDER BY AttributeId")
                          .arg(db.sqlTable(QStringLiteral("ClassificationAttributes"))));
        query.addBindValue(db.sqlValue(classificationId));
        QStringList out;
        if (query.exec()) {
            while (query.next())
                out << query.value(0).toString();
        }
        return out;
    }

    // Runs the worker on the test's connection; finished or error.
    void runWorker(const QUuid &assortment, QList<QString> *successes, QList<QString> *errors, QString *error)
    {
        PropertiesWorker worker;
        worker.setConnection(db.connection);
        worker.setAssortmentId(assortment);
        // The spies must exist before cleanUp(), which has to emit its end signal before it
        // returns: the count is checked right after the call, with no event loop in between.
        QSignalSpy finished(&worker, &PropertiesWorker::finished);
        QSignalSpy failed(&worker, &PropertiesWorker::error);
        worker.cleanUp();
        // Exactly one of the two ends may come. When this check fails, QCOMPARE leaves only this
        // helper, and the calling test goes on with its lists as it set them.
        QCOMPARE(finished.size() + failed.size(), 1);
        if (!failed.isEmpty()) {
            *error = failed.first().first().toString();
            return;
        }
        *successes = finished.first().at(0).value<QList<QString>>();
        *errors = finished.first().at(1).value<QList<QString>>();
    }

private Q_SLOTS:
    void initTestCase() { IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("properties"))); }
    void cleanupTestCase() { db.tearDown(); }

    void init()
    {
        db.clear();
        pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        otherPool = db.addAssortment(db.otherClientId, QStringLiteral("POOL"));
        // Three classes cover the kinds of dictionary entry: one with two properties, one with a
        // single property that the first does not have, and one with none. AAC003 is thus a known
        // code that is foreign to 23110101.
        db.addClass(QStringLiteral("ECLASS-11.1"), QStringLiteral("23110101"),
                    {{QStringLiteral("AAA001"), true}, {QStringLiteral("AAB002"), false}});
        db.addClass(QStringLiteral("ECLASS-11.1"), QStringLiteral("23110102"), {{QStringLiteral("AAC003"), false}});
        db.addClass(QStringLiteral("ECLASS-11.1"), QStringLiteral("23110199"), {});
    }

    // One classification with its values; the values left afterwards.
    void foreignValues_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("own properties stay")
            << "ECLASS-11.1" << "23110101" << QStringList {"AAA001", "AAB002"} << QStringList {"AAA001", "AAB002"};
        // AAC003 stands in the dictionary, but under 23110102, so a test against all known codes
        // instead of the class's own would wrongly keep it.
        QTest::newRow("a property of another class goes")
            << "ECLASS-11.1" << "23110101" << QStringList {"AAA001", "AAC003"} << QStringList {"AAA001"};
        // The dictionary has AAA001. A comparison that ignored case would keep both values and
        // report nothing deleted.
        QTest::newRow("letter case counts")
            << "ECLASS-11.1" << "23110101" << QStringList {"aaa001", "AAB002"} << QStringList {"AAB002"};
        QTest::newRow("unknown codes go") << "ECLASS-11.1" << "23110102"
                                          << QStringList {"AAC003", "ZZZ999", "Größe-📏"} << QStringList {"AAC003"};
        QTest::newRow("unknown class keeps everything")
            << "ECLASS-11.1" << "99999999" << QStringList {"ZZZ999"} << QStringList {"ZZZ999"};
        QTest::newRow("class without properties keeps everything")
            << "ECLASS-11.1" << "23110199" << QStringList {"ZZZ999"} << QStringList {"ZZZ999"};
        // Group 23110101 exists under ECLASS-11.1, so a lookup by group alone would find a list
        // without ZZZ999 and delete the value. The class system has to be part of the key.
        QTest::newRow("unknown class system keeps everything")
            << "ETIM-9" << "23110101" << QStringList {"ZZZ999"} << QStringList {"ZZZ999"};
    }

    void foreignValues()
    {
        QFETCH(QString, system);
        QFETCH(QString, group);
        QFETCH(QStringList, values);
        QFETCH(QStringList, left);
        // A second, well-kept article makes the dictionary non-empty for
        // every case.
        const QUuid kept = db.addClassification(db.addArticle(pool, QStringLiteral("4006381333948")),
                                                QStringLiteral("ECLASS-11.1"), QStringLiteral("23110101"));
        // A run whose only class is unknown ends in an error, as the row with ETIM-9 in ends()
        // shows. This article keeps the unknown cases on the finished end, and its own value
        // proves that a known property is left alone.
        db.addValue(kept, QStringLiteral("AAA001"), QStringLiteral("5 mm"));
        const QUuid article = db.addArticle(pool, QStringLiteral("4006381333931"));
        const QUuid classification = db.addClassification(article, system, group);
        for (const QString &code : std::as_const(values))
            db.addValue(classification, code, QStringLiteral("Wert – 値"));
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));

        QList<QString> successes;
        QList<QString> errors;
        QString error;
        runWorker(pool, &successes, &errors, &error);
        QCOMPARE(error, QString());
        QCOMPARE(errors, QList<QString>());
        QStringList expectedLeft = left;
        expectedLeft.sort();
        QCOMPARE(attributes(classification), expectedLeft);
        QCOMPARE(attributes(kept), QStringList {QStringLiteral("AAA001")});
        // One success text per deleted attribute: the row with three codes, of which only AAC003
        // stays, expects 3 - 1 = 2 texts, and a row that keeps everything expects 0.
        QCOMPARE(successes.size(), values.size() - left.size());
        for (const QString &text : std::as_const(successes)) {
            QVERIFY2(text.startsWith(QStringLiteral("ArticleId: ") + article.toString() + QStringLiteral(" Classification: ")
                                     + system + QStringLiteral(" Group: ") + group + QStringLiteral(" Attribute: ")),
                     qPrintable(text));
        }
        // The values of a deleted attribute went with it.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 v LEFT JOIN %2 a ON a.Id = v.InternalAttrId "
                                          "WHERE a.Id IS NULL")
                               .arg(db.sqlTable(QStringLiteral("AttributesValues")),
                                    db.sqlTable(QStringLiteral("ClassificationAttributes"))))
                     .toInt(),
                 0);
    }

    // Only the given assortment's articles are cleaned; the other client's
    // pool keeps its foreign values.
    void otherAssortmentStays()
    {
        const QUuid mine = db.addClassification(db.addArticle(pool, QStringLiteral("4006381333931")),
                                                QStringLiteral("ECLASS-11.1"), QStringLiteral("23110101"));
        const QUuid theirs = db.addClassification(db.addArticle(otherPool, QStringLiteral("4006381333931")),
                                                  QStringLiteral("ECLASS-11.1"), QStringLiteral("23110101"));
        // Each classification gets one property of its class and one foreign one, so the data
        // alone would call for two deletes; one is expected.
        for (const QUuid &id : {mine, theirs}) {
            db.addValue(id, QStringLiteral("AAA001"), QStringLiteral("1"));
            db.addValue(id, QStringLiteral("AAC003"), QStringLiteral("2"));
        }
        auto *job = new OV_AsyncForeingClassificationPropertiesCleanup(db.connection);
        job->setAssortmentId(pool);
        // QSignalSpy records through a direct connection, in the pool's thread, so no event loop
        // has to run here. The records belong to the spies and can be read after the job has
        // ended.
        QSignalSpy finished(job, &OV_AsyncForeingClassificationPropertiesCleanup::finished);
        QSignalSpy failed(job, &OV_AsyncForeingClassificationPropertiesCleanup::error);
        QSignalSpy labels(job, &OV_AsyncForeingClassificationPropertiesCleanup::setLabel);
        QThreadPool::globalInstance()->start(job);
        QVERIFY(QThreadPool::globalInstance()->waitForDone(60000));
        QCOMPARE(failed.size(), 0);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).value<QList<QString>>().size(), 1);
        QCOMPARE(labels.size(), 3);
        QCOMPARE(labels.last().first().toString(), QStringLiteral("Deleting classification foreign properties..."));
        QCOMPARE(attributes(mine), QStringList {QStringLiteral("AAA001")});
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces; the list with one code above needs none.
        QCOMPARE(attributes(theirs), (QStringList {QStringLiteral("AAA001"), QStringLiteral("AAC003")}));
    }

    // The runs that stop early, and the one that finds nothing foreign.
    void ends_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("error");
        QTest::newRow("null assortment") << "null" << "No classifications found";
        QTest::newRow("no article") << "empty" << "No classifications found";
        QTest::newRow("articles without classification") << "unclassified" << "No classifications found";
        QTest::newRow("no class in the dictionary") << "unknown" << "No classification properties found";
        // An empty text stands for the finished end: finding nothing to delete is not an error.
        QTest::newRow("nothing foreign") << "clean" << QString();
    }

    void ends()
    {
        QFETCH(QString, setup);
        QFETCH(QString, error);
        if (setup != QLatin1String("empty") && setup != QLatin1String("null")) {
            const QUuid article = db.addArticle(pool, QStringLiteral("4006381333931"));
            if (setup == QLatin1String("unknown"))
                db.addValue(db.addClassification(article, QStringLiteral("ETIM-9"), QStringLiteral("EC000001")),
                            QStringLiteral("EF000001"), QStringLiteral("x"));
            else if (setup == QLatin1String("clean"))
                db.addValue(db.addClassification(article, QStringLiteral("ECLASS-11.1"), QStringLiteral("23110102")),
                            QStringLiteral("AAC003"), QStringLiteral("x"));
        }
        // Filled beforehand, so that empty lists after the run prove that finished() delivered
        // them.
        QList<QString> successes {QStringLiteral("not set")};
        QList<QString> errors {QStringLiteral("not set")};
        QString message;
        runWorker(setup == QLatin1String("null") ? QUuid() : pool, &successes, &errors, &message);
        QCOMPARE(message, error);
        if (error.isEmpty()) {
            QCOMPARE(successes, QList<QString>());
            QCOMPARE(errors, QList<QString>());
        }
    }

    // The dictionary is read once per class, however many articles use it;
    // a server's bound-value limit caps the ids per classification select.
    void readsOncePerClass()
    {
        // Odd i (1 and 3) get class 23110101, even i (0, 2 and 4) class 23110102. AAC003 belongs
        // to the latter, so only two of the five values are foreign.
        for (int i = 0; i < 5; ++i) {
            const QUuid c = db.addClassification(db.addArticle(pool, QStringLiteral("400638133%1").arg(i, 4, 10, QLatin1Char('0'))),
                                                 QStringLiteral("ECLASS-11.1"), i % 2 ? QStringLiteral("23110101")
                                                                                      : QStringLiteral("23110102"));
            db.addValue(c, QStringLiteral("AAC003"), QStringLiteral("x"));
        }
        // The steps are called one by one instead of through cleanUp(), so the maps and the select
        // counter can be looked at in between. They run in this order because the groups collected
        // from the classifications say which classes to read, and the deletes need those
        // properties.
        PropertiesWorker worker;
        worker.setConnection(db.connection);
        worker.setAssortmentId(pool);
        const auto read = worker.readClassifications();
        QCOMPARE(read.size(), 5);
        QCOMPARE(worker.classificationSelects(), 1);
        // Each group once.
        QStringList groups = worker.classGroups().value(QStringLiteral("ECLASS-11.1"));
        groups.sort();
        QCOMPARE(groups, (QStringList {QStringLiteral("23110101"), QStringLiteral("23110102")}));
        worker.readClassProperties();
        QCOMPARE(worker.classProperties().value(QStringLiteral("ECLASS-11.1")).size(), 2);
        QVERIFY(worker.idsPerSelect() <= PropertiesWorker::idChunk);
        // Strictly below the limit, so a select has room for at least one more bound value beside
        // the ids. With a limit of 1 or less the comparison would demand zero ids, so it is left
        // out there.
        QVERIFY(worker.idsPerSelect() < OV_SqlDialect::dialect(db.connection.dialectKind()).maxBoundValues()
                || OV_SqlDialect::dialect(db.connection.dialectKind()).maxBoundValues() <= 1);
        worker.deleteForeignProperties(read);
        // Two articles of class 23110101 had a foreign value.
        QCOMPARE(worker.successes().size(), 2);
    }

    // A delete that fails rolls back the run's earlier deletes; every row
    // is reported as not deleted, the failing one with the driver's text.
    void failedDeleteLeavesTheData()
    {
        QList<QUuid> ids;
        for (int i = 0; i < 3; ++i) {
            const QUuid c = db.addClassification(db.addArticle(pool, QStringLiteral("400638133%1").arg(i, 4, 10, QLatin1Char('0'))),
                                                 QStringLiteral("ECLASS-11.1"), QStringLiteral("23110101"));
            db.addValue(c, QStringLiteral("AAA001"), QStringLiteral("x"));
            db.addValue(c, i == 1 ? QStringLiteral("VERBOTEN") : QStringLiteral("AAC003"), QStringLiteral("y"));
            ids << c;
        }
        const QString table = db.sqlTable(QStringLiteral("ClassificationAttributes"));
        const bool sqlite = db.connection.dialectKind() == OV_SqlDialect::Sqlite;
        // Both texts refuse the delete of a VERBOTEN row alone and let others pass. SQLite filters
        // with WHEN and aborts with RAISE; the other branch tests inside the body and signals
        // SQLSTATE 45000, the state for user-defined errors.
        const QString trigger = sqlite ? QStringLiteral("CREATE TRIGGER iv_refuse_ca BEFORE DELETE ON %1 WHEN "
                                                        "OLD.AttributeId = 'VERBOTEN' BEGIN SELECT RAISE(ABORT, "
                                                        "'refused by test'); END")
                                       : QStringLiteral("CREATE TRIGGER iv_refuse_ca BEFORE DELETE ON %1 FOR EACH ROW "
                                                        "BEGIN IF OLD.AttributeId = 'VERBOTEN' THEN SIGNAL SQLSTATE "
                                                        "'45000' SET MESSAGE_TEXT = 'refused by test'; END IF; END");
        QCOMPARE(BackendFixture::exec(db.connection.database(), trigger.arg(table)), QString());
        QList<QString> successes;
        QList<QString> errors;
        QString error;
        runWorker(pool, &successes, &errors, &error);
        // Dropped before any check of the result, since a failing check leaves the function and
        // the trigger would go on refusing later deletes of the VERBOTEN row, which this test
        // leaves in the table.
        QCOMPARE(BackendFixture::exec(db.connection.database(), QStringLiteral("DROP TRIGGER iv_refuse_ca")), QString());
        // A refused delete does not end in error(): the run still emits finished(), with an empty
        // success list and the texts in the second list.
        QCOMPARE(error, QString());
        QCOMPARE(successes, QList<QString>());
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.first().contains(QStringLiteral("Attribute: VERBOTEN Error: ")), qPrintable(errors.first()));
        QVERIFY2(errors.first().contains(QStringLiteral("refused by test")), qPrintable(errors.first()));
        // Two codes per classification means that the AAC003 rows are back as well, not just the
        // refused one.
        for (const QUuid &id : std::as_const(ids))
            QCOMPARE(attributes(id).size(), 2);
    }
};

IV_TEST_CLASS(TestPropertiesCleanup)
#include "tst_properties_cleanup.moc"
