// The group-map proxy over the article list tree: the articles of one group
// by EAN and, inverted, the others; the text search; EANs carried by drops.

#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "groupsystem/OV_GroupMapProxyModel.h"

#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Both strings are plain bytes: init() reads ean as Latin-1 and name as UTF-8.
struct Article
{
    const char *ean;
    const char *name;
    bool deleted;
};

// The order counts, because filter() allows articles from the front. 4003 is the only deleted one,
// and 4005 has a slash in its name for the wildcard search.
const Article kArticles[] = {{"4001", "Schraube M4", false}, {"4002", "Mutter M4", false},
                             {"4003", "Schraube M6", true}, {"4004", "Dübel", false}, {"4005", "Schraube/Holz", false}};

// Builds the bytes a drop carries: a QStringList written by QDataStream, the form in which
// dropsCarryEans() reads the proxy's own data back.
QByteArray eanPayload(const QStringList &eans)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << eans;
    return payload;
}

} // namespace

// init() builds a source list of five articles for each test. The tests put their own proxies on
// it, set them up and compare the EANs that remain visible.
class TestGroupMapProxy : public QObject
{
    Q_OBJECT
    QString problem;
    // Owned here and replaced in every init(). The proxies point to it but are local to a test, so
    // they are gone before the list is.
    std::unique_ptr<OV_ArticleListTreeModel> list;
    // In the order of kArticles, so ids[0] belongs to 4001.
    QList<QUuid> ids;

    // Reads the EAN by its field id as the role, from column 0 of each row. Sorting makes the
    // result independent of the row order in the proxy.
    QStringList shown(const OV_GroupMapProxyModel &proxy)
    {
        QStringList eans;
        for (int row = 0; row < proxy.rowCount(); ++row)
            eans.append(proxy.index(row, 0).data(OV_ArticleListItem::FieldEan).toString());
        eans.sort();
        return eans;
    }

private Q_SLOTS:
    void initTestCase() { problem = ArticleGenerator::loadModel(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        list = std::make_unique<OV_ArticleListTreeModel>();
        // EAN becomes column 0 and the name column 1. The searches look at both, and the drag test
        // takes one index from each.
        list->setFieldList({QStringLiteral("EAN"), QStringLiteral("ARTIKELNAME")});
        // The id of the name field is looked up in the table definition. The check stops a lookup
        // that found nothing before names are stored under a wrong field.
        const int nameField = OV_TableDefRegistry::value(QStringLiteral("Article")).fieldIdsByName().value("ARTIKELNAME");
        QVERIFY(nameField > 0);
        OV_TreeItemPtr root(new OV_ArticleListItem);
        ids.clear();
        for (const Article &article : kArticles) {
            auto *row = new OV_ArticleListItem;
            ids.append(QUuid::createUuid());
            row->setValue(OV_ArticleListItem::FieldId, ids.last());
            row->setValue(OV_ArticleListItem::FieldEan, QString::fromLatin1(article.ean));
            row->setValue(OV_ArticleListItem::FieldDeleted, article.deleted);
            row->setValue(nameField, QString::fromUtf8(article.name));
            root->appendChild(OV_TreeItemPtr(row));
        }
        // Set after all rows are appended, so the list receives a complete tree.
        list->setRootItem(root);
        QCOMPARE(list->rowCount(), 5);
    }

    void filter_data()
    {
        QTest::addColumn<QStringList>("eans");
        QTest::addColumn<bool>("inverted");
        // The number of articles, counted from the front of kArticles, whose ids the proxy is
        // given.
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QStringList>("expected");
        const QStringList group {"4001", "4003"};
        // 4003 is deleted and still listed: without a search the flag plays no part.
        QTest::newRow("group") << group << false << 5 << "" << false << QStringList{"4001", "4003"};
        QTest::newRow("others") << group << true << 5 << "" << false << QStringList{"4002", "4004", "4005"};
        // The first two ids leave 4001 and 4002; 4001 is in the set, so the inverted list shows
        // 4002 alone.
        QTest::newRow("not allowed") << group << true << 2 << "" << false << QStringList{"4002"};
        QTest::newRow("no ids") << group << false << 0 << "" << false << QStringList();
        QTest::newRow("empty set") << QStringList() << false << 5 << "" << false << QStringList();
        // Searches list articles outside the set that are not deleted.
        QTest::newRow("substring") << group << false << 5 << "*Schraube*" << false << QStringList{"4005"};
        QTest::newRow("substring, case") << QStringList() << true << 5 << "*schraube*" << false << QStringList();
        QTest::newRow("substring, no case") << QStringList() << true << 5 << "*schraube*" << true
                                           << QStringList{"4001", "4005"};
        // 4001 and 4003 are in the set, so a pattern that matches everything leaves the other
        // three.
        QTest::newRow("everything") << group << false << 5 << "***" << false << QStringList{"4002", "4004", "4005"};
        // ? stands for one character and the pattern has to reach the end of the name: "M4" fits.
        // "Schraube M6" would fit as well, but 4003 is deleted.
        QTest::newRow("wildcard") << QStringList() << false << 5 << "*M?" << false << QStringList{"4001", "4002"};
        // Without a leading * the name has to begin with the word. The * also runs across the
        // slash in "Schraube/Holz".
        QTest::newRow("wildcard over /") << QStringList() << false << 5 << "Schraube*" << false
                                         << QStringList{"4001", "4005"};
        // No name contains 004, so the hit on 4004 comes from the EAN column.
        QTest::newRow("ean column") << QStringList() << false << 5 << "*004*" << false << QStringList{"4004"};
    }
    void filter()
    {
        QFETCH(QStringList, eans);
        QFETCH(bool, inverted);
        QFETCH(int, allowed);
        QFETCH(QString, search);
        QFETCH(bool, caseInsensitive);
        QFETCH(QStringList, expected);
        OV_GroupMapProxyModel proxy;
        proxy.setSourceModel(list.get());
        // mid() with 0 gives an empty list, the case in which nothing may be shown.
        proxy.setArticleIds(ids.mid(0, allowed));
        proxy.setEans(QSet<QString>(eans.cbegin(), eans.cend()));
        proxy.setInverted(inverted);
        proxy.setSearchCaseSensitivity(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        proxy.setSearchText(search);
        QCOMPARE(shown(proxy), expected);
    }

    void dropsCarryEans()
    {
        OV_GroupMapProxyModel inGroup;
        OV_GroupMapProxyModel others;
        // Both proxies share the source and the set {4001}; only the inversion below makes them
        // the two sides of one assignment.
        for (OV_GroupMapProxyModel *proxy : {&inGroup, &others}) {
            proxy->setSourceModel(list.get());
            proxy->setArticleIds(ids);
            proxy->setEans({QStringLiteral("4001")});
        }
        others.setInverted(true);
        // Dragging one row of the other list by two of its columns.
        const QModelIndex first = others.index(0, 0);
        // Two indexes of one row have to give its EAN once, not twice. The caller owns what
        // mimeData() returns.
        std::unique_ptr<QMimeData> data(others.mimeData({first, first.siblingAtColumn(1)}));
        QStringList payload;
        QDataStream stream(data->data(OV_GroupMapProxyModel::mimeType));
        stream >> payload;
        QCOMPARE(payload, QStringList{first.data(OV_ArticleListItem::FieldEan).toString()});

        QSignalSpy added(&inGroup, &OV_GroupMapProxyModel::eansAdded);
        QMimeData drop;
        drop.setData(OV_GroupMapProxyModel::mimeType, eanPayload({"4002", "4004"}));
        // Row and column -1 with an invalid parent is how Qt reports a drop on the free area of a
        // view.
        QVERIFY(inGroup.canDropMimeData(&drop, Qt::MoveAction, -1, -1, QModelIndex()));
        QVERIFY(inGroup.dropMimeData(&drop, Qt::MoveAction, -1, -1, QModelIndex()));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().first().toStringList(), (QStringList{"4002", "4004"}));
        // The dropped EANs join the set; 4001 was in it before and stays.
        QCOMPARE(shown(inGroup), (QStringList{"4001", "4002", "4004"}));
        // The inverted list takes the dropped EANs out of its set: they show.
        QMimeData back;
        back.setData(OV_GroupMapProxyModel::mimeType, eanPayload({"4001"}));
        QVERIFY(others.dropMimeData(&back, Qt::MoveAction, -1, -1, QModelIndex()));
        QCOMPARE(others.eans(), QSet<QString>());
        // With an empty set the inverted list shows every allowed article, the deleted 4003
        // included.
        QCOMPARE(shown(others), (QStringList{"4001", "4002", "4003", "4004", "4005"}));
        // Another type: accepted, nothing changes, no signal.
        QMimeData foreign;
        // The bytes are encoded just like a valid payload, so the type alone decides that 4005 is
        // not taken.
        foreign.setData(QStringLiteral("application/internalPointers"), eanPayload({"4005"}));
        QVERIFY(!inGroup.canDropMimeData(&foreign, Qt::MoveAction, -1, -1, QModelIndex()));
        QVERIFY(inGroup.dropMimeData(&foreign, Qt::MoveAction, -1, -1, QModelIndex()));
        QCOMPARE(added.size(), 1);
        QCOMPARE(shown(inGroup), (QStringList{"4001", "4002", "4004"}));
        // A view asks the invalid index whether its free area takes drops, so without this flag a
        // drop beside the rows would be turned down.
        QVERIFY(inGroup.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    }
};

IV_TEST_CLASS(TestGroupMapProxy)
#include "tst_group_map_proxy.moc"
