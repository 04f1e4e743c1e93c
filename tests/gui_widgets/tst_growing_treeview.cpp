// The growing tree view: which inserts wait for a later layout (top-level
// rows appended below the shown ones) and which are laid out at once, that
// the waiting rows are laid out without a repaint of the same rows, and
// that every row is reachable once they are in (the timer, scrollTo, keys),
// and that a model slow to answer is asked about the waiting rows over
// several turns before their layout, whatever changes meanwhile.

#include "GuiTestMain.h"
#include "PaintCounter.h"

#include "gui/widgets/OV_GrowingTreeView.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTest>

#include <memory>

namespace {

// Waits for a shown view with rows to be laid out and painted (its first
// paint leaves the rows for a later turn); the counter then starts at 0.
bool settleShownView(OV_GrowingTreeView &view, PaintCounter &painted)
{
    view.viewport()->installEventFilter(&painted);
    if (!QTest::qWaitForWindowExposed(&view) || !QTest::qWaitFor([&painted] { return painted.paints >= 2; }))
        return false;
    QCoreApplication::processEvents();
    painted.paints = 0;
    return true;
}

QList<QStandardItem *> growingRow(const QString &text)
{
    return {new QStandardItem(text), new QStandardItem(text + QStringLiteral("/b"))};
}

// A shown view of about ten rows' height on a model of rows "r0".."rN-1",
// laid out and painted.
struct GrowingView
{
    QStandardItemModel model;
    OV_GrowingTreeView view;
    PaintCounter painted;

    explicit GrowingView(int rows)
    {
        for (int r = 0; r < rows; ++r)
            model.appendRow(growingRow(QStringLiteral("r%1").arg(r)));
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.resize(240, 10 * view.sizeHintForRow(0) + 2 * view.frameWidth() + view.header()->sizeHint().height());
        view.show();
    }
    bool settle() { return settleShownView(view, painted); }
    // The text of the row at the bottom of the viewport after a scroll to
    // the end.
    QString bottomAfterScrollToEnd()
    {
        view.scrollToBottom();
        QCoreApplication::processEvents();
        return view.indexAt(QPoint(1, view.viewport()->height() - 1)).data().toString();
    }
    // The last top-level row is in the viewport after a scroll to the end.
    bool lastRowShownAtEnd()
    {
        view.scrollToBottom();
        QCoreApplication::processEvents();
        const QRect last = view.visualRect(model.index(model.rowCount() - 1, 0));
        return last.isValid() && view.viewport()->rect().contains(last.center());
    }
};

// A model slow to tell whether a row has rows below (as a filter proxy is
// the first time); counts the questions.
class SlowChildrenModel : public QStandardItemModel
{
public:
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override
    {
        ++asked;
        QElapsedTimer clock;
        clock.start();
        while (clock.nsecsElapsed() < 50000) {
        }
        return QStandardItemModel::hasChildren(parent);
    }
    mutable int asked = 0;
};

// Rows "<prefix>0".."<prefix>N-1".
QStringList growingTexts(const QString &prefix, int rows)
{
    QStringList texts;
    texts.reserve(rows);
    for (int r = 0; r < rows; ++r)
        texts << prefix + QString::number(r);
    return texts;
}

// A shown view of about ten rows' height on a list model (whose new list
// comes as a reset), laid out and painted.
struct ResetView
{
    QStringListModel model;
    OV_GrowingTreeView view;
    PaintCounter painted;

    explicit ResetView(int rows)
        : model(growingTexts(QStringLiteral("r"), rows))
    {
        view.setUniformRowHeights(true);
        view.setModel(&model);
        view.resize(240, 10 * view.sizeHintForRow(0) + 2 * view.frameWidth() + view.header()->sizeHint().height());
        view.show();
    }
    bool settle() { return settleShownView(view, painted); }
    QString shownAt(int y) const { return view.indexAt(QPoint(1, y)).data().toString(); }
};

} // namespace

class TestGrowingTreeView : public QObject
{
    Q_OBJECT

private slots:
    void insert_waitsOnlyBelowShownRows_data();
    void insert_waitsOnlyBelowShownRows();
    void waitingRows_laidOutWithoutRepaintByTimer();
    void waitingRows_laidOutAtNextTurnFromLimit_data();
    void waitingRows_laidOutAtNextTurnFromLimit();
    void waitingRows_laidOutForScrollAndKeys_data();
    void waitingRows_laidOutForScrollAndKeys();
    void waitingRows_followedByOtherChanges_data();
    void waitingRows_followedByOtherChanges();
    void relayout_keepsShownRowsOfLongShownLists_data();
    void relayout_keepsShownRowsOfLongShownLists();
    void relayout_thenRepaintAtTurnsOfTheirOwn();
    void relayout_atOnceForAResizedViewport();
    void askedAhead_changesMeanwhile_data();
    void askedAhead_changesMeanwhile();
    void reset_keepsShownRowsUntilRelayout_data();
    void reset_keepsShownRowsUntilRelayout();
    void firstPaint_deferredOnlyWithRows_data();
    void firstPaint_deferredOnlyWithRows();
};

void TestGrowingTreeView::insert_waitsOnlyBelowShownRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("waits");
    QTest::newRow("appended below a full viewport") << 40 << 40 << true;
    QTest::newRow("appended to a viewport with room") << 4 << 4 << false;
    QTest::newRow("appended right below the shown rows") << 10 << 10 << false;
    QTest::newRow("inserted between rows") << 40 << 20 << false;
    QTest::newRow("inserted at the top") << 40 << 0 << false;
}

void TestGrowingTreeView::insert_waitsOnlyBelowShownRows()
{
    QFETCH(int, rows);
    QFETCH(int, at);
    QFETCH(bool, waits);
    GrowingView grown(rows);
    QVERIFY(grown.settle());
    grown.model.insertRow(at, growingRow(QStringLiteral("new")));
    QCOMPARE(grown.view.hasPendingRows(), waits);
    // Laid out now or later, the new row is in the view.
    if (waits)
        grown.view.layoutPendingRows();
    QCoreApplication::processEvents();
    QVERIFY(!grown.view.hasPendingRows());
    QVERIFY(grown.view.visualRect(grown.model.index(at, 0)).isValid());
    QVERIFY(grown.lastRowShownAtEnd());
}

void TestGrowingTreeView::waitingRows_laidOutWithoutRepaintByTimer()
{
    GrowingView grown(40);
    QVERIFY(grown.settle());
    for (int portion = 0; portion < 3; ++portion) {
        for (int r = 0; r < 5; ++r)
            grown.model.appendRow(growingRow(QStringLiteral("p%1-%2").arg(portion).arg(r)));
        QVERIFY(grown.view.hasPendingRows());
    }
    // Before their layout the scroll range ends at the rows laid out.
    QCOMPARE(grown.bottomAfterScrollToEnd(), QStringLiteral("r39"));
    grown.view.scrollToTop();
    QCoreApplication::processEvents();
    grown.painted.paints = 0;
    QTRY_VERIFY_WITH_TIMEOUT(!grown.view.hasPendingRows(), OV_GrowingTreeView::appendedLayoutDelayLimitMs + 2000);
    QCoreApplication::processEvents();
    QCOMPARE(grown.painted.paints, 0);
    QCOMPARE(grown.bottomAfterScrollToEnd(), QStringLiteral("p2-4"));
}

void TestGrowingTreeView::waitingRows_laidOutAtNextTurnFromLimit_data()
{
    QTest::addColumn<int>("firstPortion");
    QTest::addColumn<int>("secondPortion");
    QTest::addColumn<bool>("laidOut");
    const int limit = OV_GrowingTreeView::appendedRowsLimit;
    QTest::newRow("below the limit") << limit / 2 << limit / 2 - 1 << false;
    QTest::newRow("two portions reach it") << limit / 2 << limit - limit / 2 << true;
    QTest::newRow("one portion beyond it") << limit + 1 << 0 << true;
}

void TestGrowingTreeView::waitingRows_laidOutAtNextTurnFromLimit()
{
    QFETCH(int, firstPortion);
    QFETCH(int, secondPortion);
    QFETCH(bool, laidOut);
    GrowingView grown(40);
    QVERIFY(grown.settle());
    for (const int rows : {firstPortion, secondPortion}) {
        if (rows == 0)
            continue;
        QList<QStandardItem *> portion;
        const int first = grown.model.rowCount();
        for (int r = 0; r < rows; ++r)
            portion.append(new QStandardItem(QStringLiteral("n%1").arg(first + r)));
        // One insert per portion, as a model's load appends it.
        grown.model.invisibleRootItem()->insertRows(first, portion);
        QVERIFY(grown.view.hasPendingRows());
    }
    // From the limit the rows are asked about in turns of their own and laid
    // out after them: counted in turns, not time, so a loaded machine cannot
    // make them late, while the others' delay (100 ms) is far off.
    if (laidOut) {
        for (int turn = 0; turn < 1000 && grown.view.hasPendingRows(); ++turn)
            QCoreApplication::processEvents();
    } else {
        QTest::qWait(1);
    }
    QCOMPARE(grown.view.hasPendingRows(), !laidOut);
}

void TestGrowingTreeView::waitingRows_laidOutForScrollAndKeys_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("scrollTo the last row") << false;
    QTest::newRow("End key") << true;
}

void TestGrowingTreeView::waitingRows_laidOutForScrollAndKeys()
{
    QFETCH(bool, byKey);
    GrowingView grown(40);
    QVERIFY(grown.settle());
    grown.model.appendRow(growingRow(QStringLiteral("tail")));
    QVERIFY(grown.view.hasPendingRows());
    const QModelIndex tail = grown.model.index(40, 0);
    if (byKey) {
        grown.view.setFocus();
        grown.view.setCurrentIndex(grown.model.index(0, 0));
        QTest::keyClick(&grown.view, Qt::Key_End);
        QCOMPARE(grown.view.currentIndex(), tail);
    } else {
        grown.view.scrollTo(tail);
    }
    QVERIFY(!grown.view.hasPendingRows());
    QCoreApplication::processEvents();
    QVERIFY(grown.view.viewport()->rect().contains(grown.view.visualRect(tail).center()));
}

void TestGrowingTreeView::waitingRows_followedByOtherChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("bottomAfter");
    QTest::newRow("a row removed") << QStringLiteral("remove") << QStringList{QStringLiteral("w1")};
    QTest::newRow("children of a waiting row") << QStringLiteral("children") << QStringList{QStringLiteral("w1/c")};
    QTest::newRow("a reset") << QStringLiteral("reset") << QStringList{};
}

void TestGrowingTreeView::waitingRows_followedByOtherChanges()
{
    QFETCH(QString, change);
    QFETCH(QStringList, bottomAfter);
    GrowingView grown(40);
    QVERIFY(grown.settle());
    grown.model.appendRow(growingRow(QStringLiteral("w0")));
    grown.model.appendRow(growingRow(QStringLiteral("w1")));
    QVERIFY(grown.view.hasPendingRows());
    if (change == QLatin1String("remove")) {
        grown.model.removeRow(0);
    } else if (change == QLatin1String("children")) {
        QStandardItem *waiting = grown.model.item(41);
        waiting->appendRow(growingRow(QStringLiteral("w1/c")));
        grown.view.layoutPendingRows();
        grown.view.expand(waiting->index());
    } else {
        grown.model.clear();
    }
    QCoreApplication::processEvents();
    grown.view.layoutPendingRows();
    QVERIFY(!grown.view.hasPendingRows());
    QCOMPARE(grown.bottomAfterScrollToEnd(), bottomAfter.value(0));
}

void TestGrowingTreeView::relayout_keepsShownRowsOfLongShownLists_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("keeps");
    const int limit = OV_GrowingTreeView::longLayoutRows;
    QTest::newRow("long list") << limit << false << true;
    QTest::newRow("below the limit") << limit - 1 << false << false;
    QTest::newRow("long list, hidden view") << limit << true << false;
}

// A sort of a long shown list keeps the shown rows until the relayout; in
// every case the rows end up laid out and painted in the new order.
void TestGrowingTreeView::relayout_keepsShownRowsOfLongShownLists()
{
    QFETCH(int, rows);
    QFETCH(bool, hidden);
    QFETCH(bool, keeps);
    GrowingView grown(rows);
    QVERIFY(grown.settle());
    if (hidden)
        grown.view.hide();
    grown.model.sort(0, Qt::DescendingOrder);
    QCOMPARE(grown.view.keepsShownRows(), keeps);
    if (hidden)
        grown.view.show();
    QTRY_VERIFY(!grown.view.keepsShownRows() && grown.painted.paints > 0 && grown.view.viewport()->updatesEnabled());
    QCOMPARE(grown.view.indexAt(QPoint(1, 1)), grown.model.index(0, 0));
    QCOMPARE(grown.model.index(0, 0).data().toString(), QStringLiteral("r9999"));
}

// A paint asked for while the shown rows are kept lays nothing out; the
// relayout's turn paints nothing; the repaint follows.
void TestGrowingTreeView::relayout_thenRepaintAtTurnsOfTheirOwn()
{
    GrowingView grown(OV_GrowingTreeView::longLayoutRows);
    QVERIFY(grown.settle());
    grown.model.sort(0, Qt::DescendingOrder);
    grown.view.viewport()->repaint();
    QCOMPARE(grown.painted.paints, 1);
    QVERIFY(grown.view.keepsShownRows());
    // The relayout's turn, and what it asked for.
    QCoreApplication::processEvents();
    QVERIFY(!grown.view.keepsShownRows());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(grown.painted.paints, 1);
    QTRY_COMPARE(grown.painted.paints, 2);
    QVERIFY(grown.view.viewport()->updatesEnabled());
    QCOMPARE(grown.view.indexAt(QPoint(1, 1)), grown.model.index(0, 0));
}

// What asks for the layout while the rows are kept (a resized viewport's
// paint, a look-up by position) lays out at once.
void TestGrowingTreeView::relayout_atOnceForAResizedViewport()
{
    GrowingView grown(OV_GrowingTreeView::longLayoutRows);
    QVERIFY(grown.settle());
    grown.model.sort(0, Qt::DescendingOrder);
    QVERIFY(grown.view.keepsShownRows());
    grown.view.resize(grown.view.width() + 40, grown.view.height());
    grown.view.viewport()->repaint();
    QVERIFY(!grown.view.keepsShownRows());
    QCOMPARE(grown.view.indexAt(QPoint(1, 1)).data().toString(), QStringLiteral("r9999"));
    // Painted at the new size, the next sort keeps the rows again.
    QTRY_VERIFY(grown.view.viewport()->updatesEnabled());
    QCoreApplication::processEvents();
    grown.model.sort(0, Qt::AscendingOrder);
    QVERIFY(grown.view.keepsShownRows());
    QCOMPARE(grown.view.indexAt(QPoint(1, 1)).data().toString(), QStringLiteral("r0"));
    QVERIFY(!grown.view.keepsShownRows());
}

void TestGrowingTreeView::askedAhead_changesMeanwhile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("bottomAfter");
    QTest::newRow("nothing") << QString() << QStringLiteral("a1999");
    QTest::newRow("rows removed") << QStringLiteral("remove") << QStringLiteral("a1499");
    QTest::newRow("rows appended") << QStringLiteral("append") << QStringLiteral("more");
    QTest::newRow("a reset") << QStringLiteral("reset") << QString();
    QTest::newRow("scrollTo a waiting row") << QStringLiteral("scroll") << QStringLiteral("a1999");
}

void TestGrowingTreeView::askedAhead_changesMeanwhile()
{
    QFETCH(QString, change);
    QFETCH(QString, bottomAfter);
    SlowChildrenModel model;
    for (int r = 0; r < 40; ++r)
        model.appendRow(growingRow(QStringLiteral("r%1").arg(r)));
    OV_GrowingTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&model);
    view.resize(240, 10 * view.sizeHintForRow(0) + 2 * view.frameWidth() + view.header()->sizeHint().height());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    QList<QStandardItem *> portion;
    for (int r = 0; r < 2000; ++r)
        portion.append(new QStandardItem(QStringLiteral("a%1").arg(r)));
    model.invisibleRootItem()->insertRows(40, portion);
    QVERIFY(view.hasPendingRows());
    model.asked = 0;
    // One turn asks about a part of the rows; they still wait.
    view.layoutPendingRowsSoon();
    QVERIFY(view.hasPendingRows());
    QVERIFY(model.asked > 0);
    QVERIFY(model.asked < 2000);
    if (change == QLatin1String("remove")) {
        model.removeRows(1540, 500);
    } else if (change == QLatin1String("append")) {
        model.appendRow(new QStandardItem(QStringLiteral("more")));
    } else if (change == QLatin1String("reset")) {
        model.clear();
    } else if (change == QLatin1String("scroll")) {
        view.scrollTo(model.index(2039, 0));
        QVERIFY(!view.hasPendingRows());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!view.hasPendingRows(), OV_GrowingTreeView::appendedLayoutDelayLimitMs + 20000);
    view.scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(view.indexAt(QPoint(1, view.viewport()->height() - 1)).data().toString(), bottomAfter);
}

void TestGrowingTreeView::reset_keepsShownRowsUntilRelayout_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("keeps");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottomAtEnd");
    const int limit = OV_GrowingTreeView::longLayoutRows;
    const QString last = QStringLiteral("n%1").arg(limit - 1);
    QTest::newRow("long list") << limit << QString() << true << QStringLiteral("n0") << last;
    QTest::newRow("below the limit") << limit - 1 << QString() << false << QStringLiteral("n0")
                                     << QStringLiteral("n%1").arg(limit - 2);
    QTest::newRow("appended rows waiting before the reset") << limit << QStringLiteral("waiting") << true
                                                            << QStringLiteral("n0") << last;
    QTest::newRow("rows removed during the hold") << limit << QStringLiteral("remove") << true
                                                  << QStringLiteral("n5") << last;
    // Sorted as texts: "n9999" comes first going down.
    QTest::newRow("a sort during the held relayout") << limit << QStringLiteral("sort") << true
                                                     << QStringLiteral("n9999") << QStringLiteral("n0");
}

// A long list reset to other rows keeps the shown rows until its relayout
// at the next turn; whatever came meanwhile, the rows then shown are the
// model's, laid out and painted, and its last row is reached at the end.
void TestGrowingTreeView::reset_keepsShownRowsUntilRelayout()
{
    QFETCH(int, rows);
    QFETCH(QString, meanwhile);
    QFETCH(bool, keeps);
    QFETCH(QString, top);
    QFETCH(QString, bottomAtEnd);
    ResetView shown(rows);
    QVERIFY(shown.settle());
    if (meanwhile == QLatin1String("waiting")) {
        shown.model.insertRows(rows, 40);
        QVERIFY(shown.view.hasPendingRows());
    }
    shown.model.setStringList(growingTexts(QStringLiteral("n"), rows));
    QCOMPARE(shown.view.keepsShownRows(), keeps);
    QVERIFY(!shown.view.hasPendingRows());
    if (keeps) {
        shown.view.viewport()->repaint();
        QCOMPARE(shown.painted.paints, 1);
        QVERIFY(shown.view.keepsShownRows());
    }
    if (meanwhile == QLatin1String("remove"))
        shown.model.removeRows(0, 5);
    else if (meanwhile == QLatin1String("sort"))
        shown.model.sort(0, Qt::DescendingOrder);
    QTRY_VERIFY(!shown.view.keepsShownRows() && shown.painted.paints > int(keeps)
                && shown.view.viewport()->updatesEnabled());
    QCOMPARE(shown.shownAt(1), top);
    shown.view.scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(shown.shownAt(shown.view.viewport()->height() - 1), bottomAtEnd);
}

void TestGrowingTreeView::firstPaint_deferredOnlyWithRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("paintedBefore");
    QTest::addColumn<bool>("defers");
    QTest::newRow("shown with rows") << 40 << false << true;
    QTest::newRow("shown without rows") << 0 << false << false;
    QTest::newRow("shown again after a paint") << 40 << true << false;
}

// The first paint of a view shown with rows leaves its rows for a later
// turn, which lays them out and paints them; a view painted before, or
// one without rows, paints at once.
void TestGrowingTreeView::firstPaint_deferredOnlyWithRows()
{
    QFETCH(int, rows);
    QFETCH(bool, paintedBefore);
    QFETCH(bool, defers);
    GrowingView grown(rows);
    // Without a row to measure, the fixture's height is none.
    if (rows == 0)
        grown.view.resize(240, 120);
    if (paintedBefore) {
        QVERIFY(grown.settle());
        grown.view.hide();
        QCoreApplication::processEvents();
        grown.view.show();
    }
    QCOMPARE(grown.view.defersFirstPaint(), defers);
    PaintCounter counted;
    grown.view.viewport()->installEventFilter(&counted);
    QVERIFY(QTest::qWaitForWindowExposed(&grown.view));
    QTRY_VERIFY(counted.paints > 0 && !grown.view.defersFirstPaint());
    // A deferred paint is followed by one of the rows, by itself.
    if (defers)
        QTRY_VERIFY(counted.paints >= 2);
    if (rows > 0)
        QCOMPARE(grown.view.indexAt(QPoint(1, 1)), grown.model.index(0, 0));
}

GUI_TEST_CLASS(TestGrowingTreeView)
#include "tst_growing_treeview.moc"
