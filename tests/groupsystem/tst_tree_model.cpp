// The group-system tree model over a stored tree: loading, edits written at
// once (the GroupId rename with its cascade, sequences, descriptions), drops
// with their rules, the entry-id payload, search and the numeric sort.

#include "GroupSystemDb.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/items/OV_GroupSystemEntry.h"
#include "groupsystem/OV_GroupSystemTreeModel.h"
#include "groupsystem/OV_GroupSystemTreeProxyModel.h"

#include <QDataStream>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

using Entry = OV_GroupSystemEntry;

// The tree as shown, siblings by Sequence: "1[10[11,12],20[21],30]".
QString shape(const OV_TreeItem *node)
{
    // The cast is unchecked, so each node passed in must be an Entry. A childless node yields its
    // GroupId alone, without brackets, which is why an emptied "20" reads "20" and not "20[]".
    QString text = static_cast<const Entry *>(node)->groupId();
    if (node->childCount() == 0)
        return text;
    QList<const OV_TreeItem *> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.append(node->child(i));
    // Children come in the model's row order, which need not follow Sequence, so they are sorted
    // here by number. Text that is no number counts as 0 and goes first; equal numbers keep their
    // row order because the sort is stable.
    std::stable_sort(children.begin(), children.end(), [](const OV_TreeItem *a, const OV_TreeItem *b) {
        return a->value(Entry::sequenceField()).toString().toInt() < b->value(Entry::sequenceField()).toString().toInt();
    });
    QStringList parts;
    for (const OV_TreeItem *child : children)
        parts.append(shape(child));
    return text + QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Looks the role number up by field name at run time, so columnEdits() can read a field from the
// model independently of the column it edited.
int fieldRole(const QString &name)
{
    return OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("GroupSystemEntry"), name);
}

// Writes a qint32 count followed by that many QUuids. The payload is well formed, so a refusal of
// it comes from the ids or the mime type, not from broken bytes.
QByteArray idPayload(const QList<QUuid> &ids)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << qint32(ids.size());
    for (const QUuid &id : ids)
        stream << id;
    return payload;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row
// starts from the same freshly stored tree and a new model. Only the database set-up is shared
// across the run.
class TestGroupSystemTreeModel : public QObject
{
    Q_OBJECT
    GroupSystemDb db;
    // Text returned by the set-up; init() checks it before touching the database, so a failed
    // set-up is reported by the tests themselves.
    QString problem;
    QUuid system;
    // A second system whose entry "x" also names "10" as parent; it shows whether a rename stays
    // within its own system.
    QUuid other;
    std::unique_ptr<OV_GroupSystemTreeModel> model;

    // The escaped pattern is not anchored and findEntries() also matches names, so a search for
    // "1" can hit "10" as well; the exact comparison picks the right entry. An unknown GroupId
    // gives an invalid index.
    QModelIndex indexOf(const QString &groupId)
    {
        for (Entry *entry : model->findEntries(QRegularExpression(QRegularExpression::escape(groupId)))) {
            if (entry->groupId() == groupId)
                return model->indexForItem(entry);
        }
        return QModelIndex();
    }
    QString treeShape() { return model->rootItem() ? shape(model->rootItem()) : QString(); }
    // Reads the database, not the model, so tests can tell an edit that was written from one that
    // is merely shown. It looks only in the main system.
    QString stored(const QString &groupId, const QString &column) { return db.entryValue(system, groupId, column); }

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("gstree")); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        db.clear();
        system = db.addSystem(QStringLiteral("Warengruppen"));
        // The arguments after the system are GroupId, Parent, GroupType and Sequence. Root "1" is
        // not added here, but the entries hang below it and the shape check at the end relies on
        // it.
        db.addEntry(system, "10", "1", "node", "1");
        db.addEntry(system, "11", "10", "leaf", "1");
        db.addEntry(system, "12", "10", "leaf", "2");
        db.addEntry(system, "20", "1", "node", "2");
        db.addEntry(system, "21", "20", "leaf", "1");
        db.addEntry(system, "30", "1", "leaf", "3");
        // These rows have two uses: the one at leaf "11" makes a drop onto it refused, and the one
        // at "10" has a Group text that must follow a rename.
        db.addMapRow(system, db.entryId(system, "11"), "11", "4006381333931");
        db.addMapRow(system, db.entryId(system, "10"), "10", "4006381333948");
        other = db.addSystem(QStringLiteral("Andere"));
        db.addEntry(other, "x", "10", "leaf", "1");
        // The add calls are not checked one by one; their failures gather in db.errors and are
        // tested once, before the model loads.
        QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
        model = std::make_unique<OV_GroupSystemTreeModel>();
        model->loadGroupSystem(system);
        QCOMPARE(treeShape(), QStringLiteral("1[10[11,12],20[21],30]"));
    }
    void cleanup() { model.reset(); }

    void loadSkipsDeletedAndCutsCycles()
    {
        // The last argument marks "40" as deleted. Its child "41" is not deleted itself but
        // vanishes too, since its parent is not in the tree.
        db.addEntry(system, "40", "1", "node", "4", 1);
        db.addEntry(system, "41", "40", "leaf", "1");
        // a and b name each other, c names itself: none reaches the root.
        db.addEntry(system, "a", "b", "leaf", "1");
        db.addEntry(system, "b", "a", "leaf", "1");
        db.addEntry(system, "c", "c", "leaf", "1");
        db.addEntry(system, "007", "30", "leaf", "1");
        model->loadGroupSystem(system);
        QCOMPARE(treeShape(), QStringLiteral("1[10[11,12],20[21],30[007]]"));
        // Eight are the root, the six entries from init() and "007". The search covers only what
        // was loaded, so "40", "41", "a", "b" and "c" are not found.
        QCOMPARE(model->findEntries(QRegularExpression(QStringLiteral(".*"))).size(), 8);
        // Leading zeros of a numeric GroupId are not shown.
        QCOMPARE(model->data(indexOf("007"), Qt::DisplayRole), QVariant(7));
        QCOMPARE(model->data(indexOf("007"), Entry::groupIdField()).toString(), QStringLiteral("007"));
        // A system without root entry leaves the tree shown.
        model->loadGroupSystem(QUuid::createUuid());
        QVERIFY(treeShape().startsWith(QStringLiteral("1[10")));
    }

    void renameGroupIdCascades()
    {
        // Taken before the rename, as no entry is called "10" afterwards. Finding the same id
        // under "15" shows that the row was updated and not replaced.
        const QUuid nodeId = db.entryId(system, "10");
        QSignalSpy expanded(model.get(), &OV_TreeItemModel::restoreExpanded);
        QVERIFY(model->setData(indexOf("10"), QStringLiteral("15"), Qt::EditRole));
        QCOMPARE(expanded.size(), 1);
        QCOMPARE(db.entryId(system, "15"), nodeId);
        QCOMPARE(stored("11", "Parent"), QStringLiteral("15"));
        QCOMPARE(stored("12", "Parent"), QStringLiteral("15"));
        // Selected by entry id, which the rename leaves alone, so the query finds the same map row
        // before and after and shows its Group text changing from "10" to "15".
        QCOMPARE(db.rows("GroupMapEntry", db.q("Group"), db.q("GroupSystemEntryId") + " = ?", {nodeId}, db.q("Group")),
                 QStringList{"15"});
        // The other system's entry naming "10" as parent keeps it.
        QCOMPARE(db.entryValue(other, "x", "Parent"), QStringLiteral("10"));
        QCOMPARE(treeShape(), QStringLiteral("1[15[11,12],20[21],30]"));
    }

    // The entry's own write fails (its GroupId is taken); the children's
    // Parent written before it is rolled back with it.
    void failedRenameChangesNothing()
    {
        QSignalSpy errors(model.get(), &OV_TreeItemModel::error);
        QVERIFY(!model->setData(indexOf("10"), QStringLiteral("20"), Qt::EditRole));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(stored("11", "Parent"), QStringLiteral("10"));
        QCOMPARE(stored("12", "Parent"), QStringLiteral("10"));
        // No condition this time: the map rows of the whole table must still carry their first
        // Group texts.
        QCOMPARE(db.rows("GroupMapEntry", db.q("Group"), QString(), {}, db.q("Group")), (QStringList{"10", "11"}));
        QCOMPARE(treeShape(), QStringLiteral("1[10[11,12],20[21],30]"));
    }

    void columnEdits_data()
    {
        QTest::addColumn<QString>("groupId");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        // The value expected after the edit, whether it was taken or refused. Entry "12" starts
        // with Sequence "2", so a refused sequence edit shows "2" again.
        QTest::addColumn<QString>("expected");
        QTest::newRow("name") << "12" << 1 << "Zange" << "GroupName" << "Zange";
        QTest::newRow("description") << "12" << 2 << "Neu" << "Description" << "Neu";
        QTest::newRow("free sequence") << "12" << 3 << "5" << "Sequence" << "5";
        // "11" has Sequence 1 under the same parent, so "12" cannot take it. The next row shows
        // that "001" is compared as the number 1 and refused too.
        QTest::newRow("sibling's sequence") << "12" << 3 << "1" << "Sequence" << "2";
        QTest::newRow("sibling's sequence, zeros") << "12" << 3 << "001" << "Sequence" << "2";
        QTest::newRow("not digits") << "12" << 3 << "2a" << "Sequence" << "2";
        QTest::newRow("empty sequence") << "30" << 3 << "" << "Sequence" << "";
    }
    void columnEdits()
    {
        QFETCH(QString, groupId);
        QFETCH(int, column);
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // The result is not checked, because the rows mix accepted and refused edits; the stored
        // and the shown value decide.
        model->setData(indexOf(groupId).siblingAtColumn(column), value, Qt::EditRole);
        QCOMPARE(db.entryId(system, groupId).isNull(), false);
        QCOMPARE(stored(groupId, field), expected);
        QCOMPARE(model->data(indexOf(groupId), fieldRole(field)).toString(), expected);
    }

    void drops_data()
    {
        // An empty target means an invalid parent index, and row -1 a drop onto the target instead
        // of between its children. "types" and "sequences" hold "GroupId:value" pairs separated by
        // spaces; an empty text checks nothing.
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("types");
        QTest::addColumn<QString>("sequences");
        const int move = Qt::MoveAction;
        QTest::newRow("onto leaf with map rows") << QStringList{"21"} << "11" << -1 << move << false
                                                 << "1[10[11,12],20[21],30]" << "" << "";
        // Both ends change type: "20" loses its only child and becomes a leaf, while "30" gains
        // its first and becomes a node.
        QTest::newRow("onto leaf without rows") << QStringList{"21"} << "30" << -1 << move << true
                                                << "1[10[11,12],20,30[21]]" << "20:leaf 30:node" << "21:1";
        // "10" still has "11" and stays a node. The dropped "12" goes behind "21", whose Sequence
        // is 1, and so gets 2.
        QTest::newRow("one of two onto a node") << QStringList{"12"} << "20" << -1 << move << true
                                                << "1[10[11],20[21,12],30]" << "10:node 20:node" << "12:2";
        // Row 9 lies beyond the two children of "10", so "21" is put last.
        QTest::newRow("between rows past the end") << QStringList{"21"} << "10" << 9 << move << true
                                                   << "1[10[11,12,21],20,30]" << "20:leaf" << "11:1 12:2 21:3";
        // Inserting at row 0 renumbers the siblings: "30" takes 1, "11" moves from 1 to 2 and "12"
        // from 2 to 3.
        QTest::newRow("between rows at the top") << QStringList{"30"} << "10" << 0 << move << true
                                                 << "1[10[30,11,12],20[21]]" << "" << "30:1 11:2 12:3";
        QTest::newRow("target move") << QStringList{"12"} << "30" << -1 << int(Qt::TargetMoveAction) << true
                                     << "1[10[11],20[21],30[12]]" << "30:node" << "12:1";
        QTest::newRow("copy") << QStringList{"21"} << "30" << -1 << int(Qt::CopyAction) << false
                              << "1[10[11,12],20[21],30]" << "" << "";
        QTest::newRow("onto the root level") << QStringList{"21"} << "" << -1 << move << false
                                             << "1[10[11,12],20[21],30]" << "" << "";
        // Accepting this would make "10" a descendant of itself and cut the branch off from the
        // root.
        QTest::newRow("onto its own child") << QStringList{"10"} << "12" << -1 << move << false
                                            << "1[10[11,12],20[21],30]" << "" << "";
        // The two come from different parents and are numbered in the order dragged. "20" is
        // emptied and turns into a leaf, "10" keeps "12".
        QTest::newRow("two at once") << QStringList{"11", "21"} << "30" << -1 << move << true
                                     << "1[10[12],20,30[11,21]]" << "20:leaf 30:node" << "11:1 21:2";
    }
    void drops()
    {
        QFETCH(QStringList, dragged);
        QFETCH(QString, target);
        QFETCH(int, row);
        QFETCH(int, action);
        QFETCH(bool, accepted);
        QFETCH(QString, shape);
        QFETCH(QString, types);
        QFETCH(QString, sequences);
        QModelIndexList indexes;
        for (const QString &groupId : dragged) {
            const QModelIndex index = indexOf(groupId);
            // Two indexes per entry, as a view selecting whole rows delivers them; the expected
            // shapes still hold each entry once.
            indexes << index << index.siblingAtColumn(1);
        }
        // mimeData() hands ownership to the caller, hence the unique_ptr.
        std::unique_ptr<QMimeData> data(model->mimeData(indexes));
        QVERIFY(data);
        const QModelIndex parent = target.isEmpty() ? QModelIndex() : indexOf(target);
        QCOMPARE(model->dropMimeData(data.get(), Qt::DropAction(action), row, 0, parent), accepted);
        QCOMPARE(treeShape(), shape);
        // The pair is rebuilt from its GroupId and the stored value: "20:leaf" becomes "20:" plus
        // the GroupType of "20". A mismatch then names the entry as well as the value.
        for (const QString &pair : types.split(' ', Qt::SkipEmptyParts))
            QCOMPARE(pair.section(':', 0, 0) + ':' + stored(pair.section(':', 0, 0), "GroupType"), pair);
        for (const QString &pair : sequences.split(' ', Qt::SkipEmptyParts))
            QCOMPARE(pair.section(':', 0, 0) + ':' + stored(pair.section(':', 0, 0), "Sequence"), pair);
        for (const QString &groupId : dragged) {
            if (accepted)
                QCOMPARE(stored(groupId, "Parent"), target);
        }
    }

    void foreignPayloads_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("payload");
        // Announces one id but supplies eight bytes, while a streamed QUuid takes sixteen, so
        // reading runs off the end of the data.
        const QByteArray addressLike = [] {
            QByteArray bytes;
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << qint32(1) << qint64(0x7ffd12345678);
            return bytes;
        }();
        QTest::newRow("addresses") << OV_GroupSystemTreeModel::mimeType << addressLike;
        // Read big-endian, QDataStream's default, the count is 2147483647 with only two bytes
        // behind it. A reader must not reserve memory or loop on the count alone.
        QTest::newRow("huge count") << OV_GroupSystemTreeModel::mimeType << QByteArray("\x7f\xff\xff\xff\x01\x02", 6);
        QTest::newRow("unknown id") << OV_GroupSystemTreeModel::mimeType << idPayload({QUuid::createUuid()});
        QTest::newRow("empty") << OV_GroupSystemTreeModel::mimeType << QByteArray();
        QTest::newRow("other type") << QStringLiteral("application/eanList") << idPayload({QUuid::createUuid()});
    }
    void foreignPayloads()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, payload);
        QMimeData data;
        data.setData(type, payload);
        QVERIFY(!model->dropMimeData(&data, Qt::MoveAction, -1, 0, indexOf("30")));
        QCOMPARE(treeShape(), QStringLiteral("1[10[11,12],20[21],30]"));
        // The target must not have been turned into a node before the payload was refused.
        QCOMPARE(stored("30", "GroupType"), QStringLiteral("leaf"));
    }

    void findEntriesInPreOrder()
    {
        // "2" does not match the pattern by GroupId, only by its name "1 Sonder". It sits below
        // "30", so in pre-order it comes last.
        db.addEntry(system, "2", "30", "leaf", "1", 0, "1 Sonder");
        model->loadGroupSystem(system);
        // The converted wildcard is anchored at both ends, so "1*" means "starts with 1" and
        // leaves "21" out.
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(QStringLiteral("1*")),
                                         QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        for (Entry *entry : model->findEntries(pattern))
            found.append(entry->groupId());
        QCOMPARE(found, (QStringList{"1", "10", "11", "12", "2"}));
    }

    void proxySortsSequencesAsNumbers_data()
    {
        QTest::addColumn<QStringList>("sequences");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers") << QStringList{"10", "2", "1"} << QStringList{"1", "2", "10"};
        // As text "010" would sort before "9"; as numbers the order is 0, 9, 10. The value is also
        // read back without its leading zero.
        QTest::newRow("zeros") << QStringList{"010", "9", "0"} << QStringList{"0", "9", "10"};
        // No number is smaller than another: the source order stays.
        QTest::newRow("no numbers") << QStringList{"b", "a", "c"} << QStringList();
    }
    void proxySortsSequencesAsNumbers()
    {
        QFETCH(QStringList, sequences);
        QFETCH(QStringList, expected);
        // The new children get the GroupIds "31", "32" and "33" in the order of the list.
        for (int i = 0; i < sequences.size(); ++i)
            db.addEntry(system, QString::number(31 + i), "30", "leaf", sequences.at(i));
        model->loadGroupSystem(system);
        OV_GroupSystemTreeProxyModel proxy;
        proxy.setSourceModel(model.get());
        proxy.sort(3, Qt::AscendingOrder);
        const QModelIndex sourceParent = indexOf("30");
        const QModelIndex parent = proxy.mapFromSource(sourceParent);
        // The order in which the model loads such siblings is not fixed here, so it is read from
        // the source rows and the proxy must repeat it.
        if (expected.isEmpty()) {
            for (int row = 0; row < model->rowCount(sourceParent); ++row)
                expected.append(model->index(row, 3, sourceParent).data().toString());
        }
        QStringList order;
        for (int row = 0; row < proxy.rowCount(parent); ++row)
            order.append(proxy.index(row, 3, parent).data(Qt::EditRole).toString());
        QCOMPARE(order, expected);
    }
};

IV_TEST_CLASS(TestGroupSystemTreeModel)
#include "tst_tree_model.moc"
