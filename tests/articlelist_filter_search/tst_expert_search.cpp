// The expert-search queries on every back end: the scope of the levels
// around the shown assortment, conditions on article columns, on joined
// tables and on flags, the exclusion assortment, and the refusal of
// operators and names that must not reach SQL.

#include "SearchFixture.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleSearch_Db_Object.h"
#include "articlelist/OV_ExpertSearchQuery.h"
#include "core/items/ExpertSearchDef.h"

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace {

using E = ExpertSearchDefEntry;

// One search condition in short form, which search() turns into a definition entry. Left alone, it
// means "equal" on the Article table at level 1, joined by AND. The default constructor is also
// needed for the metatype declaration below.
struct Cond
{
    Cond() = default;
    Cond(const QString &f, int o, const QVariant &v, int l = 1)
        : field(f)
        , op(o)
        , value(v)
        , level(l)
    {
    }

    QString field;
    int op = E::OpEqual;
    QVariant value;
    int level = 1;
    // Set on the later of two conditions to join it to the one before with OR.
    bool orOp = false;
    QString table = QStringLiteral("Article");
    // This and notIn hold assortment codes such as "A2", not ids; search() looks the ids up. Empty
    // means no such limit.
    QString in;
    QString notIn;
    // Join of a condition on another table: local, foreign column, table.
    QStringList join;
};

// The join leads from the article's Id to ArticleId in the link table ArticleXFlag, while the
// condition itself is on Flags. So the joined table and the condition's table differ here.
Cond flagCond(int op, const QString &value, int level = 1)
{
    Cond c{QStringLiteral("Flag"), op, value, level};
    c.table = QStringLiteral("Flags");
    c.join = QStringList{QStringLiteral("Id"), QStringLiteral("ArticleId"), QStringLiteral("ArticleXFlag")};
    return c;
}

// Medien refers to the article directly, so the joined table is the condition's own table. The
// level stays at 1.
Cond mediaCond(int op, const QString &value)
{
    Cond c{QStringLiteral("QUELLE"), op, value};
    c.table = QStringLiteral("Medien");
    c.join = QStringList{QStringLiteral("Id"), QStringLiteral("ArticleId"), QStringLiteral("Medien")};
    return c;
}

// Works on a copy, so shared constants such as schraube stay unchanged. All three settings are
// overwritten: leaving out orOp turns an OR condition back into AND.
Cond with(Cond c, const QString &in, const QString &notIn, bool orOp = false)
{
    c.in = in;
    c.notIn = notIn;
    c.orOp = orOp;
    return c;
}

// A QSet has no dependable order, so it is sorted before comparing. Expected lists must therefore
// be in ascending order, and an EAN found in two assortments appears once.
QStringList sorted(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// Lets test data columns and QFETCH carry these types. The macro has to stand at global scope,
// after the full definition of Cond.
Q_DECLARE_METATYPE(Cond)
Q_DECLARE_METATYPE(QList<Cond>)

class TestExpertSearch : public QObject
{
    Q_OBJECT
    SearchFixture f;
    // The result of the one-time setup, kept so that init() can check it before each test function
    // and data row.
    QString problem;

    // Builds a new definition on each call. That matters because a run moves flag entries around
    // inside the definition it is given, so one should not be reused as if untouched.
    ExpertSearchDef search(const QList<Cond> &conds)
    {
        QList<ExpertSearchDefEntry> entries;
        for (const Cond &c : conds) {
            ExpertSearchDefEntry entry;
            entry.setValue(E::FieldFieldName, c.field);
            entry.setValue(E::FieldTableName, c.table);
            entry.setValue(E::FieldOperator, c.op);
            entry.setValue(E::FieldValue, c.value);
            entry.setValue(E::FieldLevel, c.level);
            entry.setValue(E::FieldOrOperator, c.orOp);
            if (!c.in.isEmpty())
                entry.setValue(E::FieldInAssortment, f.assortments.value(c.in));
            if (!c.notIn.isEmpty())
                entry.setValue(E::FieldNotInAssortment, f.assortments.value(c.notIn));
            // Without exactly three parts the join fields stay unset. The "table not joined" case
            // relies on this.
            if (c.join.size() == 3) {
                entry.setValue(E::FieldLocalField, c.join.at(0));
                entry.setValue(E::FieldForeignField, c.join.at(1));
                entry.setValue(E::FieldForeignTableName, c.join.at(2));
            }
            entries.append(entry);
        }
        ExpertSearchDef def;
        def.setName(QStringLiteral("test"));
        def.setEntries(entries);
        return def;
    }

private Q_SLOTS:
    void initTestCase() { problem = f.setUp(QStringLiteral("ivsearch")); }
    void init() { IV_REQUIRE_NO_PROBLEM(problem); }
    void cleanupTestCase() { f.tearDown(); }

    // Each row gives the code of the shown assortment, whether client D is searched instead of C,
    // the conditions, and the EANs expected in ascending order.
    void results_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("otherClient");
        QTest::addColumn<QList<Cond>>("conds");
        QTest::addColumn<QStringList>("expected");

        // By text alone this fits 001 in POOL and A1, 005 in A2 and 006 in D1, so the result shows
        // which assortments were searched.
        const Cond schraube{QStringLiteral("TEXT1"), E::OpContains, QStringLiteral("Schraube%")};
        const Cond any{QStringLiteral("TEXT1"), E::OpContains, QStringLiteral("%")};
        const auto at = [](Cond c, int level) {
            c.level = level;
            return c;
        };
        const auto text = [](int op, const QString &value, bool orOp = false, int level = 1) {
            Cond c{QStringLiteral("TEXT1"), op, value, level};
            c.orOp = orOp;
            return c;
        };
        // Levels: 1 pool, 2 alternatives, 0 both.
        QTest::newRow("level 1: pool only") << "A1" << false << QList<Cond>{schraube} << QStringList{"001"};
        // D1 itself holds a match, 006, but level 1 must not fall back to the shown assortment
        // when the client has no pool.
        QTest::newRow("level 1 without pool finds nothing")
            << "D1" << true << QList<Cond>{schraube} << QStringList{};
        // The 001 here is the variant in A1. A2 is not shown, so its 005 must stay out.
        QTest::newRow("level 2: the shown alternative") << "A1" << false << QList<Cond>{at(schraube, 2)}
                                                        << QStringList{"001"};
        // 001 comes from A1 and 005 from A2. The match 006 belongs to client D and must not
        // appear.
        QTest::newRow("level 2, pool shown: every other assortment of the client")
            << "POOL" << false << QList<Cond>{at(schraube, 2)} << QStringList{"001", "005"};
        // Naming A2 narrows the alternatives, so 001 from A1 drops out.
        QTest::newRow("level 2, pool shown, one alternative named")
            << "POOL" << false << QList<Cond>{with(at(schraube, 2), "A2", "")} << QStringList{"005"};
        // POOL gives 001, 002 and 003, A1 gives 001 and 004. The shared 001 counts once, and 005
        // from A2 is out of scope.
        QTest::newRow("level 0, alternative shown: pool and that one")
            << "A1" << false << QList<Cond>{at(any, 0)} << QStringList{"001", "002", "003", "004"};
        QTest::newRow("level 0, pool shown: pool and the alternatives")
            << "POOL" << false << QList<Cond>{at(schraube, 0)} << QStringList{"001", "005"};
        // Operators and combinations.
        QTest::newRow("OR stays within the scope")
            << "A1" << false
            << QList<Cond>{text(E::OpEqual, QStringLiteral("Mutter ä")), text(E::OpEqual, QStringLiteral("Dübel"), true)}
            << QStringList{"002"};
        // Both texts belong to A1: "Dübel" is 004 and the variant is 001.
        QTest::newRow("OR within an alternative")
            << "A1" << false
            << QList<Cond>{text(E::OpEqual, QStringLiteral("Dübel"), false, 2),
                           text(E::OpEqual, QStringLiteral("Schraube M8/20 Variante"), true, 2)}
            << QStringList{"001", "004"};
        QTest::newRow("AND of two conditions")
            << "A1" << false
            << QList<Cond>{schraube, text(E::OpContains, QStringLiteral("%🔩"))} << QStringList{"001"};
        QTest::newRow("equal, emoji and slash") << "A1" << false
                                                << QList<Cond>{text(E::OpEqual, QStringLiteral("Schraube M8/20 🔩"))}
                                                << QStringList{"001"};
        QTest::newRow("not equal") << "A1" << false << QList<Cond>{text(E::OpNotEqual, QStringLiteral("Scheibe"))}
                                   << QStringList{"001", "002"};
        // "Sch%" fits both "Schraube" and "Scheibe", which leaves only 002.
        QTest::newRow("not contains") << "A1" << false << QList<Cond>{text(E::OpNotContains, QStringLiteral("Sch%"))}
                                      << QStringList{"002"};
        // A "contains" text without wildcards is looked for anywhere in the
        // field; one with "%" or "_" is the pattern as typed.
        QTest::newRow("contains a part, without wildcards")
            << "POOL" << false << QList<Cond>{text(E::OpContains, QStringLiteral("chraube"), false, 0)}
            << QStringList{"001", "005"};
        // Only 001 has this part inside its text. "Scheibe" does not contain it, so 003 stays.
        QTest::newRow("not contains a part, without wildcards")
            << "A1" << false << QList<Cond>{text(E::OpNotContains, QStringLiteral("chraube"))}
            << QStringList{"002", "003"};
        // The "_" makes this a pattern for the whole text, and "Schraube M8/20 🔩" goes on after
        // "M8". If "%" were added around it, 001 would be found.
        QTest::newRow("contains with the one-character wildcard, as typed")
            << "A1" << false << QList<Cond>{text(E::OpContains, QStringLiteral("Schraube_M8"))} << QStringList{};
        QTest::newRow("less") << "A1" << false
                              << QList<Cond>{Cond{QStringLiteral("EAN"), E::OpLess, QStringLiteral("002")}}
                              << QStringList{"001"};
        QTest::newRow("greater") << "A1" << false
                                 << QList<Cond>{Cond{QStringLiteral("EAN"), E::OpGreater, QStringLiteral("001")}}
                                 << QStringList{"002", "003"};
        // addArticle() does not fill BaseArticleId, so every pool article qualifies.
        QTest::newRow("is null") << "A1" << false
                                 << QList<Cond>{Cond{QStringLiteral("BaseArticleId"), E::OpNull, QVariant()}}
                                 << QStringList{"001", "002", "003"};
        // Exclusion assortment.
        QTest::newRow("articles of the excluded assortment left out")
            << "A1" << false << QList<Cond>{with(any, "", "EX")} << QStringList{"001", "003"};
        // With EX the same search loses 002. An exclusion list without articles must leave the
        // result whole, not empty it.
        QTest::newRow("an empty excluded assortment leaves out nothing")
            << "A1" << false << QList<Cond>{with(any, "", "EMPTY")} << QStringList{"001", "002", "003"};
        // Negated conditions on another table.
        QTest::newRow("negated media condition")
            << "A1" << false << QList<Cond>{any, mediaCond(E::OpNotEqual, QStringLiteral("web"))}
            << QStringList{"001", "002"};
        // 001 and 002 have no media row at all and still count as "not". A plain inner join would
        // lose them.
        QTest::newRow("negated media condition alone")
            << "A1" << false << QList<Cond>{mediaCond(E::OpNotContains, QStringLiteral("w%"))}
            << QStringList{"001", "002"};
        QTest::newRow("positive media condition")
            << "A1" << false << QList<Cond>{mediaCond(E::OpEqual, QStringLiteral("web"))} << QStringList{"003"};
        // Flags.
        QTest::newRow("flag equal") << "A1" << false << QList<Cond>{flagCond(E::OpEqual, QStringLiteral("F1"))}
                                    << QStringList{"001", "002"};
        // The value has three parts: F3, an empty one and Größe. F3 is on no article, so 002 is
        // found through the last part, which shows that the empty part does not disturb the list.
        QTest::newRow("flag list keeps an empty part")
            << "A1" << false << QList<Cond>{flagCond(E::OpContains, QStringLiteral("F3,,Größe"))}
            << QStringList{"002"};
        // Judged per linked flag, not per article: 002 also has F1 but passes through Größe. 001
        // has only F1, and 003 has no flag and is not found, unlike articles without media in the
        // negated media condition.
        QTest::newRow("flag not in list") << "A1" << false
                                          << QList<Cond>{flagCond(E::OpNotContains, QStringLiteral("F1"))}
                                          << QStringList{"002"};
        // No single link row can carry both flags, so each condition needs its own result and the
        // two are intersected: {001, 002} and {002} leave 002.
        QTest::newRow("two flags: both must hold")
            << "A1" << false
            << QList<Cond>{flagCond(E::OpEqual, QStringLiteral("F1")), flagCond(E::OpEqual, QStringLiteral("Größe"))}
            << QStringList{"002"};
        // 002 has the flag in POOL, 001 only through its variant in A1.
        QTest::newRow("flag, level 0, alternative shown")
            << "A1" << false << QList<Cond>{flagCond(E::OpEqual, QStringLiteral("Größe"), 0)}
            << QStringList{"001", "002"};
        // F1 is also on 001 and 002, but in POOL, which level 2 leaves out. 006 belongs to client
        // D.
        QTest::newRow("flag, level 2, pool shown")
            << "POOL" << false << QList<Cond>{flagCond(E::OpEqual, QStringLiteral("F1"), 2)} << QStringList{"004"};
        // F1 gives 001 and 002, and EX then removes 002, although the row in EX has no flags
        // itself.
        QTest::newRow("flag with excluded assortment")
            << "A1" << false << QList<Cond>{with(flagCond(E::OpEqual, QStringLiteral("F1")), "", "EX")}
            << QStringList{"001"};
        QTest::newRow("field and flag results intersected")
            << "A1" << false << QList<Cond>{schraube, flagCond(E::OpEqual, QStringLiteral("F1"))}
            << QStringList{"001"};
        // The reverse order of the case above: the result must not depend on whether the field or
        // the flag condition comes first.
        QTest::newRow("flag first, then field")
            << "A1" << false
            << QList<Cond>{flagCond(E::OpEqual, QStringLiteral("Größe")), text(E::OpContains, QStringLiteral("Mutter%"))}
            << QStringList{"002"};
        // The flag alone would give 001 and 002. An empty field result must therefore be kept
        // apart from having no field conditions.
        QTest::newRow("a field side finding nothing restricts the flags")
            << "A1" << false
            << QList<Cond>{text(E::OpEqual, QStringLiteral("nothing")), flagCond(E::OpEqual, QStringLiteral("F1"))}
            << QStringList{};
    }
    void results()
    {
        QFETCH(QString, shown);
        QFETCH(bool, otherClient);
        QFETCH(QList<Cond>, conds);
        QFETCH(QStringList, expected);
        ExpertSearchDef def = search(conds);
        const OV_ExpertSearchQuery query(f.connection, otherClient ? f.clientD : f.clientC);
        const OV_ExpertSearchQuery::Result result = query.run(def, f.assortments.value(shown));
        // Checked before the EANs, so that a failed statement shows its error text and not just a
        // wrong list.
        QVERIFY2(result.ok(), qPrintable(result.errors.join(QLatin1Char('\n'))));
        QVERIFY(result.active);
        QCOMPARE(sorted(result.eans), expected);
    }

    // The flag conditions leave the conditions for the flag list, last
    // found first; a search without conditions is no filter.
    void flagConditionsMoved()
    {
        // The two flags differ in value so that their order can be told apart after the run.
        const Cond first = flagCond(E::OpEqual, QStringLiteral("F1"));
        const Cond second = flagCond(E::OpEqual, QStringLiteral("Größe"));
        Cond field{QStringLiteral("TEXT1"), E::OpContains, QStringLiteral("%")};
        ExpertSearchDef def = search({first, field, second});
        // "flag" in any case.
        QList<ExpertSearchDefEntry> entries = def.entries();
        // Entry 2 is the second flag condition. It must still be recognised as a flag and moved,
        // which the sizes checked below depend on.
        entries[2].setValue(E::FieldFieldName, QStringLiteral("FLAG"));
        def.setEntries(entries);
        const OV_ExpertSearchQuery query(f.connection, f.clientC);
        const OV_ExpertSearchQuery::Result result = query.run(def, f.assortments.value("A1"));
        QVERIFY(result.ok());
        // The run changes def in place: of three entries only the TEXT1 one stays, and the flag
        // entries come out as Größe, then F1.
        QCOMPARE(def.entries().size(), 1);
        QCOMPARE(def.entries().first().value(E::FieldFieldName).toString(), QStringLiteral("TEXT1"));
        QCOMPARE(def.flagEntries().size(), 2);
        QCOMPARE(def.flagEntries().at(0).value(E::FieldValue).toString(), QStringLiteral("Größe"));
        QCOMPARE(def.flagEntries().at(1).value(E::FieldValue).toString(), QStringLiteral("F1"));
        QCOMPARE(sorted(result.eans), QStringList{"002"});

        // Here active is false, which tells "no filter" from a search that ran and found nothing;
        // in results() active is true even for empty results.
        ExpertSearchDef empty = search({});
        const OV_ExpertSearchQuery::Result none = query.run(empty, f.assortments.value("A1"));
        QVERIFY(!none.active);
        QVERIFY(none.ok());
        QVERIFY(none.eans.isEmpty());
    }

    // Most cases take a usable condition and spoil one part, so the expected message can point to
    // the check that refused it.
    void refused_data()
    {
        QTest::addColumn<QList<Cond>>("conds");
        QTest::addColumn<QString>("message");
        Cond badColumn{QStringLiteral("EAN`; DROP TABLE Article; --"), E::OpEqual, QStringLiteral("1")};
        Cond badTable = mediaCond(E::OpEqual, QStringLiteral("web"));
        // Index 2 of the join is the foreign table and index 0 the local column, so each case
        // reaches a different name check.
        badTable.join[2] = QStringLiteral("Medien m JOIN Article");
        Cond badLocal = mediaCond(E::OpNotEqual, QStringLiteral("web"));
        badLocal.join[0] = QStringLiteral("Id=1 OR 1");
        Cond unjoined = mediaCond(E::OpEqual, QStringLiteral("web"));
        unjoined.join.clear();
        QTest::newRow("column name") << QList<Cond>{badColumn} << "refused search column name";
        QTest::newRow("joined table name") << QList<Cond>{badTable} << "refused search foreign table name";
        QTest::newRow("join column name") << QList<Cond>{badLocal} << "refused search local column name";
        QTest::newRow("table not joined") << QList<Cond>{unjoined} << "the table is not joined";
        QTest::newRow("field operator 5") << QList<Cond>{Cond{QStringLiteral("EAN"), 5, QStringLiteral("1")}}
                                          << "refused operator 5 of the field condition";
        QTest::newRow("field operator 0") << QList<Cond>{Cond{QStringLiteral("EAN"), 0, QStringLiteral("1")}}
                                          << "refused operator 0 of the field condition";
        QTest::newRow("flag operator 9") << QList<Cond>{flagCond(9, QString())}
                                         << "refused operator 9 of the flag condition";
        // OpNull is accepted for a field, as the "is null" case shows, but refused for a flag.
        QTest::newRow("flag operator 11") << QList<Cond>{flagCond(E::OpNull, QString())}
                                          << "refused operator 11 of the flag condition";
    }
    // Besides the message, this compares the number of articles before and after, to show that a
    // refused search has not changed the table.
    void refused()
    {
        QFETCH(QList<Cond>, conds);
        QFETCH(QString, message);
        const int articles = f.count(QStringLiteral("Article"));
        ExpertSearchDef def = search(conds);
        const OV_ExpertSearchQuery query(f.connection, f.clientC);
        const OV_ExpertSearchQuery::Result result = query.run(def, f.assortments.value("A1"));
        QVERIFY(!result.ok());
        QVERIFY2(result.errors.join(QLatin1Char('\n')).contains(message), qPrintable(result.errors.join('\n')));
        // A refused search still counts as active, so it cannot be mistaken for one without
        // conditions.
        QVERIFY(result.active);
        QVERIFY(result.eans.isEmpty());
        QCOMPARE(f.count(QStringLiteral("Article")), articles);
    }

    // The flag statement names the declared tables in the server's quoting
    // and binds every value; operators it does not take give no statement.
    void flagStatementText_data()
    {
        // "parts" is the number of listed values, and "comparison" the text expected in the
        // statement. An empty comparison means that no statement may be produced.
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("comparison");
        QTest::newRow("equal") << int(E::OpEqual) << 1 << " = ?";
        QTest::newRow("not equal") << int(E::OpNotEqual) << 1 << " <> ?";
        QTest::newRow("list of three") << int(E::OpContains) << 3 << " IN (?,?,?)";
        QTest::newRow("not in list") << int(E::OpNotContains) << 1 << " NOT IN (?)";
        QTest::newRow("null") << int(E::OpNull) << 1 << "";
        QTest::newRow("code 9") << 9 << 1 << "";
        QTest::newRow("code 10") << 10 << 1 << "";
    }
    void flagStatementText()
    {
        QFETCH(int, op);
        QFETCH(int, parts);
        QFETCH(QString, comparison);
        OV_ArticleSearch_Db_Object table;
        table.setConnection(f.connection);
        const QString sql = table.flagStatement(op, parts);
        if (comparison.isEmpty()) {
            QVERIFY(sql.isEmpty());
            return;
        }
        const OV_SqlDialect &d = f.dialect();
        for (const char *name : {"Article", "ArticleXFlag", "Flags"})
            QVERIFY2(sql.contains(d.quote(QLatin1String(name)) + QStringLiteral(" AS ")), qPrintable(sql));
        // The comparison must be followed by a further condition, and the statement must end in
        // one more bound value.
        QVERIFY2(sql.contains(comparison + QStringLiteral(" AND ")), qPrintable(sql));
        QVERIFY(sql.endsWith(QStringLiteral(" = ?")));
        // One placeholder per listed value plus the closing one: a list of three gives four.
        QCOMPARE(int(sql.count(QLatin1Char('?'))), parts + 1);
        // The search is case-sensitive, so this catches a lower-case table name without objecting
        // to the declared "Article".
        QVERIFY(!sql.contains(QLatin1String("article ")));
    }

    // A failing statement is reported, not taken for an empty result.
    void failureReported()
    {
        // The name is well formed, unlike those in refused_data(), but the table has no such
        // column.
        ExpertSearchDef def = search({Cond{QStringLiteral("NoSuchColumn"), E::OpEqual, QStringLiteral("1")}});
        const OV_ExpertSearchQuery query(f.connection, f.clientC);
        const OV_ExpertSearchQuery::Result result = query.run(def, f.assortments.value("A1"));
        QVERIFY(!result.ok());
        // The empty set alone looks like "no match"; callers have to ask ok() to tell the two
        // apart.
        QVERIFY(result.eans.isEmpty());
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc file has to be included here,
// after the class definition.
IV_TEST_CLASS(TestExpertSearch)
#include "tst_expert_search.moc"
