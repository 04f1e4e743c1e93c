// The article list filter proxy over a small tree: product kind, state and
// assortment, end of life (also inherited from the base article), the
// case-sensitive wildcard search with its EAN carry-over, marked rows,
// listed ids, and marks kept across a reload by their id paths.

#include "FilterTree.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "articlelist/OV_CheckedRowNode.h"
#include "core/items/Orvelo_Artikel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace FilterTree;

namespace {

const QUuid kShown = QUuid::createUuid();
const QUuid kOther = QUuid::createUuid();

QHash<int, QVariant> deletedIn(const QUuid &assortment, int state)
{
    return {{int(OV_ArticleListItem::FieldDeleted), true},
            {int(OV_ArticleListItem::FieldArticleState), state},
            {int(OV_ArticleListItem::FieldAssortmentId), assortment}};
}

} // namespace

class TestTreeProxy : public QObject
{
    Q_OBJECT

    Lookup lookup;
    OV_ArticleListItemPtr root;
    std::unique_ptr<Model> model;
    std::unique_ptr<OV_ArticleListTreeProxyModel> proxy;

    // The tree of the file's comment; every row of assortment kShown unless
    // said otherwise.
    OV_ArticleListItemPtr buildTree()
    {
        OV_ArticleListItemPtr top(new OV_ArticleListItem);
        const auto add = [&top](const QString &ean, QHash<int, QVariant> values = {}, int flags = 0) {
            if (!values.contains(int(OV_ArticleListItem::FieldAssortmentId)))
                values.insert(int(OV_ArticleListItem::FieldAssortmentId), kShown);
            return addChild(top, row(ean, values, flags));
        };
        const OV_ArticleListItemPtr a1 = add("A1", {{Text1, QStringLiteral("Schraube M8/20")}});
        addChild(a1, row("A1P", {{Text1, QStringLiteral("Karton")}, {OuterEan, QStringLiteral("A1")}},
                         OV_ArticleListItem::PackageFlag));
        addChild(a1, row("A1S", {{Text1, QStringLiteral("Ersatz")}}, OV_ArticleListItem::SparePartFlag));
        add("B2", deletedIn(kShown, 40));
        add("C3", deletedIn(kShown, 30));
        add("D4", deletedIn(kShown, 35));
        add("E5", deletedIn(kOther, 40));
        const OV_ArticleListItemPtr f6 = add("F6", {{Status, QStringLiteral("91E")}, {Text1, QStringLiteral("Mutter ä 🔩")}});
        add("G7", {{int(OV_ArticleListItem::FieldBaseArticleId), f6->id()}});
        const OV_ArticleListItemPtr h9 = add("H9", {{OuterEan, QStringLiteral("X")}});
        add("J10", {{Text1, QStringLiteral("abc")}});
        add("K11", {{Text1, QStringLiteral("ABC")}});
        add("A1", {{Text1, QStringLiteral("anders")}});
        add("L12", {{int(OV_ArticleListItem::FieldBaseArticleId), h9->id()}});
        lookup.rows = {{f6->id(), f6}, {h9->id(), h9}};
        return top;
    }

    void setUpProxy(const QStringList &columns = {"EAN", "TEXT1", "STATUS"})
    {
        proxy.reset();
        root = buildTree();
        model = std::make_unique<Model>(root, columns);
        proxy = std::make_unique<OV_ArticleListTreeProxyModel>();
        proxy->setSourceModel(model.get());
        proxy->setAssortmentId(kShown);
    }

    void setSwitches(const QString &letters)
    {
        proxy->setShowActive(letters.contains('A'));
        proxy->setShowDeleted(letters.contains('D'));
        proxy->setShowRestorable(letters.contains('R'));
        proxy->setShowBaseArticles(letters.contains('B'));
        proxy->setShowPackagingArticles(letters.contains('P'));
        proxy->setShowSpareParts(letters.contains('S'));
        proxy->setHideEndOfLife(letters.contains('E'));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(Orvelo_Artikel::initDataDefinitions()); }
    void init() { OV_ArticleListItem::m_pArticleCache = &lookup; }
    void cleanup()
    {
        proxy.reset();
        model.reset();
        OV_ArticleListItem::m_pArticleCache = nullptr;
        // The matched EANs are shared by every proxy.
        OV_ArticleListTreeProxyModel other;
        other.setSearchText(QStringLiteral("reset"));
    }

    // Switches: A active, D deleted, R recoverable, B base, P packaging
    // units, S spare parts, E hide end of life.
    void filter_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("nullAssortment");
        QTest::addColumn<bool>("eanColumn");
        QTest::addColumn<QStringList>("expected");
        const QStringList activeBase{"A1", "A1S", "F6", "G7", "J10", "K11", "A1"};
        QTest::newRow("every switch off") << "" << "" << false << true << QStringList{};
        QTest::newRow("every switch off, with a search") << "" << "*" << false << true << QStringList{};
        QTest::newRow("a status, no kind") << "A" << "" << false << true << QStringList{};
        QTest::newRow("a kind, no status") << "BPS" << "" << false << true << QStringList{};
        QTest::newRow("active base products") << "AB" << "" << false << true << activeBase;
        QTest::newRow("active packaging units, also inherited") << "AP" << "" << false << true
                                                               << QStringList{"H9", "L12"};
        QTest::newRow("spare parts: the row or one below it") << "AS" << "" << false << true
                                                              << QStringList{"A1", "A1S"};
        QTest::newRow("every kind") << "ABPS" << "" << false << true
                                    << QStringList{"A1", "A1P", "A1S", "F6", "G7", "H9", "J10", "K11", "A1", "L12"};
        QTest::newRow("deleted: state 40 of the assortment") << "DB" << "" << false << true << QStringList{"B2"};
        QTest::newRow("recoverable: state up to 30") << "RB" << "" << false << true << QStringList{"C3"};
        QTest::newRow("deleted and recoverable") << "DRB" << "" << false << true << QStringList{"B2", "C3"};
        QTest::newRow("no assortment: every deleted row counts") << "DB" << "" << true << true
                                                                 << QStringList{"B2", "E5"};
        QTest::newRow("hide EOL, own and inherited 91E") << "ABE" << "" << false << true
                                                         << QStringList{"A1", "A1S", "J10", "K11", "A1"};
        QTest::newRow("search is case-sensitive") << "AB" << "*abc*" << false << true << QStringList{"J10"};
        QTest::newRow("search in capitals") << "AB" << "*ABC*" << false << true << QStringList{"K11"};
        QTest::newRow("search without stars: whole value") << "AB" << "abc" << false << true << QStringList{"J10"};
        QTest::newRow("search part without stars") << "AB" << "ab" << false << true << QStringList{};
        QTest::newRow("*M8* matches M8/20, same EAN carried") << "AB" << "*M8*" << false << true
                                                              << QStringList{"A1", "A1"};
        QTest::newRow("*M8* without EAN column") << "AB" << "*M8*" << false << false << QStringList{"A1"};
        QTest::newRow("slash through the wildcard conversion") << "AB" << "*M8/2?" << false << true
                                                               << QStringList{"A1", "A1"};
        QTest::newRow("star before a slash") << "AB" << "*/20" << false << true << QStringList{"A1", "A1"};
        QTest::newRow("question mark: one character (emoji)") << "AB" << "Mutter ä ?" << false << true
                                                              << QStringList{"F6"};
        QTest::newRow("character set") << "AB" << "[ABC]BC" << false << true << QStringList{"K11"};
        QTest::newRow("matching child under a rejected parent stays hidden") << "AB" << "Ersatz" << false << true
                                                                              << QStringList{};
        QTest::newRow("search over EAN") << "ABPS" << "A1?" << false << true << QStringList{};
        QTest::newRow("search over EAN, child") << "ABPS" << "*1*" << false << true
                                                << QStringList{"A1", "A1P", "A1S", "F6", "J10", "K11", "A1", "L12"};
    }
    void filter()
    {
        QFETCH(QString, switches);
        QFETCH(QString, search);
        QFETCH(bool, nullAssortment);
        QFETCH(bool, eanColumn);
        QFETCH(QStringList, expected);
        setUpProxy(eanColumn ? QStringList{"EAN", "TEXT1", "STATUS"} : QStringList{"TEXT1", "STATUS"});
        if (nullAssortment)
            proxy->setAssortmentId(QUuid());
        setSwitches(switches);
        proxy->setSearchText(search);
        QCOMPARE(visibleEans(*proxy).join(' '), expected.join(' '));
    }

    void switchesSignalOnChangeOnly()
    {
        setUpProxy();
        QSignalSpy spy(proxy.get(), &OV_ArticleListTreeProxyModel::filterInvalidated);
        proxy->setShowActive(true);
        proxy->setShowActive(true);
        proxy->setHideEndOfLife(true);
        proxy->setShowBaseArticles(false);
        QCOMPARE(spy.count(), 2);
        proxy->setSearchText(QStringLiteral("*x*"));
        QCOMPARE(spy.count(), 2);
    }

    void searchFieldsFollowTheColumns()
    {
        setUpProxy({"TEXT1", "EAN"});
        QCOMPARE(proxy->searchFieldIds(), (QList<int>{Text1, Ean}));
    }

    void shownArticleIds()
    {
        setUpProxy();
        setSwitches("AB");
        const QUuid k11 = root->child(root->childCount() - 3)->value(int(OV_ArticleListItem::FieldId)).toUuid();
        proxy->setShownArticleIds({k11}, true);
        QCOMPARE(visibleEans(*proxy), QStringList{"K11"});
        proxy->setShownArticleIds({k11}, false);
        QCOMPARE(visibleEans(*proxy).size(), 7);
    }

    void markedOnly()
    {
        setUpProxy();
        setSwitches("AB");
        proxy->setShowOnlyChecked(true);
        QCOMPARE(visibleEans(*proxy), QStringList{});
        proxy->setShowOnlyChecked(false);
        QVERIFY(proxy->setData(indexOfEan(*proxy, "J10"), Qt::Checked, Qt::CheckStateRole));
        proxy->checkIndexes({indexOfEan(*proxy, "A1"), indexOfEan(*proxy, "A1S"), indexOfEan(*proxy, "A1")});
        QCOMPARE(proxy->checkedCount(), 3);
        proxy->setShowOnlyChecked(true);
        QCOMPARE(visibleEans(*proxy), (QStringList{"A1", "A1S", "J10"}));
    }

    void checkState_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("marked");
        QTest::newRow("checked") << int(Qt::Checked) << true;
        QTest::newRow("partially checked unmarks") << int(Qt::PartiallyChecked) << false;
        QTest::newRow("unchecked") << int(Qt::Unchecked) << false;
    }
    void checkState()
    {
        QFETCH(int, value);
        QFETCH(bool, marked);
        setUpProxy();
        setSwitches("AB");
        const QModelIndex j10 = indexOfEan(*proxy, "J10");
        QVERIFY(proxy->flags(j10) & Qt::ItemIsUserCheckable);
        QVERIFY(!(proxy->flags(j10.siblingAtColumn(1)) & Qt::ItemIsUserCheckable));
        proxy->setData(j10, Qt::Checked, Qt::CheckStateRole);
        proxy->setData(j10, value, Qt::CheckStateRole);
        QCOMPARE(proxy->data(j10, Qt::CheckStateRole).toInt(), marked ? int(Qt::Checked) : int(Qt::Unchecked));
        QCOMPARE(proxy->checkedCount(), marked ? 1 : 0);
    }

    // The marks by id path survive a reload into new row objects; rows
    // gone from the new tree are skipped.
    void marksSurviveReload()
    {
        setUpProxy();
        setSwitches("ABPS");
        proxy->checkIndexes({indexOfEan(*proxy, "A1S"), indexOfEan(*proxy, "J10"), indexOfEan(*proxy, "K11")});
        const QUuid a1 = root->child(0)->value(int(OV_ArticleListItem::FieldId)).toUuid();
        const OV_CheckedRowNode marks = proxy->checkedRowTree();
        QCOMPARE(marks.selectedCount(), 3);
        QVERIFY(!marks.isSelected());
        QVERIFY(!marks.children().value(a1).isSelected());
        QCOMPARE(marks.children().value(a1).children().size(), 1);
        proxy->clearChecked();
        QCOMPARE(proxy->checkedCount(), 0);

        // The reload: copies of the rows (same ids) in new nodes, without K11.
        OV_ArticleListItemPtr reloaded(new OV_ArticleListItem);
        for (int r = 0; r < root->childCount(); ++r) {
            const auto *old = static_cast<OV_ArticleListItem *>(root->child(r));
            if (old->value(int(Ean)).toString() != QLatin1String("K11"))
                reloaded->addChildRowCopy(*old);
        }
        model->setRootItem(reloaded);
        proxy->restoreCheckedRows(marks);
        QCOMPARE(proxy->checkedCount(), 2);
        QCOMPARE(proxy->data(indexOfEan(*proxy, "A1S"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy->data(indexOfEan(*proxy, "J10"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy->data(indexOfEan(*proxy, "A1"), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // A marked child of an unmarked row stays hidden among the marked.
        proxy->setShowOnlyChecked(true);
        QCOMPARE(visibleEans(*proxy), QStringList{"J10"});
    }

    // A second setSearchText with the same text runs the search again when
    // rows matched (their EANs were remembered) and keeps the result.
    void sameSearchTwice()
    {
        setUpProxy();
        setSwitches("AB");
        proxy->setSearchText(QStringLiteral("*M8*"));
        proxy->setSearchText(QStringLiteral("*M8*"));
        QCOMPARE(visibleEans(*proxy), (QStringList{"A1", "A1"}));
        proxy->setSearchText(QString());
        QCOMPARE(visibleEans(*proxy).size(), 7);
    }

    void expertSearchWithoutConditionsIsOff()
    {
        setUpProxy();
        setSwitches("AB");
        ExpertSearchDef empty;
        QVERIFY(proxy->applyExpertSearch(empty, kShown));
        QVERIFY(proxy->expertSearchResult().isEmpty());
        QCOMPARE(visibleEans(*proxy).size(), 7);
    }
};

IV_TEST_CLASS(TestTreeProxy)
#include "tst_tree_proxy.moc"
