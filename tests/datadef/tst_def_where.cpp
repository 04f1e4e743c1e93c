/*
 * Checks numbered where definitions: how declared conditions, saved searches and joins are
 * combined for a number, which column ids are bound to the conditions, and how the results are
 * cached. Most tests start from articleTable() and use entry() and condition() to build search
 * input and expected output. Declared conditions come first and direct search conditions after
 * them, while search entries on other tables become a join. Results are computed on first use and
 * then kept, so declarations have to be complete before a number is used. The last tests cover the
 * join record by itself.
 */
#include "DefTestHelpers.h"
#include "TestMain.h"

#include "core/datadef/OV_TableDef.h"

#include <QAtomicInt>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentMap>
#include <QTest>
#include <QThread>

#include <numeric>

namespace {

using Entry = OV_WhereSearch::Entry;

// Builds a search entry. Without the last three arguments it is a condition on the table itself;
// with them it names the link to another table: the local column, the foreign column and the table
// to join.
Entry entry(const QString &field, const QString &table, int op, const QVariant &value, bool orOperator = false,
            const QString &local = QString(), const QString &foreign = QString(),
            const QString &foreignTable = QString())
{
    Entry e;
    e.fieldName = field;
    e.tableName = table;
    e.filterOperator = op;
    e.value = value;
    e.orOperator = orOperator;
    e.localField = local;
    e.foreignField = foreign;
    e.foreignTableName = foreignTable;
    return e;
}

// Builds the condition expected from a search entry. The explicit flag matters because it can
// differ from the entry's own orOperator, for example for a leading entry.
OV_WhereElement condition(const QString &field, int op, const QVariant &value, bool orConnected)
{
    OV_WhereElement element(field, op, value);
    element.orConnected = orConnected;
    return element;
}

// Base table with fixed ids: Id 356 as primary key, EAN 357 and Name 358. Id is also the update
// condition under -1, so results of {356} below come from this setup.
OV_TableDef articleTable()
{
    OV_TableDef table;
    table.setTableName(QStringLiteral("Article"));
    table.addPrimaryKeyField(QStringLiteral("Id"), 356, QMetaType::QUuid);
    table.addField(QStringLiteral("EAN"), 357, QMetaType::QString, 14);
    table.addField(QStringLiteral("Name"), 358, QMetaType::QString, 80);
    table.addUpdateWhere(QStringLiteral("Id"), -1);
    return table;
}

} // namespace

// Needed to use Entry as a test data column with addColumn and QFETCH. The macro specializes a Qt
// template, so it must stand outside the anonymous namespace and ahead of its first use.
Q_DECLARE_METATYPE(OV_WhereSearch::Entry)

// Numbered where definitions, their conditions and joins, saved searches,
// the field ids bound to the conditions and the caches behind them.
class TestDefWhere : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Names are numbered from 101 in order of registration. Registering a name again returns its
    // existing number, so byId stays at 102 after the second byName.
    void whereNames()
    {
        OV_TableDef table;
        QCOMPARE(table.registerWhereName(QStringLiteral("byName")), 101);
        QCOMPARE(table.registerWhereName(QStringLiteral("byId")), 102);
        QCOMPARE(table.registerWhereName(QStringLiteral("byName")), 101);
        QCOMPARE(table.whereNumber(QStringLiteral("byId")), 102);
        QCOMPARE(table.whereNumber(QStringLiteral("byEan")), -1);
        QCOMPARE(table.whereNamesByNumber().value(102), QStringLiteral("byId"));
        // Each table numbers its own names.
        QCOMPARE(OV_TableDef().registerWhereName(QStringLiteral("byId")), 101);
    }

    // Separates three cases: the special number -1, a number defined with no conditions, and a
    // number that was not defined.
    void plainAndDefinedNumbers()
    {
        OV_TableDef table = articleTable();
        // -1 has two lists. This call fills the select list read by whereElements, while the
        // update list from articleTable() still holds Id and is what whereElementsIfDefined and
        // bindFieldIds use for -1.
        table.addWhere(QStringLiteral("EAN"), -1);
        // An empty column name defines number 5 without a condition. That differs from leaving it
        // undefined: 5 binds no ids, whereas the undefined 6 falls back to {356}.
        table.addWhere(QString(), 5);
        // For numbers other than -1 the select and update calls write to the same list, so 7 holds
        // Name and then EAN. The bound ids keep that order, 358 before 357.
        table.addUpdateWhere(QStringLiteral("Name"), 7);
        table.addWhere(QStringLiteral("EAN"), 7, OV_WhereElement::Like);

        QCOMPARE(table.whereElements(-1), QList<OV_WhereElement>{OV_WhereElement("EAN", 1)});
        QCOMPARE(table.whereElementsIfDefined(-1), QList<OV_WhereElement>{OV_WhereElement("Id", 1)});
        QVERIFY(table.whereElementsIfDefined(5).isEmpty());
        QVERIFY(table.whereElementsByNumber().contains(5));
        QVERIFY(table.bindFieldIds(5).isEmpty());
        QCOMPARE(table.bindFieldIds(6), QList<int>{356});
        QCOMPARE(table.bindFieldIds(-1), QList<int>{356});
        QCOMPARE(table.whereElementsIfDefined(7),
                 (QList<OV_WhereElement>{OV_WhereElement("Name", 1), OV_WhereElement("EAN", 7)}));
        QCOMPARE(table.bindFieldIds(7), (QList<int>{358, 357}));
        QVERIFY(table.whereElements(8).isEmpty());
        QVERIFY(table.whereElementsIfDefined(8).isEmpty());
    }

    // Each row describes a second condition and the ids it adds. A condition that compares with a
    // value binds its column's id, and an unknown column binds 0 and so still takes its place in
    // the list. Null checks (11 and 12) and comparisons with another column have no value and bind
    // nothing. Ids set on the condition itself replace the column's id.
    void bindFieldIds_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("compareField");
        QTest::addColumn<QList<int>>("ownIds");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("column id") << 1 << QString() << QList<int>() << "EAN" << QList<int>{357};
        QTest::newRow("unknown column") << 1 << QString() << QList<int>() << "Nope" << QList<int>{0};
        QTest::newRow("is null") << 11 << QString() << QList<int>() << "EAN" << QList<int>();
        QTest::newRow("is not null") << 12 << QString() << QList<int>() << "EAN" << QList<int>();
        QTest::newRow("compare column") << 1 << "Name" << QList<int>() << "EAN" << QList<int>();
        QTest::newRow("own ids") << 1 << QString() << QList<int>{358, 356} << "EAN" << QList<int>{358, 356};
    }
    void bindFieldIds()
    {
        QFETCH(int, op);
        QFETCH(QString, compareField);
        QFETCH(QList<int>, ownIds);
        QFETCH(QString, column);
        QFETCH(QList<int>, expected);
        OV_TableDef table = articleTable();
        OV_WhereElement element(column, op);
        element.compareField = compareField;
        element.bindFieldIds = ownIds;
        // A fixed first condition on Name shows that the ids of the second are appended: the "own
        // ids" row gives 358, 358, 356, so repeated ids are kept.
        table.addWhere(QStringLiteral("Name"), 3);
        table.addWhereElement(element, 3);
        QCOMPARE(table.bindFieldIds(3), QList<int>{358} + expected);
    }

    // The rows vary the OR flags of two search entries that follow a declared condition. The flag
    // of the first entry is dropped: taken literally it would read "Id or EAN" and let the search
    // reach past the declared condition.
    void searchConditions_data()
    {
        QTest::addColumn<bool>("firstOr");
        QTest::addColumn<bool>("secondOr");
        QTest::addColumn<bool>("secondConnected");
        QTest::newRow("and and") << false << false << false;
        QTest::newRow("and or") << false << true << true;
        QTest::newRow("or first counts as and") << true << false << false;
    }
    void searchConditions()
    {
        QFETCH(bool, firstOr);
        QFETCH(bool, secondOr);
        QFETCH(bool, secondConnected);
        OV_TableDef table = articleTable();
        // The declared condition must stay in front of the two from the search.
        table.addWhere(QStringLiteral("Id"), 10);
        OV_WhereSearch search;
        search.entries = {entry("EAN", "Article", 7, "400%", firstOr), entry("Name", "Article", 1, "x", secondOr)};
        QVERIFY(table.setSearch(10, search));
        QCOMPARE(table.whereElements(10),
                 (QList<OV_WhereElement>{OV_WhereElement("Id", 1), condition("EAN", 7, "400%", false),
                                         condition("Name", 1, "x", secondConnected)}));
        // Both entries name the table itself, so no join arises.
        QVERIFY(table.joinsForWhere(10).isEmpty());
    }

    // With a search but no declared list, whereElements returns the search condition, while
    // whereElementsIfDefined looks at declarations alone and stays empty. bindFieldIds then gives
    // the fallback 356 and not 357 for the EAN condition.
    void searchOnlyNumber()
    {
        OV_TableDef table = articleTable();
        OV_WhereSearch search;
        search.entries = {entry("EAN", "Article", 1, "4001")};
        table.setSearch(20, search);
        QCOMPARE(table.whereElements(20), QList<OV_WhereElement>{condition("EAN", 1, "4001", false)});
        // A number with a search but no declared list of its own.
        QVERIFY(table.whereElementsIfDefined(20).isEmpty());
        QCOMPARE(table.bindFieldIds(20), QList<int>{356});
    }

    // joinedPart decides how the conditions inside the search join are connected: OR when it is
    // true, AND when it is false.
    void searchJoins_data()
    {
        QTest::addColumn<bool>("joinedPart");
        QTest::newRow("direct part") << false;
        QTest::newRow("joined part") << true;
    }
    void searchJoins()
    {
        QFETCH(bool, joinedPart);
        OV_TableDef table = articleTable();
        // A join declared for the same number must stay ahead of the one made from the search.
        OV_TableJoin declared;
        declared.setTableName(QStringLiteral("Declared"));
        table.addJoin(20, declared);
        OV_WhereSearch search;
        search.joinedPart = joinedPart;
        // Two entries on Flags with a direct one between them. The Flags entries are merged into
        // one join with both conditions, and the link of the last one wins: Id2, ArticleId2 and
        // ArticleXFlag2 replace the values of the first.
        search.entries = {entry("Flag", "Flags", 1, "A", false, "Id", "ArticleId", "ArticleXFlag"),
                          entry("EAN", "Article", 1, "4001", true),
                          entry("Flag", "Flags", 2, "B", false, "Id2", "ArticleId2", "ArticleXFlag2")};
        QVERIFY(table.setSearch(20, search));

        const QList<OV_TableJoin> joins = table.joinsForWhere(20);
        QCOMPARE(joins.size(), 2);
        QCOMPARE(joins[0].tableName(), QStringLiteral("Declared"));
        const OV_TableJoin &join = joins[1];
        QCOMPARE(join.tableName(), QStringLiteral("ArticleXFlag2"));
        QCOMPARE(join.field(), QStringLiteral("Id2"));
        QCOMPARE(join.tableField(), QStringLiteral("ArticleId2"));
        // Joins from a search are right joins, unlike joins read from a document, which default to
        // left. The join starts from the link table, so its name is ArticleXFlag2 and not Flags.
        QCOMPARE(join.joinType(), int(OV_TableJoin::Right));
        QVERIFY(join.alias().isEmpty());
        QVERIFY(join.fields().isEmpty());
        // The flag comes from joinedPart and applies to the first condition too; the entries
        // themselves both say false.
        QCOMPARE(join.whereElements(), (QList<OV_WhereElement>{condition("Flag", 1, "A", joinedPart),
                                                                condition("Flag", 2, "B", joinedPart)}));
        // The OR flag of EAN is kept because it is the second entry, even though it is the only
        // direct condition. What counts as first is decided by the position in the search.
        QCOMPARE(table.whereElements(20), QList<OV_WhereElement>{condition("EAN", 1, "4001", true)});
        // Cached: the same list on every call.
        QCOMPARE(table.joinsForWhere(20).size(), 2);
    }

    // Setting a search for a number that was already used must throw away what was cached for it:
    // conditions, joins and bound ids.
    void setSearchReplacesCachedResults()
    {
        OV_TableDef table = articleTable();
        table.addWhere(QStringLiteral("Id"), 10);
        OV_WhereSearch first;
        first.entries = {entry("EAN", "Article", 1, "1"), entry("F", "Other", 1, "x", false, "Id", "AId", "Other")};
        table.setSearch(10, first);
        // These reads are part of the setup, since they fill the caches that the second search has
        // to replace. The condition on F moves into the join and so adds neither a condition nor
        // an id here.
        QCOMPARE(table.whereElements(10).size(), 2);
        QCOMPARE(table.joinsForWhere(10).size(), 1);
        QCOMPARE(table.bindFieldIds(10), (QList<int>{356, 357}));

        OV_WhereSearch second;
        second.entries = {entry("Name", "Article", 1, "n"), entry("EAN", "Article", 3, "9")};
        // A cache that was missed would show at once: the old conditions had two entries, the old
        // join list one, and the old ids 356 and 357.
        table.setSearch(10, second);
        QCOMPARE(table.whereElements(10), (QList<OV_WhereElement>{OV_WhereElement("Id", 1),
                                                                   condition("Name", 1, "n", false),
                                                                   condition("EAN", 3, "9", false)}));
        QVERIFY(table.joinsForWhere(10).isEmpty());
        QCOMPARE(table.bindFieldIds(10), (QList<int>{356, 358, 357}));
        QCOMPARE(table.searches().size(), 1);

        // Removing every search leaves the cached results alone.
        table.clearSearches();
        QVERIFY(table.searches().isEmpty());
        // Still the Id condition plus two from the removed search. To return to the declared
        // conditions, clearSearches() is not enough for a number that has been used.
        QCOMPARE(table.whereElements(10).size(), 3);
    }

    // The first read fixes the conditions of number 4. Name reaches the declarations, which then
    // hold two, but not the cached list of one, so conditions must be declared before a statement
    // uses the number.
    void declarationsAfterFirstUseAreNotSeen()
    {
        OV_TableDef table = articleTable();
        table.addWhere(QStringLiteral("EAN"), 4);
        QCOMPARE(table.whereElements(4).size(), 1);
        table.addWhere(QStringLiteral("Name"), 4);
        QCOMPARE(table.whereElements(4).size(), 1);
        QCOMPARE(table.whereElementsByNumber().value(4).size(), 2);
    }

    // Each row spoils a different name of an entry, because column, table and the three link names
    // must all be plain identifiers.
    void refusedSearch_data()
    {
        QTest::addColumn<Entry>("bad");
        QTest::newRow("field") << entry("EAN = 1 OR 1", "Article", 1, 1);
        QTest::newRow("table") << entry("EAN", "Article`", 1, 1);
        QTest::newRow("local field") << entry("F", "Flags", 1, 1, false, "Id)", "ArticleId", "ArticleXFlag");
        QTest::newRow("foreign field") << entry("F", "Flags", 1, 1, false, "Id", "A;B", "ArticleXFlag");
        QTest::newRow("foreign table") << entry("F", "Flags", 1, 1, false, "Id", "ArticleId", "X Y");
    }
    void refusedSearch()
    {
        QFETCH(Entry, bad);
        OV_TableDef table = articleTable();
        table.addWhere(QStringLiteral("Id"), 10);
        OV_WhereSearch good;
        good.entries = {entry("EAN", "Article", 1, "1")};
        // An accepted search that is also read once, so that both the stored search and its cached
        // conditions exist when the refused one arrives.
        QVERIFY(table.setSearch(10, good));
        QCOMPARE(table.whereElements(10).size(), 2);

        OV_WhereSearch search;
        // A good entry in front of the bad one shows that a search is refused as a whole: Name
        // must not turn up either.
        search.entries = {entry("Name", "Article", 1, "n"), bad};
        QVERIFY(!table.setSearch(10, search));
        // The refused call also removes the earlier search. Callers must check the result, since
        // the number then selects by its declared conditions alone.
        QVERIFY(!table.searches().contains(10));
        QCOMPARE(table.errors().size(), 1);
        QVERIFY(table.errors().first().contains(QLatin1String("not a plain identifier")));
        // Neither the refused search nor the earlier one is used.
        QCOMPARE(table.whereElements(10), QList<OV_WhereElement>{OV_WhereElement("Id", 1)});
        QVERIFY(table.joinsForWhere(10).isEmpty());
    }

    // The name of a join links it to a number. joinGroupMap already has 101 from
    // additionalSelectWhere, so its join belongs to the same number as its condition; joinState is
    // new and gets 102.
    void joinsFromDocument()
    {
        OV_TableDef table;
        table.fromJson(QJsonDocument::fromJson(R"({"tableName":"AssortmentXGroupMap",
            "fields":[{"name":"AssortmentId","type":"Uuid"},{"name":"GroupMapId","type":"Uuid"}],
            "additionalSelectWhere":[{"joinGroupMap":["AssortmentId"]}],
            "joins":[{"name":"joinGroupMap","tableName":"GroupMap","tableField":"Id","field":"GroupMapId",
                      "fields":[{"name":"GroupSystemId","type":"Uuid"},{"name":"Name","type":"String"}]},
                     {"name":"joinState","tableName":"PublishState","tableField":"Id","field":"GroupMapId",
                      "tableField2":"Sys","field2":"SysId",
                      "fields":[{"name":"GroupSystemId","type":"Uuid"},{"name":"State","type":"Int"}]}]})")
                          .object());
        const int joinGroupMap = table.whereNumber(QStringLiteral("joinGroupMap"));
        const int joinState = table.whereNumber(QStringLiteral("joinState"));
        QCOMPARE(joinGroupMap, 101);
        QCOMPARE(joinState, 102);
        // Joined columns are numbered through across the joins, 30308 to 30311, and registered as
        // table and column. Without the table in front, the two GroupSystemId columns would
        // collide.
        QCOMPARE(table.fieldIdsByName().value("GroupMap.GroupSystemId"), 30308);
        QCOMPARE(table.fieldIdsByName().value("GroupMap.Name"), 30309);
        QCOMPARE(table.fieldIdsByName().value("PublishState.GroupSystemId"), 30310);
        QCOMPARE(table.fieldIdsByName().value("PublishState.State"), 30311);
        QCOMPARE(table.fieldNamesById().value(30311), QStringLiteral("PublishState.State"));
        QCOMPARE(table.nextJoinFieldId(), 30311);

        const QList<OV_TableJoin> joins = table.joinsForWhere(joinGroupMap);
        QCOMPARE(joins.size(), 1);
        QCOMPARE(joins[0].fieldIds(), (QList<int>{30308, 30309}));
        QCOMPARE(joins[0].field(), QStringLiteral("GroupMapId"));
        QCOMPARE(joins[0].joinKeyword(), QStringLiteral("LEFT JOIN "));
        // The second pair of link columns is optional: joinState has it and joinGroupMap does not.
        QVERIFY(!joins[0].hasSecondCondition());
        QVERIFY(table.joinsForWhere(joinState).first().hasSecondCondition());
        QCOMPARE(table.whereElements(joinGroupMap), QList<OV_WhereElement>{OV_WhereElement("AssortmentId", 1)});
        QVERIFY(table.joinsForWhere(-1).isEmpty());
    }

    // Two joins in a document that bring in the same qualified column get separate ids, 30308 and
    // 30309. The name lookup knows just the later one, while the first join still carries 30308,
    // so the ids of a join have to be taken from the join and not looked up by name.
    void joinReadTwiceGetsNewerId()
    {
        OV_TableDef table;
        table.fromJson(QJsonDocument::fromJson(R"({"tableName":"T","joins":[
            {"name":"a","tableName":"G","fields":[{"name":"X","type":"Int"}]},
            {"name":"b","tableName":"G","fields":[{"name":"X","type":"Int"}]}]})").object());
        QCOMPARE(table.fieldIdsByName().value("G.X"), 30309);
        QCOMPARE(table.joinsForWhere(101).first().fieldIds(), QList<int>{30308});
        QCOMPARE(table.joinsForWhere(102).first().fieldIds(), QList<int>{30309});
    }

    // Joins added in code get ids from the same counter as those from a document, but a qualified
    // name that is already known is reused instead of numbered again.
    void addJoinInCode()
    {
        OV_TableDef table = articleTable();
        OV_TableJoin join;
        join.setTableName(QStringLiteral("GroupMap"));
        // With an alias set, it replaces the table name in the qualified column names, hence gm.A
        // and not GroupMap.A.
        join.setAlias(QStringLiteral("gm"));
        join.setFields({OV_SqlField(QStringLiteral("A"), QMetaType::Int), OV_SqlField(QStringLiteral("B"), QMetaType::Int)});
        table.addJoin(3, join);
        QCOMPARE(table.fieldIdsByName().value("gm.A"), 30308);
        QCOMPARE(table.fieldIdsByName().value("gm.B"), 30309);
        QCOMPARE(table.nextJoinFieldId(), 30309);
        // The caller's join is a copy: it keeps no ids.
        QVERIFY(join.fieldIds().isEmpty());

        // A known qualified name keeps its id; a new one continues the count.
        OV_TableJoin second;
        second.setTableName(QStringLiteral("Other"));
        // The same alias on a different table makes gm.B a known name, so it keeps 30309. gm.C is
        // new and gets 30310.
        second.setAlias(QStringLiteral("gm"));
        second.setFields({OV_SqlField(QStringLiteral("B"), QMetaType::Int), OV_SqlField(QStringLiteral("C"), QMetaType::Int)});
        table.addJoin(3, second);
        const QList<OV_TableJoin> joins = table.joinsForWhere(3);
        QCOMPARE(joins.size(), 2);
        QCOMPARE(joins[0].fieldIds(), (QList<int>{30308, 30309}));
        QCOMPARE(joins[1].fieldIds(), (QList<int>{30309, 30310}));

        // Listed ids are used for new names.
        OV_TableJoin listed;
        listed.setTableName(QStringLiteral("L"));
        listed.setFields({OV_SqlField(QStringLiteral("X"), QMetaType::Int)});
        // An id given by the caller is used as it is and does not move the counter, which stays at
        // 30310 after this join.
        listed.setFieldIds({40000});
        table.addJoin(4, listed);
        QCOMPARE(table.fieldIdsByName().value("L.X"), 40000);
        QCOMPARE(table.joinsForWhere(4).first().fieldIds(), QList<int>{40000});
        QCOMPARE(table.nextJoinFieldId(), 30310);
    }

    // addSelectField appends to the list of a number, and setSelectFields replaces it, so the
    // count goes from two to one.
    void selectAndOrderLists()
    {
        OV_TableDef table = articleTable();
        table.addSelectField(1003, table.field(QStringLiteral("EAN")));
        table.addSelectField(1003, table.field(QStringLiteral("Name")));
        QCOMPARE(table.selectFieldsPerWhere().value(1003).size(), 2);
        table.setSelectFields(1003, {table.field(QStringLiteral("Id"))});
        QCOMPARE(table.selectFieldsPerWhere().value(1003).size(), 1);
        table.orderBy().append(OV_OrderEntry(QStringLiteral("EAN")));
        // Number 10 has no order list yet; the subscript on the non-const map creates it.
        table.orderByPerWhere()[10].append(OV_OrderEntry(QStringLiteral("Name"), false));
        const OV_TableDef copy = table;
        QCOMPARE(copy.orderBy(), QList<OV_OrderEntry>{OV_OrderEntry(QStringLiteral("EAN"), true)});
        QVERIFY(!copy.orderByPerWhere().value(10).first().ascending);
        // The copy was taken before this call and still sees the change, because table handles
        // share one record.
        table.setSelectFieldsPerWhere({});
        QVERIFY(copy.selectFieldsPerWhere().isEmpty());
    }

    // The statement caches call the passed function only when the number has no entry yet. The
    // counter makes this visible: two lookups cost one call, and another is due after clearing.
    void statementCaches()
    {
        OV_TableDef table = articleTable();
        int calls = 0;
        const auto compute = [&calls] { ++calls; return QList<int>{0, 2}; };
        QCOMPARE(table.cachedSelectFieldIndexes(1, compute), (QList<int>{0, 2}));
        QCOMPARE(table.cachedSelectFieldIndexes(1, compute), (QList<int>{0, 2}));
        QCOMPARE(calls, 1);
        // Returns how many entries were removed, so the second call gives 0.
        QCOMPARE(table.clearSelectFieldIndexes(1), 1);
        QCOMPARE(table.clearSelectFieldIndexes(1), 0);
        QCOMPARE(table.cachedSelectFieldIndexes(1, compute), (QList<int>{0, 2}));
        QCOMPARE(calls, 2);

        table.cachedUpdateFieldIds(-1, [] { return QList<int>{357, 358}; });
        QCOMPARE(table.updateFieldIdsCache().value(-1), (QList<int>{357, 358}));
        // The two getters with similar names give the same cache.
        QCOMPARE(table.updateFieldIdCache(), table.updateFieldIdsCache());
        // A list stored in advance counts as computed, so the function that would return 999 is
        // not used.
        table.setInsertFieldIdsCache({{-1, {356}}});
        QCOMPARE(table.cachedInsertFieldIds(-1, [] { return QList<int>{999}; }), QList<int>{356});
        table.setInsertFieldIdCache({});
        QVERIFY(table.insertFieldIdsCache().isEmpty());
    }

    // Statements for one table are built on several threads at once; the
    // first use of a where number fills its caches. Every thread must get
    // the complete lists, and a statement cache keeps one list per number.
    void concurrentFirstUse()
    {
        // The critical moment is the first use of a number, so each round needs a new table with
        // empty caches.
        for (int round = 0; round < 30; ++round) {
            OV_TableDef table = articleTable();
            // Per number there are two declared conditions plus one direct and one joined search
            // entry. That makes three conditions, one join and the ids 357, 358 and 356, which the
            // tasks below expect.
            for (int n = 0; n < 40; ++n) {
                table.addWhere(QStringLiteral("EAN"), n);
                table.addWhere(QStringLiteral("Name"), n);
                OV_WhereSearch search;
                search.entries = {entry("Id", "Article", 1, n),
                                  entry("F", "Flags", 1, n, false, "Id", "ArticleId", "ArticleXFlag")};
                table.setSearch(n, search);
            }
            QAtomicInt computed;
            // Capturing the table by value copies the handle, so the tasks still work on one
            // shared record. The reference to computed is valid because blockingMapped returns
            // after the last task has finished.
            const QList<int> failures = QtConcurrent::blockingMapped(idRange(16), [table, &computed](int thread) {
                // Differences are counted and returned because QCOMPARE leaves the function with a
                // plain return, which does not fit a lambda that returns a value.
                int bad = 0;
                for (int k = 0; k < 40; ++k) {
                    // Spreads the starting points while still covering the 40 numbers once each:
                    // for thread 2, k = 0 gives 14, k = 25 gives 39, k = 26 wraps to 0 and k = 39
                    // ends at 13.
                    const int n = (k + thread * 7) % 40;
                    bad += table.whereElements(n).size() != 3;
                    bad += table.joinsForWhere(n).size() != 1;
                    bad += table.bindFieldIds(n) != QList<int>{357, 358, 356};
                    // The computed list names the thread, so lists from different threads can be
                    // told apart. A thread that loses the race must receive the stored list and
                    // not its own.
                    const QList<int> indexes = table.cachedSelectFieldIndexes(n, [&computed, thread] {
                        computed.fetchAndAddRelaxed(1);
                        QThread::usleep(20); // widens the window between lookup and store
                        return QList<int>{thread};
                    });
                    // Asks again with a function whose result would stand out. If the first call
                    // had returned a list other than the stored one, the two would differ here.
                    bad += table.cachedSelectFieldIndexes(n, [] { return QList<int>{-1}; }) != indexes;
                }
                return bad;
            });
            for (int bad : failures)
                QCOMPARE(bad, 0);
            QCOMPARE(table.selectFieldIndexesCache().size(), 40);
            // At least one computation per number. More are allowed, since several threads may
            // compute the same number at once as long as one result is kept.
            QVERIFY(computed.loadRelaxed() >= 40);
        }
    }

    // Join types outside 0 to 3 give an empty keyword and no fallback to a left join.
    void joinRecord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("left") << 0 << "LEFT JOIN ";
        QTest::newRow("right") << 1 << "RIGHT JOIN ";
        QTest::newRow("inner") << 2 << "INNER JOIN ";
        QTest::newRow("full") << 3 << "FULL JOIN ";
        QTest::newRow("other") << 4 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void joinRecord()
    {
        QFETCH(int, type);
        QFETCH(QString, keyword);
        OV_TableJoin join;
        // A new join is a left join before a type is set.
        QCOMPARE(join.joinKeyword(), QStringLiteral("LEFT JOIN "));
        join.setJoinType(type);
        QCOMPARE(join.joinKeyword(), keyword);
    }

    // Unlike table definitions, joins have value semantics: a change to a copy does not reach the
    // original. This is why addJoin can assign ids without touching the caller's object.
    void joinCopyOnWrite()
    {
        OV_TableJoin join;
        join.setTableName(QStringLiteral("GroupMap"));
        QCOMPARE(join.aliasOrTableName(), QStringLiteral("GroupMap"));
        OV_TableJoin copy = join;
        copy.setAlias(QStringLiteral("g"));
        copy.addWhere(QStringLiteral("Deleted"), 1, false);
        QCOMPARE(copy.aliasOrTableName(), QStringLiteral("g"));
        QCOMPARE(join.aliasOrTableName(), QStringLiteral("GroupMap"));
        QVERIFY(join.whereElements().isEmpty());
        QCOMPARE(copy.whereElements().size(), 1);
        // Assignment to an existing join goes through a different operator than the copy above and
        // has to keep the objects just as separate.
        OV_TableJoin assigned;
        assigned = copy;
        assigned.setSourceTable(QStringLiteral("Article"));
        QVERIFY(copy.sourceTable().isEmpty());
    }

    // Reads joins without a table. They have no ids yet, since numbering happens when a table
    // takes them in.
    void joinFromJson()
    {
        QList<OV_TableJoin> joins;
        OV_TableJoin::listFromJson(QJsonDocument::fromJson(R"([
            {"name":"joinGroupMap","tableName":"GroupMap","tableField":"Id","field":"GroupMapId",
             "fields":[{"auto":false,"name":"GroupSystemId","type":"Uuid","length":-1}]},
            {"name":"two","tableName":"T","tableField":"A","field":"B","tableField2":"C"}])").array(),
                                   joins);
        QCOMPARE(joins.size(), 2);
        QCOMPARE(joins[0].name(), QStringLiteral("joinGroupMap"));
        QCOMPARE(joins[0].tableField(), QStringLiteral("Id"));
        QCOMPARE(joins[0].fields().size(), 1);
        QCOMPARE(joins[0].fields().first().type(), int(QMetaType::QUuid));
        QCOMPARE(joins[0].joinType(), int(OV_TableJoin::Left));
        QVERIFY(joins[0].alias().isEmpty());
        QVERIFY(joins[0].fieldIds().isEmpty());
        QCOMPARE(joins[1].tableField2(), QStringLiteral("C"));
        QVERIFY(joins[1].field2().isEmpty());
        // One half of the second link, here tableField2 without field2, does not count as a second
        // condition.
        QVERIFY(!joins[1].hasSecondCondition());
        QVERIFY(joins[0].refusedNames().isEmpty());
    }
};

IV_TEST_CLASS(TestDefWhere)
#include "tst_def_where.moc"
