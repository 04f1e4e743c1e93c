// The mass data change's tree of data-definition nodes, alone and under the
// proxy that keeps the check marks: the model protocol, the one column of
// descriptions, the flags, and the filter over real tree nodes.

#include "TreePaths.h"
#include "TestMain.h"

#include "core/datadef/OV_DataDefItem.h"
#include "models/MassDataDataTypesModel.h"
#include "models/OV_MassDataTypeProxyModel.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QTest>

namespace {

// Makes a single node without children. The description is what the tree shows and what paths are
// built from in these tests; the id turns up in the node's own path field.
OV_DataDefItemPtr defNode(const QString &dataDefId, const QString &description)
{
    OV_DataDefItemPtr node(new OV_DataDefItem);
    node->setDataDef(dataDefId);
    node->setDescription(description);
    return node;
}

// article > Preise > Staffelpreis, article > Texte, Medien > Bilder 😀,
// Klassifikation ETIM > Merkmal
OV_TreeItemPtr articleTree()
{
    // The root is a node like the others, but the model does not show it as a row, so "Preise" and
    // its siblings are the top level.
    OV_DataDefItemPtr root = defNode(QStringLiteral("article"), QStringLiteral("Artikel"));
    OV_DataDefItemPtr prices = defNode(QStringLiteral("prices"), QStringLiteral("Preise"));
    // The base-type pointer is built from the raw node, so for a moment two smart pointers refer
    // to one object. That works only with a reference count kept in the node itself; a pointer
    // type with a separate count would delete the node twice.
    prices->appendChild(OV_TreeItemPtr(defNode(QStringLiteral("scales"), QStringLiteral("Staffelpreis")).data()));
    root->appendChild(OV_TreeItemPtr(prices.data()));
    root->appendChild(OV_TreeItemPtr(defNode(QStringLiteral("texts"), QStringLiteral("Texte")).data()));
    OV_DataDefItemPtr media = defNode(QStringLiteral("media"), QStringLiteral("Medien"));
    media->appendChild(OV_TreeItemPtr(defNode(QStringLiteral("pictures"), QStringLiteral("Bilder 😀")).data()));
    root->appendChild(OV_TreeItemPtr(media.data()));
    OV_DataDefItemPtr classes = defNode(QStringLiteral("classes"), QStringLiteral("Klassifikation ETIM"));
    classes->appendChild(OV_TreeItemPtr(defNode(QStringLiteral("features"), QStringLiteral("Merkmal")).data()));
    root->appendChild(OV_TreeItemPtr(classes.data()));
    return OV_TreeItemPtr(root.data());
}


// "Artikel" is absent because the root has no row. Parents come before their children, in the
// order articleTree() appends them.
const QStringList allPaths{"Preise", "Preise/Staffelpreis", "Texte", "Medien", "Medien/Bilder 😀",
                           "Klassifikation ETIM", "Klassifikation ETIM/Merkmal"};

} // namespace

// Tests the tree model alone first and then as the source of the proxy. The tests take a new tree
// from articleTree(), so marks and moves in one cannot affect another. The last test goes below
// the paths and compares node pointers, to show that a mark belongs to a node and not to a row
// number.
class TestMassDataTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsDescriptionsInOneColumn()
    {
        MassDataDataTypesModel model;
        // Attached before the root is set, so the change from an empty to a filled model is
        // checked too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRootItem(articleTree());
        QCOMPARE(shown(model), allPaths);
        QCOMPARE(model.columnCount(), 1);
        // toString() gives an empty text for a missing header value as well, so either answer
        // passes.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
        // The other fields of a node stay reachable by their field id.
        const QModelIndex pictures = find(model, QStringLiteral("Medien/Bilder 😀"));
        QCOMPARE(pictures.data(OV_DataDefItem::FieldDataDefId).toString(), QStringLiteral("pictures"));
        // The path joins the ids of "media" and "pictures" with an underscore and leaves out the
        // root's id "article".
        QCOMPARE(pictures.data(OV_DataDefItem::FieldPath).toString(), QStringLiteral("media_pictures"));
        // No check state of its own: the marks live in the proxy.
        QVERIFY(!pictures.data(Qt::CheckStateRole).isValid());
    }

    void flags_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("expected");
        // The entries are user-checkable although this model holds no check state; the flag serves
        // the proxy on top. As the whole flag value is compared, an additional flag such as
        // Qt::ItemIsEditable would fail the test.
        const int entry = int(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The empty path stands for the invalid index in flags().
        QTest::newRow("invalid") << QString() << int(Qt::NoItemFlags);
        QTest::newRow("top level") << QStringLiteral("Preise") << entry;
        QTest::newRow("leaf") << QStringLiteral("Preise/Staffelpreis") << entry;
    }

    void flags()
    {
        QFETCH(QString, path);
        QFETCH(int, expected);
        MassDataDataTypesModel model;
        model.setRootItem(articleTree());
        const QModelIndex index = path.isEmpty() ? QModelIndex() : find(model, path);
        // Catches a path that find() could not resolve; otherwise the flags of an invalid index
        // would be compared without a hint at the real cause.
        QCOMPARE(index.isValid(), !path.isEmpty());
        QCOMPARE(int(model.flags(index)), expected);
    }

    // Repeats the main filter cases with real nodes. Matches have at most one ancestor here, since
    // the root is not a row.
    void filterOverTreeNodes_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("onlySelected");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("nothing set") << QStringList{} << QString() << false << allPaths;
        QTest::newRow("only selected, nothing checked") << QStringList{} << QString() << true << QStringList{};
        // Upper-case input finds "Staffelpreis", so the search ignores case.
        QTest::newRow("leaf match keeps its parent")
            << QStringList{} << QStringLiteral("STAFFEL") << false << QStringList{"Preise", "Preise/Staffelpreis"};
        // The star may stand for the whole text before the emoji.
        QTest::newRow("emoji") << QStringList{} << QStringLiteral("*😀") << false
                               << QStringList{"Medien", "Medien/Bilder 😀"};
        QTest::newRow("only selected: checked leaf with parent")
            << QStringList{"Klassifikation ETIM/Merkmal"} << QString() << true
            << QStringList{"Klassifikation ETIM", "Klassifikation ETIM/Merkmal"};
        // "Texte" stays for its mark although it does not match "bild"; "Medien" stays just as the
        // parent of the match.
        QTest::newRow("search and only selected")
            << QStringList{"Texte"} << QStringLiteral("bild") << true
            << QStringList{"Texte", "Medien", "Medien/Bilder 😀"};
    }

    void filterOverTreeNodes()
    {
        QFETCH(QStringList, checked);
        QFETCH(QString, search);
        QFETCH(bool, onlySelected);
        QFETCH(QStringList, expected);

        MassDataDataTypesModel source;
        // Source and proxy have a tester each, so a breach of the model contract is reported for
        // the layer where it occurs.
        QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::QtTest);
        source.setRootItem(articleTree());
        OV_MassDataTypeProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        // The marks go first, while the unfiltered proxy can still resolve the paths.
        for (const QString &path : checked)
            QVERIFY(proxy.setData(find(proxy, path), int(Qt::Checked), Qt::CheckStateRole));
        proxy.setSearchText(search);
        proxy.setShowOnlySelected(onlySelected);
        QCOMPARE(shown(proxy), expected);
        for (const QString &path : expected) {
            const QModelIndex index = find(proxy, path);
            // A parent that is shown for the sake of a match or a marked child must itself read
            // Unchecked.
            QCOMPARE(index.data(Qt::CheckStateRole).toInt(),
                     int(checked.contains(path) ? Qt::Checked : Qt::Unchecked));
        }
    }

    // The checked entries are the tree's own nodes, each once, and keep
    // their marks through filtering and a move of their parent.
    void checkedItemsAreTheNodes()
    {
        MassDataDataTypesModel source;
        source.setRootItem(articleTree());
        OV_MassDataTypeProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);

        const QModelIndex scales = find(source, QStringLiteral("Preise/Staffelpreis"));
        const QModelIndex media = find(source, QStringLiteral("Medien"));
        // The index carries its node as internal pointer. The cast from void * is valid because
        // the stored pointer has this same type; the description read below confirms that the
        // right node was reached.
        auto *scalesNode = static_cast<OV_TreeItem *>(scales.internalPointer());
        auto *mediaNode = static_cast<OV_TreeItem *>(media.internalPointer());
        QCOMPARE(scalesNode->value(OV_DataDefItem::FieldDescription).toString(), QStringLiteral("Staffelpreis"));

        proxy.selectIndexes({proxy.mapFromSource(scales), proxy.mapFromSource(media)});
        // The node is already marked by selectIndexes(), so this repeats the mark and the count
        // must stay at 2.
        QVERIFY(proxy.setData(proxy.mapFromSource(scales), int(Qt::Checked), Qt::CheckStateRole));
        const QList<void *> checked = proxy.checkedItems();
        // The size is compared separately because the set below would hide a node that was listed
        // twice.
        QCOMPARE(checked.size(), 2);
        // Compared as sets, as the order of the checked items is not part of what is tested.
        QCOMPARE(QSet<void *>(checked.begin(), checked.end()),
                 (QSet<void *>{static_cast<void *>(scalesNode), static_cast<void *>(mediaNode)}));

        proxy.setSearchText(QStringLiteral("Texte"));
        QVERIFY(!find(proxy, QStringLiteral("Preise/Staffelpreis")).isValid());
        proxy.setSearchText(QString());
        QCOMPARE(find(proxy, QStringLiteral("Preise/Staffelpreis")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        // Moving "Medien" to the top keeps its mark on the same node.
        QVERIFY(source.moveRows(QModelIndex(), media.row(), 1, QModelIndex(), 0));
        // "Medien" moved from row 2 to row 0, which pushes "Preise" and "Texte" down by one. A
        // mark stored by row number would now sit on the wrong entry.
        QCOMPARE(source.index(0, 0).data().toString(), QStringLiteral("Medien"));
        QCOMPARE(proxy.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy.checkedItems().size(), 2);

        // "Deselect all" on the top-level rows leaves the checked leaf.
        QModelIndexList topLevel;
        // Collected after the move, so these are the current rows; "Medien" is among them and
        // loses its mark.
        for (int row = 0; row < proxy.rowCount(); ++row)
            topLevel.append(proxy.index(row, 0));
        proxy.deselectIndexes(topLevel);
        // "Staffelpreis" was not in the list passed in, so its mark outlasts that of its unmarked
        // parent's level.
        QCOMPARE(proxy.checkedItems(), QList<void *>{scalesNode});
    }
};

IV_TEST_CLASS(TestMassDataTypes)
#include "tst_mass_data_types.moc"
