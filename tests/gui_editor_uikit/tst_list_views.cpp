// The editor's table and tree views: view state and header state, the
// context menu with its own insert and delete, double clicks, Enter, drops
// and the "+ New entry" row.

#include "TestMain.h"

#include "UiKitTestSupport.h"

#include "articletools/OV_Actions.h"
#include "articletools/OV_IVActionProvider.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "gui/editor/uikit/OV_ListViewSupport.h"
#include "gui/editor/uikit/OV_TableView.h"
#include "gui/editor/uikit/OV_TreeView.h"
#include "gui/widgets/OV_NewEntryRow.h"
#include "models/OV_DynamicObjectModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {
// Only the id is filled in, so the menu texts the tests expect, such as "Insert Entry" for 19,
// have to be found through that id and do not come from these actions.
QList<OV_UiAction> listActions(const QList<int> &ids)
{
    QList<OV_UiAction> actions;
    for (int id : ids) {
        OV_UiAction action;
        action.id = id;
        actions << action;
    }
    return actions;
}

// A form with one table view over an in-memory "Komponenten" list.
struct ListForm
{
    // Members are destroyed in reverse order: proxy and items go first, then the form deletes the
    // view as its child. The view therefore outlives its model, a case QAbstractItemView handles
    // itself.
    QWidget form;
    OV_DynamicObjectModel items;
    QSortFilterProxyModel proxy;
    OV_TableView *view = nullptr;

    // Row r gets the text "40123456789" followed by r and the number r + 1, so three rows give
    // 401234567890 to 401234567892 with 1 to 3. Up to ten rows the texts have equal length and
    // sort like the row numbers.
    explicit ListForm(const QString &dataDefId, int rows = 3)
    {
        auto *layout = new QVBoxLayout(&form);
        view = new OV_TableView(&form);
        layout->addWidget(view);
        // The table name is fixed whatever dataDefId says: the rows always have the same two
        // columns, and a test varies just the id the view works with. It is set before the rows
        // because the columns depend on it.
        items.setTableName(QStringLiteral("Komponenten"));
        for (int r = 0; r < rows; ++r) {
            items.insertRows(r, 1);
            items.setData(items.index(r, 0), QStringLiteral("40123456789%1").arg(r));
            items.setData(items.index(r, 1), r + 1);
        }
        proxy.setSourceModel(&items);
        view->setModel(&proxy);
        view->setDataDefId(dataDefId);
    }
    // Reads the source model and not the proxy, so the result is in storage order whatever the
    // view sorts by.
    QStringList column0() const
    {
        QStringList texts;
        for (int r = 0; r < items.rowCount(); ++r)
            texts << items.index(r, 0).data().toString();
        return texts;
    }
};

// The binding as the table view sees it.
class FakeHost : public OV_TableViewHost
{
public:
    bool alternative = false;
    // An id that is not in the hash yields a null view, which is how a test plays a master list
    // that is not registered.
    QHash<QString, QAbstractItemView *> views;
    bool isAlternativeMode() const override { return alternative; }
    QAbstractItemView *viewForListModelId(const QString &id) const override { return views.value(id); }
    // Keys are the lower-case list model ids given to setParentListModelId(), not the data
    // definition ids such as "Medien".
    QString listDescription(const QString &id) const override
    {
        return id == QLatin1String("medien") ? QStringLiteral("Medien 🖼") : QString();
    }
};

// sendEvent() is synchronous and returns after the menu has closed. A PopupAnswerer must therefore
// exist before the call, or nothing would choose from the menu or close it.
void openContextMenu(QAbstractItemView *view)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view->viewport(), &event);
}
} // namespace

// Most slots come as a pair, where the _data slot names the columns that QFETCH reads by the same
// name and type. The settings directory belongs to the test object and is removed with it.
class ListViewsTest : public QObject
{
    Q_OBJECT
    QTemporaryDir settingsDir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(settingsDir.isValid());
        // setPath() affects QSettings objects created afterwards, so it has to run before a test
        // or a view opens the settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QVERIFY(OV_DataObjectManager::instance()->load());
        OV_Actions::initActionTable();
        // QSignalSpy keeps arguments as QVariant, so the pointer type must be registered for
        // dropIsReported() to read it back from mimeDataDroped.
        qRegisterMetaType<const QMimeData *>();
        // The tests address columns 0 and 1 by number. This checks once that the loaded definition
        // really gives two columns, so that a changed definition fails here and not in scattered
        // places.
        ListForm probe(QStringLiteral("Komponenten"));
        QCOMPARE(probe.items.columnCount(), 2);
    }

    // The second id has characters outside Latin-1 and shows that the settings key built from it
    // survives writing and reading.
    void columnMoveStoresHeaderState_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::newRow("ZUBEHOER") << "ZUBEHOER";
        QTest::newRow("Preise_日本") << "Preise_日本";
    }
    void columnMoveStoresHeaderState()
    {
        QFETCH(QString, dataDefId);
        ListForm list(dataDefId);
        QSettings settings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        // Both data rows use the same group. Without clearing it, the key of the first row would
        // still be there and the exact comparison of childKeys() would fail for the second.
        settings.remove(QStringLiteral("TableViewSettings"));
        list.view->setCurrentIndex(list.proxy.index(0, 0));
        list.view->horizontalHeader()->moveSection(0, 1);
        // QSettings objects for the same file in one process share their data, so this second
        // object sees the view's write without a sync().
        QSettings reread(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault"));
        reread.beginGroup(QStringLiteral("TableViewSettings"));
        QCOMPARE(reread.childKeys(), QStringList{dataDefId + QStringLiteral("HeaderSequence")});
        const QByteArray state = reread.value(dataDefId + QStringLiteral("HeaderSequence")).toByteArray();
        QCOMPARE(state, OV_ListViewSupport::storedHeaderState(dataDefId));
        // The stored state restores the moved order on a fresh view.
        ListForm again(dataDefId);
        // moveSection(0, 1) swapped the two columns, so logical column 0 is now shown at position
        // 1. The fresh view has to report the same after restoring.
        QVERIFY(again.view->horizontalHeader()->restoreState(state));
        QCOMPARE(again.view->horizontalHeader()->visualIndex(0), 1);
    }

    // The entries are keyed by visual position, not by model column. Each column gets its own
    // width, 40 to 44, so an entry that lands in the wrong place or takes a neighbour's width
    // shows up in the final comparison.
    void moveThereAndBackKeepsTheEntries()
    {
        QStandardItemModel model(2, 5);
        model.setHorizontalHeaderLabels({"A", "B", "C", "D", "E"});
        OV_TableView view;
        view.setModel(&model);
        view.setCurrentIndex(model.index(0, 0));
        for (int c = 0; c < 5; ++c)
            view.setColumnWidth(c, 40 + c);
        const auto before = view.viewState().columns();
        QCOMPARE(before.size(), 5);
        QCOMPARE(before.value(3).name, QStringLiteral("D"));
        QCOMPARE(before.value(3).width, 43);
        // moveSection() takes visual positions. Moving 1 to 3 turns A B C D E into A C D B E, so
        // entry 3 is now B; moving 3 to 1 undoes it exactly.
        view.horizontalHeader()->moveSection(1, 3);
        QCOMPARE(view.viewState().columns().value(3).name, QStringLiteral("B"));
        view.horizontalHeader()->moveSection(3, 1);
        QCOMPARE(view.viewState().columns(), before);
    }

    // Each user action is followed by a look at the view state without any explicit save in
    // between, so the view has to keep the state current from its own signals.
    void viewStateFollowsTheUser()
    {
        QStandardItemModel model(4, 3);
        model.setHorizontalHeaderLabels({"EAN", "Menge", "Preis €"});
        OV_TableView view;
        view.setModel(&model);
        view.setSortingEnabled(true);
        view.setCurrentIndex(model.index(0, 0));
        view.horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
        QCOMPARE(view.viewState().sortColumn(), 2);
        // The state holds the order as a plain number, where 1 is the value of
        // Qt::DescendingOrder.
        QCOMPARE(view.viewState().sortOrder(), 1);
        // The signal is emitted by hand, which avoids showing the view and aiming a mouse click.
        // The state keeps the row, here 3, and not the column.
        Q_EMIT view.clicked(model.index(3, 1));
        QCOMPARE(view.viewState().lastSelected(), 3);
        view.setColumnWidth(1, 77);
        QCOMPARE(view.viewState().columns().value(1).width, 77);
        QCOMPARE(view.viewState().columns().value(2).name, QStringLiteral("Preis €"));
        QCOMPARE(view.viewState().type(), 0);
    }

    // A table takes a saved state only if it has exactly as many entries as the model has columns,
    // here 3. Both 2 and 4 entries leave the view as it was.
    void applyViewState_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("applied");
        QTest::newRow("one entry per column") << 3 << true;
        QTest::newRow("fewer entries") << 2 << false;
        QTest::newRow("more entries") << 4 << false;
    }
    void applyViewState()
    {
        QFETCH(int, entries);
        QFETCH(bool, applied);
        QStandardItemModel model(2, 3);
        OV_TableView view;
        view.setModel(&model);
        // Taken before anything is applied, as the reference for the cases where the state must be
        // refused.
        const int defaultWidth = view.columnWidth(0);
        OV_ViewState read;
        for (int c = 0; c < entries; ++c)
            read.column(c) = {QStringLiteral("c%1").arg(c), 120 + c};
        read.setSort(1, 1);
        // The state goes through JSON, so the test covers reading a saved state and not just
        // copying an object.
        view.viewState().readJson(read.toJson());
        view.applyViewState();
        // With three entries the widths become 120, 121 and 122. A refused state must leave all
        // three columns alone, including those for which an entry exists.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(view.columnWidth(c), applied ? 120 + c : defaultWidth);
        // Section 0 is where a QHeaderView's sort indicator starts, so a refused state must not
        // carry over its sort column either.
        QCOMPARE(view.horizontalHeader()->sortIndicatorSection(), applied ? 1 : 0);
        if (applied)
            return;
        // The first resize after that rebuilds the entries from the model.
        view.setCurrentIndex(model.index(0, 0));
        // The labels are changed after the refused state was read. Finding "Y" below shows that
        // the names come from the model at the time of the resize and not from the old "c1".
        model.setHorizontalHeaderLabels({"X", "Y", "Z"});
        view.setColumnWidth(2, 60);
        auto columns = view.viewState().columns();
        QCOMPARE(columns.size(), 3);
        // Column 0 was never resized and is entered with 100, while column 2 already carries the
        // 60 that triggered the rebuild.
        QCOMPARE(columns.value(0).width, 100);
        QCOMPARE(columns.value(1).name, QStringLiteral("Y"));
        QCOMPARE(columns.value(2).width, 60);
        // From then on each resize keeps the others.
        view.setColumnWidth(0, 33);
        columns = view.viewState().columns();
        QCOMPARE(columns.value(0).width, 33);
        QCOMPARE(columns.value(2).width, 60);
    }

    // Unlike the table, the tree does not insist on a matching number of entries: it applies those
    // that have a column and passes over the rest.
    void treeViewAppliesWhatFits()
    {
        QStandardItemModel model(2, 2);
        OV_TreeView view;
        view.setModel(&model);
        QCOMPARE(view.viewState().type(), 1);
        OV_ViewState read;
        read.column(0) = {QStringLiteral("Merkmal"), 140};
        // The model has two columns, so position 5 does not exist. This entry must neither cause
        // an error nor stop entry 0 from being applied.
        read.column(5) = {QStringLiteral("weg"), 10};
        read.setSort(0, 1);
        view.viewState().readJson(read.toJson());
        view.applyViewState();
        QCOMPARE(view.columnWidth(0), 140);
        QCOMPARE(view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    // The id decides what is reported. "KOMPONENTEN" reacts to a double click in column 0 alone
    // and never to Enter, the accessory, cross-selling and main article lists react to both, and
    // "Preise" to neither. The mixed spellings show that case does not matter for the match.
    void doubleClickAndEnter_data()
    {
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("onDoubleClick");
        QTest::addColumn<bool>("onEnter");
        QTest::newRow("KOMPONENTEN column 0") << "KOMPONENTEN" << 0 << true << false;
        QTest::newRow("KOMPONENTEN column 1") << "KOMPONENTEN" << 1 << false << false;
        QTest::newRow("Zubehoer any case") << "Zubehoer" << 1 << true << true;
        QTest::newRow("CrossSelling") << "CrossSelling" << 0 << true << true;
        QTest::newRow("CROSS_SELLING") << "CROSS_SELLING" << 0 << true << true;
        QTest::newRow("ZubehoerEAN") << "ZubehoerEAN" << 0 << true << true;
        QTest::newRow("HauptArtikel") << "HauptArtikel" << 1 << true << true;
        QTest::newRow("Preise") << "Preise" << 0 << false << false;
    }
    void doubleClickAndEnter()
    {
        QFETCH(QString, dataDefId);
        QFETCH(int, column);
        QFETCH(bool, onDoubleClick);
        QFETCH(bool, onEnter);
        ListForm list(dataDefId);
        QSignalSpy spy(list.view, &OV_TableView::tableViewDoubleClicked);
        Q_EMIT list.view->doubleClicked(list.proxy.index(0, column));
        QCOMPARE(spy.size(), onDoubleClick ? 1 : 0);
        // The id is reported as it was set, in its original spelling, even though the match
        // ignores case.
        if (onDoubleClick)
            QCOMPARE(spy.first().first().toString(), dataDefId);
        // Drops the double click's entry, so that the count below covers the two key presses
        // alone.
        spy.clear();
        list.view->setCurrentIndex(list.proxy.index(0, 0));
        // Return on the main block and Enter on the keypad are different keys in Qt. Both have to
        // report, hence 2 and not 1.
        QTest::keyClick(list.view, Qt::Key_Return);
        QTest::keyClick(list.view, Qt::Key_Enter);
        QCOMPARE(spy.size(), onEnter ? 2 : 0);
    }

    void treeColumnMoveStoresHeaderState()
    {
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({"Merkmal", "Wert", "Einheit"});
        OV_TreeView view;
        view.setModel(&model);
        view.setDataDefId(QStringLiteral("ClassifiAttribs"));
        view.setCurrentIndex(model.index(0, 0));
        // Cleared right before the move, so that a state found afterwards can only have been
        // written by the move.
        QSettings(QStringLiteral("ORVNetwork"), QStringLiteral("Itemvault")).remove(QStringLiteral("TableViewSettings"));
        // Moves the last column to the front. "Einheit" is logical column 2, which is why the
        // restored header must give logicalIndex(0) == 2.
        view.header()->moveSection(2, 0);
        QCOMPARE(view.viewState().columns().value(0).name, QStringLiteral("Einheit"));
        const QByteArray state = OV_ListViewSupport::storedHeaderState(QStringLiteral("ClassifiAttribs"));
        QVERIFY(!state.isEmpty());
        OV_TreeView again;
        again.setModel(&model);
        QVERIFY(again.header()->restoreState(state));
        QCOMPARE(again.header()->logicalIndex(0), 2);
    }

    // The tree's signal carries the view itself and not an id or index, so the receiver can tell
    // several trees apart. The stored type is QWidget *, and the value has to be read back as
    // exactly that.
    void treeDoubleClickReportsTheView()
    {
        QStandardItemModel model(1, 1);
        OV_TreeView view;
        view.setModel(&model);
        QSignalSpy spy(&view, &OV_TreeView::treeViewDoubleClick);
        Q_EMIT view.doubleClicked(model.index(0, 0));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().value<QWidget *>(), &view);
    }

    void dropIsReported()
    {
        ListForm list(QStringLiteral("Medien"));
        list.view->setAcceptDrops(true);
        // The spy keeps just the pointers. They may be compared below because the mime data and
        // the proxy live until the end of the test.
        QSignalSpy spy(list.view, &OV_TableView::mimeDataDroped);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Bild 🖼.png"))});
        // A drop reaches the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.view->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.view->viewport(), &drop);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("Medien"));
        QCOMPARE(spy.first().at(1).value<const QMimeData *>(), &data);
        // The model reported is the one set on the view, that is the proxy. A receiver that needs
        // the items has to go through itemModel() or map to the source.
        QCOMPARE(spy.first().at(2).value<QAbstractItemModel *>(), &list.proxy);
        QVERIFY(drop.isAccepted());
        // The list itself is unchanged by the drop.
        QCOMPARE(list.items.rowCount(), 3);
    }

    // A cell is a QPoint with x as the column and y as the row. In the first case {0, 1}, {1, 1}
    // and {1, 1} all lie in row 1, so the question must say 1 entry and rows 0 and 2 remain.
    void deleteAsksWithDistinctRows_data()
    {
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"401234567890", "401234567891", "401234567892"};
        QTest::newRow("three cells of one row, yes")
            << QList<QPoint>{{0, 1}, {1, 1}, {1, 1}} << int(QMessageBox::Yes)
            << QStringList{"401234567890", "401234567892"};
        // Rows 0 and 2 are not adjacent. If they were removed from the top without allowing for
        // the shift, the second removal would miss its row.
        QTest::newRow("two rows, yes") << QList<QPoint>{{0, 0}, {1, 2}} << int(QMessageBox::Yes)
                                       << QStringList{"401234567891"};
        QTest::newRow("no") << QList<QPoint>{{0, 0}} << int(QMessageBox::No) << all;
    }
    void deleteAsksWithDistinctRows()
    {
        QFETCH(QList<QPoint>, cells);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        ListForm list(QStringLiteral("Komponenten"));
        list.view->setSelectionMode(QAbstractItemView::MultiSelection);
        list.view->setSelectionBehavior(QAbstractItemView::SelectItems);
        for (const QPoint &cell : cells)
            list.view->selectionModel()->select(list.proxy.index(cell.y(), cell.x()), QItemSelectionModel::Select);
        // Counts each row once, the way the question has to: the three cells of the first case
        // give a set of size 1.
        QSet<int> rows;
        for (const QPoint &cell : cells)
            rows.insert(cell.y());
        // deleteSelectedEntries() does not return before its box is closed, so the answerer has to
        // be in place first.
        PopupAnswerer answers(answer);
        list.view->deleteSelectedEntries();
        QCOMPARE(answers.boxes,
                 QStringList{QStringLiteral("Delete entries|Delete %1 selected entries?").arg(rows.size())});
        QCOMPARE(list.column0(), left);
    }

    // While a list has no rows, each column is as wide as its header text:
    // empty from the start, its rows removed, reset to none, texts later.
    void emptyListHeadersFitTheirTexts_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("empty from the start") << "";
        QTest::newRow("rows removed") << "remove";
        QTest::newRow("reset to no rows") << "reset";
        QTest::newRow("header texts set later") << "texts";
        QTest::newRow("a saved width stays") << "saved";
    }
    void emptyListHeadersFitTheirTexts()
    {
        QFETCH(QString, change);
        const QStringList texts{"Verwendungszweck der Abbildung", "Nr", "Bezeichnung des Mediums im Katalog"};
        QWidget form;
        auto *layout = new QVBoxLayout(&form);
        auto *view = new OV_TableView(&form);
        layout->addWidget(view);
        // Both models have the same three columns and differ in their rows, so a switch from one
        // to the other changes nothing but the row count.
        QStandardItemModel withRows(2, int(texts.size()));
        QStandardItemModel empty(0, int(texts.size()));
        withRows.setHorizontalHeaderLabels(texts);
        if (change != QLatin1String("texts"))
            empty.setHorizontalHeaderLabels(texts);
        QSortFilterProxyModel proxy;
        // Two cases start with rows and lose them while the view is visible. The others are empty
        // from the beginning.
        proxy.setSourceModel(change == QLatin1String("remove") || change == QLatin1String("reset") ? &withRows : &empty);
        view->setModel(&proxy);
        form.resize(900, 300);
        form.show();
        // The changes below come after the window is shown, so the view has to react to the
        // model's signals and cannot rely on measuring once at start.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QHeaderView *header = view->horizontalHeader();
        // "remove" reaches the view as removed rows and "reset" as a reset of the proxy, whose
        // source is exchanged while the view keeps its model. "texts" changes header data alone.
        if (change == QLatin1String("remove"))
            withRows.removeRows(0, 2);
        else if (change == QLatin1String("reset"))
            proxy.setSourceModel(&empty);
        else if (change == QLatin1String("texts"))
            empty.setHorizontalHeaderLabels(texts);
        // The user's narrow first column, read from the saved state.
        const int saved = 30;
        // Column 0 gets a saved width of 30, far too narrow for its text, while -1 leaves the
        // others without one. Setting the labels again triggers another fitting, which must not
        // widen column 0.
        if (change == QLatin1String("saved")) {
            for (int c = 0; c < texts.size(); ++c)
                view->viewState().column(c) = {texts.at(c), c == 0 ? saved : -1};
            view->applyViewState();
            empty.setHorizontalHeaderLabels(texts);
            QCOMPARE(header->sectionSize(0), saved);
        }
        QCOMPARE(view->model()->rowCount(), 0);
        // Starts at column 1 in the saved case, as column 0 is narrower than its text on purpose.
        // The check is "at least as wide" because the style adds margins to the text width.
        for (int c = change == QLatin1String("saved") ? 1 : 0; c < texts.size(); ++c)
            QVERIFY2(header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(texts.at(c)),
                     qPrintable(texts.at(c)));
    }

    // Three rows become four and the new one has source row 3. Its first column is empty, so no
    // values are copied from another row.
    void insertAppendsAndSelects()
    {
        ListForm list(QStringLiteral("Komponenten"));
        list.view->insertEntry();
        QCOMPARE(list.items.rowCount(), 4);
        // The old rows keep their places; the new one is the selected row.
        QCOMPARE(list.items.index(0, 0).data().toString(), QStringLiteral("401234567890"));
        QVERIFY(list.items.index(3, 0).data().toString().isEmpty());
        // selectedRows() lists a row only when all its columns are selected, so a single selected
        // cell in the new row would not pass.
        const QModelIndexList selected = list.view->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        // The selection holds proxy indexes. The row must be mapped before it can be compared with
        // a position in the items.
        QCOMPARE(list.proxy.mapToSource(selected.first()).row(), 3);
    }

    // An unregistered master is treated like one without a selection: the insert is refused with
    // the same message.
    void insertNeedsTheMasterRow_data()
    {
        QTest::addColumn<bool>("masterSelected");
        QTest::addColumn<bool>("masterRegistered");
        QTest::newRow("master without selection") << false << true;
        QTest::newRow("master selected") << true << true;
        QTest::newRow("no master registered") << false << false;
    }
    void insertNeedsTheMasterRow()
    {
        QFETCH(bool, masterSelected);
        QFETCH(bool, masterRegistered);
        ListForm master(QStringLiteral("Medien"));
        ListForm detail(QStringLiteral("Medienverwendung"), 1);
        FakeHost host;
        // Registered under "medien", the id given to setParentListModelId() below. The master form
        // exists in all cases, but without this entry the detail view cannot find it.
        if (masterRegistered)
            host.views.insert(QStringLiteral("medien"), master.view);
        detail.view->setItemObject(&host);
        detail.view->setParentListModelId(QStringLiteral("medien"));
        if (masterSelected)
            master.view->selectRow(1);
        // Also needed where no box is expected: it records any box that opens, which the success
        // case checks by asking for an empty list.
        PopupAnswerer answers(QMessageBox::Ok);
        detail.view->insertEntry();
        if (masterSelected) {
            QVERIFY(answers.boxes.isEmpty());
            QCOMPARE(detail.items.rowCount(), 2);
        } else {
            const QString description = QStringLiteral("Medien 🖼");
            // The name in the message comes from the host's listDescription(), not from the id,
            // and must keep its non-Latin characters.
            QCOMPARE(answers.boxes,
                     QStringList{QStringLiteral("No entry selected|Please select an entry from '%1'!").arg(description)});
            QCOMPARE(detail.items.rowCount(), 1);
        }
    }

    // Insert and delete both have to ask before they touch inherited rows, so each is run with
    // both answers.
    void alternativeItems_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("answer");
        QTest::newRow("insert, no") << true << int(QMessageBox::No);
        QTest::newRow("insert, yes") << true << int(QMessageBox::Yes);
        QTest::newRow("delete, no") << false << int(QMessageBox::No);
        QTest::newRow("delete, yes") << false << int(QMessageBox::Yes);
    }
    void alternativeItems()
    {
        QFETCH(bool, insert);
        QFETCH(int, answer);
        ListForm list(QStringLiteral("Komponenten"));
        FakeHost host;
        host.alternative = true;
        list.view->setItemObject(&host);
        list.view->selectRow(0);
        // Remembers the inherited rows, to show that "No" changes nothing at all.
        const QStringList inherited = list.column0();
        PopupAnswerer answers(answer);
        if (insert)
            list.view->insertEntry();
        else
            list.view->deleteSelectedEntries();
        QVERIFY(!answers.boxes.isEmpty());
        // Only the first box is compared, since a confirmed delete may go on to ask its own
        // question. After "No" exactly one box is allowed.
        QCOMPARE(answers.boxes.first(),
                 QStringLiteral("Edit alternative data|You are creating alternative items. Continue?"));
        if (answer == QMessageBox::No) {
            QCOMPARE(answers.boxes.size(), 1);
            QCOMPARE(list.column0(), inherited);
            QVERIFY(!list.items.isReadOnly());
            return;
        }
        // Yes: the inherited rows go, the list now holds the article's own.
        QVERIFY(list.items.isReadOnly());
        // All three inherited rows go in both cases. Insert then adds its new row and leaves 1;
        // delete leaves 0.
        QCOMPARE(list.items.rowCount(), insert ? 1 : 0);
        // Once the list is the article's own, no further question.
        answers.boxes.clear();
        // The host still reports alternative mode here, so the question has to be held back by the
        // changed state of the list.
        list.view->insertEntry();
        QVERIFY(answers.boxes.isEmpty());
    }

    // "entries" is the whole menu joined with "|", in order. A localAction of -1 means that no
    // localActionEvent may be sent; otherwise it is the id the event must carry.
    void contextMenu_data()
    {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("localAction");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("dataChanged");
        QTest::addColumn<int>("massChange");
        QTest::newRow("copy items reported") << QList<int>{19, 20, 22} << false << "Copy selected Items"
                                             << "Mass data change|Insert Entry|Delete Entry|Copy selected Items"
                                             << 22 << 3 << 0 << 0;
        // Insert is carried out by the view: the rows go from 3 to 4 and articleDataChanged is
        // sent once, with no local action. Copying is left to the receiver, so there the rows stay
        // at 3 and id 22 is reported.
        QTest::newRow("insert done by the view") << QList<int>{19, 20, 22} << false << "Insert Entry"
                                                 << "Mass data change|Insert Entry|Delete Entry|Copy selected Items"
                                                 << -1 << 4 << 1 << 0;
        QTest::newRow("insert/delete reported") << QList<int>{21} << false << "Insert/Delete Entry"
                                                << "Mass data change|Insert/Delete Entry" << 21 << 3 << 0 << 0;
        QTest::newRow("mass data change") << QList<int>{19} << false << "Mass data change"
                                          << "Mass data change|Insert Entry" << -1 << 3 << 0 << 1;
        // Read-only removes just the mass data change entry; the actions set on the view are still
        // offered.
        QTest::newRow("read-only has no mass data change") << QList<int>{22} << true << QString()
                                                           << "Copy selected Items" << -1 << 3 << 0 << 0;
        QTest::newRow("closed without a choice") << QList<int>{19, 20} << false << QString()
                                                 << "Mass data change|Insert Entry|Delete Entry" << -1 << 3 << 0 << 0;
    }
    void contextMenu()
    {
        QFETCH(QList<int>, actions);
        QFETCH(bool, readOnly);
        QFETCH(QString, choice);
        QFETCH(QString, entries);
        QFETCH(int, localAction);
        QFETCH(int, rowsAfter);
        QFETCH(int, dataChanged);
        QFETCH(int, massChange);
        ListForm list(QStringLiteral("Preise"));
        list.view->setActions(listActions(actions));
        list.view->setReadOnly(readOnly);
        list.view->setParentDataDefId(QStringLiteral("article"));
        QSignalSpy local(list.view, &OV_TableView::localActionEvent);
        QSignalSpy changed(list.view, &OV_TableView::articleDataChanged);
        QSignalSpy mass(list.view, &OV_TableView::massDataChange);
        // The first argument answers message boxes and the second picks the menu entry by its
        // text. An empty choice closes the menu without picking one.
        PopupAnswerer answers(QMessageBox::Yes, choice);
        openContextMenu(list.view);
        QCOMPARE(answers.menus, QStringList{entries});
        QCOMPARE(local.size(), localAction < 0 ? 0 : 1);
        // Guards the calls to first(), which must not be made on an empty spy.
        if (localAction >= 0) {
            QCOMPARE(local.first().at(0).toString(), QStringLiteral("Preise"));
            QCOMPARE(local.first().at(1).toString(), QStringLiteral("article"));
            QCOMPARE(local.first().at(3).toInt(), localAction);
            QCOMPARE(local.first().at(4).value<QWidget *>(), list.view);
        }
        QCOMPARE(list.items.rowCount(), rowsAfter);
        QCOMPARE(changed.size(), dataChanged);
        QCOMPARE(mass.size(), massChange);
        if (massChange > 0) {
            QCOMPARE(mass.first().at(0).toString(), QStringLiteral("Preise"));
            QCOMPARE(mass.first().at(3).toString(), QStringLiteral("OV_TableView"));
        }
    }

    // The tree reports a chosen delete and leaves the model alone, while the table inserts by
    // itself. Whoever receives the signal has to remove the row, hence the unchanged row count at
    // the end.
    void treeContextMenuReportsEveryAction()
    {
        QStandardItemModel model(1, 1);
        OV_TreeView view;
        view.setModel(&model);
        view.setDataDefId(QStringLiteral("ClassifiAttribs"));
        view.setActions(listActions({15, 20}));
        QSignalSpy local(&view, &OV_TreeView::localActionEvent);
        PopupAnswerer answers(QMessageBox::Yes, QStringLiteral("Delete Entry"));
        openContextMenu(&view);
        QCOMPARE(answers.menus, QStringList{"Mass data change|Remove Classification Value|Delete Entry"});
        QCOMPARE(local.size(), 1);
        QCOMPARE(local.first().at(0).toString(), QStringLiteral("ClassifiAttribs"));
        QCOMPARE(local.first().at(3).toInt(), 20);
        QCOMPARE(model.rowCount(), 1);
    }

    // Action 19 or 21 brings the row, delete and copy do not. With 19 the view inserts itself and
    // ends at 4 rows; with 21 it reports the action and stays at 3.
    void newEntryRowOnlyWithInsertActions_data()
    {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("localAction");
        QTest::newRow("insert entry") << QList<int>{19, 20} << true << 4 << -1;
        QTest::newRow("insert/delete entry") << QList<int>{21} << true << 3 << 21;
        QTest::newRow("delete only") << QList<int>{20, 22} << false << 3 << -1;
        QTest::newRow("no actions") << QList<int>{} << false << 3 << -1;
    }
    void newEntryRowOnlyWithInsertActions()
    {
        QFETCH(QList<int>, actions);
        QFETCH(bool, hasRow);
        QFETCH(int, rowsAfter);
        QFETCH(int, localAction);
        ListForm list(QStringLiteral("Preise"));
        list.view->setActions(listActions(actions));
        QSignalSpy local(list.view, &OV_TableView::localActionEvent);
        list.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.form));
        // Gives the event loop time after showing. This matters most for the cases without a row,
        // where a late one would otherwise go unnoticed.
        QTest::qWait(20);
        QCOMPARE(bool(list.view->newEntryRow()), hasRow);
        // Searches the whole form, as the row sits beside the view and not inside it, and so also
        // finds a row that newEntryRow() does not know of.
        QCOMPARE(list.form.findChildren<OV_NewEntryRow *>().size(), hasRow ? 1 : 0);
        if (!hasRow)
            return;
        OV_NewEntryRow *row = list.view->newEntryRow();
        QCOMPARE(row->text(), QStringLiteral("+ New entry"));
        QCOMPARE(row->view(), list.view);
        QTRY_VERIFY(row->isVisible());
        // Both points are mapped to the form, so they can be compared: the top of the row has to
        // meet the lower edge of the view, with no gap or overlap.
        QCOMPARE(row->mapTo(&list.form, QPoint(0, 0)).y(),
                 list.view->mapTo(&list.form, QPoint(0, list.view->height())).y());
        QTest::keyClick(row, Qt::Key_Space);
        QCOMPARE(list.items.rowCount(), rowsAfter);
        QCOMPARE(local.size(), localAction < 0 ? 0 : 1);
        // Showing again attaches no second row.
        list.form.hide();
        list.form.show();
        QTest::qWait(20);
        QCOMPARE(list.form.findChildren<OV_NewEntryRow *>().size(), 1);
    }

    // Sorted descending, proxy rows 0 to 2 show 401234567892, 401234567891 and 401234567890.
    // Selecting rows 0 and 2 must give the first and the last of these; unmapped indexes would
    // give them in the wrong order.
    void selectedItemsFollowTheProxy()
    {
        ListForm list(QStringLiteral("Komponenten"));
        list.proxy.sort(0, Qt::DescendingOrder);
        // With multi selection the later selectRow(2) adds to the selection and does not replace
        // row 0.
        list.view->setSelectionMode(QAbstractItemView::MultiSelection);
        list.view->selectRow(0);
        // This cell belongs to the already selected row 0 and must not make its item appear twice.
        list.view->selectionModel()->select(list.proxy.index(0, 1), QItemSelectionModel::Select);
        list.view->selectRow(2);
        const QList<OrveloItem *> items = list.view->selectedItems();
        QCOMPARE(items.size(), 2);
        // Item values are addressed by field id and not by column number, so the id is looked up
        // by name.
        const int ean = OV_DataObjectManager::instance()->detailFieldId(QStringLiteral("Komponenten"),
                                                                         QStringLiteral("EAN"));
        QCOMPARE(items.at(0)->value(ean).toString(), QStringLiteral("401234567892"));
        QCOMPARE(items.at(1)->value(ean).toString(), QStringLiteral("401234567890"));
        // itemModel() accepts null, a proxy or the item model itself. It gives null for null and
        // otherwise the item model, so callers need not know whether a proxy is in between.
        QVERIFY(!OV_TableView::itemModel(list.view, nullptr));
        QCOMPARE(OV_TableView::itemModel(list.view, &list.proxy), &list.items);
        QCOMPARE(OV_TableView::itemModel(list.view, &list.items), &list.items);
    }

    // The provider fills in actions only for a view that has none and has an id. An unknown id
    // gets the general set 19, 20 and 22, while the reference list gets the combined action 21.
    void defaultActions_data()
    {
        QTest::addColumn<bool>("withProvider");
        QTest::addColumn<QList<int>>("own");
        QTest::addColumn<QString>("dataDefId");
        QTest::addColumn<QList<int>>("actions");
        QTest::newRow("reference list") << true << QList<int>{} << "Komponenten" << QList<int>{21};
        QTest::newRow("unknown list") << true << QList<int>{} << "Unbekannt_日本" << QList<int>{19, 20, 22};
        QTest::newRow("general list") << true << QList<int>{} << "Preise" << QList<int>{19, 20, 22};
        QTest::newRow("own actions stay") << true << QList<int>{20} << "Komponenten" << QList<int>{20};
        QTest::newRow("no id") << true << QList<int>{} << "" << QList<int>{};
        QTest::newRow("no provider") << false << QList<int>{} << "Preise" << QList<int>{};
    }
    void defaultActions()
    {
        QFETCH(bool, withProvider);
        QFETCH(QList<int>, own);
        QFETCH(QString, dataDefId);
        QFETCH(QList<int>, actions);
        OV_IVActionProvider provider;
        OV_ActionProvider::setInstance(withProvider ? &provider : nullptr);
        OV_TableView view;
        // Own actions must be set before the id, because setting the id is what brings in the
        // defaults.
        view.setActions(listActions(own));
        view.setDataDefId(dataDefId);
        // The global pointer refers to a local object, so it is cleared before that object ends.
        // This comes ahead of the comparisons, because a failed QCOMPARE returns from the function
        // at once.
        OV_ActionProvider::setInstance(nullptr);
        QList<int> ids;
        for (const OV_UiAction &action : view.actions())
            ids << action.id;
        QCOMPARE(ids, actions);
        QCOMPARE(view.viewState().dataDefId(), dataDefId);
    }

    // The negative id matters because insertEntryActionId() gives -1 while the action table is not
    // filled; it must not match any action.
    void hasAction_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("has");
        QTest::newRow("listed") << 20 << true;
        QTest::newRow("not listed") << 21 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void hasAction()
    {
        QFETCH(int, id);
        QFETCH(bool, has);
        OV_TableView view;
        view.setActions(listActions({19, 20}));
        QCOMPARE(view.hasAction(id), has);
    }
};

// Runs in its own process, where the action table has not been filled.
class ListViewsWithoutActionTableTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(OV_DataObjectManager::instance()->load()); }

    void noOwnActionsYet()
    {
        // States the precondition: without a filled table the view has no valid id to recognise
        // its own insert action by, although 19 is in its list.
        QCOMPARE(OV_Actions::insertEntryActionId(), -1);
        ListForm list(QStringLiteral("Preise"));
        list.view->setActions(listActions({19, 20}));
        QSignalSpy changed(list.view, &OV_TableView::articleDataChanged);
        QSignalSpy local(list.view, &OV_TableView::localActionEvent);
        {
            // The block ends the answerer's life before the form is shown. The menu still has to
            // open once, but leads to no insert and no signal.
            PopupAnswerer answers(QMessageBox::Yes);
            openContextMenu(list.view);
            QCOMPARE(answers.menus.size(), 1);
        }
        QCOMPARE(list.items.rowCount(), 3);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(local.size(), 0);
        list.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list.form));
        QTest::qWait(20);
        // Action 19 brings the row in the other test class. Here it must not, since the insert id
        // is unknown.
        QVERIFY(!list.view->newEntryRow());
    }
};

// The moc file is included at the end because the Q_OBJECT classes are defined in this source
// file, and the generated code needs their full definitions before it.
IV_TEST_CLASS(ListViewsTest)
IV_TEST_CLASS(ListViewsWithoutActionTableTest)
#include "tst_list_views.moc"
