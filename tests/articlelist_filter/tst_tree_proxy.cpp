// The article list filter proxy over a small tree: product kind, state and
// assortment, end of life (also inherited from the base article), the
// case-sensitive wildcard search with its EAN carry-over, marked rows,
// listed ids, and marks kept across a reload by their id paths.

#include "FilterTree.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "articlelist/OV_ArticleListTreeProxyModel.h"
#include "articlelist/OV_CheckedRowNode.h"
#include "core/items/Orvelo_Artikel.h"

#include <QDate>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace FilterTree;

namespace {

// Created once per run and shared by all tests: rows belong to kShown, which setUpProxy also sets
// on the proxy, or to kOther, which the proxy should treat as foreign.
const QUuid kShown = QUuid::createUuid();
const QUuid kOther = QUuid::createUuid();

// The values of a row that is deleted in one assortment with a given article state. The deleted
// flag alone does not decide which switch shows such a row: the state and the assortment count as
// well.
QHash<int, QVariant> deletedIn(const QUuid &assortment, int state)
{
    return {{int(OV_ArticleListItem::FieldDeleted), true},
            {int(OV_ArticleListItem::FieldArticleState), state},
            {int(OV_ArticleListItem::FieldAssortmentId), assortment}};
}

} // namespace

// Checks the tree proxy in two ways. Small cases compare with lists written by hand over the tree
// of buildTree. The longer ones compare a proxy that has been through searches, edits and new rows
// with a newly made proxy, or its order with a plain QSortFilterProxyModel. The first shows
// whether what the proxy remembers has gone stale, the second whether its own sorting keeps Qt's
// order. setUpProxy builds root, model and proxy in that order; some tests then replace root and
// model by their own rows.
class TestTreeProxy : public QObject
{
    Q_OBJECT

    Lookup lookup;
    // Holds the rows that model and proxy show. Members are destroyed in reverse order of
    // declaration, so the proxy goes before the model and the model before the rows.
    OV_ArticleListItemPtr root;
    std::unique_ptr<Model> model;
    std::unique_ptr<OV_ArticleListTreeProxyModel> proxy;

    // The tree of the file's comment; every row of assortment kShown unless
    // said otherwise.
    OV_ArticleListItemPtr buildTree()
    {
        OV_ArticleListItemPtr top(new OV_ArticleListItem);
        const auto add = [&top](const QString &ean, QHash<int, QVariant> values = {}, int flags = 0) {
            // Filled in only when the caller gave no assortment, so that E5 keeps kOther.
            if (!values.contains(int(OV_ArticleListItem::FieldAssortmentId)))
                values.insert(int(OV_ArticleListItem::FieldAssortmentId), kShown);
            return addChild(top, row(ean, values, flags));
        };
        // A1 is the only row with children: a package and a spare part. They are added without an
        // assortment, unlike the top-level rows.
        const OV_ArticleListItemPtr a1 = add("A1", {{Text1, QStringLiteral("Schraube M8/20")}});
        addChild(a1, row("A1P", {{Text1, QStringLiteral("Karton")}, {OuterEan, QStringLiteral("A1")}},
                         OV_ArticleListItem::PackageFlag));
        addChild(a1, row("A1S", {{Text1, QStringLiteral("Ersatz")}}, OV_ArticleListItem::SparePartFlag));
        // The states 40, 30 and 35 cover both sides of the limits: 40 counts as deleted, up to 30
        // as recoverable, and 35 is shown by neither switch. E5 has state 40 as well, but in the
        // other assortment.
        add("B2", deletedIn(kShown, 40));
        add("C3", deletedIn(kShown, 30));
        add("D4", deletedIn(kShown, 35));
        add("E5", deletedIn(kOther, 40));
        // F6 is at its end of life by its own status. G7 has no status and names F6 as its base,
        // so it can be hidden only by inheritance.
        const OV_ArticleListItemPtr f6 = add("F6", {{Status, QStringLiteral("91E")}, {Text1, QStringLiteral("Mutter ä 🔩")}});
        add("G7", {{int(OV_ArticleListItem::FieldBaseArticleId), f6->id()}});
        // H9 counts as a packaging unit through its outer EAN, without the package flag. L12 below
        // has neither and inherits the kind from H9 as its base.
        const OV_ArticleListItemPtr h9 = add("H9", {{OuterEan, QStringLiteral("X")}});
        add("J10", {{Text1, QStringLiteral("abc")}});
        add("K11", {{Text1, QStringLiteral("ABC")}});
        // A second row with the EAN of the first but another text. It shows whether a match
        // carries over to the other rows of the same EAN.
        add("A1", {{Text1, QStringLiteral("anders")}});
        add("L12", {{int(OV_ArticleListItem::FieldBaseArticleId), h9->id()}});
        // Inheritance goes through the article cache, not through the tree, so the two rows that
        // others name as their base have to be in it.
        lookup.rows = {{f6->id(), f6}, {h9->id(), h9}};
        return top;
    }

    void setUpProxy(const QStringList &columns = {"EAN", "TEXT1", "STATUS"})
    {
        // The old proxy goes first, because the model it is attached to is replaced right after.
        proxy.reset();
        root = buildTree();
        model = std::make_unique<Model>(root, columns);
        proxy = std::make_unique<OV_ArticleListTreeProxyModel>();
        proxy->setSourceModel(model.get());
        proxy->setAssortmentId(kShown);
    }

    // Sets a value of the top-level row with that EAN as an edit does and
    // tells the views.
    void editRow(const QString &ean, int fieldId, const QString &value)
    {
        for (int r = 0; r < root->childCount(); ++r) {
            auto *row = static_cast<OV_ArticleListItem *>(root->child(r));
            // Only the first row with the EAN is edited. For A1 that is the one with Schraube
            // M8/20.
            if (row->value(int(Ean)).toString() == ean) {
                row->setValue(fieldId, value);
                const QModelIndex index = model->indexForItem(row);
                // The signal spans every column, as the edited field may be shown in any of them.
                emit model->dataChanged(index, index.siblingAtColumn(model->columnCount() - 1));
                return;
            }
        }
        // QFAIL returns from this helper only. The calling test goes on, though it is already
        // marked as failed.
        QFAIL("no such row");
    }

    // Looks in column 1, so it fits only a model whose second column holds the unique value, as in
    // the test that uses TEXT1 and EAN in that order.
    bool proxyShows(const QString &ean) const
    {
        for (int r = 0; r < proxy->rowCount(); ++r) {
            if (proxy->index(r, 1).data().toString() == ean)
                return true;
        }
        return false;
    }

    // The top-level rows the proxy shows: EAN, and TEXT1 for the two "A1".
    QStringList topLabels() const
    {
        QStringList labels;
        for (int r = 0; r < proxy->rowCount(); ++r) {
            const QModelIndex index = proxy->index(r, 0);
            QString label = index.data().toString();
            // Only the two A1 rows need their text to be told apart. This relies on the columns
            // EAN and TEXT1 being the first two.
            if (label == QLatin1String("A1"))
                label += QLatin1Char('/') + index.siblingAtColumn(1).data().toString();
            labels << label;
        }
        return labels;
    }

    void setSwitches(const QString &letters) { setSwitchesOf(*proxy, letters); }
    static void setSwitchesOf(OV_ArticleListTreeProxyModel &target, const QString &letters)
    {
        // Each switch is set in every call, on if its letter is there and off if not. "AB"
        // therefore also turns off whatever an earlier call had turned on.
        target.setShowActive(letters.contains('A'));
        target.setShowDeleted(letters.contains('D'));
        target.setShowRestorable(letters.contains('R'));
        target.setShowBaseArticles(letters.contains('B'));
        target.setShowPackagingArticles(letters.contains('P'));
        target.setShowSpareParts(letters.contains('S'));
        target.setHideEndOfLife(letters.contains('E'));
    }

    // The shown rows, each with "+" when the proxy says it has rows below.
    static QStringList rowsWithChildren(OV_ArticleListTreeProxyModel &target)
    {
        // Some tests call this and drop the result: asking hasChildren for each shown row makes
        // the proxy form the answers that a later change has to correct.
        QStringList rows;
        for (int r = 0; r < target.rowCount(); ++r) {
            const QModelIndex index = target.index(r, 0);
            rows << index.data().toString() + (target.hasChildren(index) ? QStringLiteral("+") : QString());
        }
        return rows;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(Orvelo_Artikel::initDataDefinitions()); }
    // Runs before each test and each table row, as the proxy needs the cache to find base
    // articles. buildTree fills it later.
    void init() { OV_ArticleListItem::m_pArticleCache = &lookup; }
    void cleanup()
    {
        // The proxy is taken down before the model it reads from.
        proxy.reset();
        model.reset();
        OV_ArticleListItem::m_pArticleCache = nullptr;
        // What a search matched is shared beyond a single proxy, so it is dropped here. Otherwise
        // the EANs of one test could let rows pass in the next.
        forgetSharedMatches();
    }

    // Switches: A active, D deleted, R recoverable, B base, P packaging
    // units, S spare parts, E hide end of life.
    void filter_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("nullAssortment");
        QTest::addColumn<bool>("eanColumn");
        QTest::addColumn<QStringList>("expected");
        // Base products are here all rows that are not packaging units: A1S is in the list
        // although it is a spare part, while A1P, H9 and L12 are not.
        const QStringList activeBase{"A1", "A1S", "F6", "G7", "J10", "K11", "A1"};
        QTest::newRow("every switch off") << "" << "" << false << true << QStringList{};
        QTest::newRow("every switch off, with a search") << "" << "*" << false << true << QStringList{};
        // Status and kind are two separate groups, and a row must pass both. A status without a
        // kind, or a kind without a status as in the next row, shows nothing.
        QTest::newRow("a status, no kind") << "A" << "" << false << true << QStringList{};
        QTest::newRow("a kind, no status") << "BPS" << "" << false << true << QStringList{};
        QTest::newRow("active base products") << "AB" << "" << false << true << activeBase;
        // A1 stays out although a package lies below it, and A1P stays out because its parent
        // does. For spare parts the next row is different: A1 is shown for the sake of A1S.
        QTest::newRow("active packaging units, also inherited") << "AP" << "" << false << true
                                                               << QStringList{"H9", "L12"};
        QTest::newRow("spare parts: the row or one below it") << "AS" << "" << false << true
                                                              << QStringList{"A1", "A1S"};
        QTest::newRow("every kind") << "ABPS" << "" << false << true
                                    << QStringList{"A1", "A1P", "A1S", "F6", "G7", "H9", "J10", "K11", "A1", "L12"};
        QTest::newRow("deleted: state 40 of the assortment") << "DB" << "" << false << true << QStringList{"B2"};
        QTest::newRow("recoverable: state up to 30") << "RB" << "" << false << true << QStringList{"C3"};
        QTest::newRow("deleted and recoverable") << "DRB" << "" << false << true << QStringList{"B2", "C3"};
        // With a null assortment E5 is no longer foreign and joins B2. The state still counts: C3
        // with 30 and D4 with 35 stay hidden.
        QTest::newRow("no assortment: every deleted row counts") << "DB" << "" << true << true
                                                                 << QStringList{"B2", "E5"};
        QTest::newRow("hide EOL, own and inherited 91E") << "ABE" << "" << false << true
                                                         << QStringList{"A1", "A1S", "J10", "K11", "A1"};
        QTest::newRow("search is case-sensitive") << "AB" << "*abc*" << false << true << QStringList{"J10"};
        QTest::newRow("search in capitals") << "AB" << "*ABC*" << false << true << QStringList{"K11"};
        QTest::newRow("search without stars: whole value") << "AB" << "abc" << false << true << QStringList{"J10"};
        QTest::newRow("search part without stars") << "AB" << "ab" << false << true << QStringList{};
        // Only the first A1 has M8 in its text. The second passes by its EAN. A1S has an EAN of
        // its own and a text without M8, so it is not carried along.
        QTest::newRow("*M8* matches M8/20, same EAN carried") << "AB" << "*M8*" << false << true
                                                              << QStringList{"A1", "A1"};
        // The matching row comes after the other row of its EAN.
        QTest::newRow("*anders* matches the later A1, same EAN carried back") << "AB" << "*anders*" << false << true
                                                                             << QStringList{"A1", "A1"};
        // The carry-over depends on the EAN being among the searched columns. Without it each row
        // stands for itself.
        QTest::newRow("*M8* without EAN column") << "AB" << "*M8*" << false << false << QStringList{"A1"};
        QTest::newRow("slash through the wildcard conversion") << "AB" << "*M8/2?" << false << true
                                                               << QStringList{"A1", "A1"};
        QTest::newRow("star before a slash") << "AB" << "*/20" << false << true << QStringList{"A1", "A1"};
        QTest::newRow("question mark: one character (emoji)") << "AB" << "Mutter ä ?" << false << true
                                                              << QStringList{"F6"};
        QTest::newRow("character set") << "AB" << "[ABC]BC" << false << true << QStringList{"K11"};
        // A1S matches, but its parent A1 does not. A match below a rejected row does not bring the
        // parent back, so nothing shows.
        QTest::newRow("matching child under a rejected parent stays hidden") << "AB" << "Ersatz" << false << true
                                                                              << QStringList{};
        // The question mark needs exactly one more character: A1P and A1S would match, A1 is too
        // short. As their parent is rejected, both stay hidden.
        QTest::newRow("search over EAN") << "ABPS" << "A1?" << false << true << QStringList{};
        QTest::newRow("search over EAN: each row of the EAN") << "ABPS" << "A1" << false << true
                                                              << QStringList{"A1", "A1"};
        QTest::newRow("EAN or text matches") << "AB" << "*A*" << false << true
                                             << QStringList{"A1", "A1S", "K11", "A1"};
        // F6 has no 1 in its EAN or text and comes in through its status 91E, as the status column
        // is searched too. G7 and H9 have no 1 in any searched column.
        QTest::newRow("search over EAN, child") << "ABPS" << "*1*" << false << true
                                                << QStringList{"A1", "A1P", "A1S", "F6", "J10", "K11", "A1", "L12"};
    }
    void filter()
    {
        QFETCH(QString, switches);
        QFETCH(QString, search);
        QFETCH(bool, nullAssortment);
        QFETCH(bool, eanColumn);
        QFETCH(QStringList, expected);
        setUpProxy(eanColumn ? QStringList{"EAN", "TEXT1", "STATUS"} : QStringList{"TEXT1", "STATUS"});
        if (nullAssortment)
            proxy->setAssortmentId(QUuid());
        setSwitches(switches);
        proxy->setSearchText(search);
        // Joined into one text, a difference is reported with both complete lists instead of only
        // the first entry that differs.
        QCOMPARE(visibleEans(*proxy).join(' '), expected.join(' '));
    }

    void switchesSignalOnChangeOnly()
    {
        setUpProxy();
        QSignalSpy spy(proxy.get(), &OV_ArticleListTreeProxyModel::filterInvalidated);
        proxy->setShowActive(true);
        proxy->setShowActive(true);
        proxy->setHideEndOfLife(true);
        proxy->setShowBaseArticles(false);
        // Two of the four calls change something: the first setShowActive and setHideEndOfLife.
        // The second setShowActive repeats its value, and base articles are off from the start.
        QCOMPARE(spy.count(), 2);
        proxy->setSearchText(QStringLiteral("*x*"));
        // A new search text filters again without this signal, so a listener cannot use it to
        // learn about searches.
        QCOMPARE(spy.count(), 2);
    }

    void searchFieldsFollowTheColumns()
    {
        setUpProxy({"TEXT1", "EAN"});
        QCOMPARE(proxy->searchFieldIds(), (QList<int>{Text1, Ean}));
    }

    // The main window changes the columns, then refreshes the searched
    // fields: the search follows them, EAN carry-over included.
    void searchFollowsChangedColumns_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("text column dropped") << QStringList{"STATUS", "EAN"} << "*M8*" << QStringList{};
        // The text still finds the first A1, but with the EAN column gone the second A1 is no
        // longer carried along.
        QTest::newRow("EAN column dropped, no carry-over") << QStringList{"TEXT1"} << "*M8*" << QStringList{"A1"};
        QTest::newRow("EAN column dropped, EAN text") << QStringList{"TEXT1"} << "A1" << QStringList{};
        QTest::newRow("columns reordered") << QStringList{"STATUS", "TEXT1", "EAN"} << "*M8*"
                                           << QStringList{"A1", "A1"};
        QTest::newRow("EAN only") << QStringList{"EAN"} << "J10" << QStringList{"J10"};
    }
    void searchFollowsChangedColumns()
    {
        QFETCH(QStringList, columns);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        setUpProxy();
        setSwitches("AB");
        proxy->setSearchText(QStringLiteral("*M8*"));
        // The search runs once with the old columns, so that the proxy holds remembered matches
        // and EANs that no longer fit after the change.
        QCOMPARE(visibleEans(*proxy), (QStringList{"A1", "A1"}));
        model->setFieldList(columns);
        proxy->refreshSearchFields();
        // Cleared first, so that the next call is a real change of text even where the table
        // searches *M8* again.
        proxy->setSearchText(QString());
        proxy->setSearchText(search);
        QCOMPARE(visibleEans(*proxy), expected);
    }

    void shownArticleIds()
    {
        setUpProxy();
        setSwitches("AB");
        // K11 is the third row from the end of buildTree: index 9 of 12. Rows added after it there
        // would move this to another row.
        const QUuid k11 = root->child(root->childCount() - 3)->value(int(OV_ArticleListItem::FieldId)).toUuid();
        proxy->setShownArticleIds({k11}, true);
        QCOMPARE(visibleEans(*proxy), QStringList{"K11"});
        proxy->setShownArticleIds({k11}, false);
        // The ids are still passed, but the flag is off, so the list has no effect and all seven
        // active base rows are back.
        QCOMPARE(visibleEans(*proxy).size(), 7);
    }

    // Whether each shown top-level row has children: asked first (no mapping
    // of its children made yet) and compared with the base class's answer.
    void checkHasChildren(const QStringList &withChildren)
    {
        QStringList found;
        for (int r = 0; r < proxy->rowCount(); ++r) {
            const QModelIndex index = proxy->index(r, 0);
            // The order matters: hasChildren of the proxy is asked before rowCount(index), which
            // makes the proxy map the children. The cheap answer must already be right without
            // that mapping.
            const bool answer = proxy->hasChildren(index);
            QCOMPARE(answer, proxy->QSortFilterProxyModel::hasChildren(index));
            QCOMPARE(answer, proxy->rowCount(index) > 0);
            if (answer)
                found << index.data().toString();
        }
        QCOMPARE(found, withChildren);
    }

    // The view was told that the rows below a top-level row may differ.
    static bool toldBelow(const QSignalSpy &inserted, const QSignalSpy &removed, const QSignalSpy &layout)
    {
        // The first argument of both row signals is the parent index. It is invalid for top-level
        // rows, so a valid one means that rows below some row came or went.
        const auto below = [](const QSignalSpy &spy) {
            return std::any_of(spy.cbegin(), spy.cend(),
                               [](const QList<QVariant> &args) { return args.at(0).toModelIndex().isValid(); });
        };
        // A layout change counts whatever it refers to, since a view reads its rows anew after it.
        return !layout.isEmpty() || below(inserted) || below(removed);
    }

    void hasChildren_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("withChildren");
        QTest::newRow("a child shown") << "AB" << "" << QStringList{"A1"};
        QTest::newRow("spare part below") << "AS" << "" << QStringList{"A1"};
        QTest::newRow("every child filtered out by the text") << "AB" << "*M8*" << QStringList{};
        // The pattern is a whole value: it equals the EAN of both A1 rows, but not A1P or A1S, so
        // the row that has children shows none of them.
        QTest::newRow("every child filtered out by the EAN") << "ABPS" << "A1" << QStringList{};
        QTest::newRow("children by their EAN") << "ABPS" << "*1*" << QStringList{"A1"};
    }
    void hasChildren()
    {
        QFETCH(QString, switches);
        QFETCH(QString, search);
        QFETCH(QStringList, withChildren);
        setUpProxy();
        setSwitches(switches);
        proxy->setSearchText(search);
        checkHasChildren(withChildren);
    }

    // A change after a view asked each shown top-level row whether it has
    // children (no mapping of its children made yet): the view is told that
    // the rows below may differ, and the answers follow.
    void hasChildrenFollowsChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Only the top-level rows are marked. While the marks filter is on, A1S is hidden as an
        // unmarked row, and it appears when the filter goes off.
        QTest::newRow("filter change, same top-level rows") << "marks off" << QStringList{} << QStringList{"A1"};
        QTest::newRow("hidden child edited to match") << "child edit" << QStringList{} << QStringList{"A1"};
        // *r* matches both Schraube and Ersatz, so A1S shows at first. *Schr* still matches its
        // parent but no longer the child.
        QTest::newRow("shown child no longer matches") << "search" << QStringList{"A1"} << QStringList{};
    }
    void hasChildrenFollowsChanges()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        setUpProxy();
        setSwitches("AB");
        if (change == QLatin1String("marks off")) {
            QModelIndexList tops;
            for (int r = 0; r < proxy->rowCount(); ++r)
                tops << proxy->index(r, 0);
            proxy->checkIndexes(tops);
            proxy->setShowOnlyChecked(true);
        } else {
            proxy->setSearchText(change == QLatin1String("search") ? QStringLiteral("*r*") : QStringLiteral("*M8*"));
        }
        const QStringList shownTops = topLabels();
        QStringList answers;
        // checkHasChildren cannot be used at this point, because it calls rowCount(index) and so
        // maps the children. The test needs the state in which a view has only asked hasChildren.
        for (int r = 0; r < proxy->rowCount(); ++r) {
            if (proxy->hasChildren(proxy->index(r, 0)))
                answers << proxy->index(r, 0).data().toString();
        }
        QCOMPARE(answers, before);
        // The spies start after the preparation, so they record only the signals of the change
        // itself.
        QSignalSpy inserted(proxy.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(proxy.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy layout(proxy.get(), &QAbstractItemModel::layoutChanged);
        if (change == QLatin1String("marks off")) {
            proxy->setShowOnlyChecked(false);
            // The top-level rows must be the same as before. A view then gets no hint from them
            // and depends on being told about the rows below.
            QCOMPARE(topLabels(), shownTops);
        } else if (change == QLatin1String("child edit")) {
            auto *a1s = static_cast<OV_ArticleListItem *>(root->child(0)->child(1));
            // The child is picked by position, so this makes sure that it is the spare part before
            // it is edited.
            QCOMPARE(a1s->value(int(Ean)).toString(), QStringLiteral("A1S"));
            a1s->setValue(Text1, QStringLiteral("M8 Ersatz"));
            const QModelIndex index = model->indexForItem(a1s);
            emit model->dataChanged(index, index.siblingAtColumn(model->columnCount() - 1));
            QCOMPARE(topLabels(), shownTops);
        } else {
            proxy->setSearchText(QStringLiteral("*Schr*"));
        }
        QVERIFY(toldBelow(inserted, removed, layout));
        checkHasChildren(after);
    }

    // A source change after every row was filtered and asked for rows below
    // it, then a first search (which keeps what the rows passed before):
    // the proxy shows what a new proxy over the changed tree shows.
    void sourceChangeAsAFreshProxy_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("change");
        // The edited row is F6, but G7 has to appear as well: its rejection rested on the status
        // of another row, for which the model reports no change at G7.
        QTest::newRow("base article no longer at its end of life") << "ABE" << "base edit";
        // The opposite direction through the packaging units: H9 gets the final status, and L12,
        // based on it, has to disappear too.
        QTest::newRow("base article now at its end of life") << "ABPE" << "base to end";
        // Rows put in front move all source rows down, so anything remembered by row number would
        // now belong to another row. N14 is at its end of life but passes, as the switch E is off.
        QTest::newRow("rows put in front") << "AB" << "in front";
        // With only spare parts shown J10 was rejected. The new row below it makes J10 itself
        // acceptable, so a change below has to reach its parent.
        QTest::newRow("spare part put below a row") << "AS" << "spare part below";
        QTest::newRow("package put below a row") << "ABP" << "package below";
    }
    void sourceChangeAsAFreshProxy()
    {
        QFETCH(QString, switches);
        QFETCH(QString, change);
        setUpProxy();
        setSwitches(switches);
        // The result is dropped on purpose: this call makes the proxy filter every row and answer
        // for its children before the source changes.
        rowsWithChildren(*proxy);
        const auto topRowOf = [this](const QString &ean) {
            for (int r = 0; r < root->childCount(); ++r) {
                if (root->child(r)->value(int(Ean)).toString() == ean)
                    return r;
            }
            return -1;
        };
        if (change == QLatin1String("base edit")) {
            editRow(QStringLiteral("F6"), int(Status), QStringLiteral("10"));
        } else if (change == QLatin1String("base to end")) {
            editRow(QStringLiteral("H9"), int(Status), OV_ArticleListTreeProxyModel::endOfLifeStatus());
        } else if (change == QLatin1String("in front")) {
            model->insertTopRows({row("M13", {{int(OV_ArticleListItem::FieldAssortmentId), kShown}}),
                                  row("N14", {{int(OV_ArticleListItem::FieldAssortmentId), kShown},
                                              {Status, OV_ArticleListTreeProxyModel::endOfLifeStatus()}})},
                                 true);
        } else {
            const bool spare = change == QLatin1String("spare part below");
            model->insertChildRow(topRowOf(QStringLiteral("J10")),
                                  row("J10X", {{OuterEan, spare ? QString() : QStringLiteral("J10")},
                                               {int(OV_ArticleListItem::FieldAssortmentId), kShown}},
                                      spare ? OV_ArticleListItem::SparePartFlag : OV_ArticleListItem::PackageFlag));
        }
        // The star accepts any text, so what shows depends only on the switches, which is the part
        // the proxy may carry over from before the change.
        proxy->setSearchText(QStringLiteral("*"));
        const QStringList shown = rowsWithChildren(*proxy);
        const QStringList eans = visibleEans(*proxy);

        OV_ArticleListTreeProxyModel fresh;
        fresh.setSourceModel(model.get());
        fresh.setAssortmentId(kShown);
        setSwitchesOf(fresh, switches);
        fresh.setSearchText(QStringLiteral("*"));
        // Two empty lists would be equal too, so the comparison needs at least one row.
        QVERIFY(fresh.rowCount() > 0);
        QCOMPARE(shown, rowsWithChildren(fresh));
        QCOMPARE(eans, visibleEans(fresh));
    }

    // Searches typed one after the other, each asked for the rows below the
    // shown rows: the answers are those of a new proxy with the last search.
    void searchesAsAFreshProxy_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QStringList>("searches");
        QTest::newRow("first search hides the rows below") << "ABPS" << QStringList{"*Schr*"};
        // The second text contains the first, so rows rejected by *r* need no second look. A1P and
        // A1S matched *r* and have to go now, together with the earlier answer that A1 has
        // children.
        QTest::newRow("narrower search hides the rows below") << "ABPS" << QStringList{"*r*", "*Schr*"};
        QTest::newRow("narrower search keeps the rows below") << "ABPS" << QStringList{"*a*", "*ar*"};
        QTest::newRow("cleared search shows the rows below again") << "ABPS" << QStringList{"*Schr*", ""};
        // Here the order is turned round: rows that failed the longer text must be tried again,
        // since the shorter one may accept them.
        QTest::newRow("wider search") << "ABPS" << QStringList{"*Schr*", "*r*"};
        QTest::newRow("no switch, text only") << "" << QStringList{"*1*", "", "*A1*"};
        QTest::newRow("no switch, cleared") << "" << QStringList{"*1*", ""};
    }
    void searchesAsAFreshProxy()
    {
        QFETCH(QString, switches);
        QFETCH(QStringList, searches);
        setUpProxy();
        setSwitches(switches);
        rowsWithChildren(*proxy);
        for (const QString &search : std::as_const(searches)) {
            proxy->setSearchText(search);
            // Asked after every search and not only at the end, so that each search meets answers
            // left behind by the one before it.
            rowsWithChildren(*proxy);
        }
        const QStringList shown = rowsWithChildren(*proxy);
        const QStringList eans = visibleEans(*proxy);
        OV_ArticleListTreeProxyModel fresh;
        fresh.setSourceModel(model.get());
        fresh.setAssortmentId(kShown);
        setSwitchesOf(fresh, switches);
        // The new proxy sees only the final text. The rows of the old one were read before this,
        // as matched EANs are shared between proxies.
        fresh.setSearchText(searches.last());
        QCOMPARE(shown, rowsWithChildren(fresh));
        QCOMPARE(eans, visibleEans(fresh));
    }

    void markedOnly()
    {
        setUpProxy();
        setSwitches("AB");
        proxy->setShowOnlyChecked(true);
        QCOMPARE(visibleEans(*proxy), QStringList{});
        // With nothing marked the filter hides every row, so it is turned off again before the
        // rows to be marked can be found.
        proxy->setShowOnlyChecked(false);
        QVERIFY(proxy->setData(indexOfEan(*proxy, "J10"), Qt::Checked, Qt::CheckStateRole));
        // A1 is in the list twice and counts once: with J10 and A1S that makes three marks.
        proxy->checkIndexes({indexOfEan(*proxy, "A1"), indexOfEan(*proxy, "A1S"), indexOfEan(*proxy, "A1")});
        QCOMPARE(proxy->checkedCount(), 3);
        proxy->setShowOnlyChecked(true);
        QCOMPARE(visibleEans(*proxy), (QStringList{"A1", "A1S", "J10"}));
    }

    // An article listed in two rows (its base row shown again above an
    // article based on it) and marked in both counts as one marked article.
    void articleMarkedInTwoRowsCountsOnce()
    {
        setUpProxy();
        OV_ArticleListItemPtr shownTwice(new OV_ArticleListItem);
        const OV_ArticleListItem *j10 = nullptr;
        for (int r = 0; r < root->childCount(); ++r) {
            const auto *old = static_cast<OV_ArticleListItem *>(root->child(r));
            shownTwice->addChildRowCopy(*old);
            if (old->value(int(Ean)).toString() == QLatin1String("J10"))
                j10 = old;
        }
        QVERIFY(j10);
        shownTwice->addChildRowCopy(*j10);
        // root still holds the old rows, so the pointer j10 stays valid after the model has
        // changed to the copies.
        model->setRootItem(shownTwice);
        setSwitches("AB");
        const auto rowOf = [this](const QModelIndex &index) {
            // The proxy's own index does not carry the row object. It has to be mapped to the
            // source, whose internal pointer is the row.
            return static_cast<const OV_ArticleListItem *>(proxy->mapToSource(index).internalPointer());
        };
        const auto idAt = [&rowOf](const QModelIndex &index) { return rowOf(index)->id(); };
        QModelIndexList j10Rows;
        for (int r = 0; r < proxy->rowCount(); ++r) {
            if (rowOf(proxy->index(r, 0))->value(int(Ean)).toString() == QLatin1String("J10"))
                j10Rows << proxy->index(r, 0);
        }
        QCOMPARE(j10Rows.size(), 2);
        const QModelIndex first = j10Rows.at(0);
        const QModelIndex second = j10Rows.at(1);
        QCOMPARE(idAt(first), j10->id());
        QCOMPARE(idAt(second), j10->id());
        // Three rows are marked, but they belong to two articles. The count, the ids and the row
        // copies below all have to give two.
        proxy->checkIndexes({first, second, indexOfEan(*proxy, "K11")});
        QCOMPARE(proxy->data(second, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy->checkedCount(), 2);
        QList<QUuid> ids = proxy->checkedArticleIds();
        std::sort(ids.begin(), ids.end());
        QList<QUuid> expected{j10->id(), idAt(indexOfEan(*proxy, "K11"))};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ids, expected);
        QCOMPARE(proxy->checkedRowCopies().size(), 2);
    }

    void checkState_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("marked");
        QTest::newRow("checked") << int(Qt::Checked) << true;
        QTest::newRow("partially checked unmarks") << int(Qt::PartiallyChecked) << false;
        QTest::newRow("unchecked") << int(Qt::Unchecked) << false;
    }
    void checkState()
    {
        QFETCH(int, value);
        QFETCH(bool, marked);
        setUpProxy();
        setSwitches("AB");
        const QModelIndex j10 = indexOfEan(*proxy, "J10");
        QVERIFY(proxy->flags(j10) & Qt::ItemIsUserCheckable);
        // Only the first column can be checked, so the other cells of the row must not offer it.
        QVERIFY(!(proxy->flags(j10.siblingAtColumn(1)) & Qt::ItemIsUserCheckable));
        // The row is marked first, so that the values that unmark have something to remove. From
        // an unmarked row they would pass without any effect.
        proxy->setData(j10, Qt::Checked, Qt::CheckStateRole);
        proxy->setData(j10, value, Qt::CheckStateRole);
        QCOMPARE(proxy->data(j10, Qt::CheckStateRole).toInt(), marked ? int(Qt::Checked) : int(Qt::Unchecked));
        QCOMPARE(proxy->checkedCount(), marked ? 1 : 0);
    }

    // The marks by id path survive a reload into new row objects; rows
    // gone from the new tree are skipped.
    void marksSurviveReload()
    {
        setUpProxy();
        setSwitches("ABPS");
        proxy->checkIndexes({indexOfEan(*proxy, "A1S"), indexOfEan(*proxy, "J10"), indexOfEan(*proxy, "K11")});
        const QUuid a1 = root->child(0)->value(int(OV_ArticleListItem::FieldId)).toUuid();
        const OV_CheckedRowNode marks = proxy->checkedRowTree();
        QCOMPARE(marks.selectedCount(), 3);
        // The tree keeps the path to each mark. The root and A1 are in it only because A1S lies
        // below them, so they must not count as marked themselves.
        QVERIFY(!marks.isSelected());
        QVERIFY(!marks.children().value(a1).isSelected());
        QCOMPARE(marks.children().value(a1).children().size(), 1);
        // marks is a value of its own, so clearing the proxy does not touch it and it can be
        // restored later.
        proxy->clearChecked();
        QCOMPARE(proxy->checkedCount(), 0);

        // The reload: copies of the rows (same ids) in new nodes, without K11.
        OV_ArticleListItemPtr reloaded(new OV_ArticleListItem);
        for (int r = 0; r < root->childCount(); ++r) {
            const auto *old = static_cast<OV_ArticleListItem *>(root->child(r));
            if (old->value(int(Ean)).toString() != QLatin1String("K11"))
                reloaded->addChildRowCopy(*old);
        }
        model->setRootItem(reloaded);
        proxy->restoreCheckedRows(marks);
        // K11 has no row in the new tree, so two of the three marks come back.
        QCOMPARE(proxy->checkedCount(), 2);
        QCOMPARE(proxy->data(indexOfEan(*proxy, "A1S"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy->data(indexOfEan(*proxy, "J10"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(proxy->data(indexOfEan(*proxy, "A1"), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // A marked child of an unmarked row stays hidden among the marked.
        proxy->setShowOnlyChecked(true);
        QCOMPARE(visibleEans(*proxy), QStringList{"J10"});
    }

    // A second setSearchText with the same text runs the search again when
    // rows matched (their EANs were remembered) and keeps the result.
    void sameSearchTwice()
    {
        setUpProxy();
        setSwitches("AB");
        proxy->setSearchText(QStringLiteral("*M8*"));
        proxy->setSearchText(QStringLiteral("*M8*"));
        // The second run must find both rows again. The later A1 passes only by the EAN of the
        // first, so it would be lost if the remembered EANs were dropped without a new search.
        QCOMPARE(visibleEans(*proxy), (QStringList{"A1", "A1"}));
        proxy->setSearchText(QString());
        QCOMPARE(visibleEans(*proxy).size(), 7);
    }

    // Typing on narrows the search: rows the shorter text rejected are not
    // read again, unless the source changed or the text no longer narrows.
    void narrowingSearch_data()
    {
        QTest::addColumn<bool>("editRow");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("narrowed") << false << "*Schr*" << QStringList{"A1", "A1"};
        // J10 was rejected by *Sch* and then gets the text Schraube neu. The longer text may not
        // rely on that old rejection once the row has been edited.
        QTest::newRow("narrowed after an edit") << true << "*Schr*" << QStringList{"A1", "J10", "A1"};
        // The text abc does not contain Sch, so the earlier rejections say nothing about it and
        // J10 has to be read again.
        QTest::newRow("not narrowing") << false << "*abc*" << QStringList{"J10"};
        // The small c is in Schraube and in abc, but not in ABC. The second A1 comes in again by
        // its EAN.
        QTest::newRow("shorter text") << false << "*c*" << QStringList{"A1", "J10", "A1"};
    }
    void narrowingSearch()
    {
        QFETCH(bool, editRow);
        QFETCH(QString, second);
        QFETCH(QStringList, expected);
        setUpProxy();
        setSwitches("AB");
        proxy->setSearchText(QStringLiteral("*Sch*"));
        QCOMPARE(visibleEans(*proxy), (QStringList{"A1", "A1"}));
        if (editRow) {
            OV_ArticleListItem *j10 = nullptr;
            for (int r = 0; r < root->childCount(); ++r) {
                auto *row = static_cast<OV_ArticleListItem *>(root->child(r));
                if (row->value(int(Ean)).toString() == QLatin1String("J10"))
                    j10 = row;
            }
            QVERIFY(j10);
            j10->setValue(int(Text1), QStringLiteral("Schraube neu"));
            const QModelIndex index = model->indexForItem(j10);
            // Only one cell is reported as changed, unlike in editRow. That is enough to make the
            // proxy read the row again.
            emit model->dataChanged(index, index);
        }
        proxy->setSearchText(second);
        QCOMPARE(visibleEans(*proxy), expected);
    }

    // An edited row is filtered again at once under the same search.
    void editedRowFilteredAgain_data()
    {
        QTest::addColumn<QString>("ean");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("now matches") << "J10" << "Schraube neu" << QStringList{"A1", "J10"};
        QTest::newRow("no longer matches") << "A1" << "Mutter" << QStringList{};
    }
    void editedRowFilteredAgain()
    {
        QFETCH(QString, ean);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The EAN column is left out, so each row passes or fails by its own text and the edit of
        // one A1 cannot be hidden by the other.
        setUpProxy({"TEXT1", "STATUS"});
        setSwitches("AB");
        proxy->setSearchText(QStringLiteral("*Sch*"));
        QCOMPARE(visibleEans(*proxy), QStringList{"A1"});
        editRow(ean, int(Text1), text);
        QCOMPARE(visibleEans(*proxy), expected);
    }

    // Sorted by EAN while the filter changes and rows are edited: the order
    // is the order of the values, equal values in source order.
    void sortedThroughFilterChanges_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("editEan");
        QTest::addColumn<QString>("newEan");
        QTest::addColumn<QStringList>("searched");
        QTest::addColumn<QStringList>("cleared");
        const QStringList ascending{"A1/Schraube M8/20", "A1/anders", "F6", "G7", "J10", "K11"};
        // Descending is not the ascending list reversed: the two A1 rows keep their source order
        // in both.
        const QStringList descending{"K11", "J10", "G7", "F6", "A1/Schraube M8/20", "A1/anders"};
        QTest::newRow("ascending") << int(Qt::AscendingOrder) << "*1*" << "" << ""
                                   << QStringList{"A1/Schraube M8/20", "A1/anders", "J10", "K11"} << ascending;
        QTest::newRow("descending, equal values in source order")
            << int(Qt::DescendingOrder) << "*1*" << "" << ""
            << QStringList{"K11", "J10", "A1/Schraube M8/20", "A1/anders"} << descending;
        QTest::newRow("shown row edited moves") << int(Qt::AscendingOrder) << "*1*" << "K11" << "A11"
                                                << QStringList{"A1/Schraube M8/20", "A1/anders", "A11", "J10"}
                                                << QStringList{"A1/Schraube M8/20", "A1/anders", "A11", "F6", "G7", "J10"};
        // G7 is hidden by *1* when it is edited. As Z1 it matches, and it has to go in at the
        // front of the descending order instead of at the place it had before.
        QTest::newRow("hidden row edited comes back in place")
            << int(Qt::DescendingOrder) << "*1*" << "G7" << "Z1"
            << QStringList{"Z1", "K11", "J10", "A1/Schraube M8/20", "A1/anders"}
            << QStringList{"Z1", "K11", "J10", "F6", "A1/Schraube M8/20", "A1/anders"};
        // An edited row goes after the rows with its value.
        QTest::newRow("equal after an edit") << int(Qt::AscendingOrder) << "*1*" << "J10" << "A1"
                                             << QStringList{"A1/Schraube M8/20", "A1/anders", "A1/abc", "K11"}
                                             << QStringList{"A1/Schraube M8/20", "A1/anders", "A1/abc", "F6", "G7", "K11"};
    }
    void sortedThroughFilterChanges()
    {
        QFETCH(int, order);
        QFETCH(QString, search);
        QFETCH(QString, editEan);
        QFETCH(QString, newEan);
        QFETCH(QStringList, searched);
        QFETCH(QStringList, cleared);
        // The status column is left out. Otherwise F6 would match *1* through its status 91E and
        // the lists would differ.
        setUpProxy({"EAN", "TEXT1"});
        // The sort is set while every switch is still off. The rows that pass later have to be
        // sorted in as they arrive.
        proxy->sort(0, Qt::SortOrder(order));
        setSwitches("AB");
        proxy->setSearchText(QString());
        proxy->setSearchText(search);
        if (!editEan.isEmpty())
            editRow(editEan, int(Ean), newEan);
        QCOMPARE(topLabels(), searched);
        proxy->setSearchText(QString());
        // F6 and, unless edited, G7 were hidden by the search and have to return to their sorted
        // place, not to the end.
        QCOMPARE(topLabels(), cleared);
        // Typed again: the same rows in the same order.
        proxy->setSearchText(search);
        QCOMPARE(topLabels(), searched);
    }

    // The proxy sorts exactly as a plain sort proxy over the same rows, for
    // every kind of value, also after the filter changed.
    void sortsAsThePlainProxy_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("localeAware");
        // The texts hold equal values, pairs that differ only in case, an empty text, a tab, an
        // umlaut and an emoji. As texts, 10 sorts before 9.
        const QVariantList texts{QStringLiteral("b"), QStringLiteral("B"), QString(), QStringLiteral("ä"),
                                 QStringLiteral("a"), QStringLiteral("🔩"), QStringLiteral("A"), QStringLiteral("b"),
                                 QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("\t"), QStringLiteral("a")};
        // The invalid values stand for rows without a value. They occur twice, so their order
        // among each other is compared as well.
        const QVariantList numbers{3, QVariant(), 10, -1, 3, 0, QVariant(), 2, 11, -7};
        // Holds both a missing value and an invalid date, which are different things to a
        // QVariant.
        const QVariantList dates{QDate(2024, 1, 2), QDate(1999, 12, 31), QVariant(), QDate(2024, 1, 2), QDate()};
        for (const int order : {int(Qt::AscendingOrder), int(Qt::DescendingOrder)}) {
            const QByteArray suffix = order == Qt::AscendingOrder ? " ascending" : " descending";
            QTest::newRow(QByteArray("texts, case-sensitive" + suffix).constData()) << texts << order << true << false;
            QTest::newRow(QByteArray("texts, case-insensitive" + suffix).constData()) << texts << order << false << false;
            QTest::newRow(QByteArray("texts, locale-aware" + suffix).constData()) << texts << order << true << true;
            QTest::newRow(QByteArray("numbers" + suffix).constData()) << numbers << order << true << false;
            QTest::newRow(QByteArray("dates" + suffix).constData()) << dates << order << true << false;
        }
    }
    void sortsAsThePlainProxy()
    {
        QFETCH(QVariantList, values);
        QFETCH(int, order);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, localeAware);
        setUpProxy({"TEXT1", "EAN"});
        // One type per column (values of different types do not order).
        root = OV_ArticleListItemPtr(new OV_ArticleListItem);
        int n = 0;
        for (const QVariant &value : values) {
            addChild(root, row(QString::number(n++), {{int(Text1), value}}));
        }
        model = std::make_unique<Model>(root, QStringList{"TEXT1", "EAN"});
        proxy->setSourceModel(model.get());
        QSortFilterProxyModel plain;
        plain.setSourceModel(model.get());
        // Both proxies get the same settings in the same order. The cast gives the elements of the
        // list one common type.
        for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(proxy.get()), &plain}) {
            sorted->setSortCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            sorted->setSortLocaleAware(localeAware);
            sorted->sort(0, Qt::SortOrder(order));
        }
        // The rows come in all at once, as into the plain proxy (equal values
        // keep the order they come in).
        proxy->setAssortmentId(QUuid());
        // Up to this point no switch is on and the proxy shows nothing. The sort settings are in
        // place before the first row comes in.
        setSwitches("ABDR");
        QStringList expected;
        for (int r = 0; r < plain.rowCount(); ++r) {
            // Compares the EAN in column 1, a running number. Two equal texts thus stay apart and
            // a swap between them is noticed.
            const QModelIndex index = plain.index(r, 1);
            if (proxyShows(index.data().toString()))
                expected << index.data().toString();
        }
        QStringList shown;
        for (int r = 0; r < proxy->rowCount(); ++r)
            shown << proxy->index(r, 1).data().toString();
        // The expected list holds only rows the proxy shows, so lost rows would drop out of both
        // lists. The count shows that all of them are there.
        QCOMPARE(shown.size(), values.size());
        QCOMPARE(shown, expected);
    }

    // A comparison setting changed after a sort, or by a handler of the
    // sort's own layout signals, sorts again as a plain proxy does.
    void sortsAsThePlainProxyAfterASettingChanged_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("duringSort");
        for (const bool during : {false, true}) {
            const QByteArray suffix = during ? " during the sort" : " after the sort";
            QTest::newRow(QByteArray("case" + suffix).constData()) << "case" << during;
            QTest::newRow(QByteArray("locale" + suffix).constData()) << "locale" << during;
        }
    }
    void sortsAsThePlainProxyAfterASettingChanged()
    {
        QFETCH(QString, setting);
        QFETCH(bool, duringSort);
        setUpProxy({"TEXT1", "EAN"});
        root = OV_ArticleListItemPtr(new OV_ArticleListItem);
        const QStringList texts{"b", "B", "ä", "a", "A", "b", "Z", "z", "a"};
        int n = 0;
        for (const QString &text : texts)
            addChild(root, row(QString::number(n++), {{int(Text1), text}}));
        model = std::make_unique<Model>(root, QStringList{"TEXT1", "EAN"});
        proxy->setSourceModel(model.get());
        proxy->setAssortmentId(QUuid());
        setSwitches("ABDR");
        QSortFilterProxyModel plain;
        plain.setSourceModel(model.get());
        // Applies one of the two settings, so each is tested alone and in the same way on both
        // proxies.
        const auto change = [&setting](QSortFilterProxyModel &sorted) {
            if (setting == QLatin1String("case"))
                sorted.setSortCaseSensitivity(Qt::CaseInsensitive);
            else
                sorted.setSortLocaleAware(true);
        };
        // Both are first sorted by the unique EAN, so the sort by text that follows starts from
        // the same order in each.
        for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(proxy.get()), &plain})
            sorted->sort(1, Qt::AscendingOrder);
        for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(proxy.get()), &plain})
            sorted->sort(0, Qt::AscendingOrder);
        if (duringSort) {
            // Changed once, while each tells of its first sort's result.
            for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(proxy.get()), &plain}) {
                // Changing a sort setting can itself sort and send layoutChanged, which would call
                // the handler again. The flag lets only the first signal make the change.
                bool changed = false;
                const auto connection = connect(sorted, &QAbstractItemModel::layoutChanged, this, [&] {
                    if (!std::exchange(changed, true))
                        change(*sorted);
                });
                sorted->sort(0, Qt::DescendingOrder);
                // The handler refers to local variables of this loop, so it has to be disconnected
                // before they go out of scope.
                disconnect(connection);
                // If the sort had sent no layout signal, the setting would not have changed and
                // the comparison would show nothing.
                QVERIFY(changed);
            }
        } else {
            change(*proxy);
            change(plain);
        }
        QStringList expected;
        QStringList shown;
        // The EAN behind each text makes the order of equal texts visible.
        for (int r = 0; r < plain.rowCount(); ++r)
            expected << plain.index(r, 0).data().toString() + QLatin1Char('/') + plain.index(r, 1).data().toString();
        for (int r = 0; r < proxy->rowCount(); ++r)
            shown << proxy->index(r, 0).data().toString() + QLatin1Char('/') + proxy->index(r, 1).data().toString();
        QCOMPARE(shown, expected);
    }

    // Rows coming in page by page (a loading list) are sorted in exactly as
    // a plain sort proxy sorts them in, after each page. "above the last":
    // a page's first row goes in above the last row on its own (as a load
    // puts a row whose article is shown), the others are appended.
    void sortedWhileRowsComeIn_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("inFront");
        QTest::addColumn<bool>("aboveLast");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("editBetween");
        // The pages bring 3, 4, 6 and 2 rows, 15 in all. The third has an empty text between two
        // commas, which split keeps as a row of its own.
        const QStringList pages{"b,a,B", "A,c,a,b", "ä,🔩,,10,9,\t", "a,A"};
        QTest::newRow("appended") << pages << false << false << true << int(Qt::AscendingOrder) << false;
        QTest::newRow("appended, case-insensitive") << pages << false << false << false << int(Qt::AscendingOrder) << false;
        QTest::newRow("appended, descending") << pages << false << false << true << int(Qt::DescendingOrder) << false;
        QTest::newRow("appended, a row edited between") << pages << false << false << true << int(Qt::AscendingOrder) << true;
        QTest::newRow("in front") << pages << true << false << true << int(Qt::AscendingOrder) << false;
        QTest::newRow("in front, edited, descending") << pages << true << false << false << int(Qt::DescendingOrder) << true;
        QTest::newRow("above the last") << pages << false << true << true << int(Qt::AscendingOrder) << false;
        QTest::newRow("above the last, descending") << pages << false << true << true << int(Qt::DescendingOrder) << false;
        QTest::newRow("above the last, edited, case-insensitive") << pages << false << true << false << int(Qt::AscendingOrder) << true;
    }
    void sortedWhileRowsComeIn()
    {
        QFETCH(QStringList, pages);
        QFETCH(bool, inFront);
        QFETCH(bool, aboveLast);
        QFETCH(bool, caseSensitive);
        QFETCH(int, order);
        QFETCH(bool, editBetween);
        // The proxy is built here and not by setUpProxy, because the tree has to start empty for
        // the pages to come in one after the other.
        proxy.reset();
        root = OV_ArticleListItemPtr(new OV_ArticleListItem);
        model = std::make_unique<Model>(root, QStringList{"TEXT1", "EAN"});
        proxy = std::make_unique<OV_ArticleListTreeProxyModel>();
        proxy->setSourceModel(model.get());
        QSortFilterProxyModel plain;
        plain.setSourceModel(model.get());
        for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(proxy.get()), &plain}) {
            sorted->setSortCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            sorted->sort(0, Qt::SortOrder(order));
        }
        // The switches are set before the first page, so that both proxies receive every page at
        // the same moment. Equal values are then placed by the same history.
        setSwitches("AB");
        const auto column1 = [](const QAbstractItemModel &sorted) {
            QStringList eans;
            for (int r = 0; r < sorted.rowCount(); ++r)
                eans << sorted.index(r, 1).data().toString();
            return eans;
        };
        int n = 0;
        for (const QString &page : pages) {
            QList<OV_ArticleListItemPtr> rows;
            for (const QString &text : page.split(QLatin1Char(',')))
                rows << row(QString::number(n++), {{int(Text1), text}});
            // The first page is skipped here, since there is no last row yet to go above. The
            // single row is compared on its own before the rest of the page follows.
            if (aboveLast && root->childCount() > 0) {
                model->insertTopRowsAt(root->childCount() - 1, {rows.takeFirst()});
                QCOMPARE(column1(*proxy), column1(plain));
            }
            model->insertTopRows(rows, inFront);
            // n counts the rows so far and is 3 only after the first page, so the edit happens
            // once, and the three later pages are sorted in among edited values.
            if (editBetween && n <= 3) {
                auto *first = static_cast<OV_ArticleListItem *>(root->child(0));
                first->setValue(int(Text1), QStringLiteral("aa"));
                const QModelIndex index = model->indexForItem(first);
                emit model->dataChanged(index, index.siblingAtColumn(model->columnCount() - 1));
            }
            QCOMPARE(column1(*proxy), column1(plain));
        }
        QCOMPARE(proxy->rowCount(), n);
    }

    // Rows already in are sorted again, by another column or as a new tree
    // (a cached one shown), exactly as a plain sort proxy sorts them.
    void sortedAfterTheRowsAreIn_data()
    {
        QTest::addColumn<bool>("newTree");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("localeAware");
        QTest::addColumn<int>("order");
        QTest::newRow("other column") << false << true << false << int(Qt::AscendingOrder);
        QTest::newRow("other column, case-insensitive, descending") << false << false << false << int(Qt::DescendingOrder);
        QTest::newRow("other column, locale-aware") << false << true << true << int(Qt::AscendingOrder);
        QTest::newRow("new tree") << true << true << false << int(Qt::AscendingOrder);
        QTest::newRow("new tree, case-insensitive, descending") << true << false << false << int(Qt::DescendingOrder);
    }
    void sortedAfterTheRowsAreIn()
    {
        QFETCH(bool, newTree);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, localeAware);
        QFETCH(int, order);
        const auto tree = [](const QString &texts) {
            OV_ArticleListItemPtr top(new OV_ArticleListItem);
            int n = 0;
            for (const QString &text : texts.split(QLatin1Char(',')))
                addChild(top, row(QString::number(n++), {{int(Text1), text}}));
            return top;
        };
        proxy.reset();
        // These rows stand in the tree before the proxy gets a source, so there are no insertions:
        // the whole list is sorted in one go.
        root = tree(QStringLiteral("b,a,B,A,c,a,b,ä,🔩,,10,9,\t,a,A"));
        model = std::make_unique<Model>(root, QStringList{"TEXT1", "EAN"});
        proxy = std::make_unique<OV_ArticleListTreeProxyModel>();
        proxy->setSourceModel(model.get());
        QSortFilterProxyModel plain;
        plain.setSourceModel(model.get());
        // Turned on before the sort, in contrast to the tests above, where rows come into a proxy
        // that is already sorted.
        setSwitches("AB");
        const auto column1 = [](const QAbstractItemModel &sorted) {
            QStringList eans;
            for (int r = 0; r < sorted.rowCount(); ++r)
                eans << sorted.index(r, 1).data().toString();
            return eans;
        };
        for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(proxy.get()), &plain}) {
            sorted->setSortCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            sorted->setSortLocaleAware(localeAware);
            // For a new tree the sort column is final at once. Otherwise the rows are first put in
            // descending EAN order, so the later sort by text does not start from source order.
            sorted->sort(newTree ? 0 : 1, newTree ? Qt::SortOrder(order) : Qt::DescendingOrder);
        }
        QCOMPARE(column1(*proxy), column1(plain));
        if (newTree) {
            // No sort is called after the new root. The proxy has to apply the sort it already has
            // to the new rows by itself.
            root = tree(QStringLiteral("c,B,a,,b,A,a,10,🔩,9,b,C"));
            model->setRootItem(root);
        } else {
            for (QSortFilterProxyModel *sorted : {static_cast<QSortFilterProxyModel *>(proxy.get()), &plain})
                sorted->sort(0, Qt::SortOrder(order));
        }
        QCOMPARE(proxy->rowCount(), root->childCount());
        QCOMPARE(column1(*proxy), column1(plain));
    }

    // The search typed key by key, widened, cleared, with switches, edits
    // and new rows between the keys: after each step the proxy shows what a
    // new proxy with the same settings shows (the rows, their children and
    // their order), although it keeps what it learned about the rows.
    void typedSearchAsAFreshFilter_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("readAhead");
        // Goes from short to long, back, to empty, and then jumps by two characters. Narrowing,
        // widening and starting over each use what was learned about the rows in another way.
        const QStringList typing{"*4*", "*40*", "*400*", "*4006*", "*400*", "*4*", "", "*40*", "*4006*", ""};
        QTest::newRow("typed, texts read ahead") << 1 << int(Qt::AscendingOrder) << typing << true;
        // The column -1 stands for no sort at all: configure then leaves sort uncalled and the
        // rows must appear in source order.
        QTest::newRow("typed, unsorted") << -1 << int(Qt::AscendingOrder) << typing << false;
        QTest::newRow("typed, by EAN") << 0 << int(Qt::AscendingOrder) << typing << false;
        QTest::newRow("typed, by text, descending") << 1 << int(Qt::DescendingOrder) << typing << false;
        QTest::newRow("text and EAN carry-over") << 1 << int(Qt::AscendingOrder)
                                                 << QStringList{"*o*", "*ol*", "*olz*", "*o*", "*Sch*", "*Schr*",
                                                                "*S*", ""} << false;
        QTest::newRow("not narrowing: other letters, wildcards, exact")
            << 0 << int(Qt::AscendingOrder)
            << QStringList{"*Ka*", "*Kar*", "*ar*", "*K?r*", "Karton 400", "*400", "4006*", "*true*", "*"} << false;
        QTest::newRow("switches between the keys") << 1 << int(Qt::AscendingOrder)
                                                   << QStringList{"*4*", "switch P", "*40*", "switch E", "*400*",
                                                                  "switch P", "*40*", "switch E", ""} << false;
        // The word after "edit" is the EAN of a top-level row, the rest its new text: row 4100
        // becomes Bolzen 40. It did not have 40 in its text before, so an old rejection has to be
        // given up.
        QTest::newRow("edits between the keys") << 0 << int(Qt::DescendingOrder)
                                                << QStringList{"*4*", "*40*", "edit 4100 Bolzen 40", "*400*",
                                                               "*40*", "edit 4006001 Mutter", "*400*", "*4*", ""} << false;
        QTest::newRow("rows come in between the keys") << 1 << int(Qt::AscendingOrder)
                                                       << QStringList{"*4*", "rows", "*40*", "*400*", "rows", "*4*",
                                                                      "", "rows", "*40*"} << false;
        QTest::newRow("marks and listed rows between the keys")
            << 0 << int(Qt::AscendingOrder) << QStringList{"*4*", "marked", "*40*", "listed", "*400*", "marked", ""} << false;
    }
    void typedSearchAsAFreshFilter()
    {
        QFETCH(int, sortColumn);
        QFETCH(int, order);
        QFETCH(QStringList, steps);
        QFETCH(bool, readAhead);
        // The outer EAN is a column here as well, so the package 4006002 can be found by the EAN
        // 4006001 it belongs to.
        setUpProxy({"EAN", "TEXT1", "STATUS", "UMVERPACKUNGEAN"});
        const auto top = [this](const QString &ean, const QString &text, int flags = 0) {
            return addChild(root, row(ean, {{Text1, text}, {int(OV_ArticleListItem::FieldAssortmentId), kShown}}, flags));
        };
        // Rows sharing EANs, packages and variants below matching and
        // rejected rows.
        const OV_ArticleListItemPtr bolt = top("4006001", "Bolzen 40");
        addChild(bolt, row("4006002", {{Text1, QStringLiteral("Karton 400")}, {OuterEan, QStringLiteral("4006001")}},
                           OV_ArticleListItem::PackageFlag));
        addChild(bolt, row("4100", {{Text1, QStringLiteral("Variante")}}));
        const OV_ArticleListItemPtr nut = top("4100", "Mutter", OV_ArticleListItem::SparePartFlag);
        addChild(nut, row("4006001", {{Text1, QStringLiteral("Schraube 4006")}}));
        addChild(nut, row("7000", {{Text1, QStringLiteral("Bolzen")}, {Status, QStringLiteral("91E")}}));
        top("4006001", "zweite Zeile");
        top("500", "ohne Treffer");
        top("4400", "Karton 400");
        // The rows above were added behind the model's back. Setting the root again makes the
        // model and the proxy start over with all of them.
        model->setRootItem(root);
        // Source row numbers, not proxy rows, so the same articles are marked in both proxies
        // however they are sorted. New pages are appended and do not move them.
        const QList<int> checked{1, 5};
        int added = 0;
        // The variables from here on record the current settings. The new proxy of each step is
        // set up from them alone, so every step that changes the old proxy has to update them too.
        QString switches = QStringLiteral("ABS");
        QString pattern;
        bool marked = false;
        bool listed = false;
        QSet<QUuid> listedIds;
        // The rows shown, depth first: EAN/TEXT1, indented per level.
        const std::function<QStringList(const QAbstractItemModel &, const QModelIndex &, int)> labels =
            [&labels](const QAbstractItemModel &shown, const QModelIndex &parent, int depth) {
                // The rows below are read through rowCount, so the proxy also maps the children of
                // every shown row before the next step changes something.
                QStringList out;
                for (int r = 0; r < shown.rowCount(parent); ++r) {
                    const QModelIndex index = shown.index(r, 0, parent);
                    out << QString(depth, QLatin1Char(' ')) + index.data().toString() + QLatin1Char('/')
                               + index.siblingAtColumn(1).data().toString();
                    out << labels(shown, index, depth + 1);
                }
                return out;
            };
        const auto configure = [&](OV_ArticleListTreeProxyModel &filter) {
            // Sets everything but the search and the marks filter. The switches for deleted and
            // recoverable rows are not in it and stay off in both proxies.
            if (sortColumn >= 0)
                filter.sort(sortColumn, Qt::SortOrder(order));
            filter.setShowActive(switches.contains('A'));
            filter.setShowBaseArticles(switches.contains('B'));
            filter.setShowSpareParts(switches.contains('S'));
            filter.setShowPackagingArticles(switches.contains('P'));
            filter.setHideEndOfLife(switches.contains('E'));
            filter.setShownArticleIds(listedIds, listed);
        };
        configure(*proxy);
        proxy->setSearchText(QString());
        // The proxy reads the searched texts ahead once the source settles.
        if (readAhead)
            QTest::qWait(IvTest::scaledTimeout(600));
        for (const QString &step : std::as_const(steps)) {
            if (step.startsWith(QLatin1String("switch "))) {
                // The same step turns a switch on and later off again: the first "switch P" adds
                // packaging units, the second takes them away.
                const QChar letter = step.back();
                if (switches.contains(letter))
                    switches.remove(letter);
                else
                    switches += letter;
                configure(*proxy);
            } else if (step.startsWith(QLatin1String("edit "))) {
                const QStringList parts = step.split(QLatin1Char(' '));
                editRow(parts.at(1), int(Text1), parts.mid(2).join(QLatin1Char(' ')));
            } else if (step == QLatin1String("rows")) {
                // A loading list appends a page with its children.
                const OV_ArticleListItemPtr page = row(QStringLiteral("4006%1").arg(++added),
                                                       {{Text1, QStringLiteral("neu %1").arg(added)},
                                                        {int(OV_ArticleListItem::FieldAssortmentId), kShown}});
                // The variant is put below the row before the page is inserted, so it arrives
                // together with its parent and not through a signal of its own.
                addChild(page, row(QStringLiteral("4100"), {{Text1, QStringLiteral("Karton")}}));
                model->insertTopRows({page, row(QStringLiteral("40%1").arg(added), {{Text1, QStringLiteral("alt")}})},
                                     false);
            } else if (step == QLatin1String("marked")) {
                marked = !marked;
                if (marked) {
                    // The rows have to be marked before the filter is turned on below. Afterwards
                    // an unmarked row is hidden and has no proxy index to mark.
                    for (const int r : checked)
                        proxy->setData(proxy->mapFromSource(model->index(r, 0)), Qt::Checked, Qt::CheckStateRole);
                }
                proxy->setShowOnlyChecked(marked);
            } else if (step == QLatin1String("listed")) {
                listed = !listed;
                listedIds = {root->child(2)->value(int(OV_ArticleListItem::FieldId)).toUuid(),
                             bolt->value(int(OV_ArticleListItem::FieldId)).toUuid()};
                proxy->setShownArticleIds(listedIds, listed);
            } else {
                pattern = step;
                proxy->setSearchText(pattern);
            }
            // Read before the new proxy exists, because its search replaces the shared EANs that
            // the old proxy goes by.
            const QStringList shown = labels(*proxy, QModelIndex(), 0);
            OV_ArticleListTreeProxyModel fresh;
            fresh.setSourceModel(model.get());
            fresh.setAssortmentId(kShown);
            configure(fresh);
            // The new proxy is marked after its switches are set and before its search, as only a
            // shown row can be reached through mapFromSource.
            if (marked) {
                for (const int r : checked)
                    fresh.setData(fresh.mapFromSource(model->index(r, 0)), Qt::Checked, Qt::CheckStateRole);
                fresh.setShowOnlyChecked(true);
            }
            fresh.setSearchText(pattern);
            // An edited row is filtered again alone: the rows of its EAN
            // follow with the next key.
            if (!step.startsWith(QLatin1String("edit ")))
                QCOMPARE(shown, labels(fresh, QModelIndex(), 0));
            // The shared EANs of matched rows are the fresh proxy's now.
            proxy->setSearchText(pattern);
        }
    }

    // A list long enough to be matched and ranked in portions on several
    // threads: after each key it shows what a new proxy shows, in the order
    // a plain sort proxy gives, with its texts read ahead or not.
    void longListAsAFreshFilterAndAPlainSort_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("readAhead");
        QTest::newRow("by text, texts read ahead") << 1 << true << true;
        QTest::newRow("by text, case-insensitive, read ahead") << 1 << false << true;
        QTest::newRow("by EAN, read ahead") << 0 << true << true;
        QTest::newRow("by text, nothing read") << 1 << true << false;
    }
    void longListAsAFreshFilterAndAPlainSort()
    {
        QFETCH(int, sortColumn);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, readAhead);
        setUpProxy();
        root = OV_ArticleListItemPtr(new OV_ArticleListItem);
        // Three portions and a part, texts with equal values in other cases;
        // rows sharing an EAN share their text too (which rows pass by the
        // EAN of a matched row depends on the order they are tried in).
        const int rows = 3 * 4096 + 321;
        const QStringList words{"Mutter", "mutter", "Bolzen 40", "Karton 400", "Schraube", "", "4006"};
        for (int r = 0; r < rows; ++r) {
            // The factor and the divisor 12109 have no common factor, so the first 12109 rows get
            // every article number once, in mixed order. The last 500 repeat the first 500: row
            // 12109 gets article 0, like row 0.
            const int article = (r * 7919) % (rows - 500);
            const QString ean = QStringLiteral("40%1").arg(article, 6, 10, QLatin1Char('0'));
            // Both texts come from the article number alone, so rows with the same EAN have the
            // same text. Article 7919 has the EAN 40007919 and the text Bolzen 40 62, from 7919 %
            // 7 = 2 and 7919 % 97 = 62.
            const QString text = words.at(article % words.size()) + QStringLiteral(" %1").arg(article % 97);
            addChild(root, row(ean, {{Text1, text}, {int(OV_ArticleListItem::FieldAssortmentId), kShown}}));
        }
        model = std::make_unique<Model>(root);
        proxy->setSourceModel(model.get());
        const auto configure = [&](QSortFilterProxyModel &sorted) {
            sorted.setSortCaseSensitivity(caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
            sorted.sort(sortColumn, Qt::AscendingOrder);
        };
        const auto labels = [](const QAbstractItemModel &shown) {
            QStringList out;
            for (int r = 0; r < shown.rowCount(); ++r)
                out << shown.index(r, 0).data().toString() + QLatin1Char('/') + shown.index(r, 1).data().toString();
            return out;
        };
        // The sort is set before the switches let any row through, so all rows arrive in a proxy
        // that already has its sort column.
        configure(*proxy);
        proxy->setAssortmentId(kShown);
        setSwitches("AB");
        if (readAhead)
            QTest::qWait(IvTest::scaledTimeout(1500));
        QSortFilterProxyModel plain;
        plain.setSourceModel(model.get());
        configure(plain);
        // Each sort value's place in the plain sort (equal values share it).
        QHash<QString, int> plainRank;
        for (int r = 0, rank = 0; r < plain.rowCount(); ++r) {
            const QString value = plain.index(r, sortColumn).data().toString();
            // The rank rises only where neighbours differ under the proxy's own case setting.
            // Without case sensitivity "Mutter 5" and "mutter 5" share a rank, with it they have
            // two.
            if (r > 0 && QString::compare(plain.index(r - 1, sortColumn).data().toString(), value,
                                          plain.sortCaseSensitivity()) != 0)
                ++rank;
            plainRank.insert(value, rank);
        }
        // The texts narrow, jump to an unrelated word, widen, clear and start again, and the last
        // one has no leading star and so tests the start of a value.
        for (const char *pattern : {"*4*", "*40*", "*400*", "*4006*", "*Mutter 4*", "*400*", "", "*utt*", "4006*"}) {
            proxy->setSearchText(pattern);
            const QStringList shown = labels(*proxy);
            OV_ArticleListTreeProxyModel fresh;
            fresh.setSourceModel(model.get());
            configure(fresh);
            fresh.setAssortmentId(kShown);
            setSwitchesOf(fresh, "AB");
            fresh.setSearchText(pattern);
            // The same rows; equal values may stand in another order.
            QStringList freshRows = labels(fresh);
            QStringList shownRows = shown;
            // Sorting both lists as plain texts removes the order from this comparison and still
            // counts repeated rows. The order is checked on its own below.
            freshRows.sort();
            shownRows.sort();
            QCOMPARE(shownRows, freshRows);
            // In the order of the plain sort: the sort values do not descend.
            for (int r = 1; r < proxy->rowCount(); ++r) {
                const QString before = proxy->index(r - 1, sortColumn).data().toString();
                const QString after = proxy->index(r, sortColumn).data().toString();
                // Only neighbours are compared, which is enough: if no rank falls from one row to
                // the next, the whole list is in order. Equal ranks are allowed.
                QVERIFY2(plainRank.value(after) >= plainRank.value(before), qPrintable(before + " / " + after));
            }
            // The shared EANs of matched rows are the fresh proxy's now.
            proxy->setSearchText(pattern);
        }
    }

    void expertSearchWithoutConditionsIsOff()
    {
        setUpProxy();
        setSwitches("AB");
        ExpertSearchDef empty;
        // A definition without conditions is accepted and not treated as an error. It leaves an
        // empty result, which must not be read as "no row found": all seven rows stay.
        QVERIFY(proxy->applyExpertSearch(empty, kShown));
        QVERIFY(proxy->expertSearchResult().isEmpty());
        QCOMPARE(visibleEans(*proxy).size(), 7);
    }
};

IV_TEST_CLASS(TestTreeProxy)
#include "tst_tree_proxy.moc"
