/*
 * Runs OV_ArticleCreation against a real backend and judges it by what is stored afterwards, not
 * by the result object alone. Before each data row init empties the backend and creates a new pool
 * and two assortments, so the ids differ from row to row and creation() builds its object from the
 * current ones. Tests of a refusal or a failed insert take a snapshot, make the call and expect an
 * equal snapshot. Tests of a success read the new rows back through the returned ids.
 */
#include "OpsSupport.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleCreation.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QTest>

using namespace ArticleFixture;
using namespace OpsSupport;

// Adding an article (pool and assortment article) and referencing pool
// articles into an assortment: refusals write nothing, a refused insert
// writes nothing either.
class TestArticleCreation : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    // The text setUp returned, kept so that init can hand it to IV_REQUIRE_READY before each test.
    // The column of the same name in checkGtin hides this member there.
    QString problem;
    QUuid pool;
    QUuid assortment;
    QUuid other;

    // Reads from the database on each call, so a count taken before an operation and one taken
    // after it can be compared.
    QList<Orvelo_Artikel> articlesOf(const QUuid &assortmentId)
    {
        QList<Orvelo_Artikel> rows;
        backend.articles->select(rows, {assortmentId}, Orvelo_Artikel_Db_Object::WhereAssortment);
        return rows;
    }
    // Must be called after init, since the pool id is new for each row. The object gets a plain
    // pointer, and backend keeps the article table it points to.
    OV_ArticleCreation creation()
    {
        OV_ArticleCreation made(backend.articles.get());
        made.setPoolAssortmentId(pool);
        return made;
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("artnew")); }
    void init()
    {
        IV_REQUIRE_READY(problem);
        // Clears a refusal left by a test that stopped early: a failed QCOMPARE returns at once,
        // and a leftover refusal could block the inserts below.
        dropRefusal(backend);
        backend.clear();
        const QUuid client = QUuid::createUuid();
        pool = backend.addAssortment(client);
        assortment = backend.addAssortment(client);
        other = backend.addAssortment(client);
        // 4006381333931 is in the pool, 4012345678901 only in the other assortment.
        QCOMPARE(backend.store({article(pool, "4006381333931"), article(other, "4012345678901")}), QString());
    }
    void cleanupTestCase() { backend.tearDown(); }

    void checkGtin_data()
    {
        QTest::addColumn<QString>("gtin");
        // An empty text means that the number is accepted; otherwise it is the exact error
        // message.
        QTest::addColumn<QString>("problem");
        QTest::newRow("valid 13") << "4006381333931" << "";
        QTest::newRow("valid 8") << "96385074" << "";
        // The first twelve digits of 4006381333931, weighted 1, 3, 1, 3 and so on, add up to 89,
        // so the check digit must be 1 and not 2.
        QTest::newRow("wrong check digit") << "4006381333932" << "Invalid check digit";
        QTest::newRow("seven digits") << "1234567" << "Invalid length";
        // Has the full 13 characters, so the letter is the reason for the refusal and not the
        // length.
        QTest::newRow("letter") << "40063813339a1" << "Only numbers are allowed";
        // These are 13 decimal digits in the Unicode sense, and QChar::isDigit accepts them. The
        // row pins down that just 0 to 9 count.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣١") << "Only numbers are allowed";
        // Neither the length nor the digit rule applies to this number, although it has six
        // characters and a letter.
        QTest::newRow("skipped prefix") << "P_4711" << "";
    }
    void checkGtin()
    {
        QFETCH(QString, gtin);
        QFETCH(QString, problem);
        const OV_Result<> checked = OV_ArticleCreation::checkGtin(gtin);
        QCOMPARE(checked.ok(), problem.isEmpty());
        QCOMPARE(checked.errorMessage(), problem);
    }

    void addArticle_data()
    {
        QTest::addColumn<QString>("gtin");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<bool>("toPool");
        QTest::addColumn<QString>("text");   // the refusal, or the success message
        // Number of articles the call must create: 2 for a pool article plus the assortment
        // article based on it, 1 for the pool alone, 0 for a refusal.
        QTest::addColumn<int>("rows");
        // The check digit is wrong as well (4 + 3 x 1 = 7 asks for 3, not 7), so the expected text
        // also shows that empty input is reported ahead of a bad GTIN.
        QTest::newRow("empty vendor code") << "4000000000017" << "" << false << "GTIN and Vendor Code can't be empty." << 0;
        QTest::newRow("empty GTIN") << "" << "V-1" << false << "GTIN and Vendor Code can't be empty." << 0;
        // addArticle reports a bad check digit with the same text as a bad length, unlike
        // checkGtin, which tells them apart.
        QTest::newRow("wrong check digit") << "4006381333932" << "V-1" << false << "GTIN length invalid." << 0;
        QTest::newRow("seven digits") << "1234567" << "V-1" << false << "GTIN length invalid." << 0;
        // Eleven digits and one emoji make 13 UTF-16 units, because the emoji takes two. A test of
        // QString::size alone would let this through.
        QTest::newRow("emoji") << QString::fromUtf8("40063813339\xF0\x9F\x98\x80") << "V-1" << false
                               << "GTIN length invalid." << 0;
        // The target assortment does not hold this GTIN; its presence in the pool is enough for
        // the refusal.
        QTest::newRow("in the pool already") << "4006381333931" << "V-1" << false << "GTIN already exists." << 0;
        // An article of a third assortment does not block the GTIN, so both the pool article and
        // the assortment article are created.
        QTest::newRow("only in another assortment") << "4012345678901" << "V-1" << false
                                                    << "Product added successfully." << 2;
        // The vendor code holds an umlaut and a character outside the 16-bit range, and must come
        // back from the database unchanged.
        QTest::newRow("into the pool") << "4000000000013" << QString::fromUtf8("Schraube-ü-\xF0\x9F\x94\xA9") << true
                                       << "Product successfully added to pool." << 1;
        QTest::newRow("skipped prefix") << "P_4711" << "V-1" << false << "Product added successfully." << 2;
    }
    void addArticle()
    {
        QFETCH(QString, gtin);
        QFETCH(QString, vendor);
        QFETCH(bool, toPool);
        QFETCH(QString, text);
        QFETCH(int, rows);
        const QStringList before = snapshot(backend);
        const int poolRows = articlesOf(pool).size();
        // Passed in explicitly so that the stored creation date can be compared for equality.
        const QDateTime when = now();
        const OV_ArticleOpResult result = creation().addArticle(gtin, vendor, toPool ? pool : assortment, when);
        QCOMPARE(result.ok, rows > 0);
        QCOMPARE(result.ok ? result.message : result.error, text);
        QCOMPARE(result.ids.size(), rows);
        if (rows == 0) {
            QCOMPARE(snapshot(backend), before);
            return;
        }
        // The pool grows by one in both successful cases: with 2 rows the other article belongs to
        // the assortment, with 1 row there is no other.
        QCOMPARE(articlesOf(pool).size(), poolRows + 1);
        QList<Orvelo_Artikel> stored;
        QVERIFY(backend.articles->selectByIds(result.ids, stored, false));
        QCOMPARE(stored.size(), rows);
        for (const Orvelo_Artikel &row : std::as_const(stored)) {
            QCOMPARE(row.ean(), gtin);
            QCOMPARE(row.value(QStringLiteral("ARTIKELNUMMERHST")).toString(), vendor);
            QCOMPARE(row.createDate(), when);
            // The pool article's id must come first in result.ids. Rows are told apart by id, so
            // the order in which selectByIds returns them does not matter.
            if (row.id() == result.ids.first()) {
                QCOMPARE(row.assortmentId(), pool);
                QVERIFY(row.baseArticleId().isNull());
            } else {
                QCOMPARE(row.assortmentId(), assortment);
                QCOMPARE(row.baseArticleId(), result.ids.first());
            }
        }
    }

    // The assortment article is refused: the pool article goes too.
    void addArticleFailureWritesNothing()
    {
        // The pool article has no base article and passes this condition; the assortment article
        // has one and is refused. That makes the call fail between its two inserts.
        QCOMPARE(addConditionRefusal(backend, QStringLiteral("Article"), QStringLiteral("INSERT"),
                                     QStringLiteral("NEW.BaseArticleId IS NOT NULL")),
                 QString());
        const QStringList before = snapshot(backend);
        const OV_ArticleOpResult result = creation().addArticle("4000000000013", "V-1", assortment);
        // Dropped before the result is judged, so that a failing comparison below does not leave
        // the refusal in place.
        QCOMPARE(dropRefusal(backend), QString());
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Product couldn't be added to assortment"));
        // Shows that the insert failed because of the refusal set up above and not for some
        // unrelated reason.
        QVERIFY2(result.detail.contains(QLatin1String("refused by test")), qPrintable(result.detail));
        QCOMPARE(snapshot(backend), before);
    }

    void referenceArticles_data()
    {
        QTest::addColumn<bool>("intoPool");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("made");
        QTest::newRow("two new, one present") << false << QString() << 2;
        QTest::newRow("with a reference text") << false << QStringLiteral("123456789") << 2;
        // All three articles are in the pool already, so nothing is left to add and the call
        // counts as refused.
        QTest::newRow("into the pool itself") << true << QString() << 0;
    }
    void referenceArticles()
    {
        QFETCH(bool, intoPool);
        QFETCH(QString, reference);
        QFETCH(int, made);
        // Pool articles A, B, C; the target holds C's EAN already.
        QList<Orvelo_Artikel> poolArticles{article(pool, "4000000000017"), article(pool, "4000000000024"),
                                           article(pool, "4000000000031")};
        // C is stored in the target without naming a pool article, so it has to be recognised by
        // its EAN and not by its base article.
        QCOMPARE(backend.store(poolArticles + QList<Orvelo_Artikel>{article(assortment, "4000000000031")}), QString());
        // Maps the id of each chosen pool article to its EAN, which is the form referenceArticles
        // takes.
        QHash<QUuid, QString> chosen;
        for (const Orvelo_Artikel &item : std::as_const(poolArticles))
            chosen.insert(idOf(item), item.ean());
        const QStringList before = snapshot(backend);
        const OV_ArticleOpResult result =
            creation().referenceArticles(chosen, intoPool ? pool : assortment, reference, now());
        // Articles that are present already are skipped without failing the call: two made out of
        // three chosen is still a success.
        QCOMPARE(result.ok, made > 0);
        QCOMPARE(result.ids.size(), made);
        if (made == 0) {
            QCOMPARE(result.error,
                     QStringLiteral("articles couldn't be added. Articles already exists in the chosen assormtent."));
            QCOMPARE(snapshot(backend), before);
            return;
        }
        QCOMPARE(result.message, QStringLiteral("article added successfully."));
        QList<Orvelo_Artikel> stored;
        QVERIFY(backend.articles->selectByIds(result.ids, stored, false));
        QCOMPARE(stored.size(), made);
        for (const Orvelo_Artikel &row : std::as_const(stored)) {
            QCOMPARE(row.assortmentId(), assortment);
            // Ties each new row to the right pool article. An unknown base id would give an empty
            // string here and fail, and so would two swapped ids.
            QCOMPARE(chosen.value(row.baseArticleId()), row.ean());
            QCOMPARE(row.value(QStringLiteral("URSPRUNGSSORTIMENT")).toString(), reference);
            // The origin EAN is written together with the reference text or not at all: with
            // "123456789" the row based on A carries 4000000000017, without a text the field stays
            // empty.
            QCOMPARE(row.value(QStringLiteral("URSPRUNGSARTIKEL_EAN")).toString(), reference.isEmpty() ? QString() : row.ean());
        }
        // The one article that was there before plus the two new ones; a second copy of C would
        // make it 4.
        QCOMPARE(articlesOf(assortment).size(), 3);
    }

    // The server refuses the second new article: the first is not kept.
    void referenceFailureWritesNothing()
    {
        QList<Orvelo_Artikel> poolArticles{article(pool, "4000000000017"), article(pool, "4000000000024")};
        QCOMPARE(backend.store(poolArticles), QString());
        // Picks one article by EAN. The pool articles are stored before the refusal exists, so it
        // meets just the new row based on the second of them.
        QCOMPARE(addConditionRefusal(backend, QStringLiteral("Article"), QStringLiteral("INSERT"),
                                     QStringLiteral("NEW.EAN = '4000000000024' AND NEW.BaseArticleId IS NOT NULL")),
                 QString());
        const QStringList before = snapshot(backend);
        // A hash has no fixed order, so nothing here may depend on which of the two articles is
        // handled first.
        QHash<QUuid, QString> chosen;
        for (const Orvelo_Artikel &item : std::as_const(poolArticles))
            chosen.insert(idOf(item), item.ean());
        const OV_ArticleOpResult result = creation().referenceArticles(chosen, assortment, QString(), now());
        QCOMPARE(dropRefusal(backend), QString());
        QVERIFY(!result.ok);
        // Only the beginning is compared, because the rest of the message varies with the cause.
        QVERIFY2(result.error.startsWith(QLatin1String("article couldn't be added. ")), qPrintable(result.error));
        QCOMPARE(snapshot(backend), before);
    }
};

IV_TEST_CLASS(TestArticleCreation)
#include "tst_article_creation.moc"
