// The shop preview of articles read from the run's database back end: the
// article comes through the article cache with its text groups, the
// languages from LanguageList.

#include "ArticleGenerator.h"
#include "BackendFixture.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleCache.h"
#include "db/OV_TableObjectFactory.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "db/tables/Orvelo_Assortment_Db_Object.h"
#include "shoppreview/OV_ShopPreview.h"

#include <QSqlQuery>
#include <QTest>

#include <memory>

// Writes generated articles into a database opened through the fixture, reads them back through
// the article cache and checks what the preview shows of them. The one-time setup creates the
// tables, the data and the two table objects, and each test builds its own cache and preview on
// top of these. The connection, the table objects and the generated dataset are shared by the
// tests. Within a test the article is set first, then the language ids, then the languages are
// filled, and only then is the article loaded.
class TestShopPreviewDb : public QObject
{
    Q_OBJECT
    BackendFixture m_fixture;
    Orvelo_DB_Connection m_connection;
    ArticleGenerator::Dataset m_data;
    QList<int> m_languages;
    // Empty as long as the setup has worked; otherwise the text of the step that failed. The later
    // setup steps run only while it is empty, so the first problem is the one reported.
    QString m_problem;
    std::unique_ptr<Orvelo_Artikel_Db_Object> m_articles;
    std::unique_ptr<Orvelo_Assortment_Db_Object> m_assortments;

    // Returns a problem text, so callers compare the result with an empty string to check for
    // success.
    QString exec(const QString &sql, const QVariantList &values)
    {
        return BackendFixture::exec(m_connection.database(), sql, values);
    }

    QHash<QString, int> languageIds()
    {
        // The codes are lower-cased because the tests look them up as "de" and "en". If the query
        // fails the hash stays empty and value() yields 0 for both.
        QHash<QString, int> ids;
        QSqlQuery query(m_connection.database());
        if (query.exec(QStringLiteral("SELECT Id, ISO FROM LanguageList"))) {
            while (query.next())
                ids.insert(query.value(1).toString().toLower(), query.value(0).toInt());
        }
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_problem = ArticleGenerator::loadModel();
        if (m_problem.isEmpty() && !m_fixture.setUp(QStringLiteral("shopprev")))
            m_problem = m_fixture.problem();
        if (m_problem.isEmpty()) {
            m_connection = m_fixture.open();
            OV_TableObjectFactory::setConnection(m_connection);
            m_problem = ArticleGenerator::createTables(m_connection);
        }
        // The error comes back through the pointer and the languages through the return value, so
        // m_problem has to be tested again before the data is written.
        if (m_problem.isEmpty())
            m_languages = ArticleGenerator::textLanguages(m_connection, &m_problem);
        if (m_problem.isEmpty()) {
            ArticleGenerator::Profile profile;
            // Two articles keep the tests apart: one rewrites the first of the pool, the other
            // reads the prices of the last.
            profile.poolArticles = 2;
            profile.packagePercent = 0;
            profile.variantPercent = 0;
            profile.assortmentPercent = 0;
            m_data = ArticleGenerator::generate(profile);
            m_problem = ArticleGenerator::write(m_connection, m_data);
        }
        IV_REQUIRE_NO_PROBLEM(m_problem);
        m_articles = std::make_unique<Orvelo_Artikel_Db_Object>();
        m_articles->setConnection(m_connection);
        m_assortments = std::make_unique<Orvelo_Assortment_Db_Object>();
        m_assortments->setConnection(m_connection);
    }
    void cleanupTestCase()
    {
        // The table objects work on the connection, so they go before it is closed; the fixture is
        // torn down last.
        m_articles.reset();
        m_assortments.reset();
        m_connection.close();
        m_fixture.tearDown();
    }

    // A hostile name shows literally; the status reads in upper case; the
    // English page takes the English text entry.
    void articleFromTheDatabase()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const ArticleGenerator::Article &a = m_data.pool.first();
        // The row is changed before the cache below exists, so the cache cannot have read the old
        // name or status.
        QCOMPARE(exec(QStringLiteral("UPDATE Article SET ARTIKELNAME = ?, STATUS = ? WHERE EAN = ? AND BaseArticleId IS NULL"),
                      {QStringLiteral("<b>&\"%1"), QStringLiteral("84e"), a.ean}),
                 QString());
        OV_ArticleCache cache;
        cache.setTableObjects(m_articles.get(), m_assortments.get());
        const Orvelo_Artikel *article = cache.article(a.id);
        QCOMPARE(article->id(), a.id);
        OV_ShopPreview preview;
        preview.setArticle(*article, nullptr);
        const QHash<QString, int> ids = languageIds();
        preview.setLanguageIds(ids);
        const QList<int> languages = preview.fillLanguages();
        // Compared as sets, because the preview may order the languages differently from the
        // generator.
        QCOMPARE(QSet<int>(languages.cbegin(), languages.cend()), QSet<int>(m_languages.cbegin(), m_languages.cend()));
        // No language has been chosen yet, so this is the preview's own choice after filling.
        QCOMPARE(preview.languageId(), ids.value(QStringLiteral("de")));
        preview.loadArticle();
        QCOMPARE(preview.data().status, QStringLiteral("84E"));
        QVERIFY(!preview.data().orderable);
        QCOMPARE(preview.data().articleName, QStringLiteral("<b>&\"%1"));
        // The ">" in front and "</span>" behind pin the whole text of the element, so nothing may
        // be added around the escaped name.
        QVERIFY2(preview.headerHtml().contains(QStringLiteral(">&lt;b&gt;&amp;&quot;%1</span>")),
                 qPrintable(preview.headerHtml()));
        preview.chooseLanguage(ids.value(QStringLiteral("en")));
        preview.loadArticle();
        QCOMPARE(preview.languageCode(), QStringLiteral("en"));
        QCOMPARE(preview.data().articleName, QStringLiteral("Item %1 ✓").arg(a.number));
    }
    // The stored sales price row reaches the price blocks and the page.
    void pricesFromTheDatabase()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const ArticleGenerator::Article &a = m_data.pool.last();
        OV_ArticleCache cache;
        cache.setTableObjects(m_articles.get(), m_assortments.get());
        const Orvelo_Artikel *article = cache.article(a.id);
        QVERIFY(article);
        // The expected price is read by plain SQL, past the cache and the preview, so the test
        // needs no fixed amount from the generator.
        const QVariant price = BackendFixture::scalar(
            m_connection.database(),
            QStringLiteral("SELECT p.PREIS FROM Prices p JOIN Article x ON x.Id = p.ArticleId "
                           "WHERE x.EAN = ? AND x.BaseArticleId IS NULL AND p.PriceType = 1"),
            {a.ean});
        QVERIFY(price.isValid());
        const double stored = price.toDouble();
        OV_ShopPreview preview;
        preview.setArticle(*article, nullptr);
        preview.setLanguageIds(languageIds());
        preview.fillLanguages();
        preview.loadArticle();
        const OV_ShopPreview::PriceBlock &retail = preview.data().retailPrice;
        QVERIFY(preview.data().hasPrices);
        QVERIFY(retail.present);
        QCOMPARE(retail.price, stored);
        QCOMPARE(retail.validFromDate, QDate(2024, 1, 1));
        QVERIFY(!preview.data().yourPrice.present);
        // The expected text comes from priceText() itself, so this checks that the price reaches
        // the page, not how it is formatted.
        QVERIFY2(preview.renderPage().contains(preview.priceText(stored, QStringLiteral("EUR"))),
                 qPrintable(preview.priceTableHtml()));
    }
};

IV_TEST_CLASS(TestShopPreviewDb)
#include "tst_shoppreview_db.moc"
