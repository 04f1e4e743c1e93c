#include "TestMain.h"

#include "datadefadmin/OV_DataDefinitionItem.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "profiles/OV_DefinedConstValuesModel.h"
#include "profiles/OV_ImportColumnModel.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Drops of import column and constant rows on the data-definition tree:
// article with the fields EAN and Name and the detail Preise (field Betrag).
class TestDataDefItemDrop : public QObject
{
    Q_OBJECT

    std::unique_ptr<OV_DataDefinitionItem> root;
    OV_DataDefinitionItemModel model;
    OV_ImportColumnModel columns;
    OV_DefinedConstValuesModel constantRows;

    static OV_DataDefinitionItem *add(OV_DataDefinitionItem *parent, const QString &name, int id)
    {
        auto *node = new OV_DataDefinitionItem(id);
        node->setName(name);
        node->setDisplayName(name);
        parent->appendChildCopy(node);
        return node;
    }
    OV_DataDefinitionItem *node(const QString &name) const
    {
        if (OV_DataDefinitionItem *top = root->child(name, 0))
            return top;
        return root->child(QStringLiteral("Preise"), 0)->child(name, 0);
    }
    QModelIndex at(const QString &name) const { return model.indexOfItem(node(name)); }
    bool drop(const QList<int> &rows, const QString &target)
    {
        QModelIndexList indexes;
        for (int row : rows)
            indexes << columns.index(row, 0);
        std::unique_ptr<QMimeData> mime(columns.mimeData(indexes));
        return model.dropMimeData(mime.get(), Qt::CopyAction, -1, -1, at(target));
    }
    QStringList mappedNames() const
    {
        QStringList names;
        for (const ORVMapEntry &entry : model.mappingEntries()) {
            names << entry.dataDefinition();
            for (const ORVMapEntry &child : entry.childList())
                names << entry.dataDefinition() + QLatin1Char('/') + child.dataDefinition();
        }
        return names;
    }

private slots:
    void init()
    {
        root = std::make_unique<OV_DataDefinitionItem>(1);
        root->setName(QStringLiteral("article"));
        add(root.get(), QStringLiteral("EAN"), 2);
        add(root.get(), QStringLiteral("Name"), 3);
        OV_DataDefinitionItem *prices = add(root.get(), QStringLiteral("Preise"), 4);
        prices->setIsDetail(true);
        add(prices, QStringLiteral("Betrag"), 5);
        model.setRootItem(root.get());
        QList<OV_ImportColumnDef> defs;
        for (int i = 0; i < 3; ++i) {
            OV_ImportColumnDef column;
            column.setId(QUuid::createUuid());
            column.setPosition(i);
            column.setName(QStringLiteral("c%1").arg(i));
            defs << column;
        }
        columns.setColumns(defs);
        constantRows.setConstValues({});
    }
    void cleanup() { model.setRootItem(nullptr); }

    // Two rows dropped at once: only the first is assigned. A row feeds one
    // field: dropped on a second one it leaves the first. Below a detail the
    // entry sits in its detail's group.
    void assignments()
    {
        QVERIFY(drop({1, 2}, QStringLiteral("Name")));
        QCOMPARE(node(QStringLiteral("Name"))->mapEntry().column(), 1);
        QCOMPARE(mappedNames(), QStringList{"Name"});
        QVERIFY(drop({1}, QStringLiteral("Betrag")));
        QVERIFY(!node(QStringLiteral("Name"))->isMapped());
        QCOMPARE(mappedNames(), (QStringList{"Preise", "Preise/Betrag"}));
        QCOMPARE(model.mappingEntries().first().childList().first().importColumnId(), columns.columnAt(1).id());
    }

    // On a field fed by another row: first the other row is told (no
    // definition, so its target text empties), then the new assignment.
    void dropOnAFedField()
    {
        QVERIFY(drop({0}, QStringLiteral("EAN")));
        QSignalSpy mapped(&model, &OV_DataDefinitionItemModel::columnMapped);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(drop({2}, QStringLiteral("EAN")));
        QCOMPARE(mapped.count(), 2);
        const auto first = mapped.at(0).at(0).value<ORVMapEntry>();
        QCOMPARE(first.importColumnId(), columns.columnAt(0).id());
        QCOMPARE(first.dataDefinition(), QString());
        const auto second = mapped.at(1).at(0).value<ORVMapEntry>();
        QCOMPARE(second.importColumnId(), columns.columnAt(2).id());
        QCOMPARE(second.dataDefPath(), (QStringList{"article", "EAN"}));
        QVERIFY(changed.count() >= 1);
    }

    // A constant (position -1) maps by its value; data holding both formats
    // is read as the constant.
    void constantDrops_data()
    {
        QTest::addColumn<bool>("bothFormats");
        QTest::newRow("constant") << false;
        QTest::newRow("both formats") << true;
    }
    void constantDrops()
    {
        QFETCH(bool, bothFormats);
        constantRows.addConstValue(QStringLiteral("Land"), 0, QStringLiteral("DE"));
        std::unique_ptr<QMimeData> mime(constantRows.mimeData({constantRows.index(0, 0)}));
        std::unique_ptr<QMimeData> column(columns.mimeData({columns.index(0, 0)}));
        if (bothFormats)
            mime->setData(QStringLiteral("ovColumnDef"), column->data(QStringLiteral("ovColumnDef")));
        QVERIFY(model.dropMimeData(mime.get(), Qt::CopyAction, -1, -1, at(QStringLiteral("Name"))));
        const ORVMapEntry entry = node(QStringLiteral("Name"))->mapEntry();
        QCOMPARE(entry.column(), -1);
        QCOMPARE(entry.constValue(), QStringLiteral("DE"));
        QVERIFY(node(QStringLiteral("Name"))->isMapped());
    }

    // Drops outside a field, without a known format or with an empty drag
    // change nothing.
    void refused()
    {
        std::unique_ptr<QMimeData> mime(columns.mimeData({columns.index(0, 0)}));
        QVERIFY(!model.dropMimeData(mime.get(), Qt::CopyAction, -1, -1, QModelIndex()));
        QVERIFY(!model.dropMimeData(mime.get(), Qt::CopyAction, -1, -1, model.index(0, 0)));
        QMimeData other;
        other.setText(QStringLiteral("EAN"));
        QVERIFY(!model.dropMimeData(&other, Qt::CopyAction, -1, -1, at(QStringLiteral("EAN"))));
        std::unique_ptr<QMimeData> empty(columns.mimeData({}));
        QVERIFY(!model.dropMimeData(empty.get(), Qt::CopyAction, -1, -1, at(QStringLiteral("EAN"))));
        QVERIFY(model.mappingEntries().isEmpty());
    }

    // The list separator takes one character at most; every cell takes
    // drops.
    void listSeparator()
    {
        const QModelIndex cell = at(QStringLiteral("EAN")).sibling(at(QStringLiteral("EAN")).row(), 2);
        QVERIFY(!model.setData(cell, QStringLiteral("||")));
        QVERIFY(model.setData(cell, QStringLiteral("|")));
        QCOMPARE(node(QStringLiteral("EAN"))->mapEntry().listSeperator(), QStringLiteral("|"));
        QVERIFY(model.setData(cell, QString()));
        QVERIFY(model.flags(cell) & Qt::ItemIsDropEnabled);
        QVERIFY(!(model.flags(at(QStringLiteral("EAN"))) & Qt::ItemIsEditable));
    }
};

IV_TEST_CLASS(TestDataDefItemDrop)
#include "tst_datadef_item_drop.moc"
