/*
 * Runs OV_ImportWorker against a real database and checks its return values, signals, log files
 * and the rows it leaves behind. The database is set up once for the whole class; init() clears it
 * and adds the client the workers act for, so a test builds its own assortments and articles. Test
 * rows go in through the table classes of the db layer, and stored results are read back mostly by
 * direct SQL, so the worker is not used to confirm itself. Tests that drop a table create it again
 * before they check the worker's result.
 */
#include "ImportWorkerFixture.h"
#include "TestMain.h"

#include "db/OV_DynamicDbObject.h"
#include "db/tables/OV_TargetSystem_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// All three carry a valid EAN-13 check digit: in kEanC the single non-zero digit before it is a 4
// with weight 1, so the check digit is 10 - 4 = 6. Sorted as text the order is kEanC, kEanA,
// kEanB, which matters wherever sortedKeys() is compared with a list.
const QString kEanA = QStringLiteral("4006381333931");
const QString kEanB = QStringLiteral("4012345000016");
const QString kEanC = QStringLiteral("4000000000006");

// QHash keeps no fixed key order, so the keys are sorted before they can be compared with a list.
QStringList sortedKeys(const QHash<QString, Orvelo_Artikel> &hash)
{
    QStringList keys = hash.keys();
    keys.sort();
    return keys;
}

// A stored article row of the assortment (no history).
Orvelo_Artikel storedArticle(const QUuid &assortment, const QString &ean, const QVariantHash &values)
{
    Orvelo_Artikel article = importedArticle(ean, values);
    article.setId(QUuid::createUuid());
    article.setAssortmentId(assortment);
    // Without a "Deleted" entry the article counts as not deleted; prepareAssortmentLoads() passes
    // true for the one row it wants deleted.
    article.setValue(int(Orvelo_Artikel_Db_Object::FieldDeleted), values.value(QStringLiteral("Deleted"), false));
    article.setValue(int(Orvelo_Artikel_Db_Object::FieldArticleState), 0);
    // A fixed time for both dates, so the stored rows do not depend on the clock.
    article.setLastChanged(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    article.setCreateDate(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    // Set after the values, so the article leaves here as new whatever the setters above did to
    // its state.
    article.setState(OrveloItem::StateNew);
    return article;
}

} // namespace

// The import worker on a database: the assortment lookup and load, the
// article import with its counts and transactions, references with flag
// rows, target systems and the job-error channel.
class TestImportWorkerDb : public QObject
{
    Q_OBJECT
private:
    ImportWorkerDb db;
    // Result text of setUp(), kept because initTestCase() runs once while init() has to check it
    // before every test.
    QString problem;
    // QTemporaryDir deletes its content when the test object is destroyed; the workers' log folder
    // lies beneath it.
    QTemporaryDir logDir;
    // The same id for the whole run: init() stores a client under it after clearing, and both
    // newWorker() and addAssortment() use it.
    QUuid clientId = QUuid::createUuid();

    // The null default gives a worker without a pool; tests about base articles pass the id of
    // their pool assortment. The import-logs folder is not created here, so the later checks for
    // log files also depend on its being made on demand.
    std::unique_ptr<OV_ImportWorker> newWorker(const QUuid &poolId = QUuid())
    {
        auto worker = db.worker(clientId, poolId);
        worker->setLogFolder(logDir.path() + QStringLiteral("/import-logs"));
        return worker;
    }

    // The code is stored as the GLN, which later shows up in loaded assortments and in error
    // messages. If the insert fails, a warning is printed and the id is returned all the same, so
    // look for that warning first when a test reports missing rows.
    QUuid addAssortment(const QString &code)
    {
        Orvelo_Assortment assortment;
        assortment.setId(QUuid::createUuid());
        assortment.setGln(code);
        assortment.setClientId(clientId);
        assortment.setName(code + QStringLiteral(" – Sortiment"));
        Orvelo_Assortment_Db_Object table;
        table.setConnection(db.connection);
        if (!table.insertAssortment(assortment))
            qWarning() << table.lastError();
        return assortment.id();
    }

    // Gives the error text instead of a bool, so that comparing with QString() prints the
    // database's message when storing fails. Empty means stored.
    QString store(const QList<Orvelo_Artikel> &articles)
    {
        Orvelo_Artikel_Db_Object table;
        table.setConnection(db.connection);
        return table.insertArticles(articles) ? QString() : table.lastError();
    }

    // Reads one column of one article straight from the table. The names are quoted by the dialect
    // of the database in use, since quoting differs between systems, and the id is bound as a
    // parameter in the form db.uuid() gives it.
    QVariant articleColumn(const QUuid &id, const QString &column)
    {
        return db.scalar(QStringLiteral("SELECT ") + db.fixture.dialect().quote(column)
                             + QStringLiteral(" FROM ") + db.fixture.dialect().quote(QStringLiteral("Article"))
                             + QStringLiteral(" WHERE ") + db.fixture.dialect().quote(QStringLiteral("Id"))
                             + QStringLiteral(" = ?"),
                         {db.uuid(id)});
    }

    // Filters by assortment alone, so rows marked as deleted are counted too.
    int articlesOf(const QUuid &assortment)
    {
        return db.count(QStringLiteral("Article"), QStringLiteral(" WHERE AssortmentId = ?"), {db.uuid(assortment)});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(logDir.isValid());
        problem = db.setUp(QStringLiteral("impworker"));
    }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        // The client has to be there before the test body runs, because addAssortment() stores its
        // id with the assortment.
        QCOMPARE(db.addClient(clientId), QString());
    }
    void cleanupTestCase() { db.tearDown(); }

    // A missing assortment is made with the given id and the worker's
    // client; it has no articles.
    void prepareAssortmentCreatesMissing()
    {
        auto worker = newWorker();
        // Created before the call, since a spy records just what is emitted after its
        // construction.
        QSignalSpy labels(worker.get(), &OV_ImportWorker::setLabelText);
        Orvelo_Assortment assortment;
        assortment.setId(QUuid::createUuid());
        assortment.setGln(QStringLiteral("Łužica-Süd 🌲"));
        QHash<QString, Orvelo_Artikel> existing;
        // The first bool is true here, where the assortment has to be made, and false in the
        // second call below, where it has to be found.
        QVERIFY(worker->prepareAssortment(assortment, &existing, true, false, false, 0));
        QVERIFY(existing.isEmpty());
        QCOMPARE(db.count(QStringLiteral("Assortments"), QStringLiteral(" WHERE Id = ?"), {db.uuid(assortment.id())}), 1);
        // The column value is turned into a QUuid first, so that ids are compared and not the form
        // in which a driver returns them.
        QCOMPARE(OV_SqlDialect::variantToUuid(db.scalar(QStringLiteral("SELECT ClientId FROM Assortments WHERE Id = ?"),
                                                        {db.uuid(assortment.id())})),
                 clientId);
        // Also guards the next check: first() must not be called on an empty list.
        QVERIFY(!labels.isEmpty());
        QCOMPARE(labels.first().first().toString(), QStringLiteral("Preparing assortment..."));

        // The second call finds it instead of making another.
        Orvelo_Assortment byCode;
        byCode.setGln(QStringLiteral("Łužica-Süd 🌲"));
        // byCode has a GLN but no id. The call must find the row by that text, non-ASCII letters
        // and emoji included, and fill in the id.
        QVERIFY(worker->prepareAssortment(byCode, &existing, false, false, false, 0));
        QCOMPARE(byCode.id(), assortment.id());
        QCOMPARE(db.count(QStringLiteral("Assortments")), 1);
    }

    void prepareAssortmentLoads_data()
    {
        // The two switches are independent and the rows cover their four combinations. The first
        // decides whether kEanC, the deleted article, stays in the result; the second decides
        // whether kEanA has a name, because its own row stores none.
        QTest::addColumn<bool>("notDeletedOnly");
        QTest::addColumn<bool>("withBase");
        QTest::addColumn<QStringList>("eans");
        QTest::addColumn<QString>("nameOfA");
        QTest::newRow("all, own data") << false << false << QStringList{kEanC, kEanA} << QString();
        QTest::newRow("without deleted") << true << false << QStringList{kEanA} << QString();
        QTest::newRow("pool data merged") << false << true << QStringList{kEanC, kEanA}
                                          << QStringLiteral("Bohrmaschine Łódź 🛠");
        QTest::newRow("pool data merged, without deleted")
            << true << true << QStringList{kEanA} << QStringLiteral("Bohrmaschine Łódź 🛠");
    }

    // The assortment's articles keyed by EAN: deleted ones left out when
    // asked; with base articles a reference reads its pool article's data.
    void prepareAssortmentLoads()
    {
        QFETCH(bool, notDeletedOnly);
        QFETCH(bool, withBase);
        QFETCH(QStringList, eans);
        QFETCH(QString, nameOfA);
        const QUuid pool = addAssortment(QStringLiteral("POOL"));
        const QUuid shop = addAssortment(QStringLiteral("4012345999990"));
        Orvelo_Artikel poolA = storedArticle(pool, kEanA, {{"ARTIKELNAME", QStringLiteral("Bohrmaschine Łódź 🛠")}});
        Orvelo_Artikel shopA = storedArticle(shop, kEanA, {});
        // Possible before anything is stored, because storedArticle() has already given poolA its
        // id. The name exists in poolA alone, so finding it under the shop article proves the
        // merge.
        shopA.setBaseArticleId(poolA.id());
        Orvelo_Artikel shopC = storedArticle(shop, kEanC, {{"Deleted", true}});
        QCOMPARE(store({poolA, shopA, shopC}), QString());

        auto worker = newWorker(pool);
        Orvelo_Assortment assortment;
        assortment.setId(shop);
        QHash<QString, Orvelo_Artikel> existing;
        QVERIFY(worker->prepareAssortment(assortment, &existing, false, withBase, notDeletedOnly, 0));
        // Just the id was set above, so the GLN must have been read from the database into the
        // caller's object.
        QCOMPARE(assortment.gln(), QStringLiteral("4012345999990"));
        eans.sort();
        QCOMPARE(sortedKeys(existing), eans);
        // Merging brings in values, not identity: the entry keeps the id of the shop's article and
        // does not take poolA's.
        QCOMPARE(existing.value(kEanA).id(), shopA.id());
        QCOMPARE(existing.value(kEanA).value(QStringLiteral("ARTIKELNAME")).toString(), nameOfA);
    }

    void importArticlesCountsAndRerun_data()
    {
        // Decides whether the target assortment itself is stored before the import. No pool takes
        // part, since newWorker() is called without a pool id. When false, the assortment has an
        // id that no row has yet, and the import has to create it.
        QTest::addColumn<bool>("poolExists");
        QTest::newRow("assortment exists") << true;
        QTest::newRow("assortment made by the import") << false;
    }

    // New articles are counted and stored with history; a second run of
    // the same data writes nothing; one changed value gives one change.
    void importArticlesCountsAndRerun()
    {
        QFETCH(bool, poolExists);
        const QUuid shop = poolExists ? addAssortment(QStringLiteral("4012345999990")) : QUuid::createUuid();
        auto worker = newWorker();
        // Builds the articles anew for each run, without ids or state left by the run before. The
        // second and third run must therefore recognise the stored articles by their EAN.
        const auto batch = [] {
            return QList<Orvelo_Artikel>{
                importedArticle(kEanA, {{"ARTIKELNAME", QStringLiteral("Sægeblad ᚠ 🪚")}, {"TEXT1", QStringLiteral("Zeile\teins")}}),
                importedArticle(kEanB, {{"ARTIKELNAME", QStringLiteral("Schraube M4 – Ⅳ")}}),
                importedArticle(kEanC, {{"ARTIKELNAME", QStringLiteral("Dübel \u0001 Steuerzeichen")}})};
        };
        Orvelo_Assortment assortment;
        assortment.setId(shop);
        // Slashes and ".." in the name must not stop the import from writing its log, whose file
        // is checked below.
        assortment.setName(QStringLiteral("Serbšćina/../../x"));
        QList<Orvelo_Artikel> articles = batch();
        // Goes in as a short tag and comes back as the path of the log file, which is why it can
        // be given to QFileInfo afterwards and is set anew for the second run.
        QString logName = QStringLiteral("first");
        int added = 0;
        int changed = 0;
        QVERIFY(worker->importArticles(articles, assortment, logName, &added, &changed));
        QCOMPARE(added, 3);
        QCOMPARE(changed, 0);
        QCOMPARE(articlesOf(shop), 3);
        const int history = db.count(QStringLiteral("Articlehistory"));
        // One history row per new article. The number is kept as the base for the later runs:
        // unchanged after the second, one more after the third.
        QCOMPARE(history, 3);
        QVERIFY2(QFileInfo(logName).isFile(), qPrintable(logName));
        // The imported articles carry the ids they were stored under.
        for (const Orvelo_Artikel &article : std::as_const(articles))
            QCOMPARE(articleColumn(article.id(), QStringLiteral("EAN")).toString(), article.ean());

        QList<Orvelo_Artikel> again = batch();
        // Zeroed by the caller, so the checks hold whether the worker sets the counters or adds to
        // them.
        added = changed = 0;
        logName = QStringLiteral("second");
        QVERIFY(worker->importArticles(again, assortment, logName, &added, &changed));
        QCOMPARE(added, 0);
        QCOMPARE(changed, 0);
        QCOMPARE(articlesOf(shop), 3);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history);
        // The freshly built article has received the id stored by the first run, so it was matched
        // and not inserted again.
        QCOMPARE(again.at(1).id(), articles.at(1).id());

        QList<Orvelo_Artikel> third = batch();
        // Index 1 is kEanB. The other two articles equal what is stored, so changed must be 1 and
        // the history grows from 3 rows to 4.
        third[1].setValue(QStringLiteral("ARTIKELNAME"), QStringLiteral("Schraube M5"));
        added = changed = 0;
        QVERIFY(worker->importArticles(third, assortment, logName, &added, &changed));
        QCOMPARE(added, 0);
        QCOMPARE(changed, 1);
        QCOMPARE(articleColumn(articles.at(1).id(), QStringLiteral("ARTIKELNAME")).toString(),
                 QStringLiteral("Schraube M5"));
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history + 1);
    }

    // An empty import saves nothing and still leaves an (empty) import log.
    void importArticlesEmpty()
    {
        const QUuid shop = addAssortment(QStringLiteral("4012345999990"));
        auto worker = newWorker();
        QSignalSpy errors(worker.get(), &OV_ImportWorker::jobError);
        QList<Orvelo_Artikel> articles;
        Orvelo_Assortment assortment;
        assortment.setId(shop);
        QString logName = QStringLiteral("leer");
        int added = 0;
        int changed = 0;
        QVERIFY(worker->importArticles(articles, assortment, logName, &added, &changed));
        QCOMPARE(added + changed, 0);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(db.count(QStringLiteral("Article")), 0);
        QVERIFY(QFileInfo(logName).isFile());
        QCOMPARE(QFileInfo(logName).size(), 0);
        // The tag "leer" becomes part of the file name. Just the ending is compared; what stands
        // before it is left open.
        QVERIFY(logName.endsWith(QStringLiteral("_leer_Import.log")));
    }

    void importArticlesSameEanTwice_data()
    {
        // Both inputs share one EAN, so the counters add up to 1 and not 2: a stored article is
        // changed once, a new one is added once.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("changed");
        QTest::newRow("stored EAN") << true << 0 << 1;
        QTest::newRow("new EAN") << false << 1 << 0;
    }
    // Two imported articles with one EAN become one article with the
    // values of both; both receive its id.
    void importArticlesSameEanTwice()
    {
        QFETCH(bool, stored);
        QFETCH(int, added);
        QFETCH(int, changed);
        const QUuid shop = addAssortment(QStringLiteral("4012345999990"));
        // Built in both cases but stored in just one of them. There its id is the one that both
        // imported articles must take over.
        Orvelo_Artikel old = storedArticle(shop, kEanA, {{"ARTIKELNAME", QStringLiteral("alt")}});
        if (stored)
            QCOMPARE(store({old}), QString());
        auto worker = newWorker();
        // The two entries fill different fields. The single article left must hold ARTIKELNAME
        // from the first and TEXT1 from the second, and "neu 1" must have replaced a stored "alt".
        QList<Orvelo_Artikel> articles{importedArticle(kEanA, {{"ARTIKELNAME", QStringLiteral("neu 1")}}),
                                       importedArticle(kEanA, {{"TEXT1", QStringLiteral("neu 2")}})};
        Orvelo_Assortment assortment;
        assortment.setId(shop);
        QString logName;
        int newCount = 0;
        int changedCount = 0;
        QVERIFY(worker->importArticles(articles, assortment, logName, &newCount, &changedCount));
        QCOMPARE(newCount, added);
        QCOMPARE(changedCount, changed);
        QCOMPARE(articles.at(1).id(), articles.at(0).id());
        if (stored)
            QCOMPARE(articles.at(0).id(), old.id());
        QCOMPARE(articlesOf(shop), 1);
        QCOMPARE(articleColumn(articles.at(0).id(), QStringLiteral("ARTIKELNAME")).toString(), QStringLiteral("neu 1"));
        QCOMPARE(articleColumn(articles.at(0).id(), QStringLiteral("TEXT1")).toString(), QStringLiteral("neu 2"));
    }

    // A save that fails half-way leaves no article behind, reports the
    // error with code 10 and writes the error log.
    void importArticlesFailureWritesNothing()
    {
        const QUuid shop = addAssortment(QStringLiteral("4012345999990"));
        // The history table goes while the article table stays, so the save can get as far as the
        // articles before it fails. That makes the count of 0 below meaningful: articles already
        // written must have been rolled back.
        QCOMPARE(db.dropTable(QStringLiteral("Articlehistory")), QString());
        auto worker = newWorker();
        QList<OV_ImportError> errors;
        worker->setErrorList(&errors);
        QSignalSpy jobErrors(worker.get(), &OV_ImportWorker::jobError);
        QList<Orvelo_Artikel> articles{importedArticle(kEanA, {{"ARTIKELNAME", QStringLiteral("eins")}}),
                                       importedArticle(kEanB, {{"ARTIKELNAME", QStringLiteral("zwei")}})};
        Orvelo_Assortment assortment;
        assortment.setId(shop);
        QString logName;
        int added = 0;
        int changed = 0;
        // The result is kept and checked later. A failing QVERIFY returns from the function at
        // once, which would skip the createTable() call and disturb the tests that follow.
        const bool ok = worker->importArticles(articles, assortment, logName, &added, &changed);
        const QString restored = db.createTable(QStringLiteral("Article"));
        QVERIFY(!ok);
        QCOMPARE(restored, QString());
        QCOMPARE(articlesOf(shop), 0);
        QCOMPARE(jobErrors.count(), 1);
        const OV_Error error = jobErrors.first().at(1).value<OV_Error>();
        QCOMPARE(error.code(), 10);
        // One line naming the cause and the assortment; the statement goes to
        // the error log it names.
        QVERIFY2(error.message().startsWith(QStringLiteral("Saving the articles of 4012345999990")),
                 qPrintable(error.message()));
        QVERIFY2(!error.message().contains(QLatin1Char('\n')), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QStringLiteral("Articlehistory")), qPrintable(error.message()));
        QVERIFY(QFileInfo(worker->errorLogPath()).isFile());
        QVERIFY2(error.message().contains(worker->errorLogPath()), qPrintable(error.message()));
        // The attached list and the jobError signal are two channels for the same failure: one
        // entry in each, with the same message.
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().message(), error.message());
    }

    void referencesLinkToPool_data()
    {
        QTest::addColumn<QStringList>("flagIds");
        QTest::addColumn<int>("flagRows");
        // The ids are made here and travel as text, so that the test can store flags under the
        // very ids it later hands to the worker.
        const QString flag1 = QUuid::createUuid().toString();
        const QString flag2 = QUuid::createUuid().toString();
        QTest::newRow("no flags") << QStringList() << 0;
        // 4 rows = 2 flags x 2 pool articles, kEanA and kEanB. The empty text adds none, and
        // neither does kEanC, which has no pool article to carry a flag.
        QTest::newRow("two flags, one empty text") << QStringList{flag1, QString(), flag2} << 4;
    }

    // Target articles are made for the EANs and based on the pool article
    // (null when the pool has none); flags go to the pool articles; a
    // second run changes nothing.
    void referencesLinkToPool()
    {
        QFETCH(QStringList, flagIds);
        QFETCH(int, flagRows);
        const QUuid pool = addAssortment(QStringLiteral("POOL"));
        const QUuid shop = addAssortment(QStringLiteral("4012345999990"));
        for (const QString &flag : std::as_const(flagIds)) {
            // An empty text names no flag, so none is stored for it, yet it stays in the list
            // given to the worker, which has to skip it.
            if (!flag.isEmpty())
                QCOMPARE(db.addFlag(QUuid::fromString(flag)), QString());
        }
        Orvelo_Artikel poolA = storedArticle(pool, kEanA, {});
        Orvelo_Artikel poolB = storedArticle(pool, kEanB, {});
        QCOMPARE(store({poolA, poolB}), QString());
        auto worker = newWorker(pool);
        // The third source has no counterpart in the pool. Its target article must still be
        // created, which gives 3 rows in the shop, but with a null base.
        QList<Orvelo_Artikel> sources{poolA, poolB, importedArticle(kEanC)};
        Orvelo_Assortment target;
        target.setId(shop);
        // With both link switches off, the targets take their base from the worker's pool, matched
        // by EAN. referenceModes() covers the two cases with a switch on.
        QVERIFY(worker->importArticlesAsReference(sources, target, false, false, flagIds));
        QCOMPARE(articlesOf(shop), 3);
        const QVariant baseA = db.scalar(QStringLiteral("SELECT BaseArticleId FROM Article WHERE AssortmentId = ? AND EAN = ?"),
                                         {db.uuid(shop), kEanA});
        QCOMPARE(OV_SqlDialect::variantToUuid(baseA), poolA.id());
        const QVariant baseC = db.scalar(QStringLiteral("SELECT BaseArticleId FROM Article WHERE AssortmentId = ? AND EAN = ?"),
                                         {db.uuid(shop), kEanC});
        QVERIFY(OV_SqlDialect::variantToUuid(baseC).isNull());
        QCOMPARE(db.count(QStringLiteral("ArticleXFlag")), flagRows);

        const int history = db.count(QStringLiteral("Articlehistory"));
        // Built anew, so the second run starts from the same input as the first and not from what
        // that run left in its list. With nothing to change, the article, history and flag counts
        // must all stay as they were.
        QList<Orvelo_Artikel> again{poolA, poolB, importedArticle(kEanC)};
        QVERIFY(worker->importArticlesAsReference(again, target, false, false, flagIds));
        QCOMPARE(articlesOf(shop), 3);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history);
        QCOMPARE(db.count(QStringLiteral("ArticleXFlag")), flagRows);
    }

    void referenceModes_data()
    {
        // One switch is on in each row. They decide the direction of the link: linkSources makes
        // the target the base of the source, sourcesAreBase makes the source the base of the
        // target.
        QTest::addColumn<bool>("linkSources");
        QTest::addColumn<bool>("sourcesAreBase");
        QTest::newRow("sources linked to new targets") << true << false;
        QTest::newRow("targets based on the sources") << false << true;
    }
    // The other two ways of linking: the sources take the target as their
    // base, or the targets take the sources; a second run writes nothing.
    void referenceModes()
    {
        QFETCH(bool, linkSources);
        QFETCH(bool, sourcesAreBase);
        const QUuid pool = addAssortment(QStringLiteral("POOL"));
        const QUuid shop = addAssortment(QStringLiteral("4012345999990"));
        Orvelo_Artikel sourceA = storedArticle(pool, kEanA, {});
        QCOMPARE(store({sourceA}), QString());
        auto worker = newWorker(pool);
        QList<Orvelo_Artikel> sources{sourceA};
        Orvelo_Assortment target;
        target.setId(shop);
        QVERIFY(worker->importArticlesAsReference(sources, target, linkSources, sourcesAreBase, {}));
        QCOMPARE(articlesOf(shop), 1);
        const QUuid targetId = OV_SqlDialect::variantToUuid(
            db.scalar(QStringLiteral("SELECT Id FROM Article WHERE AssortmentId = ?"), {db.uuid(shop)}));
        const QUuid targetBase = OV_SqlDialect::variantToUuid(
            db.scalar(QStringLiteral("SELECT BaseArticleId FROM Article WHERE AssortmentId = ?"), {db.uuid(shop)}));
        // With linkSources the new base is read from the caller's list, so the worker must update
        // the articles passed in. The target then has no base of its own, which rules out a link
        // in both directions.
        if (linkSources) {
            QCOMPARE(sources.first().baseArticleId(), targetId);
            QVERIFY(targetBase.isNull());
        } else {
            QCOMPARE(targetBase, sourceA.id());
        }
        const int history = db.count(QStringLiteral("Articlehistory"));
        // Unlike in referencesLinkToPool(), the list is taken as the first run left it, with the
        // base already set in the linkSources case.
        QList<Orvelo_Artikel> again = sources;
        // Reset to unchanged, so that a needless second assignment of the base would show up as a
        // different state in the last check.
        if (linkSources)
            again.first().setState(OrveloItem::StateUnchanged);
        QVERIFY(worker->importArticlesAsReference(again, target, linkSources, sourcesAreBase, {}));
        QCOMPARE(articlesOf(shop), 1);
        QCOMPARE(db.count(QStringLiteral("Articlehistory")), history);
        if (linkSources)
            QCOMPARE(again.first().state(), int(OrveloItem::StateUnchanged));
    }

    // A worker on a thread of its own, on a connection made for that
    // thread, prepares the assortment and reports progress to this thread.
    void workerOnItsOwnThread()
    {
        const QUuid shop = addAssortment(QStringLiteral("4012345999990"));
        QCOMPARE(store({storedArticle(shop, kEanA, {}), storedArticle(shop, kEanB, {})}), QString());
        QStringList eans;
        bool ok = false;
        QList<int> infoTypes;
        // The lambda writes to locals of this function through references, so they have to outlive
        // the thread; the wait() below sees to that.
        QThread *thread = QThread::create([&] {
            Orvelo_DB_Connection own = db.connection;
            // Qt allows an SQL connection to be used only in the thread that created it. The copy
            // therefore gets a connection of its own, and the call has to stand inside the thread
            // function.
            own.cloneConnection();
            {
                // Lives in an inner block so that the worker is destroyed before own.close() ends
                // the connection it was given.
                OV_ImportWorker worker;
                worker.setDbConnection(own);
                worker.setJobId(QUuid::createUuid());
                // The worker is its own receiver and lives in this thread, so the lambda runs
                // directly during the emit. A receiver in another thread would need an event loop
                // to get the message, and none runs here.
                QObject::connect(&worker, &OV_ImportWorker::progressInfo, &worker,
                                 [&infoTypes](const QUuid &, const OV_WorkerInfo &info) { infoTypes.append(info.type()); });
                Orvelo_Assortment assortment;
                assortment.setId(shop);
                QHash<QString, Orvelo_Artikel> existing;
                ok = worker.prepareAssortment(assortment, &existing, true, false, false, 0);
                eans = sortedKeys(existing);
            }
            own.close();
        });
        thread->start();
        // The results are read after this point, when the thread has ended, so they need no lock.
        // The limit of 60000 ms turns a hanging worker into a failed test.
        QVERIFY(thread->wait(60000));
        delete thread;
        QVERIFY(ok);
        QCOMPARE(eans, (QStringList{kEanA, kEanB}));
        // Asks just whether type 4 was among the messages; their number and order are left open.
        QVERIFY(infoTypes.contains(4));
    }

    // Rows of one type keyed by name; the last row of a repeated name wins;
    // a type without rows gives an empty hash.
    void targetSystemIds()
    {
        OV_TargetSystem_DB_Object table;
        table.setConnection(db.connection);
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        QList<OrveloItem> rows;
        // Two rows of type 10 and one of type 40. Asking for type 10 must give 2 entries and leave
        // out "Gruppe".
        for (const auto &[id, type, name] : {std::tuple{first, 10, QStringLiteral("Shop")},
                                             std::tuple{other, 10, QStringLiteral("Katalog")},
                                             std::tuple{second, 40, QStringLiteral("Gruppe")}}) {
            OrveloItem row;
            row.setValue(int(OV_TargetSystem_DB_Object::FieldId), id);
            row.setValue(int(OV_TargetSystem_DB_Object::FieldType), type);
            row.setValue(int(OV_TargetSystem_DB_Object::FieldName), name);
            rows.append(row);
        }
        QVERIFY2(table.insert(rows), qPrintable(table.lastError()));
        auto worker = newWorker();
        QHash<QString, QUuid> ids;
        QVERIFY(worker->targetSystemIds(10, &ids));
        QCOMPARE(ids.size(), 2);
        QCOMPARE(ids.value(QStringLiteral("Shop")), first);
        // No row has type 30. The hash still holds the two entries of the call before, so an empty
        // result also shows that old content is removed.
        QVERIFY(worker->targetSystemIds(30, &ids));
        QVERIFY(ids.isEmpty());
    }

    // A failed read of the target systems is a job error with code 10 and
    // a record in the attached list.
    void targetSystemIdsFailure()
    {
        // The linking table is dropped first and created last, the order that a reference from it
        // to TargetSystem would require.
        QCOMPARE(db.dropTable(QStringLiteral("AssortmentXTargetSystem")), QString());
        QCOMPARE(db.dropTable(QStringLiteral("TargetSystem")), QString());
        auto worker = newWorker();
        QList<OV_ImportError> errors;
        worker->setErrorList(&errors);
        QSignalSpy jobErrors(worker.get(), &OV_ImportWorker::jobError);
        QHash<QString, QUuid> ids;
        // Kept in a variable and checked after both tables are back, for the same reason as in
        // importArticlesFailureWritesNothing().
        const bool ok = worker->targetSystemIds(10, &ids);
        QCOMPARE(db.createTable(QStringLiteral("TargetSystem")), QString());
        QCOMPARE(db.createTable(QStringLiteral("AssortmentXTargetSystem")), QString());
        QVERIFY(!ok);
        QCOMPARE(jobErrors.count(), 1);
        QCOMPARE(jobErrors.first().at(1).value<OV_Error>().code(), 10);
        QCOMPARE(errors.size(), 1);
    }

    // One dynamic table object per name, bound to the worker's connection.
    void tableObjectPerName()
    {
        auto worker = newWorker();
        OV_DynamicDbObject *first = worker->tableObject(QStringLiteral("Texts"));
        // Addresses are compared: the repeated call must return the very same object, not an equal
        // one. The worker keeps the object, and the test does not delete it.
        QCOMPARE(worker->tableObject(QStringLiteral("Texts")), first);
        QVERIFY(worker->tableObject(QStringLiteral("Prices")) != first);
        QCOMPARE(first->connection().connectionName(), db.connection.connectionName());
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc code is included below, after the
// definition; without it the meta-object would be missing at link time.
IV_TEST_CLASS(TestImportWorkerDb)
#include "tst_import_worker_db.moc"
