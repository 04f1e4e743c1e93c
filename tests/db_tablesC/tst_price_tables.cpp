// Prices with their scales and steps: prices of an article by id and by EAN
// and assortment (insert and select through the article subselect), the
// rows of one price, and the cascades from articles to prices to scales.

#include "TablesCFixture.h"
#include "TestMain.h"

#include "core/items/OV_Price.h"
#include "core/items/Orvelo_Preisstaffel.h"
#include "core/items/Orvelo_Preisstufe.h"
#include "db/tables/Orvelo_Preisstaffel_Db_Object.h"
#include "db/tables/Orvelo_Preisstufe_Db_Object.h"
#include "db/tables/Orvelo_Price_Db_Object.h"

#include <QDate>

#include <algorithm>
#include <QTest>

using namespace TablesC;

namespace {

// Builds a price with the fields these tests compare or key on. Country, date and currency are
// fixed, so two rows differ by article, sequence, type and amount alone. The first three form the
// table's primary key, so two calls for one article need another sequence or type. Field 363 and
// those after 365 stay unset.
OV_Price price(const QUuid &article, int sequence, int type, double amount)
{
    OV_Price item;
    item.setValue(358, article);
    item.setValue(360, sequence);
    item.setValue(359, type);
    item.setValue(361, QStringLiteral("DE"));
    item.setValue(362, QDate(2024, 3, 1));
    item.setValue(364, QStringLiteral("EUR"));
    item.setValue(365, amount);
    return item;
}

// Reduces rows to their amounts in ascending order, because a select promises no row order.
// QCOMPARE on the lists is exact, so the tests use amounts a double holds exactly, such as 9.5 or
// 7.25.
QList<double> amounts(const QList<OV_Price> &rows)
{
    QList<double> result;
    for (const OV_Price &row : rows)
        result.append(row.value(365).toDouble());
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

// The table objects and the database live for the whole class: initTestCase() creates the tables
// once, init() empties them before each test, and each test adds the articles it needs before
// their prices. Expected counts therefore start from zero in each test and in each data row.
class TestPriceTables : public QObject
{
    Q_OBJECT
    Db db;
    // Empty as long as setup went well; otherwise the first failure, which init() hands on before
    // it touches a table.
    QString problem;
    Orvelo_Price_Db_Object prices;
    Orvelo_Preisstaffel_Db_Object scales;
    Orvelo_Preisstufe_Db_Object steps;
    // Two random ids that tell apart articles with the same EAN. They hold for the whole run, so a
    // test must compare against these members and not against fixed text.
    const QUuid assortmentA = QUuid::createUuid();
    const QUuid assortmentB = QUuid::createUuid();

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("price"));
        // Prices come before scales and steps, whose rows depend on a price. Once a step has
        // failed the remaining tables are skipped, so the first message is kept and not
        // overwritten by later ones.
        for (Orvelo_DB_BaseObject *table : {static_cast<Orvelo_DB_BaseObject *>(&prices),
                                            static_cast<Orvelo_DB_BaseObject *>(&scales),
                                            static_cast<Orvelo_DB_BaseObject *>(&steps)}) {
            if (problem.isEmpty())
                problem = db.create(*table);
        }
    }
    // Empties the tables from the dependent rows up to the articles, so each delete works without
    // relying on the cascades that a later test checks.
    void init()
    {
        TABLESC_REQUIRE(problem);
        for (const char *table : {"PriceStufe", "PriceStaffel", "Prices", "Article"})
            db.clear(QLatin1String(table));
    }
    void cleanupTestCase() { db.tearDown(); }

    void definitionShape()
    {
        const OV_TableDef def = prices.tableDef();
        QCOMPARE(def.fields().size(), 13);
        // The key order is article, sequence, type, not ascending by field id. The list comparison
        // fails if two of them change places.
        QCOMPARE(def.primaryKeyFieldIds(), (QList<int>{358, 360, 359}));
        // A second object of the table adds nothing to the shared definition.
        Orvelo_Price_Db_Object second;
        QCOMPARE(second.tableDef().fields().size(), 13);
        QVERIFY(second.tableDef().sharesDataWith(def));
        QCOMPARE(scales.tableDef().primaryKeyFieldIds(), (QList<int>{357, 359, 360, 361}));
        QCOMPARE(steps.tableDef().primaryKeyFieldIds(), (QList<int>{0, 2, 3, 4}));
    }

    void insertByEanStatement()
    {
        const QString sql = prices.insertSql(Orvelo_Price_Db_Object::WhereInsertByEan);
        QVERIFY2(sql.contains(Orvelo_Price_Db_Object::articleByEanSql), qPrintable(sql));
        // The table has 13 fields. The article id is not bound but comes from the subselect, which
        // leaves 12, and the subselect adds two placeholders for EAN and assortment: 12 + 2 = 14.
        QCOMPARE(sql.count(QLatin1Char('?')), 14);
        const QList<int> ids = prices.insertFieldIds(Orvelo_Price_Db_Object::WhereInsertByEan);
        // Values are bound by position, so the ids must follow the placeholders: first the two of
        // the subselect, then the row's own fields. Field 358 is missing because the subselect
        // supplies it.
        QCOMPARE(ids, (QList<int>{10307, 10308, 360, 359, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370}));
        QCOMPARE(prices.tableDef().bindFieldIds(Orvelo_Price_Db_Object::WhereArticleByEan),
                 (QList<int>{10307, 10308}));
    }

    // The same EAN in two assortments, and an assortment holding two EANs:
    // only the pair in the right order finds the article.
    void insertAndSelectByEan_data()
    {
        QTest::addColumn<bool>("inKeyMap");
        QTest::newRow("EAN and assortment in each row") << false;
        QTest::newRow("EAN and assortment in the key map") << true;
    }
    void insertAndSelectByEan()
    {
        QFETCH(bool, inKeyMap);
        const QUuid target = db.addArticle(QStringLiteral("4000000000011"), assortmentA);
        // Shares the EAN with the target, so a lookup that ignored the assortment would find two
        // articles. The article added after it shares the assortment and guards the other half of
        // the pair.
        const QUuid sameEanOtherAssortment = db.addArticle(QStringLiteral("4000000000011"), assortmentB);
        db.addArticle(QStringLiteral("4000000000028"), assortmentA);

        // The article id is left null on purpose: the insert by EAN does not bind it. Sequence and
        // type differ, so both rows can belong to the one article found.
        QList<OV_Price> rows{price(QUuid(), 1, 10, 9.5), price(QUuid(), 2, 20, 12.0)};
        Orvelo_DB_BaseObject::KeyMap key;
        if (inKeyMap) {
            // The key map gives the pair once for the whole insert, and the rows carry neither
            // field. The other branch sets both fields in each row and passes an empty map; both
            // ways must store the same prices.
            key = {{10307, QStringLiteral("4000000000011")}, {10308, assortmentA}};
        } else {
            for (OV_Price &row : rows) {
                row.setValue(10307, QStringLiteral("4000000000011"));
                row.setValue(10308, assortmentA);
            }
        }
        QVERIFY2(prices.insertMulti(rows, Orvelo_Price_Db_Object::WhereInsertByEan, key),
                 qPrintable(prices.lastError()));

        QCOMPARE(amounts(prices.select({target})), (QList<double>{9.5, 12.0}));
        QVERIFY(prices.select({sameEanOtherAssortment}).isEmpty());
        // The values go in the order of the condition's bind fields, EAN first and assortment
        // second.
        const QList<OV_Price> byEan = prices.select({QStringLiteral("4000000000011"), assortmentA},
                                                    Orvelo_Price_Db_Object::WhereArticleByEan);
        QCOMPARE(amounts(byEan), (QList<double>{9.5, 12.0}));
        QCOMPARE(byEan.first().value(362).toDate(), QDate(2024, 3, 1));
        QVERIFY(prices.select({QStringLiteral("4000000000011"), assortmentB},
                              Orvelo_Price_Db_Object::WhereArticleByEan)
                    .isEmpty());
    }

    // Deletes through the article subselect and checks that another article of the same assortment
    // keeps its price.
    void deleteByEanAndSequence()
    {
        const QUuid a = db.addArticle(QStringLiteral("4000000000035"), assortmentA);
        const QUuid b = db.addArticle(QStringLiteral("4000000000042"), assortmentA);
        QVERIFY(prices.insert({price(a, 1, 10, 1.0), price(a, 2, 10, 2.0), price(b, 1, 10, 3.0)}));

        // Only the two fields the condition binds are set; no price key is needed to delete both
        // prices of the article.
        OV_Price where;
        where.setValue(10307, QStringLiteral("4000000000035"));
        where.setValue(10308, assortmentA);
        QVERIFY2(prices.deleteRecords(where, Orvelo_Price_Db_Object::WhereArticleByEan), qPrintable(prices.lastError()));
        QVERIFY(prices.select({a}).isEmpty());
        QCOMPARE(amounts(prices.select({b}, Orvelo_Price_Db_Object::WhereArticle)), (QList<double>{3.0}));
        // Two prices had sequence 1, one for each article. The one of article a went with the
        // delete, so a single row is left.
        QCOMPARE(prices.select({1}, Orvelo_Price_Db_Object::WhereSequence).size(), 1);
    }

    // Both prices share article and sequence and differ only in type, 10 and 20. An update that
    // left the type out of its condition would change both amounts, giving 7.25 twice instead of
    // 1.0 and 7.25.
    void updateByKeyChangesOnePrice()
    {
        const QUuid a = db.addArticle(QStringLiteral("4000000000059"), assortmentA);
        QVERIFY(prices.insert({price(a, 1, 10, 1.0), price(a, 1, 20, 2.0)}));
        OV_Price changed = price(a, 1, 20, 7.25);
        QVERIFY2(prices.update({changed}), qPrintable(prices.lastError()));
        QCOMPARE(amounts(prices.select({a})), (QList<double>{1.0, 7.25}));
    }

    // Scales and steps of one price; deleting the price or renumbering it
    // carries over.
    void scalesAndStepsFollowTheirPrice()
    {
        const QUuid a = db.addArticle(QStringLiteral("4000000000066"), assortmentA);
        // Both prices have type 0, the value that the selects with three key values pass last.
        QVERIFY(prices.insert({price(a, 1, 0, 1.0), price(a, 2, 0, 2.0)}));
        QList<Orvelo_Preisstaffel> scaleRows;
        QList<Orvelo_Preisstufe> stepRows;
        for (int priceSeq : {1, 2}) {
            for (int seq : {1, 2}) {
                Orvelo_Preisstaffel scale;
                scale.setValue(Orvelo_Preisstaffel::ArticleId, a);
                scale.setValue(Orvelo_Preisstaffel::PriceSeq, priceSeq);
                scale.setValue(Orvelo_Preisstaffel::Seq, seq);
                // Gives 11, 12, 21 and 22, so each scale's amount shows which price and which
                // position it belongs to.
                scale.setValue(Orvelo_Preisstaffel::Monetaer, priceSeq * 10.0 + seq);
                scaleRows.append(scale);
                Orvelo_Preisstufe step;
                step.setValue(Orvelo_Preisstufe::ArticleId, a);
                step.setValue(Orvelo_Preisstufe::PriceSeq, priceSeq);
                step.setValue(Orvelo_Preisstufe::Seq, seq);
                step.setValue(Orvelo_Preisstufe::Menge, seq * 1.5);
                stepRows.append(step);
            }
        }
        QVERIFY2(scales.insertMulti(scaleRows), qPrintable(scales.lastError()));
        QVERIFY2(steps.insertMulti(stepRows), qPrintable(steps.lastError()));

        // Two prices with two scales each make four rows; the key of price 1 must pick out its own
        // two.
        QCOMPARE(scales.select({a, 1, 0}).size(), 2);
        QCOMPARE(steps.select({a, 2}, Orvelo_Preisstufe_Db_Object::WhereArticlePriceSeq).size(), 2);
        const QList<Orvelo_Preisstufe> read = steps.select({a, 1, 0});
        QCOMPARE(read.size(), 2);
        // The article id can also be read as raw bytes; they must be the 16 bytes of the UUID in
        // RFC 4122 order.
        QCOMPARE(read.first().value(Orvelo_Preisstufe::ArticleUuidBytes).toByteArray(), a.toRfc4122());

        // Renumbering price 2 carries its scales and steps along.
        QCOMPARE(db.exec(QStringLiteral("UPDATE ") + db.table(QStringLiteral("Prices")) + QStringLiteral(" SET ")
                             + db.dialect().quote(QStringLiteral("Sequence")) + QStringLiteral(" = 5 WHERE ")
                             + db.dialect().quote(QStringLiteral("Sequence")) + QStringLiteral(" = 2")),
                 QString());
        // Both selects now use sequence 5, so they find rows only if the new number reached the
        // scales and the steps.
        QCOMPARE(scales.select({a, 5, 0}).size(), 2);
        QCOMPARE(steps.select({a, 5}, Orvelo_Preisstufe_Db_Object::WhereArticlePriceSeq).size(), 2);

        OV_Price first = price(a, 1, 0, 1.0);
        // Removes price 1 with its two scales and two steps. The two of each that remain belong to
        // the price now numbered 5.
        QVERIFY(prices.deleteRecords(first));
        QCOMPARE(db.count(QStringLiteral("PriceStaffel")), 2);
        QCOMPARE(db.count(QStringLiteral("PriceStufe")), 2);
        // Deleting the article must reach two levels down: to the remaining price, and from there
        // to its scales and steps.
        QCOMPARE(db.deleteArticle(a), QString());
        QCOMPARE(db.count(QStringLiteral("Prices")), 0);
        QCOMPARE(db.count(QStringLiteral("PriceStaffel")), 0);
        QCOMPARE(db.count(QStringLiteral("PriceStufe")), 0);
    }
};

IV_TEST_CLASS(TestPriceTables)
#include "tst_price_tables.moc"
