// The product-list clean-up: exactly the chosen rows of the given articles
// go, into the history first, counted; a refused or failing call deletes
// nothing.

#include "DataStateDb.h"
#include "TestMain.h"
#include "datastate/OV_CleanUpProducts.h"

#include <QTest>

// Checks that OV_CleanUpProducts deletes the rows that match both the filter and the list of
// articles, and that its count agrees with the rows gone and the rows in the history. Before each
// test init clears the database and stores three articles with three media, three prices and three
// texts each; the fixed numbers in the tests rest on these nine rows per table. The calls answer
// with a bool, an error text and an optional count. The test that drops a history table has to
// stay last, because the tables are set up only once for the class.
class TestProductCleanup : public QObject
{
    Q_OBJECT

    DataStateDb db;
    // Refilled before each test. Index 2 serves as the untouched article when only some are
    // chosen.
    QList<QUuid> articles;

    // Three articles with media, prices and texts of several kinds.
    void fill()
    {
        const QUuid pool = db.addAssortment(db.clientId, QStringLiteral("POOL"));
        articles = {db.addArticle(pool, QStringLiteral("4006381333931")), db.addArticle(pool, QStringLiteral("4006381333948")),
                    db.addArticle(pool, QStringLiteral("4006381333955"))};
        for (const QUuid &id : std::as_const(articles)) {
            db.addMedium(id, 1, QStringLiteral("KMZ"), QStringLiteral("PNG"));
            db.addMedium(id, 2, QStringLiteral("MLO"), QStringLiteral("JPG"));
            db.addMedium(id, 3, QStringLiteral("DB"), QStringLiteral("PDF"), QStringLiteral("Datenblatt ü.pdf"));
            db.addPrice(id, 1, 1, QStringLiteral("DE"), QDate(2024, 1, 1));
            db.addPrice(id, 2, 2, QStringLiteral("DE"), QDate(2024, 1, 1));
            db.addPrice(id, 3, 3, QStringLiteral("AT"), QDate(2024, 1, 1));
            // The history has to take these rows as well, including the umlauts and an emoji that
            // needs four bytes in UTF-8.
            db.addText(id, db.germanId, 10, 377, QStringLiteral("Text 1 – Größe"));
            db.addText(id, db.germanId, 20, 388, QStringLiteral("Langtext 🔧"));
            // Matches the German long text in all but language and content, so a clean-up that
            // ignored the language would delete it too.
            db.addText(id, db.englishId, 20, 388, QStringLiteral("Long text"));
        }
    }

    // The article is an index into the list, not an id. Its placeholder comes first in the
    // condition, so the extra values are appended after it in the order their placeholders appear.
    int rows(const QString &table, int article, const QString &where = QString(), const QVariantList &values = {})
    {
        return db.count(table, QStringLiteral("ArticleId = ?") + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                        QVariantList {articles.at(article)} + values);
    }

private Q_SLOTS:
    void initTestCase() { IV_REQUIRE_NO_PROBLEM(db.setUp(QStringLiteral("cleanup"))); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        db.clear();
        fill();
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join(QLatin1Char('\n'))));
    }

    // kind: "media", "prices" or "texts"; filter: document types, a price
    // type, or text-type names (texts in German).
    void deletesChosenRows_data()
    {
        // "perArticle" is the number of rows each chosen article loses; 0 means that the call
        // succeeds without finding anything.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("perArticle");
        QTest::newRow("media of two document types") << QStringLiteral("media")
                                                     << QStringList {QStringLiteral("KMZ"), QStringLiteral("DB")}
                                                     << QStringLiteral("Medien") << 2;
        QTest::newRow("media of an unused type") << QStringLiteral("media") << QStringList {QStringLiteral("HLO")}
                                                 << QStringLiteral("Medien") << 0;
        QTest::newRow("prices of type 3") << QStringLiteral("prices") << QStringList {QStringLiteral("3")}
                                          << QStringLiteral("Prices") << 1;
        QTest::newRow("prices of type 2") << QStringLiteral("prices") << QStringList {QStringLiteral("2")}
                                          << QStringLiteral("Prices") << 1;
        // Both names match German texts, so two of the three texts go and the English one stays.
        QTest::newRow("article and media text types mixed")
            << QStringLiteral("texts") << QStringList {QStringLiteral("LANGTEXT"), QStringLiteral("TEXT1")}
            << QStringLiteral("Texts") << 2;
        QTest::newRow("one media text type") << QStringLiteral("texts") << QStringList {QStringLiteral("LANGTEXT")}
                                             << QStringLiteral("Texts") << 1;
    }

    // For the document types KMZ and DB each chosen article drops from three media to one. The
    // count and the history then both show 4, and the third article keeps its three.
    void deletesChosenRows()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, filter);
        QFETCH(QString, table);
        QFETCH(int, perArticle);
        const int before = rows(table, 2);
        const int beforeFirst = rows(table, 0);
        OV_CleanUpProducts cleanup(db.connection);
        QString error;
        // Starts at -1 so that a count the call never wrote cannot pass for a real 0.
        int deleted = -1;
        bool ok = false;
        // The first article is listed twice on purpose: its rows must be counted and written to
        // the history once, giving twice perArticle and not three times.
        const QList<QUuid> chosen {articles.at(0), articles.at(1), articles.at(0)};
        if (kind == QLatin1String("media"))
            ok = cleanup.cleanupMedien(filter, chosen, error, &deleted);
        else if (kind == QLatin1String("prices"))
            ok = cleanup.cleanupPrices(filter.first().toInt(), chosen, error, &deleted);
        else
            ok = cleanup.cleanupTexts(filter, db.germanId, chosen, error, &deleted);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(deleted, 2 * perArticle);
        QCOMPARE(rows(table, 0), beforeFirst - perArticle);
        QCOMPARE(rows(table, 1), beforeFirst - perArticle);
        QCOMPARE(rows(table, 2), before);
        QCOMPARE(db.count(table + QStringLiteral("history")), 2 * perArticle);
        if (kind == QLatin1String("texts"))
            QCOMPARE(rows(table, 0, QStringLiteral("LanguageId = ?"), {db.englishId}), 1);
    }

    // Refused before anything runs: nothing deleted, the reason given.
    void unknownTextType()
    {
        OV_CleanUpProducts cleanup(db.connection);
        QString error;
        // A valid name comes before the unknown one. It must not be carried out on its own, so all
        // three texts of the article have to remain.
        QVERIFY(!cleanup.cleanupTexts({QStringLiteral("LANGTEXT"), QStringLiteral("KEIN_TYP")}, db.germanId,
                                      {articles.at(0)}, error));
        QVERIFY2(error.contains(QStringLiteral("KEIN_TYP")), qPrintable(error));
        QCOMPARE(rows(QStringLiteral("Texts"), 0), 3);
    }

    // Empty choices delete nothing and do not fail.
    void emptyChoices()
    {
        OV_CleanUpProducts cleanup(db.connection);
        QString error;
        int deleted = -1;
        // An empty list of articles, or of document types further down, means "none" and must not
        // be read as "no restriction".
        QVERIFY(cleanup.cleanupPrices(2, {}, error, &deleted));
        QCOMPARE(deleted, 0);
        QVERIFY(cleanup.cleanupMedien({}, articles, error, &deleted));
        QCOMPARE(deleted, 0);
        QCOMPARE(db.count(QStringLiteral("Prices")), 9);
        QCOMPARE(db.count(QStringLiteral("Medien")), 9);
    }

    // Many articles go in several statements of one transaction.
    void manyArticles()
    {
        // Of the 2503 ids only the first three belong to articles. Each has one price of type 1,
        // so three of the nine prices go and six remain.
        QList<QUuid> ids = articles;
        for (int i = 0; i < 2500; ++i)
            ids.append(QUuid::createUuid());
        OV_CleanUpProducts cleanup(db.connection);
        QString error;
        int deleted = -1;
        QVERIFY2(cleanup.cleanupPrices(1, ids, error, &deleted), qPrintable(error));
        QCOMPARE(deleted, 3);
        QCOMPARE(db.count(QStringLiteral("Prices")), 6);
    }

    // A failing step (here: no history table) leaves every row in place.
    // Runs last: it drops the table.
    void failureDeletesNothing()
    {
        // Without this table the deleted texts cannot be recorded in the history. Clearing and
        // refilling the data in init is not meant to bring it back, so no later test may rely on
        // it.
        QVERIFY(BackendFixture::exec(db.connection.database(),
                                     QStringLiteral("DROP TABLE ") + db.sqlTable(QStringLiteral("Textshistory")))
                    .isEmpty());
        OV_CleanUpProducts cleanup(db.connection);
        QString error;
        QVERIFY(!cleanup.cleanupTexts({QStringLiteral("LANGTEXT")}, db.germanId, articles, error));
        QVERIFY(!error.isEmpty());
        // All nine texts are still there, so no deletion may take effect without its history
        // entry.
        QCOMPARE(db.count(QStringLiteral("Texts")), 9);
    }
};

IV_TEST_CLASS(TestProductCleanup)
#include "tst_product_cleanup.moc"
