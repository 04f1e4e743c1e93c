// The variable selection dialog over the application's data-definition
// tree (the built-in data model): picking by double click, the shared
// filter, Close.

#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "datadefadmin/OV_DataDefinitionItemModel.h"
#include "gui/editor/SelectVariableDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// The first proxy index whose cell in the column shows text.
QModelIndex findVariableCell(const QAbstractItemModel &model, int column, const QString &text,
                             const QModelIndex &parent = {})
{
    // Depth-first search: a row is tested before its children, and its children before the next
    // sibling. Children hang off the column 0 index, so the recursion passes column 0 as parent
    // even when the text is sought in column 1. An invalid index means no match at any depth.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex cell = model.index(row, column, parent);
        if (cell.data().toString() == text)
            return cell;
        const QModelIndex below = findVariableCell(model, column, text, model.index(row, 0, parent));
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

// Counts the rows of all levels below parent, not parent itself; an empty model gives 0. On the
// filter proxy this covers just the rows that pass the current filter, which makes it a measure of
// how much a filter hides.
int countRows(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    int rows = model.rowCount(parent);
    for (int row = 0; row < model.rowCount(parent); ++row)
        rows += countRows(model, model.index(row, 0, parent));
    return rows;
}

} // namespace

// All tests work on one shared proxy model, so a filter set in one test would reach the next
// without the reset in init(). The dialogs are local to each test, and their widgets are found by
// object name.
class TestVariableDialog : public QObject
{
    Q_OBJECT
    static QTreeView *tree(SelectVariableDialog &dialog)
    {
        return dialog.findChild<QTreeView *>(QStringLiteral("tvDataTypes"));
    }
    // The dialog must already be shown. A failing QVERIFY returns from this helper alone, so the
    // caller has to check QTest::currentTestFailed() before going on.
    static void doubleClick(QTreeView *view, const QModelIndex &index)
    {
        // A row under a collapsed parent has no visual rectangle, and one outside the viewport
        // can't be hit by a click, so expanding and scrolling come before the rectangle is read.
        view->expandAll();
        view->scrollTo(index);
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QRect cell = view->visualRect(index);
        QVERIFY(cell.isValid());
        // As the user does it: a click, then the second press of the double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private Q_SLOTS:
    void initTestCase() { OV_DataObjectManager::instance()->load(); }
    // Runs before each test function and each data row. Without it, the "ean" left behind by
    // filterPerKeystroke() would still hide rows.
    void init() { OV_DataDefinitionItemSortFilterProxyModel::instance()->setFilterPattern(QString()); }

    void form()
    {
        SelectVariableDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Orvelo® Itemvault - Variable selection"));
        QCOMPARE(dialog.size(), QSize(698, 356));
        QTreeView *view = tree(dialog);
        QCOMPARE(view->model(), OV_DataDefinitionItemSortFilterProxyModel::instance());
        QCOMPARE(view->columnWidth(0), 300);
        QCOMPARE(view->columnWidth(1), 300);
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("edFilter"))->placeholderText(),
                 QStringLiteral("Search for product..."));
        QVERIFY(dialog.pickedName().isEmpty());
        QVERIFY(dialog.pickedVariable().isEmpty());
        // The tree is the article's definition with its fields and lists.
        const QModelIndex article = view->model()->index(0, 1);
        QCOMPARE(article.data().toString(), QStringLiteral("article"));
        // Column 1 held the id above, but the children are counted under the column 0 index of the
        // same row.
        QVERIFY(view->model()->rowCount(view->model()->index(0, 0)) > 0);
    }

    // A double click picks the cell's text: the id column gives the id, the
    // name column the display name; a list definition is picked the same way.
    void pick_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("id");
        QTest::newRow("id of EAN") << 1 << "EAN";
        QTest::newRow("display name of EAN") << 0 << "EAN";
        QTest::newRow("a definition") << 1 << "article";
    }
    void pick()
    {
        QFETCH(int, column);
        QFETCH(QString, id);
        SelectVariableDialog dialog;
        dialog.show();
        QTreeView *view = tree(dialog);
        // The row is located by its id in column 1 for every data row, then the cell to click is
        // taken from the wanted column. The display name therefore comes from the model and isn't
        // fixed in the test data.
        const QModelIndex idCell = findVariableCell(*view->model(), 1, id);
        QVERIFY(idCell.isValid());
        const QModelIndex cell = idCell.siblingAtColumn(column);
        const QString text = cell.data().toString();
        QVERIFY(!text.isEmpty());
        doubleClick(view, cell);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.pickedName(), text);
        // The variable is the picked text between dollar signs: for the id EAN, pickedName() is
        // "EAN" and pickedVariable() is "$EAN$".
        QCOMPARE(dialog.pickedVariable(), QLatin1Char('$') + text + QLatin1Char('$'));
        // For the id column the expected value is also known from the test data, independent of
        // what the cell returned.
        if (column == 1)
            QCOMPARE(dialog.pickedVariable(), QLatin1Char('$') + id + QLatin1Char('$'));
    }

    // Each keystroke filters the shared tree; the filter outlives the dialog.
    void filterPerKeystroke()
    {
        // Declared outside the inner block because it is compared again after the first dialog has
        // been destroyed.
        int rowsBefore = 0;
        {
            SelectVariableDialog dialog;
            dialog.show();
            QTreeView *view = tree(dialog);
            rowsBefore = countRows(*view->model());
            auto *filter = dialog.findChild<QLineEdit *>(QStringLiteral("edFilter"));
            QList<int> rows;
            // The patterns are "e", "ea" and "ean", giving three row counts. Each is read right
            // after its key press, so the filter has to act at once, without Enter or a delay.
            for (const QChar c : QStringLiteral("ean")) {
                QTest::keyClick(filter, c.toLatin1());
                rows << countRows(*view->model());
                QCOMPARE(OV_DataDefinitionItemSortFilterProxyModel::instance()->filterPattern(), filter->text());
            }
            QCOMPARE(filter->text(), QStringLiteral("ean"));
            // The first letter must already hide something. Longer patterns may leave the count
            // unchanged but must not bring rows back.
            QVERIFY(rows.first() < rowsBefore);
            QVERIFY(rows.last() <= rows.first());
            // Typed in lower case, the pattern still has to keep the upper-case id.
            QVERIFY(findVariableCell(*view->model(), 1, QStringLiteral("EAN")).isValid());
            // A row that does not match and has no matching row below is gone.
            for (int row = 0; row < view->model()->rowCount(view->model()->index(0, 0)); ++row) {
                const QModelIndex child = view->model()->index(row, 0, view->model()->index(0, 0));
                const bool matches = child.data().toString().contains(QLatin1String("ean"), Qt::CaseInsensitive)
                    || child.siblingAtColumn(1).data().toString().contains(QLatin1String("ean"), Qt::CaseInsensitive);
                // A row that matches in neither column may stay as the path to a match, and then
                // it still has children in the filtered model.
                QVERIFY(matches || view->model()->rowCount(child) > 0);
            }
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton);
        }
        // The new dialog starts with an empty filter field although the shared proxy still applies
        // "ean", so its tree is shorter than the unfiltered one.
        SelectVariableDialog next;
        QVERIFY(next.findChild<QLineEdit *>(QStringLiteral("edFilter"))->text().isEmpty());
        QCOMPARE(OV_DataDefinitionItemSortFilterProxyModel::instance()->filterPattern(), QStringLiteral("ean"));
        QVERIFY(countRows(*tree(next)->model()) < rowsBefore);
    }

    void closePicksNothing()
    {
        SelectVariableDialog dialog;
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btCancel")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.pickedName().isEmpty());
        QVERIFY(dialog.pickedVariable().isEmpty());
    }
};

IV_TEST_CLASS(TestVariableDialog)
#include "tst_variable_dialog.moc"
