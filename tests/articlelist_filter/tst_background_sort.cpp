// The article list filter proxy sorting a long list in the background: the
// order it applies equals a plain sort proxy's over the same rows (ties,
// rows below, after a search and its clearing), the rows keep their marks
// and a held index its row, and a change of the rows, a setting or a newer
// sort while the ranking runs never leaves an out-of-date order.

#include "FilterTree.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "core/items/Orvelo_Artikel.h"

#include <QPersistentModelIndex>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <memory>

using namespace FilterTree;

namespace {

// Keeps every thread of the global pool busy until released, so that work
// handed to the pool waits.
class PoolHold
{
public:
    PoolHold()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount())
    {
        for (int t = 0; t < m_threads; ++t) {
            QThreadPool::globalInstance()->start([this] {
                m_started.release();
                m_release.acquire();
            });
        }
        m_started.acquire(m_threads);
    }
    ~PoolHold() { release(); }
    void release()
    {
        m_release.release(m_threads);
        m_threads = 0;
    }

private:
    int m_threads;
    QSemaphore m_started;
    QSemaphore m_release;
};

} // namespace

class TestBackgroundSort : public QObject
{
    Q_OBJECT

    Lookup lookup;
    OV_ArticleListItemPtr root;
    std::unique_ptr<Model> model;
    std::unique_ptr<OV_ArticleListTreeProxyModel> proxy;
    // Sorted whenever the proxy applies a sort: the same order of events,
    // so that equal values stand as in the proxy.
    std::unique_ptr<QSortFilterProxyModel> plain;

    // Enough top-level rows to sort in the background; TEXT1 repeats (ties
    // keep the order the rows come in), every 500th row has two rows below
    // (TEXT1: its EAN and a letter).
    void setUpLongList()
    {
        proxy.reset();
        root = OV_ArticleListItemPtr(new OV_ArticleListItem);
        const int rows = OV_ArticleListTreeProxyModel::longListRows + 321;
        for (int r = 0; r < rows; ++r) {
            const QString text = (r % 3 ? QStringLiteral("t%1") : QStringLiteral("T%1")).arg((r * 7919) % 97);
            const QString ean = QStringLiteral("%1").arg(r, 5, 10, QLatin1Char('0'));
            const OV_ArticleListItemPtr top = addChild(root, row(ean, {{Text1, text}}));
            if (r % 500 == 0) {
                addChild(top, row(QStringLiteral("c%1b").arg(r), {{Text1, QVariant(ean + QStringLiteral(" z"))}}));
                addChild(top, row(QStringLiteral("c%1a").arg(r), {{Text1, QVariant(ean + QStringLiteral(" a"))}}));
            }
        }
        model = std::make_unique<Model>(root, QStringList{"EAN", "TEXT1"});
        proxy = std::make_unique<OV_ArticleListTreeProxyModel>();
        proxy->setSourceModel(model.get());
        proxy->setAssortmentId(QUuid());
        proxy->setShowActive(true);
        proxy->setShowBaseArticles(true);
        plain = std::make_unique<QSortFilterProxyModel>();
        plain->setSourceModel(model.get());
    }

    // Sorts and waits until the order is applied; false when it was applied
    // at once.
    bool sortInBackground(int column, Qt::SortOrder order)
    {
        proxy->sort(column, order);
        const bool pending = proxy->sortPending();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!proxy->sortPending(), IvTest::scaledTimeout(20000)); }();
        return pending;
    }

    // The EANs the proxy shows, depth first, and the plain proxy's order of
    // the same rows.
    QStringList shown() const { return visibleEans(*proxy); }
    QStringList expected()
    {
        const QStringList all = visibleEans(*plain);
        const QStringList visible = shown();
        const QSet<QString> passing(visible.cbegin(), visible.cend());
        QStringList kept;
        for (const QString &ean : all) {
            if (passing.contains(ean))
                kept << ean;
        }
        return kept;
    }

    void setText1(int sourceRow, const QString &text)
    {
        auto *item = static_cast<OV_ArticleListItem *>(root->child(sourceRow));
        item->setValue(int(Text1), text);
        const QModelIndex index = model->index(sourceRow, 0);
        emit model->dataChanged(index, index.siblingAtColumn(model->columnCount() - 1));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(Orvelo_Artikel::initDataDefinitions()); }
    void init() { OV_ArticleListItem::m_pArticleCache = &lookup; }
    void cleanup()
    {
        proxy.reset();
        plain.reset();
        model.reset();
        OV_ArticleListItem::m_pArticleCache = nullptr;
        forgetSharedMatches();
    }

    void sortsAsThePlainProxy_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("clearSearch");
        for (const int order : {int(Qt::AscendingOrder), int(Qt::DescendingOrder)}) {
            const QByteArray suffix = order == Qt::AscendingOrder ? ", ascending" : ", descending";
            QTest::newRow(QByteArray("EAN" + suffix).constData()) << 0 << order << true << "" << false;
            QTest::newRow(QByteArray("text with ties" + suffix).constData()) << 1 << order << true << "" << false;
            QTest::newRow(QByteArray("text, case-insensitive" + suffix).constData())
                << 1 << order << false << "" << false;
            QTest::newRow(QByteArray("text, then a search" + suffix).constData())
                << 1 << order << true << "*t1*" << false;
            QTest::newRow(QByteArray("text, a search cleared" + suffix).constData())
                << 1 << order << true << "*t1*" << true;
        }
    }
    // Sorted in the background, the rows show as a plain proxy sorts them;
    // the marks stay with their rows and a held index with its row.
    void sortsAsThePlainProxy()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, search);
        QFETCH(bool, clearSearch);
        setUpLongList();
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        proxy->setSortCaseSensitivity(cs);
        plain->setSortCaseSensitivity(cs);
        proxy->checkIndexes({indexOfEan(*proxy, QStringLiteral("00007")), indexOfEan(*proxy, QStringLiteral("c500a"))});
        const QPersistentModelIndex held(indexOfEan(*proxy, QStringLiteral("04711")));
        QVERIFY(sortInBackground(column, Qt::SortOrder(order)));
        QCOMPARE(proxy->sortColumn(), column);
        QCOMPARE(int(proxy->sortOrder()), order);
        plain->sort(column, Qt::SortOrder(order));
        QCOMPARE(shown(), expected());
        QCOMPARE(held.data().toString(), QStringLiteral("04711"));
        QCOMPARE(proxy->checkedCount(), 2);
        QCOMPARE(indexOfEan(*proxy, QStringLiteral("00007")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(indexOfEan(*proxy, QStringLiteral("c500a")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        if (!search.isEmpty()) {
            proxy->setSearchText(search);
            if (clearSearch)
                proxy->setSearchText(QString());
            // A long list is mapped and sorted again: equal values stand in
            // the order of the source, as in the plain proxy.
            QVERIFY(shown().size() > 1);
            QCOMPARE(shown(), expected());
        }
    }

    // Asked for while another is pending, the newest sort is the one that
    // shows; the order shown asked for again drops the pending one.
    void newerSortSupersedes_data()
    {
        QTest::addColumn<int>("secondColumn");
        QTest::addColumn<int>("secondOrder");
        QTest::newRow("another column") << 0 << int(Qt::DescendingOrder);
        QTest::newRow("the other direction") << 1 << int(Qt::DescendingOrder);
        QTest::newRow("the order shown") << 0 << int(Qt::AscendingOrder);
    }
    void newerSortSupersedes()
    {
        QFETCH(int, secondColumn);
        QFETCH(int, secondOrder);
        setUpLongList();
        proxy->sort(0, Qt::AscendingOrder);
        QTRY_VERIFY_WITH_TIMEOUT(!proxy->sortPending(), IvTest::scaledTimeout(20000));
        plain->sort(0, Qt::AscendingOrder);
        proxy->sort(1, Qt::AscendingOrder);
        QVERIFY(proxy->sortPending());
        proxy->sort(secondColumn, Qt::SortOrder(secondOrder));
        QTRY_VERIFY_WITH_TIMEOUT(!proxy->sortPending(), IvTest::scaledTimeout(20000));
        // Whatever the first ranking still delivers is not applied.
        QTest::qWait(50);
        QCOMPARE(proxy->sortColumn(), secondColumn);
        QCOMPARE(int(proxy->sortOrder()), secondOrder);
        plain->sort(secondColumn, Qt::SortOrder(secondOrder));
        QCOMPARE(shown(), expected());
    }

    // The rows or a sort setting change while the ranking is pending (rows
    // read or being ranked): the order applied is that of the new values.
    void changeWhileSortPending_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("afterReading");
        for (const bool after : {false, true}) {
            const QByteArray suffix = after ? ", while ranking" : ", while reading";
            QTest::newRow(QByteArray("a row's text" + suffix).constData()) << "edit" << after;
            QTest::newRow(QByteArray("rows added in front" + suffix).constData()) << "insert" << after;
            QTest::newRow(QByteArray("case sensitivity" + suffix).constData()) << "case" << after;
        }
    }
    void changeWhileSortPending()
    {
        QFETCH(QString, change);
        QFETCH(bool, afterReading);
        setUpLongList();
        // While ranking: the ranking waits for a pool thread.
        std::unique_ptr<PoolHold> hold(afterReading ? new PoolHold : nullptr);
        proxy->sort(1, Qt::AscendingOrder);
        QVERIFY(proxy->sortPending());
        if (afterReading) {
            // The values are read in a few turns of the event loop.
            QTest::qWait(IvTest::scaledTimeout(300));
            QVERIFY(proxy->sortPending());
        }
        if (change == QLatin1String("edit")) {
            setText1(4711, QStringLiteral("0 first"));
        } else if (change == QLatin1String("insert")) {
            model->insertTopRows({row(QStringLiteral("N1"), {{Text1, QStringLiteral("00 new")}}),
                                  row(QStringLiteral("N2"), {{Text1, QStringLiteral("t1")}})},
                                 true);
        } else {
            proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
            plain->setSortCaseSensitivity(Qt::CaseInsensitive);
        }
        if (hold)
            hold->release();
        QTRY_VERIFY_WITH_TIMEOUT(!proxy->sortPending(), IvTest::scaledTimeout(20000));
        QCOMPARE(proxy->sortColumn(), 1);
        plain->sort(1, Qt::AscendingOrder);
        QCOMPARE(shown(), expected());
        if (change == QLatin1String("edit"))
            QCOMPARE(proxy->index(0, 0).data().toString(), QStringLiteral("04711"));
    }

    // Rows changing at every turn of the event loop: the sort is applied
    // all the same (at once after a few tries in the background).
    void sourceChangingAllTheTime()
    {
        setUpLongList();
        int edits = 0;
        QTimer editor;
        connect(&editor, &QTimer::timeout, this, [&] { setText1(100, QStringLiteral("u%1").arg(++edits)); });
        editor.start(0);
        proxy->sort(1, Qt::AscendingOrder);
        QTRY_VERIFY_WITH_TIMEOUT(!proxy->sortPending(), IvTest::scaledTimeout(20000));
        editor.stop();
        QVERIFY(edits > 0);
        QCOMPARE(proxy->sortColumn(), 1);
        plain->sort(1, Qt::AscendingOrder);
        QCOMPARE(shown(), expected());
    }

    // The filter of a long list changes in one layout change: a row shows
    // rows below it only when one of them passes, a held index keeps its
    // row or is dropped with it.
    void filterOfALongList_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("parentHasChildren");
        QTest::newRow("the parent only") << "00500" << QStringList{"00500"} << false;
        QTest::newRow("a row below only: hidden with its parent") << "c500a" << QStringList{} << false;
        QTest::newRow("parent and the rows below") << "00500*" << QStringList{"00500", "c500a", "c500b"} << true;
    }
    void filterOfALongList()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        QFETCH(bool, parentHasChildren);
        setUpLongList();
        QVERIFY(sortInBackground(0, Qt::AscendingOrder));
        QVERIFY(proxy->hasChildren(indexOfEan(*proxy, QStringLiteral("00500"))));
        const QPersistentModelIndex held(indexOfEan(*proxy, QStringLiteral("00500")));
        proxy->setSearchText(search);
        QCOMPARE(shown(), rows);
        const QModelIndex shownParent = indexOfEan(*proxy, QStringLiteral("00500"));
        QCOMPARE(held.isValid(), shownParent.isValid());
        QCOMPARE(proxy->hasChildren(shownParent), parentHasChildren);
        proxy->setSearchText(QString());
        plain->sort(0, Qt::AscendingOrder);
        QCOMPARE(shown(), expected());
        QVERIFY(proxy->hasChildren(indexOfEan(*proxy, QStringLiteral("00500"))));
    }

    // A search of a long list cleared: whether a row shows rows below it is
    // answered for the filter as it is then, also when the filter or the
    // rows below changed while the search was on.
    void clearedSearchAsksRowsBelowAnew_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("parentHasChildren");
        QTest::newRow("nothing changed") << "" << true;
        QTest::newRow("only listed rows shown") << "listed" << false;
        QTest::newRow("only marked rows shown") << "marked" << false;
        QTest::newRow("the rows below deleted") << "deleted" << false;
    }
    void clearedSearchAsksRowsBelowAnew()
    {
        QFETCH(QString, change);
        QFETCH(bool, parentHasChildren);
        setUpLongList();
        QVERIFY(sortInBackground(0, Qt::AscendingOrder));
        const QString parentEan = QStringLiteral("00500");
        QVERIFY(proxy->hasChildren(indexOfEan(*proxy, parentEan)));
        proxy->setSearchText(parentEan);
        QCOMPARE(shown(), QStringList{parentEan});
        auto *parent = static_cast<OV_ArticleListItem *>(root->child(500));
        if (change == QLatin1String("listed")) {
            proxy->setShownArticleIds({parent->id()}, true);
        } else if (change == QLatin1String("marked")) {
            proxy->checkIndexes({indexOfEan(*proxy, parentEan)});
            proxy->setShowOnlyChecked(true);
        } else if (change == QLatin1String("deleted")) {
            const QModelIndex sourceParent = model->index(500, 0);
            for (int c = 0; c < parent->childCount(); ++c) {
                static_cast<OV_ArticleListItem *>(parent->child(c))->setValue(int(OV_ArticleListItem::FieldDeleted), true);
                const QModelIndex below = model->index(c, 0, sourceParent);
                emit model->dataChanged(below, below.siblingAtColumn(model->columnCount() - 1));
            }
        }
        proxy->setSearchText(QString());
        const QModelIndex shownParent = indexOfEan(*proxy, parentEan);
        QVERIFY(shownParent.isValid());
        QCOMPARE(proxy->hasChildren(shownParent), parentHasChildren);
        QCOMPARE(proxy->rowCount(shownParent) > 0, parentHasChildren);
        plain->sort(0, Qt::AscendingOrder);
        QCOMPARE(shown(), expected());
    }

    // Pages appended to a sorted long list (as a load adds them) bring
    // their sort values along; a search cleared then ranks the rows with
    // those values: the order is the plain proxy's, ties in source order.
    void appendedPagesThenSearchCleared_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("pages");
        QTest::newRow("one page, ascending") << int(Qt::AscendingOrder) << 1;
        QTest::newRow("two pages, ascending") << int(Qt::AscendingOrder) << 2;
        QTest::newRow("two pages, descending") << int(Qt::DescendingOrder) << 2;
    }
    void appendedPagesThenSearchCleared()
    {
        QFETCH(int, order);
        QFETCH(int, pages);
        setUpLongList();
        QVERIFY(sortInBackground(1, Qt::SortOrder(order)));
        for (int page = 0; page < pages; ++page) {
            QList<OV_ArticleListItemPtr> rows;
            for (int r = 0; r < 50; ++r) {
                const QString ean = QStringLiteral("p%1-%2").arg(page).arg(r, 2, 10, QLatin1Char('0'));
                // Values that tie with rows already there, and new ones.
                const QString text = r % 2 ? QStringLiteral("t%1").arg(r % 97) : QStringLiteral("n%1").arg(r);
                rows << row(ean, {{Text1, text}});
            }
            model->insertTopRows(rows, false);
        }
        proxy->setSearchText(QStringLiteral("*t1*"));
        proxy->setSearchText(QString());
        QCOMPARE(proxy->rowCount(), model->rowCount());
        plain->sort(1, Qt::SortOrder(order));
        QCOMPARE(shown(), expected());
    }

    // Rows added to a sorted long list: once they settle, the ranks by the
    // sort column are made without a search or a sort. A change while they
    // are being made (the ranking held back until then) never leaves ranks
    // of the old state in force: a search afterwards shows the plain order.
    void ranksMadeAheadAfterTheRowsSettle_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing changes") << "";
        QTest::newRow("a row's text changes") << "edit";
        QTest::newRow("more rows come in") << "append";
        QTest::newRow("another sort column") << "sort";
        QTest::newRow("case sensitivity") << "case";
    }
    void ranksMadeAheadAfterTheRowsSettle()
    {
        QFETCH(QString, change);
        setUpLongList();
        QVERIFY(sortInBackground(1, Qt::AscendingOrder));
        plain->sort(1, Qt::AscendingOrder);
        QVERIFY(proxy->sortRanked());
        QSignalSpy ready(proxy.get(), &OV_ArticleListTreeProxyModel::sortRanksReady);
        auto hold = std::make_unique<PoolHold>();
        model->insertTopRows({row(QStringLiteral("N1"), {{Text1, QStringLiteral("t5 new")}}),
                              row(QStringLiteral("N2"), {{Text1, QStringLiteral("T0")}})},
                             false);
        QVERIFY(!proxy->sortRanked());
        // The rows settle and their values are read; the ranking waits.
        QTest::qWait(IvTest::scaledTimeout(800));
        QVERIFY(ready.isEmpty());
        int column = 1;
        if (change == QLatin1String("edit")) {
            // Row 0 ("T0") sorts first; with its new text it sorts last.
            setText1(0, QStringLiteral("tzzz"));
        } else if (change == QLatin1String("append")) {
            model->insertTopRows({row(QStringLiteral("N3"), {{Text1, QStringLiteral("T00")}})}, false);
        } else if (change == QLatin1String("sort")) {
            column = 0;
            hold->release();
            QVERIFY(sortInBackground(column, Qt::AscendingOrder));
            plain->sort(column, Qt::AscendingOrder);
        } else if (change == QLatin1String("case")) {
            proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
            plain->setSortCaseSensitivity(Qt::CaseInsensitive);
        }
        hold->release();
        QTRY_VERIFY_WITH_TIMEOUT(proxy->sortRanked(), IvTest::scaledTimeout(20000));
        if (change.isEmpty())
            QCOMPARE(ready.size(), 1);
        QCOMPARE(proxy->sortColumn(), column);
        for (const char *search : {"*t*", "*1*", ""}) {
            proxy->setSearchText(QString::fromLatin1(search));
            // The long list is mapped and sorted anew: equal values stand in
            // the order of the source, as in a plain proxy sorted anew.
            plain->invalidate();
            QVERIFY(shown().size() > 1);
            QCOMPARE(shown(), expected());
        }
    }

    // A list shorter than the background limit sorts at once.
    void shortListSortsAtOnce()
    {
        root = OV_ArticleListItemPtr(new OV_ArticleListItem);
        for (const char *ean : {"3", "1", "2"})
            addChild(root, row(QString::fromLatin1(ean)));
        model = std::make_unique<Model>(root, QStringList{"EAN", "TEXT1"});
        proxy = std::make_unique<OV_ArticleListTreeProxyModel>();
        proxy->setSourceModel(model.get());
        proxy->setShowActive(true);
        proxy->setShowBaseArticles(true);
        proxy->sort(0, Qt::AscendingOrder);
        QVERIFY(!proxy->sortPending());
        QCOMPARE(shown(), (QStringList{"1", "2", "3"}));
    }
};

IV_TEST_CLASS(TestBackgroundSort)
#include "tst_background_sort.moc"
