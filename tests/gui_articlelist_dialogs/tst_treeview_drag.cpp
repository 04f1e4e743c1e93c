// The tree view's drag start: what it hands to the drag (the model's MIME
// data, no image), which indexes it leaves out, which default action it
// picks, and what a move, a copy or a cancelled drag does to the model.

#include "TestMain.h"

#include "gui/widgets/OV_TreeVioew.h"

#include <QApplication>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

namespace {

// RowModel::mimeData() stores under this key and RecordingTreeView::execDrag() reads it back; with
// two different names the recorded bytes would come out empty.
const QString kRowsMime = QStringLiteral("application/x-ov-test-rows");

// Rows named by their text; the MIME data lists the dragged rows' texts.
class RowModel : public QStandardItemModel
{
public:
    // While set, mimeData() still records the indexes but returns null; dragStart() uses it to
    // check that no drag runs without data.
    bool nullMime = false;
    QModelIndexList lastMimeIndexes;

    // The base class declares this const, so the indexes are recorded through a const_cast. That
    // is well defined here because the tests create their models as non-const locals.
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        const_cast<RowModel *>(this)->lastMimeIndexes = indexes;
        if (nullMime)
            return nullptr;
        QStringList texts;
        for (const QModelIndex &index : indexes)
            texts << index.data().toString();
        auto *data = new QMimeData;
        // The texts keep the order in which the view passed the indexes, so rows 0 and 3 of kRows
        // become "Schraube M8/20|螺丝"; no text in kRows contains the separator.
        data->setData(kRowsMime, texts.join(QLatin1Char('|')).toUtf8());
        return data;
    }
    QStringList mimeTypes() const override { return {kRowsMime}; }
};

// Instead of running the drag, records what the view handed over and ends
// it with the given result.
class RecordingTreeView : public OV_TreeVioew
{
public:
    // What execDrag() reports back to the view. The default is the result of a cancelled drag, so
    // a test that does not set it expects the model to stay unchanged.
    Qt::DropAction result = Qt::IgnoreAction;
    // Runs the real drag after recording.
    bool runReal = false;
    int runs = 0;
    bool pixmapNull = false;
    QByteArray mime;
    QPoint hotSpot;
    QObject *dragParent = nullptr;
    Qt::DropActions supported;
    Qt::DropAction defaultAction = Qt::IgnoreAction;

    using OV_TreeVioew::startDrag;
    // horizontalOffset() and verticalOffset() are protected in the view, hence this public way to
    // them for the hot-spot test.
    QPoint scrollOffsets() const { return {horizontalOffset(), verticalOffset()}; }

protected:
    // Takes over what the tests compare while the drag object is at hand, so they need not touch
    // it after startDrag() has returned; dragParent is kept only to compare its address. A drag
    // without MIME data is recorded as empty bytes.
    Qt::DropAction execDrag(QDrag *drag, Qt::DropActions actions, Qt::DropAction preferred) override
    {
        ++runs;
        pixmapNull = drag->pixmap().isNull();
        mime = drag->mimeData() ? drag->mimeData()->data(kRowsMime) : QByteArray();
        hotSpot = drag->hotSpot();
        dragParent = drag->parent();
        supported = actions;
        defaultAction = preferred;
        return runReal ? OV_TreeVioew::execDrag(drag, actions, preferred) : result;
    }
};

// "🛒 Kabel" .. rows, the ones in noDrag without the drag flag.
void fillRows(RowModel &model, const QStringList &texts, const QSet<QString> &noDrag = {})
{
    for (const QString &text : texts) {
        auto *item = new QStandardItem(text);
        // Matching is by text, so the texts in a model have to be distinct for noDrag to name a
        // single row.
        item->setDragEnabled(!noDrag.contains(text));
        model.appendRow(item);
    }
}

QStringList rowTexts(const QAbstractItemModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data().toString();
    return out;
}

void selectRows(QTreeView &view, const QList<int> &rows)
{
    // Starts from an empty selection, since Select only adds: {1, 3, 4} ends with exactly these
    // three rows, and an empty list with none. Only top-level rows can be reached this way.
    view.selectionModel()->clearSelection();
    for (int row : rows)
        view.selectionModel()->select(view.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

const QStringList kRows = {QStringLiteral("Schraube M8/20"), QStringLiteral("🛒 Warenkorb"),
                           QStringLiteral("Türgriff"), QStringLiteral("螺丝"), QStringLiteral("Dübel")};

} // namespace

class TreeVioewDragTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dragStart_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("noDrag");
        QTest::addColumn<bool>("nullMime");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("mime");

        QTest::newRow("all drag-enabled") << QList<int>{0, 3} << QStringList() << false << 1
                                          << QStringLiteral("Schraube M8/20|螺丝");
        // Rows 1, 2 and 4 are selected but row 2 carries no drag flag, so the texts of 1 and 4
        // remain and the drag still runs.
        QTest::newRow("disabled ones left out")
            << QList<int>{1, 2, 4} << QStringList{QStringLiteral("Türgriff")} << false << 1
            << QStringLiteral("🛒 Warenkorb|Dübel");
        QTest::newRow("none drag-enabled: no drag")
            << QList<int>{1, 2} << QStringList{QStringLiteral("🛒 Warenkorb"), QStringLiteral("Türgriff")}
            << false << 0 << QString();
        QTest::newRow("nothing selected: no drag") << QList<int>{} << QStringList() << false << 0 << QString();
        QTest::newRow("no MIME data: no drag") << QList<int>{0} << QStringList() << true << 0 << QString();
    }
    void dragStart()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, noDrag);
        QFETCH(bool, nullMime);
        QFETCH(int, runs);
        QFETCH(QString, mime);

        RowModel model;
        fillRows(model, kRows, QSet<QString>(noDrag.cbegin(), noDrag.cend()));
        model.nullMime = nullMime;
        RecordingTreeView view;
        view.setModel(&model);
        selectRows(view, selected);
        view.startDrag(Qt::CopyAction | Qt::MoveAction);

        QCOMPARE(view.runs, runs);
        // Without a run execDrag() was not entered and the recorded members still hold their
        // initial values, so there is nothing more to compare.
        if (runs == 0)
            return;
        QCOMPARE(QString::fromUtf8(view.mime), mime);
        // No image of the dragged rows, and the drag belongs to the view.
        QVERIFY(view.pixmapNull);
        QCOMPARE(view.dragParent, &view);
        // The stored indexes are still usable because the result is the default IgnoreAction and
        // no row was removed meanwhile.
        for (const QModelIndex &index : std::as_const(model.lastMimeIndexes))
            QVERIFY(model.flags(index).testFlag(Qt::ItemIsDragEnabled));
    }

    void hotSpotIsTheScrollOffset()
    {
        RowModel model;
        // 200 rows are far taller than a view of 120 pixels, so the vertical scroll bar has a
        // range and can take the value 37 once the window is shown.
        for (int i = 0; i < 200; ++i)
            fillRows(model, {QStringLiteral("Zeile %1 — ümlaut").arg(i)});
        RecordingTreeView view;
        view.resize(160, 120);
        view.setModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.verticalScrollBar()->setValue(37);
        selectRows(view, {50});
        view.startDrag(Qt::CopyAction);
        QCOMPARE(view.runs, 1);
        // Without this line the next comparison could also hold for an unscrolled view, where both
        // points are zero.
        QVERIFY(view.hotSpot.y() > 0);
        QCOMPARE(view.hotSpot, view.scrollOffsets());
    }

    void defaultAction_data()
    {
        QTest::addColumn<int>("viewDefault");
        QTest::addColumn<int>("supported");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("expected");

        // Enum values travel through the table as int; defaultAction() casts them back before
        // handing them to the view.
        const int copy = Qt::CopyAction, move = Qt::MoveAction, link = Qt::LinkAction, none = Qt::IgnoreAction;
        const int dragDrop = QAbstractItemView::DragDrop, internal = QAbstractItemView::InternalMove;
        QTest::newRow("view's default supported") << move << (copy | move) << dragDrop << move;
        QTest::newRow("view's default unsupported: copy") << link << (copy | move) << dragDrop << copy;
        QTest::newRow("no view default: copy") << none << (copy | move) << dragDrop << copy;
        // Copy is the fallback only when the drag offers it: with move alone offered and no view
        // default, the expected action stays IgnoreAction.
        QTest::newRow("copy unsupported: none") << none << move << dragDrop << none;
        QTest::newRow("internal move: no copy") << none << (copy | move) << internal << none;
        QTest::newRow("internal move keeps the view's move") << move << (copy | move) << internal << move;
    }
    void defaultAction()
    {
        QFETCH(int, viewDefault);
        QFETCH(int, supported);
        QFETCH(int, mode);
        QFETCH(int, expected);

        RowModel model;
        fillRows(model, kRows);
        RecordingTreeView view;
        view.setModel(&model);
        view.setDragDropMode(QAbstractItemView::DragDropMode(mode));
        view.setDefaultDropAction(Qt::DropAction(viewDefault));
        selectRows(view, {0});
        view.startDrag(Qt::DropActions(supported));
        QCOMPARE(view.runs, 1);
        QCOMPARE(int(view.defaultAction), expected);
        QCOMPARE(int(view.supported), supported);
    }

    void dragResult_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("remaining");

        // Rows 1, 3 and 4 go, rows 0 and 2 stay. Taking out row 1 first moves the old row 3 to 2,
        // so a removal using stale row numbers would leave the wrong texts.
        QTest::newRow("move removes the selected rows")
            << int(Qt::MoveAction) << QList<int>{1, 3, 4}
            << QStringList{QStringLiteral("Schraube M8/20"), QStringLiteral("Türgriff")};
        QTest::newRow("move of one row") << int(Qt::MoveAction) << QList<int>{0} << kRows.mid(1);
        QTest::newRow("copy keeps them") << int(Qt::CopyAction) << QList<int>{1, 3} << kRows;
        QTest::newRow("cancelled keeps them") << int(Qt::IgnoreAction) << QList<int>{1, 3} << kRows;
    }
    void dragResult()
    {
        QFETCH(int, result);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, remaining);

        RowModel model;
        fillRows(model, kRows);
        RecordingTreeView view;
        view.setModel(&model);
        view.result = Qt::DropAction(result);
        selectRows(view, selected);
        view.startDrag(Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(view.runs, 1);
        QCOMPARE(rowTexts(model), remaining);
    }

    // Children 2 and 4 of "Pool" are moved, so 0, 1 and 3 must stay, and the two top-level rows
    // with them. This catches a removal that uses the row numbers without the parent.
    void moveOfChildRowsRemovesThemUnderTheirParent()
    {
        RowModel model;
        fillRows(model, {QStringLiteral("Pool"), QStringLiteral("Sortiment")});
        QStandardItem *pool = model.item(0);
        for (const QString &text : kRows)
            pool->appendRow(new QStandardItem(text));
        RecordingTreeView view;
        view.setModel(&model);
        view.expandAll();
        view.result = Qt::MoveAction;
        const QModelIndex parent = model.index(0, 0);
        view.selectionModel()->select(model.index(2, 0, parent), QItemSelectionModel::Select);
        view.selectionModel()->select(model.index(4, 0, parent), QItemSelectionModel::Select);
        view.startDrag(Qt::MoveAction);
        QCOMPARE(model.rowCount(), 2);
        QStringList children;
        for (int row = 0; row < pool->rowCount(); ++row)
            children << pool->child(row)->text();
        QCOMPARE(children, (QStringList{kRows.at(0), kRows.at(1), kRows.at(3)}));
    }

    // The real drag on the offscreen platform ends at once without a drop:
    // the model stays as it was.
    void realDragWithoutDropKeepsTheModel()
    {
        RowModel model;
        fillRows(model, kRows);
        RecordingTreeView view;
        view.runReal = true;
        view.setModel(&model);
        view.setDragEnabled(true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        selectRows(view, {0, 1});
        view.startDrag(Qt::MoveAction);
        QCOMPARE(view.runs, 1);
        QCOMPARE(rowTexts(model), kRows);
        // One index per dragged row, as the model has a single column; it shows that the real run
        // asked for the data of both rows.
        QCOMPARE(model.lastMimeIndexes.size(), 2);
    }
};

IV_TEST_CLASS(TreeVioewDragTest)
#include "tst_treeview_drag.moc"
