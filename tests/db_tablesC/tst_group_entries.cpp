// The nodes of the group systems through both table classes: each keeps its
// own where definitions on the shared table, the export reads only nodes
// without deleted mark, and nodes are updated in place.

#include "TablesCFixture.h"
#include "TestMain.h"

#include "core/items/OV_GroupSystemEntry.h"
#include "db/tables/OV_GroupSystemEntryTreeItem_Db_Object.h"
#include "db/tables/OV_GroupSystemEntry_DB_Object.h"

#include <QTest>

#include <memory>

using namespace TablesC;

namespace {

// The ids count up from 10306, so GroupId is 10308 and Deleted is 10315. Names that no test uses,
// such as GroupType or Sequence, still hold their place; removing one would shift all the ids
// after it.
enum Field { Id = 10306, GroupSystemId, GroupId, GroupName, GroupType, Parent, Description, Sequence, ParentId, Deleted };

// The parent is given as the group id of another node, not as its row id. The mark is a QVariant
// because three states matter: null for no mark, 0 and 1.
OV_GroupSystemEntry node(const QUuid &system, const QString &groupId, const QString &parent, const QVariant &deleted)
{
    OV_GroupSystemEntry item;
    item.setValue(Id, QUuid::createUuid());
    item.setValue(GroupSystemId, system);
    item.setValue(GroupId, groupId);
    // The explicit QString matters when Qt's string builder is switched on, since + then yields a
    // helper type instead of a string that fits into a QVariant.
    item.setValue(GroupName, QString(groupId + QStringLiteral(" name")));
    item.setValue(Parent, parent);
    item.setValue(Deleted, deleted);
    return item;
}

template <class Item>
QStringList groupIds(const QList<Item> &rows)
{
    // Sorting makes the comparison independent of the order in which the database returns rows.
    // Duplicates stay in the list, so a group id found in two systems appears twice.
    QStringList result;
    for (const Item &row : rows)
        result.append(row.value(GroupId).toString());
    result.sort();
    return result;
}

} // namespace

// Both table classes work on the same table: tree creates, fills and changes it, and exporter only
// reads. Each test gets the same five nodes from init and refers to them by their position in the
// list.
class TestGroupEntries : public QObject
{
    Q_OBJECT
    Db db;
    QString problem;
    std::unique_ptr<OV_GroupSystemEntryTreeItem_Db_Object> tree;
    std::unique_ptr<OV_GroupSystemEntry_DB_Object> exporter;
    const QUuid system = QUuid::createUuid();
    const QUuid otherSystem = QUuid::createUuid();
    QList<OV_GroupSystemEntry> nodes;

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("group"));
        tree = std::make_unique<OV_GroupSystemEntryTreeItem_Db_Object>();
        exporter = std::make_unique<OV_GroupSystemEntry_DB_Object>();
        // Only tree goes through db.create, as the shared table must be created once. The exporter
        // is therefore given its connection by hand.
        exporter->setConnection(db.connection);
        if (problem.isEmpty())
            problem = db.create(*tree);
    }
    void init()
    {
        TABLESC_REQUIRE(problem);
        db.clear(QStringLiteral("GroupSystemEntry"));
        // In the first system root has the children a and b, and a has the child c; b is marked 0
        // and c is marked 1. The second system repeats the group id a under the parent x. Tests
        // use positions 0 (root), 1 (a) and 3 (c), so new nodes belong at the end.
        nodes = {node(system, "root", "", QVariant()), node(system, "a", "root", QVariant()),
                 node(system, "b", "root", 0), node(system, "c", "a", 1), node(otherSystem, "a", "x", QVariant())};
        QVERIFY2(tree->insert(nodes), qPrintable(tree->lastError()));
    }
    void cleanupTestCase() { db.tearDown(); }

    void treeWhereDefinitions_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("expected");
        using W = OV_GroupSystemEntryTreeItem_Db_Object;
        // A group id alone is not limited to one system, so both nodes named a are found. Adding
        // the parent or the system, as in the rows below, narrows this to one.
        QTest::newRow("1 group id") << int(W::WhereGroupId) << QVariantList{"a"} << QStringList{"a", "a"};
        QTest::newRow("2 group id, parent") << int(W::WhereGroupIdParent) << QVariantList{"a", "root"} << QStringList{"a"};
        // b and c are expected despite their marks: the where definitions of the tree do not look
        // at Deleted. Expected lists are written in sorted order to match groupIds.
        QTest::newRow("3 group system") << int(W::WhereGroupSystem) << QVariantList{system}
                                        << QStringList{"a", "b", "c", "root"};
        QTest::newRow("5 group system, group id") << int(W::WhereGroupSystemGroupId) << QVariantList{otherSystem, "a"}
                                                  << QStringList{"a"};
        QTest::newRow("6 group system, parent") << int(W::WhereGroupSystemParent) << QVariantList{system, "root"}
                                                << QStringList{"a", "b"};
        QTest::newRow("7 parent") << int(W::WhereParent) << QVariantList{"a"} << QStringList{"c"};
    }
    void treeWhereDefinitions()
    {
        QFETCH(int, where);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, expected);
        QCOMPARE(groupIds(tree->select(values, where)), expected);
    }

    // Number 0 means one thing per class, however many objects exist.
    void eachClassKeepsItsOwnNumbers()
    {
        // These objects exist beside the two members, so each class is constructed a second time.
        // That must neither add to nor replace the where definitions already in place.
        // secondExporter runs no statement and needs no connection.
        OV_GroupSystemEntryTreeItem_Db_Object secondTree;
        OV_GroupSystemEntry_DB_Object secondExporter;
        secondTree.setConnection(db.connection);
        // The order counts as well as the fields: values are bound by position, so a caller passes
        // the group id first and the parent second.
        QCOMPARE(secondTree.tableDef().bindFieldIds(OV_GroupSystemEntryTreeItem_Db_Object::WhereGroupIdParent),
                 (QList<int>{GroupId, Parent}));
        const QList<OV_GroupSystemEntry> one = secondTree.select({nodes.at(1).value(Id)}, OV_GroupSystemEntryTreeItem_Db_Object::WhereId);
        QCOMPARE(groupIds(one), QStringList{"a"});
        // Deleted 0 and 1 are marks: only the nodes without one are read.
        QCOMPARE(groupIds(exporter->select({system}, OV_GroupSystemEntry_DB_Object::WhereGroupSystemNotMarked)),
                 (QStringList{"a", "root"}));
        QCOMPARE(tree->tableName(), exporter->tableName());
    }

    void nodesAreUpdatedInPlace_data()
    {
        QTest::addColumn<int>("where");
        // With -1 no where definition is chosen and the table falls back on its own update key.
        QTest::newRow("by the update key") << -1;
        QTest::newRow("by row id (9)") << int(OV_GroupSystemEntryTreeItem_Db_Object::WhereUpdateById);
    }
    void nodesAreUpdatedInPlace()
    {
        QFETCH(int, where);
        // A copy of node c that keeps its row id, so both ways of updating can find the stored
        // row.
        OV_GroupSystemEntry moved = nodes.at(3);
        moved.setValue(Parent, QStringLiteral("b"));
        moved.setValue(GroupName, QStringLiteral("renamed"));
        QVERIFY2(tree->update({moved}, where), qPrintable(tree->lastError()));
        const QList<OV_GroupSystemEntry> read = tree->select({moved.value(Id)}, OV_GroupSystemEntryTreeItem_Db_Object::WhereId);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().value(GroupName).toString(), QStringLiteral("renamed"));
        // No node has the parent b before the update, so c can only appear here because it was
        // moved.
        QCOMPARE(groupIds(tree->select({QStringLiteral("b")}, OV_GroupSystemEntryTreeItem_Db_Object::WhereParent)),
                 QStringList{"c"});
        // The number of rows is unchanged, which rules out that the update stored a second c.
        QCOMPARE(db.count(QStringLiteral("GroupSystemEntry")), nodes.size());
    }

    void cloneKeepsTheClassDefinition()
    {
        // The caller owns the clone. It is held through the base template, yet WhereId of the
        // derived class must still work on it, so the where definitions have to come along with
        // the copy.
        std::unique_ptr<Orvelo_DB_Object<OV_GroupSystemEntry>> copy(tree->clone());
        copy->setConnection(db.connection);
        QCOMPARE(groupIds(copy->select({nodes.at(0).value(Id)}, OV_GroupSystemEntryTreeItem_Db_Object::WhereId)),
                 QStringList{"root"});
    }
};

IV_TEST_CLASS(TestGroupEntries)
#include "tst_group_entries.moc"
