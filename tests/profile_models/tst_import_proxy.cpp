/*
 * Checks the import proxy over a hand-built article tree: which rows its filters let through, what
 * its columns and icons show, and what a drag of its rows carries. The tree is built anew in init,
 * and a test sets map entries on the nodes before it gives the root to a source model and puts the
 * proxy on top. The loaded data definitions matter as well, because the key icon is tested with a
 * field name looked up in them. The drag test decodes the payload with QDataStream, so it fixes
 * the format a drop target has to read.
 */
#include "TestMain.h"

#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "TestApplication.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_MapImportDataProxyModel.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The target-field tree of the import-mapping editor over a small tree:
// article with the leaves EAN and Name, the detail Texte (leaf Langtext_EAN)
// and the detail Preise (leaf Betrag).
class TestImportProxy : public QObject
{
    Q_OBJECT

    QString problem;
    // Rebuilt for every test, so entries set on nodes in one test do not reach the next.
    std::unique_ptr<OV_DataDefinitionItem> root;
    // Points into the tree under root and is set again by each init; use it only inside a test.
    OV_DataDefinitionItem *ean = nullptr;

    // Returns the new node so that a caller can hang further fields below it, as init does for the
    // two details.
    static OV_DataDefinitionItem *add(OV_DataDefinitionItem *parent, const QString &name, int id)
    {
        auto *node = new OV_DataDefinitionItem(id);
        node->setName(name);
        node->setDisplayName(name);
        parent->appendChild(node);
        return node;
    }
    // The names of the rows the proxy shows, depth first.
    static QStringList shown(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
    {
        // Each name is followed at once by the names of its subtree, so one flat list fixes both
        // the visible rows and their order. Levels are not told apart in the result.
        QStringList names;
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex i = model.index(r, 0, parent);
            names << i.data().toString();
            names << shown(model, i);
        }
        return names;
    }

private slots:
    void initTestCase() { problem = ArticleGenerator::loadModel(); }
    void init()
    {
        // Comes before the tree is built, since the tests also depend on the loaded definitions.
        IV_REQUIRE_NO_PROBLEM(problem);
        root = std::make_unique<OV_DataDefinitionItem>(1);
        root->setName(QStringLiteral("article"));
        root->setDisplayName(QStringLiteral("article"));
        ean = add(root.get(), QStringLiteral("EAN"), 2);
        add(root.get(), QStringLiteral("Name"), 3);
        OV_DataDefinitionItem *texts = add(root.get(), QStringLiteral("Texte"), 4);
        add(texts, QStringLiteral("Langtext_EAN"), 5);
        OV_DataDefinitionItem *prices = add(root.get(), QStringLiteral("Preise"), 6);
        add(prices, QStringLiteral("Betrag"), 7);
    }
    void cleanup() { root.reset(); }

    void filter_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("onlyMapped");
        QTest::addColumn<QString>("alwaysShown");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("everything") << "" << false << ""
                                    << QStringList{"article", "EAN", "Name", "Texte", "Langtext_EAN", "Preise", "Betrag"};
        // Texte does not contain the pattern itself; it stays because its leaf Langtext_EAN does.
        // Preise has no such leaf and goes.
        QTest::newRow("ean, any case") << "eAn" << false << ""
                                       << QStringList{"article", "EAN", "Texte", "Langtext_EAN"};
        // A branch passes by its own name; a deeper branch needs its parent
        // to pass.
        QTest::newRow("branch by its own name") << "ti" << false << "" << QStringList{"article"};
        // Preise matches, but article above it neither matches nor has a matching leaf directly
        // below, so nothing is shown from the top down.
        QTest::newRow("nested branch under a rejected one") << "preis" << false << "" << QStringList{};
        QTest::newRow("no match") << "xyz" << false << "" << QStringList{};
        // Only EAN carries a column among the leaves. Name, Texte and Preise have no mapping and
        // drop out.
        QTest::newRow("only mapped") << "" << true << "" << QStringList{"article", "EAN"};
        // Both conditions must hold: Langtext_EAN matches the text but is not mapped, so it goes
        // and Texte with it.
        QTest::newRow("only mapped and ean") << "ean" << true << "" << QStringList{"article", "EAN"};
        QTest::newRow("names set, no pattern") << "" << false << "EAN" << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, onlyMapped);
        QFETCH(QString, alwaysShown);
        QFETCH(QStringList, rows);
        // The same two entries are set for every data row: a column on the EAN leaf and a constant
        // on the root. They matter to the rows that ask for mapped fields only.
        ORVMapEntry mapped;
        mapped.setColumn(2);
        ean->setMapEntry(mapped);
        ORVMapEntry constant;
        constant.setConstValue(QStringLiteral("9,99"));
        root->setMapEntry(constant);
        OV_DataDefinitionItemModel source;
        source.setRootItem(root.get());
        OV_MapImportDataProxyModel proxy;
        proxy.setSourceModel(&source);
        proxy.setFilterText(pattern);
        proxy.setShowOnlyMapped(onlyMapped);
        if (!alwaysShown.isEmpty())
            proxy.addAlwaysShownName(alwaysShown);
        QCOMPARE(shown(proxy), rows);
    }

    void columnsAndMarks()
    {
        ORVMapEntry mapped;
        mapped.setColumn(4);
        ean->setMapEntry(mapped);
        // A detail whose definition has a key, with its first key field.
        QString owner;
        QString keyName;
        // Takes the first of these names whose loaded definition has a key and reports the first
        // key field as one. The test for an empty key must come before first(), which may not be
        // called on an empty list. If no name fits, keyName stays empty and the test fails right
        // after the loop.
        for (const QString &name : {QStringLiteral("Medien"), QStringLiteral("VK_PREIS"), QStringLiteral("article")}) {
            const OV_DataDef def = OV_DataObjectManager::instance()->dataDefinition(name);
            if (!def.key().isEmpty() && def.isKeyField(def.key().first())) {
                owner = name;
                keyName = def.key().first();
                break;
            }
        }
        QVERIFY(!keyName.isEmpty());
        // The owner becomes the last child of article, after Texte and Preise, and the key field
        // its only child. The lookup of the key row below counts on both.
        add(add(root.get(), owner, 8), keyName, 9);
        OV_DataDefinitionItemModel source;
        source.setRootItem(root.get());
        OV_MapImportDataProxyModel proxy;
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.columnCount(), source.columnCount());
        const QStringList headers{"Data ID", "Import Column", "List seperator", "Const Value", "Sequence"};
        for (int s = 0; s < headers.size(); ++s)
            QCOMPARE(proxy.headerData(s, Qt::Horizontal).toString(), headers.at(s));
        const QModelIndex article = proxy.index(0, 0);
        const QModelIndex eanRow = proxy.index(0, 0, article);
        const QModelIndex nameRow = proxy.index(1, 0, article);
        QCOMPARE(eanRow.data().toString(), QStringLiteral("EAN"));
        // Column 1 shows the column of the entry set on the node at the start of the test.
        QCOMPARE(proxy.index(0, 1, article).data().toInt(), 4);
        // An unmapped field shows no column (not -1).
        QVERIFY(!proxy.index(1, 1, article).data().isValid());

        // The owner was appended last, so it is found at rowCount - 1 without relying on the
        // number of fields before it.
        const QModelIndex keyRow = proxy.index(0, 0, proxy.index(proxy.rowCount(article) - 1, 0, article));
        QCOMPARE(keyRow.data().toString(), keyName);
        // Only the key field carries an icon here. Neither the plain field Name nor the branch
        // article may have one.
        QVERIFY(!keyRow.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!nameRow.data(Qt::DecorationRole).isValid());
        QVERIFY(!article.data(Qt::DecorationRole).isValid());

        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        // Even an empty set of entries is announced, and with one signal only.
        proxy.mappedDatachanged({});
        QCOMPARE(changed.size(), 1);
    }

    // Two cells of one row give one entry; the branch and the leaf both
    // travel by name with their owner flag.
    void dragData()
    {
        OV_DataDefinitionItemModel source;
        source.setRootItem(root.get());
        OV_MapImportDataProxyModel proxy;
        proxy.setSourceModel(&source);
        const QModelIndex article = proxy.index(0, 0);
        // Rows 0 and 2 below article are EAN and Texte. EAN is passed with two of its cells and
        // must still count once.
        std::unique_ptr<QMimeData> data(
            proxy.mimeData({proxy.index(0, 0, article), proxy.index(0, 1, article), proxy.index(2, 0, article)}));
        QVERIFY(data->hasFormat(QStringLiteral("ovDataType")));
        // The payload is a streamed hash from name to flag. Reading it with another type would
        // give wrong data or a bad stream status, so writer and reader must agree on
        // QHash<QString, bool>.
        QDataStream in(data->data(QStringLiteral("ovDataType")));
        QHash<QString, bool> fields;
        in >> fields;
        QCOMPARE(in.status(), QDataStream::Ok);
        // The keys are compared as a set because the order within a hash is not fixed.
        QCOMPARE(QSet<QString>(fields.keyBegin(), fields.keyEnd()), (QSet<QString>{"EAN", "Texte"}));
    }
};

// The folder runs under the GUI application (tst_export_proxy.cpp).
IV_TEST_CLASS(TestImportProxy)
#include "tst_import_proxy.moc"
