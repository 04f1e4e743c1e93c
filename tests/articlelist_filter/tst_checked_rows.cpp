// The id-path tree of marked (and expanded) rows.

#include "TestMain.h"

#include "articlelist/OV_CheckedRowNode.h"

#include <QTest>

namespace {

QUuid checkedRowsId(int n)
{
    // The number fills the last group, padded with zeros to its 12 digits, so 3 ends in
    // 000000000003. Without the padding the text would be no valid UUID, and small numbers would
    // all give the same null id.
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

QList<QUuid> checkedRowsPath(const QList<int> &numbers)
{
    QList<QUuid> path;
    for (int n : numbers)
        path.append(checkedRowsId(n));
    return path;
}

} // namespace

class TestCheckedRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paths_data()
    {
        QTest::addColumn<QList<QList<int>>>("added");
        QTest::addColumn<QList<int>>("probe");
        QTest::addColumn<bool>("contained");
        QTest::addColumn<int>("count");
        QTest::newRow("one path") << QList<QList<int>>{{1, 2}} << QList<int>{1, 2} << true << 1;
        QTest::newRow("its parent is not selected") << QList<QList<int>>{{1, 2}} << QList<int>{1} << false << 1;
        QTest::newRow("parent and child") << QList<QList<int>>{{1, 2}, {1}} << QList<int>{1} << true << 2;
        // Marks belong to the whole path: 3 under 1 and 3 under 2 count as two, and the path {3}
        // from the top is neither of them.
        QTest::newRow("same id under other parents") << QList<QList<int>>{{1, 3}, {2, 3}} << QList<int>{3} << false
                                                     << 2;
        // The outer braces hold one empty path, so addPath does run here; it must neither mark the
        // top node nor raise the count.
        QTest::newRow("empty path adds nothing") << QList<QList<int>>{{}} << QList<int>{} << false << 0;
        QTest::newRow("deeper than added") << QList<QList<int>>{{1}} << QList<int>{1, 2} << false << 1;
    }
    void paths()
    {
        QFETCH(QList<QList<int>>, added);
        QFETCH(QList<int>, probe);
        QFETCH(bool, contained);
        QFETCH(int, count);
        ExpandedNode top;
        for (const QList<int> &path : added)
            top.addPath(checkedRowsPath(path));
        QCOMPARE(top.containsPath(checkedRowsPath(probe)), contained);
        QCOMPARE(top.selectedCount(), count);
        QCOMPARE(int(top.selectedPaths().size()), count);
        QVERIFY(!top.isSelected());
        // Feeds the listed paths back in, so a path put together wrongly fails here even when the
        // count is right.
        for (const QList<QUuid> &path : top.selectedPaths())
            QVERIFY(top.containsPath(path));
    }
};

IV_TEST_CLASS(TestCheckedRows)
#include "tst_checked_rows.moc"
