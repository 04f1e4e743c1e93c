/*
 * Checks how the export proxy lays a set of map entries over the article field tree: a filled
 * field gets an icon in column 0 and its export column as text in column 1. The entries arrive as
 * a multi-hash through mappedDatachanged, filed under the bare field name, so the parent path has
 * to tell fields of the same name apart. The two mapping tests build their own source model and
 * proxy and find a leaf through the proxy. The article definition they read is loaded once before
 * the first test, and init passes any load problem to the guard macro before each test.
 */
#include "TestMain.h"

#include "ArticleGenerator.h"
#include "SkipGuard.h"
#include "TestApplication.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "datadefadmin/OV_DataDefinitionRegistry.h"
#include "datadefadmin/OV_MapExportDataProxyModel.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSignalSpy>
#include <QTest>

// The field tree of the export-mapping editor marks the fields the
// mapping's entries fill.
class TestExportProxy : public QObject
{
    Q_OBJECT

    QString problem;

    // A leaf field under the top definition.
    static QModelIndex firstLeaf(const QAbstractItemModel &proxy)
    {
        // Looks only at the direct children of the one top row, so fields inside a detail are
        // never returned. If every child has children itself the result is an invalid index, which
        // the callers check first.
        const QModelIndex top = proxy.index(0, 0);
        for (int r = 0; r < proxy.rowCount(top); ++r) {
            const QModelIndex i = proxy.index(r, 0, top);
            if (!proxy.hasChildren(i))
                return i;
        }
        return QModelIndex();
    }

private slots:
    // The load result is kept instead of being checked here, so init can hand it to the guard
    // macro before each test.
    void initTestCase() { problem = ArticleGenerator::loadModel(); }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }

    void headers()
    {
        OV_MapExportDataProxyModel proxy;
        QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Source Field"));
        QCOMPARE(proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Columns in Export"));
        QVERIFY(!proxy.headerData(2, Qt::Horizontal).isValid());
        QVERIFY(!proxy.headerData(0, Qt::Vertical).isValid());
    }

    // Which entry marks the leaf: its column, under the leaf's own path or
    // under another parent, or none filed under its name.
    void mappedMarks_data()
    {
        QTest::addColumn<bool>("filed");
        QTest::addColumn<bool>("ownParent");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("columnText");
        QTest::newRow("mapped to column 3") << true << true << 3 << true << "(3)";
        // Column 0 is a real mapping and -1 is none. A check for a non-zero column would lose the
        // mark here and set one in the next row.
        QTest::newRow("mapped to column 0") << true << true << 0 << true << "(0)";
        QTest::newRow("filed, unmapped") << true << true << -1 << false << "";
        // The entry has a column and the right name, yet must not mark the leaf because the parent
        // in its path differs.
        QTest::newRow("same name, other parent") << true << false << 5 << false << "";
    }
    void mappedMarks()
    {
        QFETCH(bool, filed);
        QFETCH(bool, ownParent);
        QFETCH(int, column);
        QFETCH(bool, marked);
        QFETCH(QString, columnText);
        OV_DataDefinitionItemModel source;
        source.setRootItem(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
        OV_MapExportDataProxyModel proxy;
        proxy.setSourceModel(&source);
        const QModelIndex leaf = firstLeaf(proxy);
        QVERIFY(leaf.isValid());
        const QModelIndex leafColumn1 = proxy.index(leaf.row(), 1, leaf.parent());
        // The source's own text, taken before any entry is set; the end of the test compares
        // against it after clearing.
        const QVariant unmappedText = leafColumn1.data();
        QVERIFY(!leaf.data(Qt::DecorationRole).isValid());

        // The last element is the field and the one before it its parent, hence at least two. For
        // another parent a name is inserted before the last element: {a, f} becomes {a, other, f}.
        // The field name, and with it the hash key, stays the same.
        QStringList path = leaf.data(OV_DataDefinitionItem::FieldNamePath).toStringList();
        QVERIFY(path.size() >= 2);
        if (!ownParent)
            path.insert(path.size() - 1, QStringLiteral("Anderer \u00dcbergang"));
        ORVMapEntry entry;
        entry.setDataDefinition(path.last());
        // The path handed over includes the field's own name as its last element.
        entry.setParentDataDefs(path);
        entry.setColumn(column);
        QMultiHash<QString, ORVMapEntry> mapped;
        if (filed)
            mapped.insert(entry.dataDefinition(), entry);

        // One signal is expected for the whole update, running from the first to the last top row
        // in column 0. The leaf indexes are read again afterwards, which works only as long as the
        // update reports changed data and does not reset the model.
        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        proxy.mappedDatachanged(mapped);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex(), proxy.index(0, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(), proxy.index(proxy.rowCount() - 1, 0));

        const QVariant decoration = leaf.data(Qt::DecorationRole);
        QCOMPARE(decoration.isValid(), marked);
        // A valid variant can still hold an empty icon, so the icon itself is checked too.
        if (marked)
            QVERIFY(!decoration.value<QIcon>().isNull());
        QCOMPARE(leafColumn1.data().toString(), columnText);
        // The leaf's name in column 0 is untouched.
        QCOMPARE(leaf.data().toString(), source.data(proxy.mapToSource(leaf)).toString());

        // Cleared again: the source's own values come back.
        proxy.mappedDatachanged({});
        QVERIFY(!leaf.data(Qt::DecorationRole).isValid());
        QCOMPARE(leafColumn1.data(), unmappedText);
    }

    // Of two entries under the same name the one whose parent is the
    // item's parent is the one shown, whichever was filed first.
    void mappedEntryByParent()
    {
        OV_DataDefinitionItemModel source;
        source.setRootItem(OV_DataDefinitionRegistry::instance()->articleDefinitionItem());
        OV_MapExportDataProxyModel proxy;
        proxy.setSourceModel(&source);
        const QModelIndex leaf = firstLeaf(proxy);
        QVERIFY(leaf.isValid());
        const QStringList path = leaf.data(OV_DataDefinitionItem::FieldNamePath).toStringList();
        ORVMapEntry own;
        own.setDataDefinition(path.last());
        own.setParentDataDefs(path);
        own.setColumn(7);
        ORVMapEntry other;
        other.setDataDefinition(path.last());
        other.setParentDataDefs({QStringLiteral("x"), QStringLiteral("y"), path.last()});
        other.setColumn(2);
        // QMultiHash hands out the value inserted last first. With the own entry filed first a
        // plain lookup by name would give the other entry and show (2); both orders must give (7).
        for (bool ownFirst : {true, false}) {
            QMultiHash<QString, ORVMapEntry> mapped;
            mapped.insert(path.last(), ownFirst ? own : other);
            mapped.insert(path.last(), ownFirst ? other : own);
            proxy.mappedDatachanged(mapped);
            // mappedEntry takes an index of the source model, so the proxy index is mapped back
            // first.
            QCOMPARE(proxy.mappedEntry(proxy.mapToSource(leaf)).column(), 7);
            QCOMPARE(proxy.index(leaf.row(), 1, leaf.parent()).data().toString(), QStringLiteral("(7)"));
        }
    }
};

// The decorations are QIcon values, which need a GUI application. The other tests in this folder
// run under the same application object.
IV_TEST_APPLICATION(QGuiApplication)
IV_TEST_CLASS(TestExportProxy)
#include "tst_export_proxy.moc"
