/*
 * Hands pages of rows straight to an article tree model and compares its row counts, indexes, data
 * and signals with what the test tree should give. The ids are shared by all tests and made once
 * in initTestCase(), while each test builds a model of its own, most of them through fill().
 * fill() sets the columns, starts an assortment and then delivers two pages, and the tests rely on
 * that order of calls. Changes are followed through signal spies, and several tests also attach
 * QAbstractItemModelTester, so that insert or remove signals that don't fit the rows fail the test
 * as well.
 */
#include "TestMain.h"

#include "articlelist/OV_ArticleListTreeModel.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "core/items/OV_ArticleListItem.h"
#include "core/items/Orvelo_Artikel.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// A checked-row node as the article list proxy keeps them: a mark and the
// child nodes by article id.
struct ListTreeTestNode
{
    bool selected = false;
    // A node can hold nodes of its own type because QHash keeps its entries on the heap, so the
    // size of the struct doesn't depend on them.
    QHash<QUuid, ListTreeTestNode> nodes;
    bool isSelected() const { return selected; }
    // Returned by value: QHash shares its data implicitly, so handing out the children makes no
    // deep copy.
    QHash<QUuid, ListTreeTestNode> children() const { return nodes; }
};

// Builds a row that belongs to no model yet; callers add children to it first and then deliver it
// through itemsLoaded().
OV_ArticleListItem listTreeRow(const QUuid &id, const QString &ean, bool deleted = false)
{
    OV_ArticleListItem row;
    row.setValue(int(OV_ArticleListItem::FieldId), id);
    row.setValue(int(OV_ArticleListItem::FieldEan), ean);
    row.setValue(int(OV_ArticleListItem::FieldDeleted), deleted);
    // The state starts at 0 so that the change to 20 in updateArticleRows() is a difference the
    // test can see.
    row.setValue(int(OV_ArticleListItem::FieldArticleState), 0);
    return row;
}

} // namespace

// The article list tree model over rows given to it directly (no loader):
// columns, lookups by id and path, row removal and updates, deleted rows.
// The tree: t1 (child c1 (child g1), child c2), t2, t3 (deleted child d1).
class TestListTree : public QObject
{
    Q_OBJECT
private:
    // Null until initTestCase() fills them; the letters t, c, g and d stand for the top, child,
    // grandchild and deleted rows of the tree above.
    QUuid t1, t2, t3, c1, c2, g1, d1;

    // A model showing the test tree (columns EAN, ArticleState, Deleted).
    void fill(OV_ArticleListTreeModel &model)
    {
        // The order fixes the column numbers used all through the tests: 0 is EAN, 1 is
        // ArticleState, 2 is Deleted.
        model.setFieldList({QStringLiteral("EAN"), QStringLiteral("ArticleState"), QStringLiteral("Deleted")});
        // No list-row cache: the model shows an empty tree to add rows to.
        model.loadAssortment(QUuid::createUuid());
        OV_ArticleListItem top1 = listTreeRow(t1, QStringLiteral("4006381333931"));
        OV_ArticleListItem child1 = listTreeRow(c1, QStringLiteral("4006381333948"));
        // Built from the leaves up: g1 goes into child1 before child1 goes into top1, so each row
        // is complete when its parent takes it.
        child1.addChildRowCopy(listTreeRow(g1, QStringLiteral("4006381333955")));
        top1.addChildRowCopy(child1);
        // This text has umlauts and a character outside the basic plane, which takes two UTF-16
        // units in a QString, so comparing it also shows that text passes through the model
        // unchanged.
        top1.addChildRowCopy(listTreeRow(c2, QStringLiteral("Gr\u00fc\u00dfe \U0001F529")));
        OV_ArticleListItem top3 = listTreeRow(t3, QStringLiteral("4006381333979"));
        top3.addChildRowCopy(listTreeRow(d1, QStringLiteral("4006381333986"), true));
        // Two deliveries on purpose: t1 and t2 become rows 0 and 1, then t3 is appended as row 2.
        // pagesAppendAtTheTopLevel() counts on exactly these two inserts.
        model.itemsLoaded({top1, listTreeRow(t2, QStringLiteral("4006381333962"))});
        model.itemsLoaded({top3});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first because the tests name fields such as EAN and TEXT1 and look them up in the
        // definitions. If it fails, QtTest runs none of the test functions.
        QVERIFY(Orvelo_Artikel::initDataDefinitions());
        t1 = QUuid::createUuid(); t2 = QUuid::createUuid(); t3 = QUuid::createUuid();
        c1 = QUuid::createUuid(); c2 = QUuid::createUuid(); g1 = QUuid::createUuid();
        d1 = QUuid::createUuid();
    }

    void pagesAppendAtTheTopLevel()
    {
        OV_ArticleListTreeModel model;
        // Attached while the model is still empty, so it checks the signals of both deliveries and
        // reports a mismatch as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        fill(model);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(inserted.size(), 2);
        // The arguments of rowsInserted are parent, first and last. The first page gives 0 to 1,
        // the second 2 to 2; child rows arrive with their parent and get no signal of their own.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(inserted.at(1).at(1).toInt(), 2);
        QCOMPARE(inserted.at(1).at(2).toInt(), 2);
        QCOMPARE(model.rowCount(model.index(0, 0)), 2);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("4006381333931"));
        QCOMPARE(model.index(1, 0, model.index(0, 0)).data().toString(), QStringLiteral("Gr\u00fc\u00dfe \U0001F529"));
        // A field id is the role of its field, in every column.
        QCOMPARE(model.index(0, 2).data(int(OV_ArticleListItem::FieldEan)).toString(), QStringLiteral("4006381333931"));
        // An empty page must not announce an insert: with three rows present its range would run
        // from 3 to 2, which Qt doesn't allow.
        model.itemsLoaded({});
        QCOMPARE(model.rowCount(), 3);
    }

    // index() at the top level and below it: rows and columns past the ends
    // (and a parent in another column than the first) give no index.
    void indexWithinBounds_data()
    {
        // The row to step into at each level from the top, so {0, 0} leads to t1 and then c1, and
        // an empty list means the top level. An empty ean in a data row means that no index is
        // expected.
        QTest::addColumn<QList<int>>("parentRows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("ean");
        QTest::newRow("first top-level row") << QList<int>{} << 0 << 0 << "4006381333931";
        // t3 in the Deleted column: row 2 and column 2 are both the highest that exist, and the
        // two cases with a 3 are one step further.
        QTest::newRow("last top-level row, last column") << QList<int>{} << 2 << 2 << "4006381333979";
        QTest::newRow("top level, row past the end") << QList<int>{} << 3 << 0 << "";
        QTest::newRow("top level, negative row") << QList<int>{} << -1 << 0 << "";
        QTest::newRow("top level, column past the end") << QList<int>{} << 0 << 3 << "";
        QTest::newRow("last child") << QList<int>{0} << 1 << 0 << QStringLiteral("Gr\u00fc\u00dfe \U0001F529");
        QTest::newRow("child past the end") << QList<int>{0} << 2 << 0 << "";
        QTest::newRow("grandchild") << QList<int>{0, 0} << 0 << 1 << "4006381333955";
        QTest::newRow("below a row without children") << QList<int>{1} << 0 << 0 << "";
        // The -1 isn't a row but a mark for index(0, 1), the second column of t1. t1 has children,
        // yet they hang below column 0, so row 0 under this parent doesn't exist.
        QTest::newRow("parent in the second column") << QList<int>{-1} << 0 << 0 << "";
    }
    void indexWithinBounds()
    {
        QFETCH(QList<int>, parentRows);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, ean);
        OV_ArticleListTreeModel model;
        fill(model);
        QModelIndex parent;
        // Starts at the invalid root index and goes one level down per entry. For {0, 0} the
        // parent becomes t1, then c1, and row 0 below it is g1.
        for (const int parentRow : parentRows)
            parent = parentRow < 0 ? model.index(0, 1) : model.index(parentRow, 0, parent);
        const QModelIndex index = model.index(row, column, parent);
        QCOMPARE(index.isValid(), !ean.isEmpty());
        if (index.isValid()) {
            QCOMPARE(index.row(), row);
            QCOMPARE(index.column(), column);
            // Read by role, not by column, so the check also holds where the index is in another
            // column, as for t3 in column 2.
            QCOMPARE(index.data(int(OV_ArticleListItem::FieldEan)).toString(), ean);
            // parent() must lead back to the very index the row was asked for with, which is the
            // invalid one for top-level rows.
            QCOMPARE(index.parent(), parent);
        }
    }

    // A delivered row whose article is already a top-level row (the base
    // row put above its variant) goes in front of that row. The rows shown
    // before keep their places for the views: a row kept by the view still
    // names its article, and the insert signals say where the row went.
    // Pages as id letters; "=" marks the next page.
    void repeatedArticleGoesInFrontOfItsRow_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("shown");
        // The first B comes from the same delivery as the second, so rows of the current page
        // count as present too.
        QTest::newRow("repeat in the same page") << "ABCB" << "ABBC";
        // D has no row yet and is appended, giving ABCD; B is there at row 1, so the new B takes
        // row 1 and the old one moves to 2: ABBCD.
        QTest::newRow("repeat of the middle row in a later page") << "ABC=DB" << "ABBCD";
        QTest::newRow("repeat of the first row in a later page") << "ABC=A" << "AABC";
        QTest::newRow("repeat of the last row in a later page") << "ABC=DEC" << "ABCCDE";
        QTest::newRow("two repeats in a later page") << "ABCD=EDA" << "AABCDDE";
        // AB, then C is appended and A goes in front of A: AABC. The third page puts B in front of
        // B and appends D: AABBCD.
        QTest::newRow("repeats over three pages") << "AB=CA=BD" << "AABBCD";
    }
    void repeatedArticleGoesInFrontOfItsRow()
    {
        QFETCH(QString, pages);
        QFETCH(QString, shown);
        QHash<QChar, QUuid> ids;
        // One id per letter, so a repeated letter is the same article delivered again. The
        // explicit QString makes the sum a real string, since with Qt's string builder the + gives
        // an expression that can't be looped over.
        for (const QChar letter : QString(pages + shown))
            if (letter != u'=' && !ids.contains(letter))
                ids.insert(letter, QUuid::createUuid());
        OV_ArticleListTreeModel model;
        model.setFieldList({QStringLiteral("EAN"), QStringLiteral("ArticleState")});
        model.loadAssortment(QUuid::createUuid());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Each shown row as a view keeps it, with the article it showed.
        QList<QPair<QPersistentModelIndex, QUuid>> kept;
        for (const QString &page : pages.split(u'=')) {
            QList<OV_ArticleListItem> rows;
            // The letter is the EAN as well, so the order of the rows can be read back as a string
            // at the end.
            for (const QChar letter : page)
                rows << listTreeRow(ids.value(letter), QString(letter));
            model.itemsLoaded(rows);
            // The model tester records a failure without leaving this function, so it is asked for
            // here to stop at the page that caused it.
            QVERIFY(!QTest::currentTestFailed());
            // These indexes were taken before this page and must have moved with their rows. In
            // "ABC=DB" the index of C goes from row 2 to 3; left at 2 it would name B.
            for (const auto &[index, id] : std::as_const(kept)) {
                QVERIFY(index.isValid());
                QCOMPARE(index.data(int(OV_ArticleListItem::FieldId)).toUuid(), id);
            }
            // Taken again after each page, and after the check, so that rows this page added are
            // followed through the next one.
            kept.clear();
            for (int row = 0; row < model.rowCount(); ++row)
                kept.append({QPersistentModelIndex(model.index(row, 0)),
                             model.index(row, 0).data(int(OV_ArticleListItem::FieldId)).toUuid()});
        }
        QString letters;
        for (int row = 0; row < model.rowCount(); ++row)
            letters += model.index(row, 0).data().toString();
        QCOMPARE(letters, shown);
    }

    void columnsByFieldNames_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("known names") << QStringList{"EAN", "ArticleState"} << QStringList{"EAN", "ArticleState"};
        QTest::newRow("unknown left out") << QStringList{"EAN", "NoSuchColumn", "Deleted"}
                                          << QStringList{"EAN", "Deleted"};
        // No column remains at all; the model must not fall back to the three it starts with.
        QTest::newRow("none known") << QStringList{"NoSuchColumn"} << QStringList{};
    }
    void columnsByFieldNames()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, headers);
        OV_ArticleListTreeModel model;
        // The count before any field list is set, so the cases below show that setFieldList()
        // replaces the columns and doesn't add to them.
        QCOMPARE(model.columnCount(), 3);
        model.setFieldList(names);
        QCOMPARE(model.columnCount(), int(headers.size()));
        QStringList got;
        for (int c = 0; c < model.columnCount(); ++c)
            got << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(got, headers);
        // The ids come from the table definition rather than from the model, which proves that
        // roleNames() is keyed by field id.
        const QHash<QString, int> ids = OV_TableDefRegistry::value(QStringLiteral("Article")).fieldIdsByName();
        for (const QString &name : headers)
            QCOMPARE(model.roleNames().value(ids.value(name)), name.toLatin1());
    }

    void indexOfPath_data()
    {
        QTest::addColumn<QString>("path"); // ids by letter, top level first
        QTest::addColumn<QString>("found"); // EAN of the row found, empty: invalid
        QTest::newRow("top") << "t1" << "4006381333931";
        QTest::newRow("child") << "t1 c1" << "4006381333948";
        QTest::newRow("grandchild") << "t1 c1 g1" << "4006381333955";
        // c1 has a row, but below t1, and a path has to begin at the top level.
        QTest::newRow("child without its parent") << "c1" << "";
        QTest::newRow("wrong parent") << "t2 c1" << "";
        // The search ends at the second step, because t2 has no children to look through.
        QTest::newRow("past a leaf") << "t2 c1 g1" << "";
        QTest::newRow("empty") << "" << "";
    }
    void indexOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, found);
        OV_ArticleListTreeModel model;
        // Asked before fill(), while the model has no rows: the answer is an invalid index.
        QCOMPARE(model.indexOfPath({t1}), QModelIndex());
        fill(model);
        // A letter missing from this table gives a null id, so a new path through t3, c2 or d1
        // needs its entry here as well.
        const QHash<QString, QUuid> ids{{"t1", t1}, {"t2", t2}, {"c1", c1}, {"g1", g1}};
        QList<QUuid> steps;
        for (const QString &step : path.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            steps << ids.value(step);
        const QModelIndex index = model.indexOfPath(steps);
        QCOMPARE(index.isValid(), !found.isEmpty());
        if (index.isValid()) {
            QCOMPARE(index.column(), 0);
            QCOMPARE(index.data().toString(), found);
            QCOMPARE(model.rowsOfPaths({steps}).size(), 1);
        }
        // indexOfArticle sees only the top level.
        const QModelIndex byId = model.indexOfArticle(steps.value(steps.size() - 1), 1);
        // For "t1 c1" the last id, c1, has a row but not at the top, so it isn't found. The empty
        // path asks for steps.value(-1), which QList answers with a null id.
        QCOMPARE(byId.isValid(), steps.size() == 1 && !found.isEmpty());
        if (byId.isValid())
            QCOMPARE(byId.column(), 1);
    }

    // Marks in a nested selection are turned into rows: a marked row is returned at whatever depth
    // it is, and a mark without a row is left out.
    void rowsOfSelection()
    {
        OV_ArticleListTreeModel model;
        fill(model);
        ListTreeTestNode top;
        // operator[] creates the nodes of t1 and c1 unmarked, so they are just the way to the
        // marked ones below. n1 refers into top.nodes, where adding a key may move the entries, so
        // it isn't used once the next id is added.
        ListTreeTestNode &n1 = top.nodes[t1];
        n1.nodes[c1].nodes[g1].selected = true;
        n1.nodes[c2].selected = true;
        top.nodes[QUuid::createUuid()].selected = true; // no such row
        top.nodes[t2].selected = true;
        QList<OV_ArticleListItem *> rows = model.rowsOfSelection(top);
        QStringList eans;
        for (OV_ArticleListItem *row : rows)
            eans << row->value(int(OV_ArticleListItem::FieldEan)).toString();
        // The marks lie in a QHash, which promises no order, so the texts are sorted before they
        // are compared.
        eans.sort();
        QCOMPARE(eans, (QStringList{"4006381333955", "4006381333962", QStringLiteral("Gr\u00fc\u00dfe \U0001F529")}));
    }

    // Rows go deepest first, so a row and its child both leave; ids that
    // are not in the tree count nothing.
    void removeArticleRows_data()
    {
        QTest::addColumn<QString>("remove");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("topRows");
        // c1 leaves first, then t1, and both count. g1 and c2 go along with their parents
        // uncounted, so four rows vanish but the result is 2.
        QTest::newRow("row and its child") << "t1 c1" << 2 << 2;
        QTest::newRow("grandchild") << "g1" << 1 << 3;
        QTest::newRow("unknown") << "x" << 0 << 3;
        QTest::newRow("everything on top") << "t1 t2 t3" << 3 << 0;
    }
    void removeArticleRows()
    {
        QFETCH(QString, remove);
        QFETCH(int, removed);
        QFETCH(int, topRows);
        OV_ArticleListTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(model);
        const QHash<QString, QUuid> ids{{"t1", t1}, {"t2", t2}, {"t3", t3}, {"c1", c1}, {"g1", g1},
                                        {"x", QUuid::createUuid()}};
        QList<QUuid> list;
        for (const QString &step : remove.split(QLatin1Char(' ')))
            list << ids.value(step);
        QSignalSpy gone(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        QCOMPARE(model.removeArticleRows(list), removed);
        // One signal for each counted row, even for neighbours: "t1 t2 t3" gives three removals
        // and not one range from 0 to 2.
        QCOMPARE(gone.size(), removed);
        QCOMPARE(model.rowCount(), topRows);
        if (remove == QLatin1String("t1 c1")) {
            // The child went first: its parent index was still valid then.
            QVERIFY(gone.at(0).at(0).value<QModelIndex>().isValid());
            // t1 is a top-level row, and the parent of those is the invalid root index.
            QVERIFY(!gone.at(1).at(0).value<QModelIndex>().isValid());
        }
        QCOMPARE(model.removeArticleRows({}), 0);
    }

    // A saved article changes its row in place: c1 is now deleted but keeps its place below t1.
    void updateArticleRows()
    {
        OV_ArticleListTreeModel model;
        fill(model);
        Orvelo_Artikel changed;
        changed.setValue(int(OV_ArticleListItem::FieldId), c1);
        changed.setValue(int(OV_ArticleListItem::FieldDeleted), true);
        changed.setValue(int(OV_ArticleListItem::FieldArticleState), 20);
        Orvelo_Artikel absent;
        absent.setValue(int(OV_ArticleListItem::FieldId), QUuid::createUuid());
        absent.setValue(int(OV_ArticleListItem::FieldArticleState), 20);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // The unknown article stands first in the list, so this also shows that it doesn't keep
        // the one after it from being applied, and that it isn't counted.
        QCOMPARE(model.updateArticleRows({absent, changed}), 1);
        QCOMPARE(changes.size(), 1);
        const QModelIndex row = model.indexOfPath({t1, c1});
        QCOMPARE(changes.at(0).at(0).value<QModelIndex>(), row);
        // One signal covers the whole row, from column 0 to the last column, 2, although two of
        // the fields changed.
        QCOMPARE(changes.at(0).at(1).value<QModelIndex>(), row.siblingAtColumn(2));
        QCOMPARE(row.siblingAtColumn(1).data().toInt(), 20);
        QCOMPARE(row.siblingAtColumn(2).data().toBool(), true);
        QCOMPARE(model.updateArticleRows({}), 0);
    }

    // A saved article's shown columns reach every row of it (here once at
    // the top and once below another row); a row inheriting from it is
    // repainted; an article without a row changes nothing.
    void updateArticleRowsShownColumns()
    {
        OV_ArticleListTreeModel model;
        model.setFieldList({QStringLiteral("EAN"), QStringLiteral("TEXT1")});
        model.loadAssortment(QUuid::createUuid());
        const int text1 = Orvelo_Artikel().fieldId(QStringLiteral("TEXT1"));
        OV_ArticleListItem saved = listTreeRow(t1, QStringLiteral("4006381333931"));
        // Set before the row is added to holder, so both rows of t1 start with the old text.
        saved.setValue(text1, QStringLiteral("alt"));
        OV_ArticleListItem holder = listTreeRow(t2, QStringLiteral("4006381333962"));
        holder.addChildRowCopy(saved);
        OV_ArticleListItem variant = listTreeRow(c1, QStringLiteral("4006381333948"));
        // The variant names t1 as its base article and has no TEXT1 of its own, which makes its
        // row depend on t1.
        variant.setValue(int(OV_ArticleListItem::FieldBaseArticleId), t1);
        model.itemsLoaded({saved, holder, variant});

        Orvelo_Artikel article;
        article.setValue(int(OV_ArticleListItem::FieldId), t1);
        article.setValue(int(OV_ArticleListItem::FieldEan), QStringLiteral("4006381333931"));
        article.setValue(text1, QStringLiteral("Dübel ✓ 🔩"));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        // Counts the two rows of t1; the variant is repainted but isn't part of the number.
        QCOMPARE(model.updateArticleRows({article}), 2);
        QCOMPARE(model.indexOfPath({t1}).siblingAtColumn(1).data().toString(), QStringLiteral("Dübel ✓ 🔩"));
        QCOMPARE(model.indexOfPath({t2, t1}).siblingAtColumn(1).data().toString(), QStringLiteral("Dübel ✓ 🔩"));
        // A set, because neither the order of the signals nor a second signal for the same row
        // matters here, just which rows were reached.
        QSet<QModelIndex> repainted;
        for (const QList<QVariant> &change : std::as_const(changes))
            repainted.insert(change.at(0).value<QModelIndex>());
        QCOMPARE(repainted, (QSet<QModelIndex>{model.indexOfPath({t1}), model.indexOfPath({t2, t1}),
                                               model.indexOfPath({c1})}));

        Orvelo_Artikel absent;
        absent.setValue(int(OV_ArticleListItem::FieldId), QUuid::createUuid());
        absent.setValue(text1, QStringLiteral("nie"));
        changes.clear();
        QCOMPARE(model.updateArticleRows({absent}), 0);
        QCOMPARE(changes.size(), 0);
    }

    // d1 is moved, not copied: it makes a fourth top-level row, t3 is left without children and
    // the old path finds nothing.
    void liftDeletedRows()
    {
        OV_ArticleListTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(model);
        model.liftDeletedRows();
        QCOMPARE(model.rowCount(), 4);
        QVERIFY(model.indexOfArticle(d1).isValid());
        QCOMPARE(model.rowCount(model.indexOfArticle(t3)), 0);
        QVERIFY(!model.indexOfPath({t3, d1}).isValid());
    }

    // The sort order waits for the next load: rows stay where they are.
    void sortRecordsOnly()
    {
        OV_ArticleListTreeModel model;
        fill(model);
        // Both spies start after fill(), so signals from loading the tree aren't counted.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        model.sort(0, Qt::DescendingOrder);
        QCOMPARE(model.sortColumn(), 0);
        QCOMPARE(model.sortOrder(), Qt::DescendingOrder);
        QCOMPARE(model.sortField(), QStringLiteral("EAN"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("4006381333931"));
        QCOMPARE(reset.size() + layout.size(), 0);
        // Column 7 lies past the three columns, so there is no field to sort by and the name is
        // empty.
        model.sort(7, Qt::AscendingOrder);
        QVERIFY(model.sortField().isEmpty());
    }
};

IV_TEST_CLASS(TestListTree)
#include "tst_list_tree.moc"
