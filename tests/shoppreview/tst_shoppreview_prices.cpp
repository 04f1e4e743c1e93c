// The shop preview's prices without widgets: which price row is current,
// the minimum-quantity discount, tiers and later prices, and the three
// sections that show them, on in-memory articles with dates around now.

#include "ArticleGenerator.h"
#include "TestApplication.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "shoppreview/OV_ShopPreview.h"


#include <QTest>

namespace {

using Block = OV_ShopPreview::PriceBlock;

// The number this returns keys the child lists in setList. It is looked up on each call, so
// initTestCase has to load the model before the data functions build any rows.
int defNo(const char *name)
{
    return OV_DataObjectManager::instance()->dataDefNo(QString::fromLatin1(name), -1);
}

// A tier entry: lower bound, flag, amount off, percentage off ("" leaves a field blank).
OrveloItem entry(const QString &lower, const QString &flag, const QString &amount, const QString &percent)
{
    // All four fields are stored, so a blank argument becomes a field that holds an empty string,
    // not a missing field.
    OrveloItem item;
    item.setDataDef(QStringLiteral("PreisStaffel"));
    item.storeValue(QStringLiteral("UNTERGRENZE"), lower);
    item.storeValue(QStringLiteral("KENNZEICHEN"), flag);
    item.storeValue(QStringLiteral("MONETAER"), amount);
    item.storeValue(QStringLiteral("PROZENTUAL"), percent);
    return item;
}

// A price row valid from a fixed now + days (no valid-from when days is null).
OrveloItem row(const char *def, const QString &price, const QString &basis, const QVariant &days,
               const QList<OrveloItem> &tiers = {}, const QString &lower = QString())
{
    // Only the fields that have a value are added beyond the four basic ones. An empty lower bound
    // or tier list is left out of the item, which is how purchase rows end up without a bound.
    OrveloItem item;
    item.setDataDef(QString::fromLatin1(def));
    item.storeValue(QStringLiteral("PREIS"), price);
    item.storeValue(QStringLiteral("PREISBASIS"), basis);
    item.storeValue(QStringLiteral("WAEHRUNG"), QStringLiteral("EUR"));
    item.storeValue(QStringLiteral("MASSEINHEIT"), QStringLiteral("PCE"));
    // The static base is taken once, on the first call, and shared by all rows of the run. Two
    // rows with the same days therefore get the identical valid-from down to the millisecond; a
    // fresh clock reading per row would break the cases where rows must share a date.
    static const QDateTime base = QDateTime::currentDateTime();
    // A null QVariant means undated, while 0 would mean valid from the base moment itself.
    if (!days.isNull())
        item.storeValue(QStringLiteral("GUELTIGKEITSBEGINN"), base.addDays(days.toInt()));
    if (!lower.isEmpty())
        item.storeValue(QStringLiteral("UNTERGRENZE"), lower);
    if (!tiers.isEmpty())
        item.setList(defNo("PreisStaffel"), tiers);
    return item;
}

// The second string is the price basis here but the lower bound in sales(), so the two helpers are
// easy to mix up when a case is copied.
OrveloItem purchase(const QString &price, const QString &basis, const QVariant &days, const QList<OrveloItem> &tiers = {})
{
    return row("EK_PREIS", price, basis, days, tiers);
}

// The basis is fixed to 1; a test that needs another one, such as salesDefaults, has to call row()
// directly.
OrveloItem sales(const QString &price, const QString &lower, const QVariant &days, const QList<OrveloItem> &tiers = {})
{
    return row("VK_PREIS", price, QStringLiteral("1"), days, tiers, lower);
}

// Flattens tiers to bound:price pairs so that one string comparison covers count, order and
// values. Tiers at 1 for 100 and at 5 for 90 give "1:100;5:90", and an empty list gives an empty
// string. Nothing is sorted here, so the expected strings also pin the order the preview delivers.
QString tierText(const QList<OV_ShopPreview::PriceTier> &tiers)
{
    QStringList parts;
    for (const auto &tier : tiers)
        parts << QString::number(tier.lowerBound) + QLatin1Char(':') + QString::number(tier.price);
    return parts.join(QLatin1Char(';'));
}

// Writes each later block as days from today, an equals sign and its tiers, with a bar between
// blocks. A block 20 days ahead with tiers 1:6 and 4:5, followed by one 10 days ahead, reads
// "20=1:6;4:5|10=1:5". The order of the blocks is kept and so is part of the check.
QString futureText(const Block &block)
{
    QStringList parts;
    for (const Block &future : block.futurePrices)
        parts << QString::number(QDate::currentDate().daysTo(future.validFromDate)) + QLatin1Char('=') + tierText(future.tiers);
    return parts.join(QLatin1Char('|'));
}

} // namespace

// Tests prices on two levels. The block tests hand rows straight to the static functions
// purchasePriceBlock and salesPriceBlock, while the others load a whole article through preview()
// and check data() or the generated HTML. Expected HTML is compared literally, including &nbsp;
// and attributes, so a change of markup in the preview needs a matching change here.
class TestShopPreviewPrices : public QObject
{
    Q_OBJECT

    QString m_model;

    // Runs the setup in the order the preview is used: article, language ids, filling and choosing
    // the language, and loadArticle() last, after which the tests read data() and the sections.
    // Any language other than "de" selects id 2, English.
    OV_ShopPreview preview(const Orvelo_Artikel &article, const QString &language)
    {
        OV_ShopPreview p;
        p.setArticle(article, nullptr);
        p.setLanguageIds({{QStringLiteral("de"), 1}, {QStringLiteral("en"), 2}});
        p.fillLanguages();
        p.chooseLanguage(language == QLatin1String("de") ? 1 : 2);
        p.loadArticle();
        return p;
    }

    // An empty list is not set at all, so article({}) is an article with an EAN and no price rows
    // of either kind.
    static Orvelo_Artikel article(const QList<OrveloItem> &purchaseRows, const QList<OrveloItem> &salesRows = {})
    {
        Orvelo_Artikel a;
        a.setDataDef(QStringLiteral("article"));
        a.storeValue(QStringLiteral("EAN"), QStringLiteral("4000000000001"));
        if (!purchaseRows.isEmpty())
            a.setList(defNo("EK_PREIS"), purchaseRows);
        if (!salesRows.isEmpty())
            a.setList(defNo("VK_PREIS"), salesRows);
        return a;
    }

private slots:
    void initTestCase()
    {
        // loadModel() returns an error text, and empty means success. When this check fails, Qt
        // Test runs none of the test functions, which all build items from the model's
        // definitions.
        m_model = ArticleGenerator::loadModel();
        QVERIFY2(m_model.isEmpty(), qPrintable(m_model));
    }

    // The current purchase row, its discount for the minimum quantity, its
    // tiers and the later rows (days relative to today).
    void purchaseBlock_data()
    {
        // The column types must match the QFETCH types exactly, and the names are looked up as
        // strings at run time, so a renamed column has to be renamed in purchaseBlock() as well.
        QTest::addColumn<QList<OrveloItem>>("rows");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("tiers");
        QTest::addColumn<QString>("futures");

        const QString A = QStringLiteral("A");
        QTest::newRow("none") << QList<OrveloItem>{} << 1.0 << false << 0.0 << false << "" << "";
        // With a minimum of 10 only the tier at 5 is reached, so 10 percent off 100 gives 90; the
        // tier at 20 would give 98 but lies above the minimum. The tiers keep the order of the
        // entries behind the base price, hence 20 before 5.
        QTest::newRow("percent applies, amount above minimum")
            << QList<OrveloItem>{purchase("100", "1", -3, {entry("20", A, "2", ""), entry("5", A, "", "10")})} << 10.0
            << true << 90.0 << true << "1:100;20:98;5:90" << "";
        // Flag and tier list are independent: the entry marked B is still listed as 1:95, but the
        // current price stays at 100.
        QTest::newRow("other flag lowers no price")
            << QList<OrveloItem>{purchase("100", "1", -3, {entry("1", "B", "5", "")})} << 10.0 << true << 100.0 << true
            << "1:100;1:95" << "";
        // The minimum of 10 reaches both entries. The amount gives 100 - 3 = 97 and the percentage
        // would give 50; the price has to be 97.
        QTest::newRow("amount wins over percent")
            << QList<OrveloItem>{purchase("100", "1", -3, {entry("1", A, "3", ""), entry("2", A, "", "50")})} << 10.0
            << true << 97.0 << true << "1:100;1:97;2:50" << "";
        // Without a basis the block is absent, with price 0 and no date, although the row has a
        // valid-from. Its tiers are filled all the same.
        QTest::newRow("empty basis leaves it absent")
            << QList<OrveloItem>{purchase("100", "", -3)} << 1.0 << false << 0.0 << false << "1:100" << "";
        QTest::newRow("no valid-from: current, undated")
            << QList<OrveloItem>{purchase("7", "1", QVariant())} << 1.0 << true << 7.0 << false << "1:7" << "";
        // Neither row is valid yet, so there is no current price or tier, but both rows appear as
        // later prices. The base price of each stands at bound 1, and the amount of 1 off 6 gives
        // 5 from 4 pieces.
        QTest::newRow("all later: absent, latest first, bound 1")
            << QList<OrveloItem>{purchase("5", "1", 10), purchase("6", "1", 20, {entry("4", A, "1", "")})} << 1.0 << false
            << 0.0 << false << "" << "20=1:6;4:5|10=1:5";
        // Of the two past rows the one from 2 days ago wins over the one from 30 days ago, which
        // is dropped entirely and shows up neither as a tier nor as a later price.
        QTest::newRow("newest past row is current")
            << QList<OrveloItem>{purchase("9", "1", -2), purchase("8", "1", -30), purchase("5", "1", 4)} << 1.0 << true
            << 9.0 << true << "1:9" << "4=1:5";
        // The tier at 3 comes out with price 0 rather than the base price. The current price keeps
        // its 10, because the minimum of 1 does not reach that tier.
        QTest::newRow("entry without amount or percent gives 0")
            << QList<OrveloItem>{purchase("10", "1", -1, {entry("3", A, "", "")})} << 1.0 << true << 10.0 << true
            << "1:10;3:0" << "";
        // Same valid-from: price and tiers both from the later row in list order.
        QTest::newRow("same valid-from: price and tiers of one row")
            << QList<OrveloItem>{purchase("100", "1", -5, {entry("2", A, "10", "")}),
                                 purchase("80", "1", -5, {entry("2", A, "5", "")})}
            << 1.0 << true << 80.0 << true << "1:80;2:75" << "";
    }

    void purchaseBlock()
    {
        QFETCH(QList<OrveloItem>, rows);
        QFETCH(double, minimum);
        const Block block = OV_ShopPreview::purchasePriceBlock(rows, minimum);
        QTEST(block.present, "present");
        // The comparison of doubles is relative, so an expected 0.0 matches only an exact zero. An
        // absent block must therefore leave its price at 0.
        QTEST(block.price, "price");
        QTEST(block.validFromDate.isValid(), "dated");
        QTEST(tierText(block.tiers), "tiers");
        QTEST(futureText(block), "futures");
    }

    // The sales rows: newest current valid-from, all its rows as tiers.
    void salesBlock_data()
    {
        QTest::addColumn<QList<OrveloItem>>("rows");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("tiers");
        QTest::addColumn<QString>("futures");

        // The row with bound 1 gives 1:10, its entry takes 1 off for 5:9, and the second row adds
        // 10:9. The result runs by ascending bound although the row for 10 comes first in the
        // list. The blank flag does not keep the entry out.
        QTest::newRow("two bounds, discount tier among them")
            << QList<OrveloItem>{sales("9", "10", -4), sales("10", "1", -4, {entry("5", "", "1", "")})} << true << 10.0
            << "1:10;5:9;10:9" << "";
        // No row covers small quantities, so the block is absent, and unlike the purchase block
        // without a basis it has no tiers either.
        QTest::newRow("only bounds of 10 and more")
            << QList<OrveloItem>{sales("9", "10", -4), sales("8", "20", -4)} << false << 0.0 << "" << "";
        // The row from 40 days ago has another valid-from than the current one and is left out.
        // The later row keeps its own bound of 5, where a later purchase row starts at 1.
        QTest::newRow("older row is no tier")
            << QList<OrveloItem>{sales("10", "1", -4), sales("12", "1", -40), sales("11", "5", 6)} << true << 10.0
            << "1:10" << "6=5:11";
        // With no current row the later prices stay empty too, in contrast to the purchase block,
        // which lists them in that situation.
        QTest::newRow("all later") << QList<OrveloItem>{sales("10", "1", 3)} << false << 0.0 << "" << "";
    }

    void salesBlock()
    {
        QFETCH(QList<OrveloItem>, rows);
        const Block block = OV_ShopPreview::salesPriceBlock(rows);
        QTEST(block.present, "present");
        QTEST(block.price, "price");
        QTEST(tierText(block.tiers), "tiers");
        QTEST(futureText(block), "futures");
    }

    // A blank basis keeps a sales row (basis 1), an undated one shows today.
    void salesDefaults()
    {
        // Calls row() because sales() would fill in the basis. The lower bound is missing as well,
        // and the row must still count as the current price.
        OrveloItem r = row("VK_PREIS", QStringLiteral("4"), QString(), QVariant());
        const Block block = OV_ShopPreview::salesPriceBlock({r});
        QVERIFY(block.present);
        QCOMPARE(block.priceBasis, 1.0);
        QCOMPARE(block.validFromDate, QDate::currentDate());
    }

    // The article's minimum order quantity (plain "." syntax, > 0) sets the discount.
    void minimumQuantity_data()
    {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<double>("price");
        // The tier starts at 5 with 10 percent off, so a minimum of 10 turns 100 into 90. The
        // remaining values leave the full price.
        QTest::newRow("10") << "10" << 90.0;
        QTest::newRow("decimal comma") << "2,5" << 100.0;
        QTest::newRow("zero") << "0" << 100.0;
        QTest::newRow("negative") << "-3" << 100.0;
        QTest::newRow("empty") << "" << 100.0;
    }

    void minimumQuantity()
    {
        QFETCH(QString, minimum);
        Orvelo_Artikel a = article({purchase("100", "1", -1, {entry("5", QStringLiteral("A"), "", "10")})});
        a.storeValue(QStringLiteral("BESTELLMENGEMIN"), minimum);
        OV_ShopPreview p = preview(a, QStringLiteral("de"));
        QVERIFY(p.data().hasPrices);
        QTEST(p.data().purchasePrice.price, "price");
        // The article has no sales rows, so yourPrice has to carry the purchase price, discount
        // included.
        QTEST(p.data().yourPrice.price, "price");
    }

    void priceText_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        // Both languages expect the German number format, with a point for thousands and a comma
        // for decimals; the language does not change the amount.
        QTest::newRow("chf de") << "de" << 1234.5 << "chf" << QStringLiteral("1.234,50&nbsp;Fr.");
        QTest::newRow("chf en") << "en" << 1234.5 << "chf" << QStringLiteral("1.234,50&nbsp;Fr.");
        QTest::newRow("empty is EUR") << "en" << 0.5 << "" << QStringLiteral("0,50&nbsp;€");
        // An unknown code is put in upper case, prefixed with "currency" and escaped, so "<b>"
        // ends up as currency&lt;B&gt;.
        QTest::newRow("unknown code escaped") << "de" << -2.0 << "<b>" << QStringLiteral("-2,00&nbsp;currency&lt;B&gt;");
    }

    void priceText()
    {
        QFETCH(QString, language);
        QFETCH(double, value);
        QFETCH(QString, currency);
        const OV_ShopPreview p = preview(article({}), language);
        QTEST(p.priceText(value, currency), "text");
    }

    void noPrices()
    {
        const OV_ShopPreview p = preview(article({}), QStringLiteral("de"));
        QVERIFY(!p.data().hasPrices);
        QVERIFY(!p.data().yourPrice.present);
        QCOMPARE(p.priceTableHtml(), QString());
        // The info section still returns its empty table element when there is nothing to show,
        // whereas the price table and the order box return an empty string.
        QCOMPARE(p.priceInfoHtml(), QStringLiteral("<table cellpadding=\"1\" cellspacing=\"0\"></table>"));
        QCOMPARE(p.orderBoxHtml(), QString());
    }

    // The sections of one article in both languages.
    void sections_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("table");
        QTest::addColumn<QStringList>("info");
        QTest::addColumn<QString>("orderEnd");
        // Each string is searched for on its own, so their order in the list does not matter. The
        // 9,00 at 10 is the base price of 10 less the amount of 1, and 100 is the price basis.
        QTest::newRow("de") << "de"
                            << QStringList{"KIP<br><span style=\"color:#9e9e9e;\">---</span>", "<td valign=\"top\"></td>",
                                           "seit 05.03.2024", "/ 100 St", "ab 06.01.2099",
                                           "<tr bgcolor=\"#f5f5f5\"><td>10</td><td align=\"right\">9,00&nbsp;€</td></tr>"}
                            << QStringList{"<td>EK:</td><td align=\"right\">&nbsp;10,00&nbsp;€&nbsp;&nbsp;/</td><td "
                                           "align=\"right\">&nbsp;100</td><td>&nbsp;Stück</td>",
                                           "9,00&nbsp;€&nbsp;&nbsp;/</td><td align=\"right\">&nbsp;ab 10</td>"}
                            << "pro 100&nbsp;Stück";
        QTest::newRow("en") << "en" << QStringList{"since Mar 5, 2024", "/ 100 pce", "from Jan 6, 2099"}
                            << QStringList{"&nbsp;from 10</td>"} << "per 100&nbsp;piece";
    }

    void sections()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, table);
        QFETCH(QStringList, info);
        QFETCH(QString, orderEnd);
        // The basis is 100, so one of the two entries lies below it and the other exactly on it.
        OrveloItem current = purchase("10", "100", QVariant(), {entry("10", "", "1", ""), entry("100", "", "1", "")});
        // Fixed dates replace the relative ones because the formatted text is compared. One has to
        // stay in the past and the other in the future for the rows to be current and later.
        current.storeValue(QStringLiteral("GUELTIGKEITSBEGINN"), QDateTime(QDate(2024, 3, 5), QTime(8, 0)));
        OrveloItem later = purchase("12", "100", QVariant());
        later.storeValue(QStringLiteral("GUELTIGKEITSBEGINN"), QDateTime(QDate(2099, 1, 6), QTime(8, 0)));
        const OV_ShopPreview p = preview(article({current, later}), language);
        const QString tableHtml = p.priceTableHtml();
        for (const QString &part : table)
            QVERIFY2(tableHtml.contains(part), qPrintable(part + QStringLiteral(" in ") + tableHtml));
        const QString infoHtml = p.priceInfoHtml();
        for (const QString &part : info)
            QVERIFY2(infoHtml.contains(part), qPrintable(part + QStringLiteral(" in ") + infoHtml));
        // The tiers at 1 and 10 get rows; the one at the price basis (100) does not.
        QCOMPARE(infoHtml.count(QStringLiteral("<tr>")), 3);
        // The plain space before 100 matters: a bound is written as "ab 100", while the basis
        // follows an &nbsp; and may appear.
        QVERIFY2(!infoHtml.contains(QStringLiteral(" 100</td><td>&nbsp;St")), qPrintable(infoHtml));
        QVERIFY2(p.orderBoxHtml().endsWith(orderEnd), qPrintable(p.orderBoxHtml()));
        QVERIFY(p.renderPage().contains(tableHtml));
    }

    // A price of 0 is still a present price and is shown as 0,00 in the table, but it gets no row
    // in the info section. Without a valid-from the word "seit" must be missing too.
    void undatedAndZero()
    {
        const OV_ShopPreview p = preview(article({purchase("0", "1", QVariant())}), QStringLiteral("de"));
        QVERIFY(p.data().purchasePrice.present);
        const QString table = p.priceTableHtml();
        QVERIFY2(!table.contains(QStringLiteral("seit")), qPrintable(table));
        QVERIFY(table.contains(QStringLiteral("0,00&nbsp;€")));
        QVERIFY2(!p.priceInfoHtml().contains(QStringLiteral("<tr>")), qPrintable(p.priceInfoHtml()));
    }

    void orderBox_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("expected");
        const QString grey = QStringLiteral("<span style=\"color:#9e9e9e;\">%1</span>");
        // A status of 90E gives the same text as a missing status with the not-deliverable mark,
        // and the minimum of 5 is then not shown.
        QTest::newRow("90E") << "90E" << "5" << grey.arg("Lieferbarkeit") + "<br>z. Z. nicht bestellbar";
        QTest::newRow("no status, not deliverable") << "" << "" << grey.arg("Lieferbarkeit") + "<br>z. Z. nicht bestellbar";
        QTest::newRow("orderable without minimum") << "85E" << "" << "";
        // The stored "2,50" is expected as 2.5, so the box reads a decimal comma and drops the
        // trailing zero.
        QTest::newRow("orderable with minimum")
            << "85E" << "2,50"
            << grey.arg("Menge")
                   + "<br><table cellpadding=\"4\" cellspacing=\"0\" bgcolor=\"#DDDDDD\"><tr><td><table width=\"80\" "
                     "cellpadding=\"3\" cellspacing=\"0\" bgcolor=\"#ffffff\"><tr><td align=\"right\">2.5</td></tr>"
                     "</table></td></tr></table>";
    }

    void orderBox()
    {
        QFETCH(QString, status);
        QFETCH(QString, minimum);
        Orvelo_Artikel a = article({});
        a.storeValue(QStringLiteral("STATUS"), status);
        a.storeValue(QStringLiteral("BESTELLMENGEMIN"), minimum);
        // The mark is set only for the case without a status, so the other cases depend on the
        // status alone.
        if (status.isEmpty())
            a.storeValue(QStringLiteral("ZZNICHTLIEFERBAR"), QStringLiteral("J"));
        QTEST(preview(a, QStringLiteral("de")).orderBoxHtml(), "expected");
    }

    // Status and mark are both set, and the status decides the wording: the text names the
    // discontinued article, not the temporary "z. Z. nicht bestellbar".
    void notOrderableStatus()
    {
        Orvelo_Artikel a = article({});
        a.storeValue(QStringLiteral("STATUS"), QStringLiteral("86E"));
        a.storeValue(QStringLiteral("ZZNICHTLIEFERBAR"), QStringLiteral("J"));
        QVERIFY(preview(a, QStringLiteral("de")).orderBoxHtml().endsWith(QStringLiteral("nicht bestellbar: Auslaufartikel")));
    }
    // Outer packages by count: up to three rows, else the first and a marker.
    void outerPackages_data()
    {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("more");
        // The order is numeric; sorted as text, 6 would come after 24.
        QTest::newRow("three") << QStringList{"24", "6", "12"} << QStringList{"6", "12", "24"} << false;
        QTest::newRow("four") << QStringList{"24", "48", "12", "6"} << QStringList{"6"} << true;
    }

    void outerPackages()
    {
        QFETCH(QStringList, counts);
        QFETCH(QStringList, shown);
        QFETCH(bool, more);
        // Set up by hand instead of through preview(), because the callback has to be in place
        // before loadArticle() runs.
        OV_ShopPreview p;
        p.setArticle(article({}), nullptr);
        p.setLanguageIds({{QStringLiteral("de"), 1}});
        p.fillLanguages();
        // The lambda holds counts by reference. That works because counts is declared before the
        // preview and so outlives it.
        p.setOuterPackageArticles([&counts](const QUuid &, const QString &) {
            QList<Orvelo_Artikel> outers;
            for (const QString &count : counts) {
                Orvelo_Artikel outer;
                outer.setDataDef(QStringLiteral("article"));
                // The angle brackets in the EAN let the same rows check that it is escaped.
                outer.storeValue(QStringLiteral("EAN"), QStringLiteral("<ean%1>").arg(count));
                outer.storeValue(QStringLiteral("UMVERPACKUNGANZAHL"), count);
                outer.storeValue(QStringLiteral("UMVERPACKUNGEINHEIT"), QStringLiteral("PCE"));
                outers.append(outer);
            }
            return outers;
        });
        p.loadArticle();
        const QString html = p.priceInfoHtml();
        QStringList rows;
        // One arg() call replaces both %1 places, the count and the number inside the EAN.
        for (const QString &count : shown)
            rows << QStringLiteral("<tr><td>%1 Stück</td><td>&lt;ean%1&gt;</td></tr>").arg(count);
        const QString marker = QStringLiteral("<tr><td colspan=\"2\" style=\"color:#0c3347;\">&#9662;</td></tr>");
        // endsWith pins the order of the rows and also that nothing follows the last row or the
        // marker except the closing tag.
        QVERIFY2(html.endsWith(rows.join(QString()) + (more ? marker : QString()) + QStringLiteral("</table>")), qPrintable(html));
    }

    // Codes from the rows go in escaped: a unit or currency is no markup.
    void hostileCodes()
    {
        OrveloItem r = purchase("5", "1", -1);
        // The %1 has to come out unchanged. If the unit were inserted before a later arg() call,
        // that call would replace it.
        r.storeValue(QStringLiteral("MASSEINHEIT"), QStringLiteral("<i>%1"));
        r.storeValue(QStringLiteral("WAEHRUNG"), QStringLiteral("\"><s>"));
        const OV_ShopPreview p = preview(article({r}), QStringLiteral("en"));
        for (const QString &html : {p.priceTableHtml(), p.priceInfoHtml(), p.orderBoxHtml()}) {
            QVERIFY2(!html.contains(QStringLiteral("<i>")) && !html.contains(QStringLiteral("<s>")), qPrintable(html));
            QVERIFY2(html.contains(QStringLiteral("code_unit_&lt;i&gt;%1")), qPrintable(html));
        }
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
IV_TEST_CLASS(TestShopPreviewPrices)
#include "tst_shoppreview_prices.moc"
