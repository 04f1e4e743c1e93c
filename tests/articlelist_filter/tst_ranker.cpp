// The ranks the article list sorts by: for each list of values and sort
// settings, ordering the rows by rank gives the base class's order, rows
// of equal rank compare equal and rows of rising rank compare less.

#include "TestMain.h"

#include "articlelist/OV_ArticleListRanker.h"

#include <QDate>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

// The base class's comparison of the values in a list model.
class RankerTestComparer : public QSortFilterProxyModel
{
public:
    // lessThan is protected in the base class, so this opens it to the test. It reads the values
    // through the model of the indexes, which is why the comparer needs no source model.
    bool less(const QModelIndex &left, const QModelIndex &right) const { return lessThan(left, right); }
};

// Texts with repeats and case variants, enough for the ranking to split
// them into portions.
QVariantList rankerTestManyTexts()
{
    QVariantList values;
    // The number repeats after 3001 rows while the prefix moves on by one, as 3001 % 3 is 1: rows
    // 0, 3001 and 6002 give X0, x0 and x0. Two of them tie when case counts, all three when it
    // does not.
    for (int i = 0; i < 9000; ++i) {
        const QString prefix = i % 3 == 0 ? QStringLiteral("X") : QStringLiteral("x");
        values.append(QVariant(prefix + QString::number((i * 7919) % 3001)));
    }
    return values;
}

} // namespace

class TestRanker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ranksAsTheBaseComparison_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("localeAware");
        const QVariantList texts{"b", "A", "a", "B", "a", "", "ab"};
        QTest::newRow("texts") << texts << true << false;
        QTest::newRow("texts, any case") << texts << false << false;
        QTest::newRow("texts, locale") << QVariantList{"z", "ä", "a", "Z", "ä"} << true << true;
        QTest::newRow("texts, locale, any case") << QVariantList{"z", "Ä", "ä", "a"} << false << true;
        // The base class sorts a row without a value behind the texts, and two such rows tie; the
        // ranks have to follow both.
        QTest::newRow("texts and none") << QVariantList{"b", QVariant(), "a", QVariant(), "b"} << true << false;
        // Compared as numbers the order is -1, 2, 9, 9, 10; ranks taken from the texts would put
        // 10 before 2.
        QTest::newRow("numbers") << QVariantList{10, 9, 2, 9, -1} << true << false;
        QTest::newRow("decimals") << QVariantList{2.5, 2.25, 10.0, 2.5} << true << false;
        QTest::newRow("dates") << QVariantList{QDate(2024, 5, 1), QDate(2023, 1, 1), QDate(2024, 5, 1)} << true
                               << false;
        QTest::newRow("one value") << QVariantList{"a"} << true << false;
        QTest::newRow("many texts") << rankerTestManyTexts() << true << false;
        QTest::newRow("many texts, any case") << rankerTestManyTexts() << false << false;
    }
    void ranksAsTheBaseComparison()
    {
        QFETCH(QVariantList, values);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, localeAware);
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const std::vector<QVariant> held(values.cbegin(), values.cend());
        const std::vector<int> ranks = OV_ArticleListRanker::ranksOf(held, {Qt::DisplayRole, cs, localeAware});
        // Each row needs a rank, as the sort and the checks below index ranks by row number.
        QCOMPARE(ranks.size(), held.size());

        QStandardItemModel model(int(values.size()), 1);
        // setData writes the edit role by default, which a standard item keeps as its display
        // role: the role ranked above and the comparer's default sort role.
        for (int r = 0; r < values.size(); ++r)
            model.setData(model.index(r, 0), values.at(r));
        RankerTestComparer comparer;
        comparer.setSortCaseSensitivity(cs);
        comparer.setSortLocaleAware(localeAware);
        const auto less = [&](int a, int b) { return comparer.less(model.index(a, 0), model.index(b, 0)); };
        std::vector<int> byRank(held.size());
        std::iota(byRank.begin(), byRank.end(), 0);
        std::stable_sort(byRank.begin(), byRank.end(), [&ranks](int a, int b) { return ranks[size_t(a)] < ranks[size_t(b)]; });
        // Checking neighbours is enough, as the order carries over to rows further apart; all
        // pairs of 9000 rows would be about 40 million. A single value leaves nothing to compare.
        for (size_t i = 1; i < byRank.size(); ++i) {
            const int a = byRank[i - 1];
            const int b = byRank[i];
            const QByteArray where = QStringLiteral("rows %1 (%2) and %3 (%4)")
                                         .arg(a)
                                         .arg(values.at(a).toString())
                                         .arg(b)
                                         .arg(values.at(b).toString())
                                         .toUtf8();
            // With case, "texts" comes out as rows 5, 1, 3, 2, 4, 6, 0. Only 2 and 4, both "a",
            // share a rank, so neither may be less than the other, while row 1 ("A") must be less
            // than row 3 ("B").
            if (ranks[size_t(a)] == ranks[size_t(b)])
                QVERIFY2(!less(a, b) && !less(b, a), where.constData());
            else
                QVERIFY2(less(a, b), where.constData());
        }
    }
};

IV_TEST_CLASS(TestRanker)
#include "tst_ranker.moc"
