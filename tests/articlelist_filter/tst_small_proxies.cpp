// The basic proxy of the insert/delete-entries dialog, the assortment list
// of the expert search, and the flat article list with its proxy.

#include "FilterTree.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleListModel.h"
#include "articlelist/OV_AssortmentProxyModelExpertSearch.h"
#include "articlelist/OV_BasicArticleListTreeProxyModel.h"
#include "core/items/Orvelo_Artikel.h"
#include "models/OV_AssortmentModel.h"

#include <QColor>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace FilterTree;

namespace {

// The first five values index ids and name the rows of basicTree. Null is 5, one past the end of
// that array, so it has to be tested for before it is used as an index.
enum { P1, P2, V1, V2, V3, Null };

// Reads one column of the top-level rows. The sort compares character codes, so expected lists
// must be written in that order: Ä3 comes after NOID because Ä has a higher code than N.
QStringList sortedTexts(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(); ++r)
        texts.append(model.index(r, column).data().toString());
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

// Checks three small proxies and the flat model against hand-written rows. The tests of the basic
// proxy share ids, which initTestCase fills once before any of them runs; the assortment and
// flat-list tests build their own rows. Only flatModelCells installs lookup as the article cache,
// and cleanup takes it out again after each test.
class TestSmallProxies : public QObject
{
    Q_OBJECT
    QUuid ids[5];
    // The static cache pointer refers to this member while flatModelCells runs, so it has to
    // outlive that use.
    Lookup lookup;

    // Builds five sibling rows. V1 and V3 name P1 as their base article and V2 names P2, by id
    // only: nothing is nested. It must run after initTestCase, since before that the ids are null.
    OV_ArticleListItemPtr basicTree()
    {
        OV_ArticleListItemPtr top(new OV_ArticleListItem);
        const auto add = [&](int which, const QString &ean, int base, const QString &text) {
            OV_ArticleListItemPtr r = row(ean, {{Text1, text}});
            r->setValue(int(OV_ArticleListItem::FieldId), ids[which]);
            // Base products get no base id at all, so a filter by base article cannot pick them
            // up.
            if (base != Null)
                r->setValue(int(OV_ArticleListItem::FieldBaseArticleId), ids[base]);
            addChild(top, r);
        };
        add(P1, "P1", Null, QStringLiteral("Basis eins"));
        add(P2, "P2", Null, QStringLiteral("Basis zwei"));
        add(V1, "V1", P1, QStringLiteral("Variante"));
        add(V2, "V2", P2, QStringLiteral("Variante"));
        add(V3, "V3", P1, QStringLiteral("Schraube M8/20"));
        return top;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        // The ids are random in each run, so no expected result may depend on how they sort.
        for (QUuid &id : ids)
            id = QUuid::createUuid();
    }
    void cleanup() { OV_ArticleListItem::m_pArticleCache = nullptr; }

    void basic_data()
    {
        QTest::addColumn<QList<int>>("allowed");
        QTest::addColumn<int>("excluded");
        QTest::addColumn<bool>("byOwnId");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // An empty allowed list means that nothing is allowed, not that there is no restriction.
        // The next row shows that a star search does not open it up either.
        QTest::newRow("empty allowed list") << QList<int>{} << int(Null) << true << "" << QStringList{};
        QTest::newRow("empty allowed list, with search") << QList<int>{} << int(Null) << false << "*" << QStringList{};
        QTest::newRow("own ids") << QList<int>{P1, P2} << int(Null) << true << "" << QStringList{"P1", "P2"};
        QTest::newRow("the edited article is never listed") << QList<int>{P1, P2} << int(P1) << true << ""
                                                            << QStringList{"P2"};
        // With byOwnId off the list is compared with each row's base article: V1 and V3 point to
        // P1 and pass, while P1 itself has no base and stays out.
        QTest::newRow("by base article") << QList<int>{P1} << int(Null) << false << "" << QStringList{"V1", "V3"};
        QTest::newRow("by base article, edited one left out") << QList<int>{P1} << int(V1) << false << ""
                                                              << QStringList{"V3"};
        QTest::newRow("search narrows, across slash") << QList<int>{P1} << int(Null) << false << "*M8*"
                                                      << QStringList{"V3"};
        QTest::newRow("search is case-sensitive") << QList<int>{P1} << int(Null) << false << "*m8*" << QStringList{};
        QTest::newRow("own ids, search") << QList<int>{P1, P2, V1} << int(Null) << true << "*eins"
                                         << QStringList{"P1"};
    }
    void basic()
    {
        QFETCH(QList<int>, allowed);
        QFETCH(int, excluded);
        QFETCH(bool, byOwnId);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        Model tree(basicTree());
        OV_BasicArticleListTreeProxyModel proxy;
        // A null id stands for "exclude nothing".
        proxy.setExcludedArticleId(excluded == Null ? QUuid() : ids[excluded]);
        QList<QUuid> allowedIds;
        for (int which : allowed)
            allowedIds.append(ids[which]);
        proxy.setAllowedIds(allowedIds);
        proxy.setMatchArticleIds(byOwnId);
        // The id settings are made before the source is attached and the search after it, so the
        // filter has to take effect in either order.
        proxy.setSourceModel(&tree);
        proxy.setSearchText(search);
        QCOMPARE(visibleEans(proxy), expected);
    }

    void basicMarks()
    {
        Model tree(basicTree());
        OV_BasicArticleListTreeProxyModel proxy;
        // setMatchArticleIds is not called, so this also pins the default: the rows come by their
        // base article, not by their own id.
        proxy.setAllowedIds({ids[P1]});
        proxy.setSourceModel(&tree);
        QCOMPARE(visibleEans(proxy), (QStringList{"V1", "V3"}));
        QVERIFY(proxy.flags(indexOfEan(proxy, "V3")) & Qt::ItemIsUserCheckable);
        // V3 is marked through the item interface and V1 through checkIndexes. Both ways must end
        // up in the same set.
        proxy.setData(indexOfEan(proxy, "V3"), Qt::Checked, Qt::CheckStateRole);
        proxy.checkIndexes({indexOfEan(proxy, "V1")});
        // The order of the marked ids is not part of what is tested, and the ids are random, so
        // both lists are sorted before they are compared.
        QList<QUuid> checked = proxy.checkedArticleIds();
        std::sort(checked.begin(), checked.end());
        QList<QUuid> expected{ids[V1], ids[V3]};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(checked, expected);
        // A partial check is not a third state here: it takes the mark away.
        proxy.setData(indexOfEan(proxy, "V1"), Qt::PartiallyChecked, Qt::CheckStateRole);
        QCOMPARE(proxy.checkedArticleIds(), QList<QUuid>{ids[V3]});
    }

    void assortmentList_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the pool and the shown one left out") << "A2" << QStringList{"A1", "NOID", "Ä3 🔩"};
        // With no code shown, the lookup in idByCode yields a null id. NOID has a null id too, so
        // the comparison that leaves out the shown assortment leaves out this row.
        QTest::newRow("nothing shown yet: a row without id left out") << "" << QStringList{"A1", "A2", "Ä3 🔩"};
    }
    void assortmentList()
    {
        QFETCH(QString, shown);
        QFETCH(QStringList, expected);
        OV_AssortmentModel model;
        QList<Orvelo_Assortment> rows;
        QHash<QString, QUuid> idByCode;
        for (const QString &code : {QStringLiteral("POOL"), QStringLiteral("A1"), QStringLiteral("A2"),
                                    QStringLiteral("Ä3 🔩"), QStringLiteral("NOID")}) {
            Orvelo_Assortment assortment;
            const QUuid id = code == QLatin1String("NOID") ? QUuid() : QUuid::createUuid();
            assortment.setId(id);
            assortment.setGln(code);
            assortment.setName(code);
            idByCode.insert(code, id);
            rows.append(assortment);
        }
        model.resetRows(rows);
        OV_AssortmentProxyModelExpertSearch proxy;
        proxy.setSourceModel(&model);
        proxy.setExcludedAssortmentId(idByCode.value(shown));
        proxy.invalidate();
        QCOMPARE(sortedTexts(proxy, 0), expected);
        // The test never calls sort, so the sort column is one the proxy has chosen for itself.
        QCOMPARE(proxy.sortColumn(), 1);
    }

    // A package row without its own TEXT1 shows its base row's in red when
    // the list-row cache holds the base row, else nothing.
    void flatModelCells()
    {
        OV_ArticleListItemPtr base = row("1", {{Text1, QStringLiteral("Basis 🔩")}, {OuterEan, QString()}});
        OV_ArticleListItemPtr package = row("2", {{int(OV_ArticleListItem::FieldBaseArticleId), base->id()},
                                                  {OuterEan, QStringLiteral("1")}});
        OV_ArticleListModel model;
        model.resetRows({*base, *package});
        QCOMPARE(model.columnCount(), 8);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Artikelnummer Hersteller"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Umverpackung EAN"));
        QCOMPARE(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Status"));
        const QModelIndex packageText = model.index(1, 3);
        // This has to be asked before the cache is installed below. Without a cache the base row
        // cannot be found, although it is in the same model.
        QCOMPARE(model.data(packageText).toString(), QString());
        lookup.rows = {{base->id(), base}};
        OV_ArticleListItem::m_pArticleCache = &lookup;
        QCOMPARE(model.data(packageText).toString(), QStringLiteral("Basis 🔩"));
        QCOMPARE(model.data(packageText, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // The red marks a text taken from the base row. The base row shows its own text, so it
        // gives no colour at all.
        QVERIFY(!model.data(model.index(0, 3), Qt::ForegroundRole).isValid());
        QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("1"));
        // The EAN role in any column; past the eight columns the id.
        QCOMPARE(model.data(model.index(1, 5), int(Ean)).toString(), QStringLiteral("2"));
        QCOMPARE(model.data(model.index(1, 8)).toUuid(), package->id());
        QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{int(Ean), "ean"}}));
    }

    void flatProxy_data()
    {
        QTest::addColumn<bool>("flatSource");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("byIds");
        QTest::addColumn<int>("rows");
        // With neither a search nor ids the proxy shows no rows, whichever source it has.
        QTest::newRow("nothing set, flat source: no row") << true << "" << false << 0;
        QTest::newRow("nothing set, tree source: no row") << false << "" << false << 0;
        QTest::newRow("search over the columns") << true << "*Basis*" << false << 1;
        QTest::newRow("search, case-sensitive") << true << "*basis*" << false << 0;
        QTest::newRow("ids") << true << "" << true << 1;
        // Over a tree source the search text is not applied: no text matches it, yet both rows
        // show. It only has to be set, as the row for an empty search shows.
        QTest::newRow("tree source with a search: every row") << false << "*nothing*" << false << 2;
    }
    void flatProxy()
    {
        QFETCH(bool, flatSource);
        QFETCH(QString, search);
        QFETCH(bool, byIds);
        QFETCH(int, rows);
        OV_ArticleListItemPtr first = row("1", {{Text1, QStringLiteral("Basis")}});
        OV_ArticleListItemPtr second = row("2", {{Text1, QStringLiteral("Andere")}});
        OV_ArticleListModel flat;
        flat.resetRows({*first, *second});
        OV_ArticleListItemPtr top(new OV_ArticleListItem);
        addChild(top, first);
        addChild(top, second);
        Model tree(top);
        OV_ArticleListModelSortFilterProxyModel proxy;
        // The two models are different classes, so one pointer is cast to the common base to give
        // the conditional expression a type.
        proxy.setSourceModel(flatSource ? static_cast<QAbstractItemModel *>(&flat) : &tree);
        proxy.setSearchText(search);
        if (byIds)
            proxy.setArticleIds({second->id()});
        QCOMPARE(proxy.rowCount(), rows);
        // The proxy takes the searched fields from the flat model's columns, in the same order.
        if (flatSource)
            QCOMPARE(proxy.searchFieldIds(), flat.columns);
    }
};

IV_TEST_CLASS(TestSmallProxies)
#include "tst_small_proxies.moc"
