/*
 * Runs OV_BaseArticleExtraction against a database back end and checks what it returns and which
 * signals it sends. initTestCase creates the tables once, init refills them with the same twelve
 * articles before each data row, and every test then works with an extraction object of its own.
 * The ids hash links the two sides: it maps the short layout names to the generated ids, so
 * expectations can be written as names.
 */
#include "OpsSupport.h"
#include "TestMain.h"

#include "articlelist/OV_BaseArticleExtraction.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace ArticleFixture;

// The base articles of an assortment and their classification, as the
// data-status calculation reads them, on every back end.
class TestBaseExtraction : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    // Empty while the setup has succeeded. Otherwise it holds the first error text, which init()
    // hands to IV_REQUIRE_READY before it touches the tables.
    QString problem;
    QUuid pool;
    QUuid assortment;
    QHash<QString, QUuid> ids;

    // Searches the hash by value. An id outside the layout becomes "?", so a stray article shows
    // up in the comparison instead of disappearing.
    QString nameOf(const QUuid &id) const { return ids.key(id, QStringLiteral("?")); }
    // Sorts the names, so the order in which articles are returned does not matter, but expected
    // lists have to be written alphabetically. Repeats are kept, so an article returned twice
    // fails the comparison.
    QStringList namesOf(const QList<Orvelo_Artikel> &articles) const
    {
        QStringList names;
        for (const Orvelo_Artikel &article : articles)
            names.append(nameOf(article.id()));
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns the error text of the insert, empty on success. Each row gets a fresh Id, which
    // allows several rows for the same article and system.
    QString addClass(const QString &article, const QString &system, const QString &group)
    {
        return backend.exec(QStringLiteral("INSERT INTO Classification (Id, ArticleId, System, GroupId) VALUES (?, ?, ?, ?)"),
                            {QUuid::createUuid(), ids.value(article), system, group});
    }

private Q_SLOTS:
    void initTestCase()
    {
        problem = backend.setUp(QStringLiteral("artbase"));
        if (!problem.isEmpty())
            return;
        // Reuses the SQL type of the article key, so that ArticleId can be compared with it on
        // each back end without naming a type here.
        QString idType;
        for (const OV_SqlField &column : backend.articles->fieldsRef()) {
            if (column.name() == QLatin1String("Id"))
                idType = backend.articles->sqlType(column);
        }
        // Both %1 markers are filled by the single arg() call, which replaces every occurrence of
        // the lowest marker.
        problem = backend.exec(QStringLiteral("CREATE TABLE Classification (Id %1 NOT NULL PRIMARY KEY, ArticleId %1, "
                                              "System VARCHAR(40), GroupId VARCHAR(40))")
                                   .arg(idType));
    }
    // The pool: P (no packaging EAN), Q (an empty one), B and T (one of
    // spaces, one of a tab: none either), R (a packaging), S (never
    // calculated), C (calculated after its last change); the assortment: A1
    // on P, A2 on R, A3 on Q, A4 on C, A5 on B.
    void init()
    {
        IV_REQUIRE_READY(problem);
        // Classification was created with plain SQL and not through backend.articles, so it is
        // emptied by its own statement.
        backend.exec(QStringLiteral("DELETE FROM Classification"));
        backend.clear();
        const QUuid client = QUuid::createUuid();
        pool = backend.addAssortment(client);
        assortment = backend.addAssortment(client);
        // One fixed moment serves all articles, and the calculation times are set relative to it.
        // P was calculated a day before the change and counts as changed; C was calculated 60
        // seconds after it and does not.
        const QDateTime changed = now().addDays(-1);
        // Each entry is name, base and extra values; an empty base puts the article in the pool.
        // Bases have to come before the articles built on them, because the loop looks up their
        // ids while it fills the hash.
        const QList<std::tuple<QString, QString, QVariantHash>> layout{
            {"P", "", {{"LastDataStatusCalc", changed.addDays(-1)}}},
            {"Q", "", {{"UMVERPACKUNGEAN", QStringLiteral("")}, {"LastDataStatusCalc", changed.addDays(-1)}}},
            {"B", "", {{"UMVERPACKUNGEAN", QStringLiteral("  ")}, {"LastDataStatusCalc", changed.addDays(-1)}}},
            {"T", "", {{"UMVERPACKUNGEAN", QStringLiteral("\t")}, {"LastDataStatusCalc", changed.addDays(-1)}}},
            {"R", "", {{"UMVERPACKUNGEAN", "4000000000017"}}},
            {"S", "", {}},
            {"C", "", {{"LastDataStatusCalc", changed.addSecs(60)}}},
            {"A1", "P", {}},
            {"A2", "R", {}},
            {"A3", "Q", {}},
            {"A4", "C", {}},
            {"A5", "B", {}}};
        QList<Orvelo_Artikel> items;
        ids.clear();
        for (const auto &[name, base, values] : layout) {
            QVariantHash all = values;
            all.insert(QStringLiteral("LastChanged"), changed);
            Orvelo_Artikel item = article(base.isEmpty() ? pool : assortment, name, all);
            // Works only for a base already handled: ids.value() gives a null id for a name not
            // yet inserted.
            if (!base.isEmpty())
                item.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), ids.value(base));
            ids.insert(name, idOf(item));
            items.append(item);
        }
        QCOMPARE(backend.store(items), QString());
    }
    void cleanupTestCase() { backend.tearDown(); }

    // Mode 100 expects every article without a packaging EAN, mode 101 only those changed since
    // their last calculation. R and A2 are missing throughout because R has a packaging. A4 has no
    // calculation time of its own, yet drops out in mode 101 like its base C, so the base
    // article's times decide.
    void baseArticles_data()
    {
        QTest::addColumn<bool>("fromPool");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("bases");
        QTest::newRow("pool, all") << true << 100 << QStringList{"B", "C", "P", "Q", "S", "T"} << QStringList();
        QTest::newRow("pool, changed") << true << 101 << QStringList{"B", "P", "Q", "S", "T"} << QStringList();
        QTest::newRow("assortment, all") << false << 100 << QStringList{"A1", "A3", "A4", "A5"}
                                         << QStringList{"A1:P", "A3:Q", "A4:C", "A5:B"};
        QTest::newRow("assortment, changed") << false << 101 << QStringList{"A1", "A3", "A5"}
                                             << QStringList{"A1:P", "A3:Q", "A5:B"};
    }
    void baseArticles()
    {
        QFETCH(bool, fromPool);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, bases);
        OV_BaseArticleExtraction extraction(backend.articles.get());
        // The spy has to exist before the call, since it records only signals sent after it was
        // attached.
        QSignalSpy errors(&extraction, &OV_BaseArticleExtraction::articleDataStatusErrorMsg);
        const QList<Orvelo_Artikel> found = extraction.baseArticles(fromPool ? pool : assortment, pool, mode);
        QCOMPARE(namesOf(found), expected);
        QCOMPARE(errors.count(), 0);
        QStringList pairs;
        // Holds article to base for an assortment and stays empty for the pool. Hash order is not
        // fixed, so the pairs are sorted before comparing.
        const QHash<QUuid, QUuid> &map = extraction.articleBaseArticleIds();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            pairs.append(nameOf(it.key()) + QLatin1Char(':') + nameOf(it.value()));
        std::sort(pairs.begin(), pairs.end());
        QCOMPARE(pairs, bases);
    }

    // Failures end with the error report of the step and the finishing
    // text, and an empty result.
    void refusals_data()
    {
        QTest::addColumn<bool>("nullAssortment");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("error");
        // An empty text stands for the id of the assortment created in refusals(), which is not
        // known yet when the rows are built.
        QTest::addColumn<QString>("assortmentText");
        QTest::newRow("no assortment") << true << 100 << "current AssortmentId is null." << "null";
        QTest::newRow("unknown mode") << false << 7 << "Error in the SQL query" << "";
        QTest::newRow("nothing found") << false << 100 << "no baseArticleIds found." << "";
    }
    void refusals()
    {
        QFETCH(bool, nullAssortment);
        QFETCH(int, mode);
        QFETCH(QString, error);
        QFETCH(QString, assortmentText);
        // A new assortment without articles, so that even the valid mode 100 has nothing to find.
        const QUuid empty = backend.addAssortment(QUuid::createUuid());
        OV_BaseArticleExtraction extraction(backend.articles.get());
        QSignalSpy progress(&extraction, &OV_BaseArticleExtraction::progressTextChangedBA);
        QSignalSpy errors(&extraction, &OV_BaseArticleExtraction::articleDataStatusErrorMsg);
        QSignalSpy started(&extraction, &OV_BaseArticleExtraction::startedBA);
        QVERIFY(extraction.baseArticles(nullAssortment ? QUuid() : empty, pool, mode).isEmpty());
        QCOMPARE(started.count(), 1);
        QCOMPARE(errors.count(), 1);
        // The error signal is read by position: 1 is the assortment as text, 2 the step that
        // failed, 3 the message.
        QCOMPARE(errors.at(0).at(3).toString(), error);
        QCOMPARE(errors.at(0).at(1).toString(), assortmentText.isEmpty() ? empty.toString() : assortmentText);
        QCOMPARE(errors.at(0).at(2).toString(), QStringLiteral("getcurrentAssortmentBaseArticles()"));
        QCOMPARE(progress.last().at(0).toString(),
                 QStringLiteral("Finished extracting base articles from current assortement..."));
    }

    // One row per article and class system; in an assortment the rows of a
    // base article belong to the article based on it.
    void classification_data()
    {
        QTest::addColumn<bool>("fromPool");
        QTest::addColumn<QString>("owner");
        QTest::newRow("pool") << true << "P";
        QTest::newRow("assortment") << false << "A1";
    }
    // Two rows share article P and system ECLASS-11.1, and only one may survive; which one is left
    // open. The row for R must not appear, because baseArticles leaves R and A2 out of the list
    // passed on.
    void classification()
    {
        QFETCH(bool, fromPool);
        QFETCH(QString, owner);
        QCOMPARE(addClass("P", "ECLASS-11.1", "27-01-01-01"), QString());
        QCOMPARE(addClass("P", "ECLASS-11.1", "27-01-01-02"), QString());
        QCOMPARE(addClass("P", "ETIM \u00e9", "EC000001"), QString());
        QCOMPARE(addClass("R", "ETIM \u00e9", "EC000002"), QString());
        OV_BaseArticleExtraction extraction(backend.articles.get());
        QSignalSpy done(&extraction, &OV_BaseArticleExtraction::doneBA);
        const QUuid from = fromPool ? pool : assortment;
        // The same object has to run baseArticles first, as its result is the input of
        // classification().
        const QList<Orvelo_Artikel> found = extraction.baseArticles(from, pool, 100);
        extraction.classification(found, from, pool);
        QCOMPARE(done.count(), 1);
        const OV_BaseArticleExtraction::Classification &result = extraction.baseArticleClassification();
        // The other articles found have no class rows and get no entry, so only P, or A1 in the
        // assortment, remains.
        QCOMPARE(result.size(), 1);
        const auto systems = result.value(ids.value(owner));
        QCOMPARE(systems.size(), 2);
        QCOMPARE(systems.value("ECLASS-11.1").size(), 1);
        QVERIFY(QStringList({"27-01-01-01", "27-01-01-02"}).contains(systems.value("ECLASS-11.1").begin().value()));
        QCOMPARE(systems.value(QStringLiteral("ETIM \u00e9")).begin().value(), QStringLiteral("EC000001"));
    }

    // An empty list is reported as an error, yet doneBA is still sent once, so a receiver waiting
    // for the end gets its signal.
    void classificationOfNothing()
    {
        OV_BaseArticleExtraction extraction(backend.articles.get());
        QSignalSpy done(&extraction, &OV_BaseArticleExtraction::doneBA);
        QSignalSpy errors(&extraction, &OV_BaseArticleExtraction::articleDataStatusErrorMsg);
        extraction.classification({}, pool, pool);
        QCOMPARE(done.count(), 1);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(3).toString(), QStringLiteral("BaseArticle hash is empty"));
    }
};

// The moc include below has to follow the class, because Q_OBJECT is used in a source file and the
// generated code needs the full definition.
IV_TEST_CLASS(TestBaseExtraction)
#include "tst_base_extraction.moc"
