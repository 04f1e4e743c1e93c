// Preparing articles for the export: package prices from the content
// article (counts that are not whole numbers above zero give none), texts
// of the content article inherited by its packages, and articles looked up
// by EAN in slices of at most 1000.

#include "ExportFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"
#include "export/OV_ExportProfileWorker.h"

#include <QTest>

namespace {

// Looks the number up in the data model, so the model has to be loaded, which ExportDb::setUp
// does. setPrices and pricesOf both go through it and therefore address the same list.
int priceListNo()
{
    return OV_DataObjectManager::instance()->dataDefNo(QStringLiteral("EK_PREIS"), 0);
}

// Builds an article in memory only; no row is written for it. The random id keeps two articles
// with the same EAN apart.
Orvelo_Artikel article(const QString &ean, const QVariantHash &values = {})
{
    Orvelo_Artikel a;
    a.setDataDef(QStringLiteral("article"));
    a.setId(QUuid::createUuid());
    a.setEan(ean);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        a.setValue(it.key(), it.value());
    return a;
}

// One item per price in the order given, all in EUR. An empty list of prices gives the article an
// empty price list.
void setPrices(Orvelo_Artikel &a, const QList<double> &prices)
{
    QList<OrveloItem> items;
    for (double p : prices) {
        OrveloItem item(QStringLiteral("EK_PREIS"));
        item.setValue(QStringLiteral("PREIS"), p);
        item.setValue(QStringLiteral("WAEHRUNG"), QStringLiteral("EUR"));
        items.append(item);
    }
    a.setList(priceListNo(), items);
}

// Keeps the order of the items, so comparing the result with an expected list checks the number
// and order of prices as well as their amounts.
QList<double> pricesOf(const Orvelo_Artikel &a)
{
    QList<double> prices;
    for (const OrveloItem &item : a.list(priceListNo(), nullptr))
        prices.append(item.value(QStringLiteral("PREIS")).toDouble());
    return prices;
}

} // namespace

// All slots share one database created in initTestCase. Tests that need rows call seed themselves,
// which removes those of the test before, so they don't rely on the order they run in. The others
// work on articles in memory.
class TestExportArticles : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    // Error text of the setup, kept so that each test using the database can check it first and
    // name the real cause.
    QString m_problem;

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("exportart"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
        // A model without the purchase price list is reported here once instead of as a wrong
        // price in each price test.
        QVERIFY(priceListNo() > 0);
    }

    void cleanupTestCase() { m_db.tearDown(); }

    void packagePrices_data()
    {
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QList<double>>("content");
        QTest::addColumn<QList<double>>("expected");
        // The price the package has before the calculation. Rows expecting it say that the package
        // is left as it was.
        const QList<double> own{99.0};
        // Times 6 this gives 15.0 and 24.0. These amounts are exact in binary, so the products
        // carry no rounding error into the comparison.
        const QList<double> content{2.50, 4.00};
        QTest::newRow("six pieces") << QVariant(6) << content << QList<double>{15.0, 24.0};
        QTest::newRow("count as text") << QVariant(QStringLiteral("6")) << content << QList<double>{15.0, 24.0};
        QTest::newRow("whole number with decimals") << QVariant(QStringLiteral("12.0")) << content << QList<double>{30.0, 48.0};
        // A count of 1 is a valid count: the package loses its 99.0 and takes the content's prices
        // unchanged.
        QTest::newRow("one piece") << QVariant(1) << content << content;
        QTest::newRow("zero") << QVariant(0) << content << own;
        QTest::newRow("negative") << QVariant(-6) << content << own;
        // Multiplying anyway would give 3.75 and 6.0, so a calculation that accepts or rounds
        // fractions shows up.
        QTest::newRow("fraction") << QVariant(1.5) << content << own;
        // With a decimal comma the text is either 2.5 or no number at all; in both readings it is
        // not a usable count.
        QTest::newRow("fraction as text") << QVariant(QStringLiteral("2,5")) << content << own;
        QTest::newRow("word") << QVariant(QStringLiteral("sechs Stück")) << content << own;
        QTest::newRow("empty") << QVariant(QString()) << content << own;
        // Whole and above zero, but larger than the 2147483647 a 32-bit int holds. It must neither
        // wrap around nor be cut to some other count.
        QTest::newRow("beyond int") << QVariant(QStringLiteral("99999999999")) << content << own;
        // A valid count with nothing to multiply must not empty the package's own price list.
        QTest::newRow("content without prices") << QVariant(6) << QList<double>{} << own;
    }
    void packagePrices()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QVariant, count);
        QFETCH(QList<double>, content);
        QFETCH(QList<double>, expected);
        Orvelo_Artikel item = article(QStringLiteral("4006381333931"), {{QStringLiteral("ARTIKELNAME"), QStringLiteral("Schraube Ä 🔩")}});
        setPrices(item, content);
        // The package names its content by EAN and says how many pieces it holds; this pair of
        // fields is all that links the two articles.
        Orvelo_Artikel package = article(QStringLiteral("4006381333948"), {{QStringLiteral("UMVERPACKUNGEAN"), item.ean()},
                                                                         {QStringLiteral("UMVERPACKUNGANZAHL"), count}});
        setPrices(package, {99.0});
        QList<Orvelo_Artikel> list{item, package};
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        // Expected to return true for the unusable counts as well: these skip the package and are
        // not a failure.
        QVERIFY(worker.calculatePackagePrices(list, {}));
        QCOMPARE(pricesOf(list.at(1)), expected);
        // The content article is only read, so its prices have to come out as they went in.
        QCOMPARE(pricesOf(list.at(0)), content);
    }

    // Content missing from the list: loaded from the database; content
    // found nowhere: the package keeps its prices, no failure.
    void packagePriceContentFromDatabase()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const QString error = m_db.seed(60);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!m_db.data.packages.isEmpty());
        // packages holds positions in the pool. The content of a package is taken to be the
        // article directly before it, which is why the price below goes to packageIndex - 1.
        const int packageIndex = m_db.data.packages.first();
        const ArticleGenerator::Article &p = m_db.data.pool.at(packageIndex);
        // A purchase price of the content article (the generator writes sales prices).
        const QString priceError = m_db.insertRow(QStringLiteral("Prices"), {{QStringLiteral("ArticleId"), m_db.data.pool.at(packageIndex - 1).id},
                                                                             {QStringLiteral("Sequence"), 2},
                                                                             {QStringLiteral("PriceType"), 2},
                                                                             {QStringLiteral("LAND"), QStringLiteral("DE")},
                                                                             {QStringLiteral("GUELTIGKEITSBEGINN"), QDate(2025, 1, 1)},
                                                                             {QStringLiteral("WAEHRUNG"), QStringLiteral("EUR")},
                                                                             {QStringLiteral("PREIS"), 3.75}});
        QVERIFY2(priceError.isEmpty(), qPrintable(priceError));
        Orvelo_Artikel_Db_Object table;
        table.setConnection(m_db.connection);
        QList<Orvelo_Artikel> contentRows;
        // Reads the content article by the EAN the package names. This proves that the new row
        // belongs to that article and arrives in the purchase price list, and that the generated
        // sales prices do not; otherwise a wrong expectation could go unnoticed further down.
        QVERIFY(table.selectByEans({p.outerEan}, contentRows, m_db.data.poolAssortmentId, true));
        QCOMPARE(contentRows.size(), 1);
        const QList<double> contentPrices = pricesOf(contentRows.first());
        QCOMPARE(contentPrices, QList<double>{3.75});

        QList<Orvelo_Artikel> list;
        // Only the package is put in the list, so the worker has to fetch the content itself.
        QVERIFY(table.selectByIds({p.id}, list, true));
        QCOMPARE(list.size(), 1);
        // Its content EAN is one that no article is expected to have. Were some price found for it
        // all the same, the 7.5 set below would be replaced by three times that price.
        Orvelo_Artikel lost = article(QStringLiteral("4006381333955"), {{QStringLiteral("UMVERPACKUNGEAN"), QStringLiteral("0000000000000")},
                                                                      {QStringLiteral("UMVERPACKUNGANZAHL"), 3}});
        lost.setAssortmentId(m_db.data.poolAssortmentId);
        setPrices(lost, {7.5});
        list.append(lost);
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        // Both packages go through one call, so the one without content must not keep the other
        // from getting its price.
        QVERIFY(worker.calculatePackagePrices(list, {}));
        QList<double> expected;
        // Uses the generated count: a package of 10 would be expected at 37.5.
        for (double price : contentPrices)
            expected.append(price * p.outerCount);
        QCOMPARE(pricesOf(list.at(0)), expected);
        QCOMPARE(pricesOf(list.at(1)), QList<double>{7.5});
    }

    // The rows fix three rules: two less than the limit (500 gives 498, 999 gives 997), at most
    // 1000 (2100 would give 2098), and at least 1 (2 would give 0, and 0 would give -2). A batch
    // size of zero or less could not step through a list.
    void batchSizeFromBoundValueLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("expected");
        QTest::newRow("before a connection") << 500 << 498;
        QTest::newRow("SQLite") << 999 << 997;
        QTest::newRow("ODBC") << 2100 << 1000;
        QTest::newRow("MySQL") << 60000 << 1000;
        QTest::newRow("tiny") << 2 << 1;
        QTest::newRow("none") << 0 << 1;
    }
    // batchSizeFor is called without a worker or a connection, so this test does not look at
    // m_problem and runs even when the database setup failed.
    void batchSizeFromBoundValueLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, expected);
        QCOMPARE(OV_ExportProfileWorker::batchSizeFor(limit), expected);
    }

    // 40 EANs of the assortment among 1200 (with duplicates) need two
    // slices per assortment and pool; EANs the cache holds are not asked
    // again.
    void articlesByEanInSlices()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const QString error = m_db.seed(80);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList eans;
        QHash<QString, QString> names;
        for (const ArticleGenerator::Article &a : m_db.data.assortment) {
            eans.append(a.ean);
            names.insert(a.ean, a.name);
        }
        // Fills the list up to 1200 with generated numbers that the seeded articles are not
        // expected to have. The loop ends by the size of the list, so it adds fewer when the
        // assortment is larger.
        for (qint64 i = 0; eans.size() < 1200; ++i)
            eans.append(ArticleGenerator::gtin13(990000000000LL + i));
        // Repeats the first 50, which makes 1250 entries with 1200 different values.
        eans.append(eans.mid(0, 50));
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        QVERIFY(worker.batchSize() <= 1000);
        // Rounds up: with a batch size of 1000 this is 2199 / 1000 = 2 slices, with 997 it is 2196
        // / 997 = 2. The repeated EANs are left out of the sum because they should not cost a
        // query.
        const int slices = int((1200 + worker.batchSize() - 1) / worker.batchSize());
        QHash<QString, Orvelo_Artikel> cache;
        worker.loadArticlesByEan(cache, eans, m_db.data.assortmentId);
        // Twice the slices, as the EANs are looked up once in the assortment and once in the pool.
        QCOMPARE(worker.eanQueryCount(), 2 * slices);
        // Only EANs with an article may enter the cache; the made-up ones leave no empty entry
        // behind.
        QCOMPARE(cache.size(), names.size());
        for (auto it = cache.cbegin(); it != cache.cend(); ++it)
            QCOMPARE(it.value().value(QStringLiteral("ARTIKELNAME")).toString(), names.value(it.key()));
        worker.loadArticlesByEan(cache, QStringList(names.keys()), m_db.data.assortmentId);
        // The counter runs on over both calls, so the same number as before means that the second
        // call sent no query.
        QCOMPARE(worker.eanQueryCount(), 2 * slices);
    }

    // An own value that is not valid means that the field is not set at all, while the MARKENNAME
    // row sets an empty text. Both count as empty and take the content's value.
    void textsInheritedToPackages_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("own");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty text takes the content's") << QStringLiteral("TEXT1") << QVariant() << QStringLiteral("Schraube Ä 🔩 M4");
        QTest::newRow("own text stays") << QStringLiteral("TEXT1") << QVariant(QStringLiteral("Karton à 100")) << QStringLiteral("Karton à 100");
        QTest::newRow("empty brand takes the content's") << QStringLiteral("MARKENNAME") << QVariant(QString()) << QStringLiteral("Würth 工具");
        // The tab inside the number has to survive, so the value is inherited as it is and not
        // trimmed or normalised.
        QTest::newRow("manufacturer number") << QStringLiteral("ARTIKELNUMMERHST") << QVariant() << QStringLiteral("M4-ÄÖ\t1");
        // The content does have a name, "nur Inhalt", so an empty result shows that this field is
        // held back and not merely missing there.
        QTest::newRow("field not inherited") << QStringLiteral("ARTIKELNAME") << QVariant() << QString();
    }
    void textsInheritedToPackages()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        QFETCH(QString, field);
        QFETCH(QVariant, own);
        QFETCH(QString, expected);
        const Orvelo_Artikel content = article(QStringLiteral("4006381333931"),
                                               {{QStringLiteral("TEXT1"), QStringLiteral("Schraube Ä 🔩 M4")},
                                                {QStringLiteral("MARKENNAME"), QStringLiteral("Würth 工具")},
                                                {QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("M4-ÄÖ\t1")},
                                                {QStringLiteral("ARTIKELNAME"), QStringLiteral("nur Inhalt")}});
        Orvelo_Artikel package = article(QStringLiteral("4006381333948"), {{QStringLiteral("UMVERPACKUNGEAN"), content.ean()}});
        if (own.isValid())
            package.setValue(field, own);
        // The content article after its package: order does not matter.
        QList<Orvelo_Artikel> list{package, content};
        OV_ExportProfileWorker worker;
        worker.setDbConnection(m_db.connection);
        // The assortment id is a new one that no row has, so the content can only come from the
        // list.
        worker.inheritPackageTexts(list, QUuid::createUuid());
        QCOMPARE(list.at(0).value(field).toString(), expected);
        // Inheriting goes one way: the content keeps its own text even where the package has a
        // different one.
        QCOMPARE(list.at(1).value(field).toString(), content.value(field).toString());
    }
};

// The moc include below is needed because the class with Q_OBJECT is declared in this source file
// and not in a header.
IV_TEST_CLASS(TestExportArticles)
#include "tst_export_articles.moc"
