/*
 * Tests the article list row from three sides: what it stores, how it sits in a tree of rows, and
 * how it borrows a missing value from its base article. Small helpers build rows whose ids derive
 * from plain numbers and turn a parent's children back into numbers, so an expected tree reads as
 * a short integer list. Ordinary fields live in a value table, while the base article id is kept
 * apart from it, so the two are checked separately. Inheritance goes through a static cache
 * pointer that every row shares, which is why it has to be cleared between tests.
 */
#include "TestMain.h"

#include "core/items/OV_ArticleListItem.h"

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QTest>
#include <QUuid>
#include <QVariant>

#include <functional>

namespace {

using Row = OV_ArticleListItem;
using RowPtr = OV_ArticleListItemPtr;

// Pads n with zeros to twelve decimal digits, so 42 ends in 000000000042 and childIds() can read
// the number back from the text. The fixed groups keep the result from being a null uuid even for
// n = 0.
QUuid uuidOf(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// An idNumber of 0 or less leaves the id field unset, which makes id() return a null uuid. Flags
// of 0 set no bit.
RowPtr row(int idNumber, int flags = 0)
{
    RowPtr r(new Row);
    if (idNumber > 0)
        r->setValue(int(Row::FieldId), uuidOf(idNumber));
    r->setFlags(flags, true);
    return r;
}

// The ids of the node's children in row order (0 for a null id).
QList<int> childIds(const OV_TreeItem &parent)
{
    QList<int> ids;
    for (const OV_TreeItemPtr &child : parent.children()) {
        // The cast needs every child to be a Row, which holds here because the tests add children
        // only as rows.
        const QUuid id = static_cast<const Row *>(child.data())->id();
        ids.append(id.isNull() ? 0 : id.toString(QUuid::WithoutBraces).right(12).toInt());
    }
    return ids;
}

// Asks each child for its own row number instead of counting positions, so a comparison with {0,
// 1, 2} fails when a child's number disagrees with its place in the list.
QList<int> rowNumbers(const OV_TreeItem &parent)
{
    QList<int> rows;
    for (const OV_TreeItemPtr &child : parent.children())
        rows.append(child->row());
    return rows;
}

// A list-row cache stand-in: rows by id, counting the lookups.
class FakeRowLookup : public OV_ArticleListRowLookup
{
public:
    // The returned pointer leads into the hash itself, so it is good only until rows is changed. A
    // miss gives nullptr and still counts as a lookup.
    OV_ArticleListItem *rowById(const QUuid &id) override
    {
        ++asked;
        auto it = rows.find(id);
        return it == rows.end() ? nullptr : &it.value();
    }
    QHash<QUuid, OV_ArticleListItem> rows;
    int asked = 0;
};

} // namespace

// Has to stand at global scope, because the macro specialises a Qt template. The Build alias in
// hasFlags_data() names this same type.
Q_DECLARE_METATYPE(std::function<RowPtr()>)

class TestListRow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one.
    // effectiveValue() points the static at a cache on its own stack, so without the reset the
    // next test would start with a dangling pointer.
    void cleanup() { OV_ArticleListItem::m_pArticleCache = nullptr; }

    // id() has to understand a uuid, its 16 raw bytes and its text with or without braces.
    // Whatever cannot be read as one of these yields a null uuid.
    void idReadsEveryStoredForm_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QUuid>("expected");
        const QUuid id = uuidOf(42);
        QTest::newRow("unset") << QVariant() << QUuid();
        QTest::newRow("uuid") << QVariant::fromValue(id) << id;
        QTest::newRow("rfc 4122 bytes") << QVariant(id.toRfc4122()) << id;
        QTest::newRow("text with braces") << QVariant(id.toString()) << id;
        QTest::newRow("text without braces") << QVariant(id.toString(QUuid::WithoutBraces)) << id;
        // One byte short of the 16 that a binary uuid needs, so the value must be rejected as a
        // whole and not padded.
        QTest::newRow("15 bytes") << QVariant(id.toRfc4122().left(15)) << QUuid();
        QTest::newRow("no uuid text") << QVariant(QStringLiteral("Grüße 👋")) << QUuid();
    }
    void idReadsEveryStoredForm()
    {
        QFETCH(QVariant, stored);
        QFETCH(QUuid, expected);
        Row r;
        r.setValue(int(Row::FieldId), stored);
        QCOMPARE(r.id(), expected);
    }

    // A written base article id is turned into a uuid on the way in. Unreadable text, a number or
    // a null variant ends up as a null uuid, yet setValue() still returns true for them.
    void baseArticleIdLivesInTheRecord_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QUuid>("expected");
        const QUuid id = uuidOf(7);
        QTest::newRow("never written") << false << QVariant() << QUuid();
        QTest::newRow("uuid") << true << QVariant::fromValue(id) << id;
        QTest::newRow("rfc 4122 bytes") << true << QVariant(id.toRfc4122()) << id;
        QTest::newRow("text") << true << QVariant(id.toString()) << id;
        QTest::newRow("unreadable text") << true << QVariant(QStringLiteral("M8/20 Schraube")) << QUuid();
        QTest::newRow("number") << true << QVariant(12) << QUuid();
        QTest::newRow("null variant") << true << QVariant() << QUuid();
    }
    void baseArticleIdLivesInTheRecord()
    {
        QFETCH(bool, write);
        QFETCH(QVariant, written);
        QFETCH(QUuid, expected);
        Row r;
        // The first data row skips the write, so it tests what a newly constructed row answers.
        if (write)
            QVERIFY(r.setValue(int(Row::FieldBaseArticleId), written));
        const QVariant read = r.value(int(Row::FieldBaseArticleId));
        // Always a valid variant holding a uuid, never the value table's entry.
        QVERIFY(read.isValid());
        // The type is compared as well, because toUuid() alone would also accept a variant that
        // still held the text form.
        QCOMPARE(read.metaType(), QMetaType::fromType<QUuid>());
        QCOMPARE(read.toUuid(), expected);
        QCOMPARE(r.baseArticleId(), expected);
        // Setting the base article id leaves no trace in the value table or the original values,
        // and it does not mark the row as modified.
        QVERIFY(!r.values().contains(int(Row::FieldBaseArticleId)));
        QVERIFY(r.originalValues().isEmpty());
        QVERIFY(!r.isModified());
    }

    // Unlike the base article id, an unset ordinary field answers with an invalid variant.
    void otherFieldsGoToTheValueTable()
    {
        Row r;
        QVERIFY(!r.value(int(Row::FieldEan)).isValid());
        r.setValue(int(Row::FieldEan), QStringLiteral("4006381333931"));
        QCOMPARE(r.value(int(Row::FieldEan)).toString(), QStringLiteral("4006381333931"));
        QVERIFY(r.values().contains(int(Row::FieldEan)));
        // No default is applied to an unset field.
        QVERIFY(!r.value(int(Row::FieldDeleted)).isValid());
    }

    // A copy starts with the original's values, flags and base article id, and later writes to the
    // copy must not reach the original. Children cannot belong to two parents, so copying a row
    // moves them.
    void copiesShareTheRecordUntilAWrite()
    {
        RowPtr child = row(2);
        Row original;
        original.setValue(int(Row::FieldId), uuidOf(1));
        original.setValue(int(Row::FieldBaseArticleId), uuidOf(9));
        original.setFlags(Row::PackageFlag, true);
        original.addChildRow(child);

        Row copy(original);
        QCOMPARE(copy.baseArticleId(), uuidOf(9));
        QCOMPARE(copy.flags(), qint32(Row::PackageFlag));
        QCOMPARE(copy.childById(uuidOf(2)), child.data());
        // The copy takes the children; its own place is empty.
        QCOMPARE(copy.childCount(), 1);
        QCOMPARE(child->parentItem(), static_cast<OV_TreeItem *>(&copy));
        // A row of -1 means the copy has no parent, whatever place the original had.
        QCOMPARE(copy.row(), -1);

        // Both writes go to the copy only: the original keeps PackageFlag and base id 9 while the
        // copy now has base id 8.
        copy.setFlags(Row::SparePartFlag, true);
        copy.setValue(int(Row::FieldBaseArticleId), uuidOf(8));
        QCOMPARE(original.flags(), qint32(Row::PackageFlag));
        QCOMPARE(original.baseArticleId(), uuidOf(9));
        QCOMPARE(copy.baseArticleId(), uuidOf(8));

        // Assignment over an existing row must carry the same data as copy construction. The
        // source is read after the copy was changed, so base id 9 also shows that it stayed
        // untouched.
        Row assigned;
        assigned = original;
        QCOMPARE(assigned.baseArticleId(), uuidOf(9));
        QCOMPARE(assigned.id(), uuidOf(1));
    }

    // A null id does not count as a repeated id: the three rows are appended in order and none
    // replaces another. The index still has an entry for the null id, and it leads to the row
    // added last, here c.
    void rowsWithoutIdAreAllKept()
    {
        RowPtr parent = row(1);
        RowPtr a = row(0);
        RowPtr b = row(0);
        RowPtr c = row(0);
        parent->addChildRow(a);
        parent->addChildRow(b);
        parent->addChildRow(c);
        QCOMPARE(parent->childCount(), 3);
        QCOMPARE(parent->childById(QUuid()), c.data());
        QCOMPARE(rowNumbers(*parent), (QList<int>{0, 1, 2}));
    }

    // The index holds one child per id. Adding 5, 6 and again 5 puts the second 5 at the place of
    // the indexed one, giving 5, 5, 6 with the newer row at 0 and the older at 1, and the index
    // then leads to the newer.
    void aRepeatedIdGoesInFrontOfTheIndexedChild()
    {
        RowPtr parent = row(1);
        RowPtr first = row(5);
        RowPtr other = row(6);
        RowPtr second = row(5);
        parent->addChildRow(first);
        parent->addChildRow(other);
        parent->addChildRow(second);
        QCOMPARE(childIds(*parent), (QList<int>{5, 5, 6}));
        QCOMPARE(parent->childAt(0), static_cast<OV_TreeItem *>(second.data()));
        QCOMPARE(parent->childAt(1), static_cast<OV_TreeItem *>(first.data()));
        QCOMPARE(rowNumbers(*parent), (QList<int>{0, 1, 2}));
        QCOMPARE(parent->childById(uuidOf(5)), second.data());

        // Taking the older one by its row drops the index entry of the newer.
        OV_TreeItemPtr taken = parent->takeChild(1);
        QCOMPARE(taken.data(), static_cast<OV_TreeItem *>(first.data()));
        // The newer 5 is still a child at row 0 but is no longer found by its id. Code that has to
        // reach every child must go by row and not by id.
        QCOMPARE(parent->childById(uuidOf(5)), nullptr);
        QCOMPARE(childIds(*parent), (QList<int>{5, 6}));
        QCOMPARE(taken->parentItem(), nullptr);
    }

    // The null id is a case of its own: the parent does have a child with a null id and
    // childById() finds it, but takeChildById() refuses to take it.
    void takeChildByIdLeavesUnknownIdsAlone_data()
    {
        QTest::addColumn<QUuid>("id");
        QTest::newRow("null id") << QUuid();
        QTest::newRow("not indexed") << uuidOf(77);
    }
    void takeChildByIdLeavesUnknownIdsAlone()
    {
        QFETCH(QUuid, id);
        RowPtr parent = row(1);
        parent->addChildRow(row(0));
        parent->addChildRow(row(2));
        // An empty pointer reports that nothing was taken. The checks after it make sure that
        // neither the child list nor the index lost an entry.
        QVERIFY(!parent->takeChildById(id));
        QCOMPARE(parent->childCount(), 2);
        QVERIFY(parent->childById(QUuid()));
        QVERIFY(parent->childById(uuidOf(2)));
    }

    // Taking 3 out of 2, 3, 4 moves 4 from row 2 to row 1. The taken row keeps its id but has no
    // parent and no index entry any more.
    void takeChildByIdRenumbersTheRest()
    {
        RowPtr parent = row(1);
        for (int id : {2, 3, 4})
            parent->addChildRow(row(id));
        RowPtr taken = parent->takeChildById(uuidOf(3));
        QVERIFY(taken);
        QCOMPARE(taken->id(), uuidOf(3));
        QCOMPARE(taken->parentItem(), nullptr);
        QCOMPARE(childIds(*parent), (QList<int>{2, 4}));
        QCOMPARE(rowNumbers(*parent), (QList<int>{0, 1}));
        QCOMPARE(parent->childById(uuidOf(3)), nullptr);
    }

    // The child has to leave both the list and the id index of its old parent, or the old parent
    // would still find a row that now belongs elsewhere. Its row number changes from 1 to 0 with
    // the move.
    void addingAChildTakesItFromItsOldParent()
    {
        RowPtr oldParent = row(1);
        RowPtr newParent = row(2);
        RowPtr child = row(3);
        oldParent->addChildRow(row(4));
        oldParent->addChildRow(child);
        newParent->addChildRow(child);
        QCOMPARE(childIds(*oldParent), QList<int>{4});
        QCOMPARE(oldParent->childById(uuidOf(3)), nullptr);
        QCOMPARE(newParent->childById(uuidOf(3)), child.data());
        QCOMPARE(child->parentItem(), static_cast<OV_TreeItem *>(newParent.data()));
        QCOMPARE(child->row(), 0);
    }

    // The delivered row lives on the stack, so the tree gets a new row made from it. The package
    // below it is not duplicated: the same object changes its parent to the new row.
    void addChildRowCopySharesTheRecordAndMovesTheChildren()
    {
        Row delivered;
        delivered.setValue(int(Row::FieldId), uuidOf(10));
        delivered.setValue(int(Row::FieldEan), QStringLiteral("四角ナット M8"));
        RowPtr package = row(11, Row::PackageFlag);
        delivered.addChildRow(package);

        RowPtr root = row(0);
        RowPtr copy = root->addChildRowCopy(delivered);
        QVERIFY(copy.data() != &delivered);
        QCOMPARE(root->childById(uuidOf(10)), copy.data());
        QCOMPARE(copy->value(int(Row::FieldEan)).toString(), QStringLiteral("四角ナット M8"));
        QCOMPARE(copy->childById(uuidOf(11)), package.data());
        QCOMPARE(package->parentItem(), static_cast<OV_TreeItem *>(copy.data()));
        QCOMPARE(copy->row(), 0);
        QCOMPARE(copy->parentItem(), static_cast<OV_TreeItem *>(root.data()));
    }

    // The column holds functions instead of finished trees, so each data row builds a fresh tree
    // when the test runs. A mask other than 0 asks whether some row of the tree has all its bits;
    // mask 0 asks whether some row has no flag at all.
    void hasFlags_data()
    {
        using Build = std::function<RowPtr()>;
        QTest::addColumn<Build>("build");
        QTest::addColumn<int>("mask");
        QTest::addColumn<bool>("expected");
        const Build plain = [] { return row(1); };
        const Build sparePart = [] { return row(1, Row::SparePartFlag); };
        const Build package = [] { return row(1, Row::PackageFlag); };
        const Build withSparePartChild = [] {
            RowPtr r = row(1, Row::PackageFlag);
            r->addChildRow(row(2, Row::SparePartFlag));
            return r;
        };
        const Build withDeepSparePart = [] {
            RowPtr r = row(1, Row::PackageFlag);
            RowPtr middle = row(2, Row::PackageFlag);
            middle->addChildRow(row(3, Row::SparePartFlag));
            r->addChildRow(middle);
            return r;
        };
        const Build markedWithPlainChild = [] {
            RowPtr r = row(1, Row::PackageFlag);
            r->addChildRow(row(2));
            return r;
        };
        const Build allMarked = [] {
            RowPtr r = row(1, Row::PackageFlag);
            r->addChildRow(row(2, Row::SparePartFlag));
            return r;
        };
        // A spare part has flags 22, that is 16 + 4 + 2, and a package has only the 2. Mask 2
        // therefore matches both, while mask 22 matches only the spare part.
        QTest::newRow("spare part, mask 22") << sparePart << 22 << true;
        QTest::newRow("spare part, mask 2") << sparePart << 2 << true;
        QTest::newRow("package, mask 22") << package << 22 << false;
        QTest::newRow("package, mask 2") << package << 2 << true;
        QTest::newRow("plain, mask 2") << plain << 2 << false;
        QTest::newRow("spare part child, mask 22") << withSparePartChild << 22 << true;
        // The spare part sits two levels down, so looking at direct children alone would miss it.
        QTest::newRow("spare part grandchild, mask 22") << withDeepSparePart << 22 << true;
        QTest::newRow("plain, mask 0") << plain << 0 << true;
        QTest::newRow("package, mask 0") << package << 0 << false;
        // The top row is marked, but its child has flags 0, and that one row is enough for mask 0.
        QTest::newRow("unmarked child, mask 0") << markedWithPlainChild << 0 << true;
        QTest::newRow("every row marked, mask 0") << allMarked << 0 << false;
        QTest::newRow("spare part, mask 16") << sparePart << 16 << true;
        // Mask 6 is 4 + 2 and the package has only the 2. Sharing one bit with the mask is not a
        // match.
        QTest::newRow("package, mask 6") << package << 6 << false;
    }
    void hasFlags()
    {
        QFETCH(std::function<RowPtr()>, build);
        QFETCH(int, mask);
        QFETCH(bool, expected);
        QCOMPARE(build()->hasFlags(mask), expected);
    }

    // Setting adds the bits of the mask and clearing removes only those: 22 without 2 leaves 20. A
    // mask of 0 changes nothing, even with true.
    void setFlagsClearsOnlyTheMask()
    {
        Row r;
        r.setFlags(Row::SparePartFlag, true);
        QCOMPARE(r.flags(), qint32(22));
        r.setFlags(Row::PackageFlag, false);
        QCOMPARE(r.flags(), qint32(20));
        r.setFlags(0, true);
        QCOMPARE(r.flags(), qint32(20));
    }

    // A row with a base id and no value of its own is reported as inherited even when the cache or
    // the base row is absent; the result is then an invalid variant.
    void effectiveValue_data()
    {
        QTest::addColumn<bool>("hasBase");
        QTest::addColumn<QVariant>("own");
        QTest::addColumn<bool>("withCache");
        QTest::addColumn<bool>("baseCached");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("inherited");
        const QVariant own(QStringLiteral("eigener Wert"));
        const QVariant base(QStringLiteral("Basiswert 🔩"));
        QTest::newRow("base article, no value") << false << QVariant() << true << true << QVariant() << false;
        QTest::newRow("base article, own value") << false << own << true << true << own << false;
        QTest::newRow("package, own value") << true << own << true << true << own << false;
        QTest::newRow("package, no cache") << true << QVariant() << false << false << QVariant() << true;
        QTest::newRow("package, base not cached") << true << QVariant() << true << false << QVariant() << true;
        QTest::newRow("package, base cached") << true << QVariant() << true << true << base << true;
        // A null text is a valid variant, so it does get written to the row, but it counts as no
        // value and the base value shows through.
        QTest::newRow("package, null text") << true << QVariant(QString()) << true << true << base << true;
    }
    void effectiveValue()
    {
        QFETCH(bool, hasBase);
        QFETCH(QVariant, own);
        QFETCH(bool, withCache);
        QFETCH(bool, baseCached);
        QFETCH(QVariant, expected);
        QFETCH(bool, inherited);
        const int field = 10400;
        FakeRowLookup cache;
        if (baseCached) {
            Row baseRow;
            baseRow.setValue(int(Row::FieldId), uuidOf(50));
            baseRow.setValue(field, QStringLiteral("Basiswert 🔩"));
            // The hash stores a copy of the row, so the entry outlives baseRow, which ends with
            // this block.
            cache.rows.insert(uuidOf(50), baseRow);
        }
        if (withCache)
            OV_ArticleListItem::m_pArticleCache = &cache;
        Row r;
        r.setValue(int(Row::FieldId), uuidOf(51));
        if (hasBase)
            r.setValue(int(Row::FieldBaseArticleId), uuidOf(50));
        if (own.isValid())
            r.setValue(field, own);
        // Starts with the opposite of the expected answer, so a call that never writes to the flag
        // fails the comparison.
        bool reported = !inherited;
        const QVariant result = r.effectiveValue(field, &reported);
        QCOMPARE(reported, inherited);
        // Validity is compared on its own because an invalid variant and an empty text both
        // convert to an empty string.
        QCOMPARE(result.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(result.toString(), expected.toString());
        // A base article never asks the cache.
        if (!hasBase)
            QCOMPARE(cache.asked, 0);
    }

    // The tree is 1 with children 2 and 4, and 3 below 2. The result is 3, then 2, so a caller
    // working through the list meets each child before its parent. The row asked is left out
    // although it is marked too, and 4 is left out because its field is set to false.
    void deletedDescendantsComeChildFirst()
    {
        RowPtr top = row(1);
        RowPtr a = row(2);
        RowPtr aChild = row(3);
        RowPtr b = row(4);
        aChild->setValue(int(Row::FieldDeleted), true);
        a->setValue(int(Row::FieldDeleted), true);
        b->setValue(int(Row::FieldDeleted), false);
        a->addChildRow(aChild);
        top->addChildRow(a);
        top->addChildRow(b);
        top->setValue(int(Row::FieldDeleted), true);
        const QList<RowPtr> deleted = top->deletedDescendants();
        QCOMPARE(deleted.size(), 2);
        QCOMPARE(deleted.at(0).data(), aChild.data());
        QCOMPARE(deleted.at(1).data(), a.data());
        QVERIFY(b->deletedDescendants().isEmpty());
    }

    // Looking a type up by name works only once it has been registered, so this also checks that
    // registration has happened before the test runs. The base article id and the flags are
    // compared after the trip through the variant because a copy of the ordinary values alone
    // would lose the base id.
    void rowsTravelAsMetaTypes()
    {
        QVERIFY(QMetaType::fromName("OV_ArticleListItem").isValid());
        QVERIFY(QMetaType::fromName("QList<OV_ArticleListItem>").isValid());
        Row r;
        r.setValue(int(Row::FieldId), uuidOf(3));
        r.setValue(int(Row::FieldBaseArticleId), uuidOf(4));
        r.setFlags(Row::PackageFlag, true);
        const QVariant carried = QVariant::fromValue(QList<Row>{r});
        const QList<Row> back = carried.value<QList<Row>>();
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().id(), uuidOf(3));
        QCOMPARE(back.first().baseArticleId(), uuidOf(4));
        QCOMPARE(back.first().flags(), qint32(Row::PackageFlag));
    }
};

// The moc file is included at the end because the Q_OBJECT class is defined in this source file
// and not in a header.
IV_TEST_CLASS(TestListRow)
#include "tst_list_row.moc"
