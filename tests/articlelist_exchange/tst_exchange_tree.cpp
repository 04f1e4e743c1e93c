// The exchange-article node tree and the tree model over it: one node per
// article (the first of each EAN), six labelled children each, indexes and
// parents, and a tree that changes only through setArticles and clear.

#include "ExchangeArticles.h"
#include "TestMain.h"

#include "articlelist/ORV_Artikel_Nodes.h"
#include "articlelist/Orvelo_ArtikelModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using ExchangeArticles::article;

namespace {

// The position in this list is the row of the child below its article node: 0 for the attributes
// up to 5 for "Cross_Selling". The labels are compared whole, including the trailing " - " of the
// first.
const QStringList kChildLabels {QStringLiteral("Article Attributes - "), QStringLiteral("Hauptartikel"),
                                QStringLiteral("Zusatzean"), QStringLiteral("Referenz"),
                                QStringLiteral("Komponenten"), QStringLiteral("Cross_Selling")};

QString label(const QModelIndex &index)
{
    return index.data().toString();
}

// The tree model keeps the node of an index in its internal pointer. The pointer comes back as
// void *, so the cast holds just for indexes of that model; an invalid index gives null.
ORV_Artikel_Base_Node *nodeOf(const QModelIndex &index)
{
    return static_cast<ORV_Artikel_Base_Node *>(index.internalPointer());
}

// The labels of the top level in row order. The tree has a single column, so column 0 is enough.
QStringList topLabels(const QAbstractItemModel &model)
{
    QStringList labels;
    for (int row = 0; row < model.rowCount(); ++row)
        labels.append(label(model.index(row, 0)));
    return labels;
}

} // namespace

// Covers the model and, in the last tests, the nodes without a model, because the root's row check
// and the answers of a node without a parent cannot be reached through model indexes.
class TestExchangeTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(ExchangeArticles::initFields()); }

    // "eans" goes in, "shown" is what remains after repeats are dropped, in the order of first
    // appearance.
    void articlesBecomeNodes_data()
    {
        QTest::addColumn<QStringList>("eans");
        QTest::addColumn<QStringList>("shown");
        // The second EAN has the same digits as the first, written in Arabic-Indic characters.
        // They count as different, because EANs are compared as text and not as numbers.
        const QStringList distinct {QStringLiteral("4006381333931"), QStringLiteral("٤٠٠٦٣٨١٣٣٣٩٣١"),
                                    QStringLiteral("EAN-🧩-ß")};
        QTest::newRow("three distinct") << distinct << distinct;
        QTest::newRow("second repeats first")
            << QStringList {QStringLiteral("4006381333931"), QStringLiteral("4006381333931"),
                            QStringLiteral("4012345678901")}
            << QStringList {QStringLiteral("4006381333931"), QStringLiteral("4012345678901")};
        // An empty EAN is a key like any other: the first article without one gets a node, the
        // second is dropped as a repeat.
        QTest::newRow("two empty EANs")
            << QStringList {QString(), QStringLiteral("40\t01\n"), QString()}
            << QStringList {QString(), QStringLiteral("40\t01\n")};
        // The comparison is case-sensitive, so both get a node.
        QTest::newRow("case differs") << QStringList {QStringLiteral("abc"), QStringLiteral("ABC")}
                                      << QStringList {QStringLiteral("abc"), QStringLiteral("ABC")};
        QTest::newRow("none") << QStringList {} << QStringList {};
    }
    void articlesBecomeNodes()
    {
        QFETCH(QStringList, eans);
        QFETCH(QStringList, shown);
        QList<Orvelo_Artikel> articles;
        for (const QString &ean : std::as_const(eans))
            articles.append(article(ean));
        Orvelo_ArtikelTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setArticles(articles);

        QStringList expected;
        // The node puts this prefix, with its leading space, before the EAN. An article without an
        // EAN shows the bare prefix.
        for (const QString &ean : std::as_const(shown))
            expected.append(QStringLiteral(" EAN : ") + ean);
        QCOMPARE(topLabels(model), expected);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex articleIndex = model.index(row, 0);
            QCOMPARE(model.rowCount(articleIndex), 6);
            QStringList labels;
            for (int child = 0; child < 6; ++child) {
                const QModelIndex childIndex = model.index(child, 0, articleIndex);
                labels.append(label(childIndex));
                QCOMPARE(model.rowCount(childIndex), 0);
                // Index equality in Qt includes the internal pointer, so this holds only if
                // parent() leads back to the very node that index() gave out.
                QCOMPARE(model.parent(childIndex), articleIndex);
                // Children carry the article of their article node.
                QCOMPARE(nodeOf(childIndex)->article(), nodeOf(articleIndex)->article());
            }
            QCOMPARE(labels, kChildLabels);
            QVERIFY(!model.parent(articleIndex).isValid());
            // The children have rows 0 to 5; row 6 gives an invalid index.
            QVERIFY(!model.index(6, 0, articleIndex).isValid());
            // The pointers are compared: the lookup must give the article the node holds and not
            // an equal copy. This covers the empty EAN as well.
            QCOMPARE(model.articleByEan(shown.at(row)), nodeOf(articleIndex)->article());
        }
        QVERIFY(!model.index(model.rowCount(), 0).isValid());
        QVERIFY(!model.index(0, 1).isValid());
    }

    // The tree holds copies: the caller's articles may change or go.
    void treeKeepsCopies()
    {
        QList<Orvelo_Artikel> articles {article(QStringLiteral("4006381333931"), QStringLiteral("Schraube M8"))};
        Orvelo_ArtikelTreeModel model;
        model.setArticles(articles);
        // Changing the caller's article and then dropping it tests both the content and the
        // lifetime of the tree's copy. The label and the lookup still go by the old EAN.
        articles.first().setEan(QStringLiteral("changed"));
        articles.clear();
        QCOMPARE(label(model.index(0, 0)), QStringLiteral(" EAN : 4006381333931"));
        Orvelo_Artikel *held = model.articleByEan(QStringLiteral("4006381333931"));
        QVERIFY(held);
        QCOMPARE(held->value(QStringLiteral("ARTIKELNAME")).toString(), QStringLiteral("Schraube M8"));
    }

    // Asks twice for the same child and compares the node pointers. If index() made a new node on
    // each call, two indexes of one cell would be unequal, and views and persistent indexes would
    // lose track of it.
    void childrenAreMadeOnce()
    {
        Orvelo_ArtikelTreeModel model;
        model.setArticles({article(QStringLiteral("1"))});
        const QModelIndex top = model.index(0, 0);
        for (int child = 0; child < 6; ++child)
            QCOMPARE(model.index(child, 0, top).internalPointer(), model.index(child, 0, top).internalPointer());
    }

    void changesOnlyThroughSetArticlesAndClear()
    {
        Orvelo_ArtikelTreeModel model;
        model.setArticles({article(QStringLiteral("1")), article(QStringLiteral("2"))});
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Both calls are valid by their range, so the refusal comes from the model and not from a
        // bad argument. Neither may announce rows, or a view would drift away from the tree.
        QVERIFY(!model.insertRows(0, 1));
        QVERIFY(!model.removeRows(0, 1));
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("x")));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(removed.count(), 0);
        QVERIFY(!model.isModified());

        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.clear();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        // The lookup by EAN must be emptied together with the nodes, or it would still find an
        // article that has no node.
        QVERIFY(!model.articleByEan(QStringLiteral("1")));
        model.setArticles({article(QStringLiteral("3"))});
        // Filling after clear() is one more reset, so the total is two: one from clear() and one
        // from setArticles.
        QCOMPARE(reset.count(), 2);
        QCOMPARE(topLabels(model), QStringList {QStringLiteral(" EAN : 3")});
    }

    void headersAndFlags()
    {
        Orvelo_ArtikelTreeModel model;
        model.setArticles({article(QStringLiteral("1"))});
        QCOMPARE(model.columnCount(), 1);
        QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
        // The edit role gives the label too, here with data() called once with the role and once
        // with its default.
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), model.data(model.index(0, 0)));
        QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    }

    // The root on its own: rows outside 0..count add nothing.
    void rootAddsAtValidRows_data()
    {
        // With two articles in the root the valid rows are 0 to 2, where 2 appends. Row 3 and row
        // -1 are refused; they are not clamped as in the insertRows of the list model.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("front") << 0 << true << QStringList {QStringLiteral("new"), QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("middle") << 1 << true << QStringList {QStringLiteral("a"), QStringLiteral("new"), QStringLiteral("b")};
        QTest::newRow("end") << 2 << true << QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("new")};
        QTest::newRow("past the end") << 3 << false << QStringList {QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("negative") << -1 << false << QStringList {QStringLiteral("a"), QStringLiteral("b")};
    }
    void rootAddsAtValidRows()
    {
        QFETCH(int, row);
        QFETCH(bool, added);
        QFETCH(QStringList, order);
        ORV_Artikel_Root_Node root;
        QVERIFY(root.addArticle(0, article(QStringLiteral("a"))));
        QVERIFY(root.addArticle(1, article(QStringLiteral("b"))));
        // The return value tells whether the article was taken, so a caller can notice a refused
        // row.
        QCOMPARE(root.addArticle(row, article(QStringLiteral("new"))), added);
        QCOMPARE(root.rowCount(), int(order.size()));
        QStringList eans;
        for (int i = 0; i < root.rowCount(); ++i)
            eans.append(root.child(i, 0)->article()->ean());
        QCOMPARE(eans, order);
        // A refused article must not be found by its EAN either; nodes and lookup have to agree.
        QCOMPARE(root.articleByEan(QStringLiteral("new")) != nullptr, added);
        QVERIFY(!root.child(root.rowCount(), 0));
    }

    // Nodes without a parent answer the shared empty article.
    void detachedNodes()
    {
        // The null parent leaves the node without an article of its own to refer to. article()
        // then gives the shared empty one, so its result can be read without a null check, whereas
        // articleByEan gives null.
        ORV_Artikel_Hauptartikel_List_Node node(1, nullptr);
        QCOMPARE(node.article(), ORV_Artikel_Base_Node::emptyArticle());
        QVERIFY(!node.articleByEan(QStringLiteral("1")));
        QCOMPARE(node.data(1, 0).toString(), QStringLiteral("Hauptartikel"));
        QVERIFY(!node.data(1, 1).isValid());
        ORV_Artikel_Root_Node root;
        QVERIFY(root.addArticle(0, article(QStringLiteral("4006381333931"))));
        ORV_Artikel_Base_Node *articleNode = root.child(0, 0);
        // A lookup started at a child node finds the same article as one started at the root, so
        // any node can serve as the starting point.
        QCOMPARE(articleNode->child(1, 0)->articleByEan(QStringLiteral("4006381333931")),
                 root.articleByEan(QStringLiteral("4006381333931")));
        QVERIFY(!articleNode->child(-1, 0));
    }
};

IV_TEST_CLASS(TestExchangeTree)
#include "tst_exchange_tree.moc"
