// The article flag links, product references and the article list view:
// where definitions, the joined assortment columns, the run-time column list
// and the cascades from articles and flags.

#include "TablesFixture.h"
#include "TestMain.h"

#include "core/items/OV_ArticleListItem.h"
#include "core/items/OV_RefArticle.h"
#include "db/tables/OV_ArticleList_Db_Object.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/Orvelo_RefArtikel_Db_Object.h"

#include <QTest>

// The slots share one database, but init() empties it and forgets the ids, so each slot has to
// insert the rows it needs. The helpers check with QVERIFY, which on failure leaves only the
// helper: the test is marked as failed while the calling slot goes on.
class TestArticleTables : public QObject
{
    Q_OBJECT
    TablesFixture t;
    // Set once by initTestCase() and looked at before each test, so a failed set-up is reported
    // there with its text.
    QString problem;
    QHash<QString, QUuid> ids;

    QUuid id(const char *name) { return TablesFixture::namedId(ids, name); }
    void addArticle(const char *name, const char *assortment, const char *ean, int type = 0,
                    const char *base = nullptr)
    {
        // The assortment is stored as an id only, and no row has to exist for it.
        QList<std::pair<int, QVariant>> values {{Stub::ArticleId, id(name)},
                                                {Stub::ArticleAssortmentId, id(assortment)},
                                                {Stub::ArticleEan, QString::fromLatin1(ean)},
                                                {Stub::ArticleType, type},
                                                {Stub::ArticlePublished, true}};
        // Without a base the column is not set at all, and the list later reads it as a null id.
        if (base)
            values.append({Stub::ArticleBaseArticleId, id(base)});
        const QString error = t.insert(QStringLiteral("Article"), values);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Assortment X ("Ex", maker "EXM") with A1, A2 (base A1); assortment Y is
    // named by A3 but has no row. A2 and A3 are linked to assortment L.
    void fillArticles()
    {
        QVERIFY(t.insert(QStringLiteral("Assortments"),
                         {{Stub::AssortmentId, id("X")},
                          {Stub::AssortmentName, QStringLiteral("Ex")},
                          {Stub::AssortmentMaker, QStringLiteral("EXM")}})
                    .isEmpty());
        // The EANs put A3 (400000) before A1 (400001) and A2 (400002), unlike the order of
        // insertion, so a list sorted by EAN can be told from one in article order.
        addArticle("A1", "X", "400001", 2);
        addArticle("A2", "X", "400002", 1, "A1");
        addArticle("A3", "Y", "400000", 1);
        for (const char *article : {"A3", "A2"}) {
            QVERIFY(t.insert(QStringLiteral("ArticleXAssortment"),
                             {{Stub::LinkArticleId, id(article)}, {Stub::LinkAssortmentId, id("L")}})
                        .isEmpty());
        }
    }
    // Turns row ids back into the names used in the test, in the order of the rows. An id the test
    // did not make shows as "?" and fails the comparison.
    QStringList names(const QList<OV_ArticleListItem> &rows)
    {
        QStringList result;
        for (const OV_ArticleListItem &row : rows)
            result.append(ids.key(row.id(), QStringLiteral("?")));
        return result;
    }

private Q_SLOTS:
    void initTestCase() { problem = t.setUp(QStringLiteral("tablesB_article")); }
    void init()
    {
        // Checked first, because clearing needs the open database.
        IV_REQUIRE_NO_PROBLEM(problem);
        t.clear();
        // Forgotten together with the rows, so a name never stands for an id from an earlier test.
        ids.clear();
    }
    void cleanupTestCase() { t.tearDown(); }

    void flagLinks()
    {
        fillArticles();
        for (const char *flag : {"F1", "F2"})
            QVERIFY(t.insert(QStringLiteral("Flags"), {{Stub::PlainId, id(flag)}}).isEmpty());
        auto *table = OV_ArticleXFlags_DB_Object::instance();
        // Three links, A1-F1, A1-F2 and A2-F1, written by one call with a list.
        QList<OrveloItem> links;
        for (const auto &[article, flag] :
             {std::pair {"A1", "F1"}, std::pair {"A1", "F2"}, std::pair {"A2", "F1"}}) {
            OrveloItem link;
            link.setValue(10306, id(article));
            link.setValue(10307, id(flag));
            links.append(link);
        }
        QVERIFY2(table->insert(links), qPrintable(table->lastError()));
        // The second argument picks the where definition: 0 looks by article (A1 has F1 and F2), 1
        // by flag (F1 is on A1 and A2) and 2 by both, which leaves one link.
        QCOMPARE(table->select({id("A1")}, 0).size(), 2);
        QCOMPARE(table->select({id("F1")}, 1).size(), 2);
        QCOMPARE(table->select({id("A1"), id("F2")}, 2).size(), 1);
        QCOMPARE(table->select({id("A2")}, 3).size(), 1);
        // Deleting a flag, then an article, removes their links.
        OrveloItem flag;
        // The key alone is enough for the delete. F2 takes A1-F2 with it, so two of the three
        // links stay.
        flag.setValue(Stub::PlainId, id("F2"));
        QVERIFY(t.stub(QStringLiteral("Flags"))->deleteRecords(flag));
        QCOMPARE(t.count(*table), 2);
        OrveloItem article;
        // A1 takes its remaining link A1-F1, which leaves A2-F1.
        article.setValue(Stub::ArticleId, id("A1"));
        QVERIFY(t.stub(QStringLiteral("Article"))->deleteRecords(article));
        QCOMPARE(t.count(*table), 1);
    }

    void productReferences()
    {
        fillArticles();
        auto *table = Orvelo_RefArtikel_Db_Object::instance();
        OV_RefArticle reference;
        reference.setValue(OV_RefArticle::FieldArticleId, id("A2"));
        reference.setValue(OV_RefArticle::FieldBaseArticleId, id("A1"));
        // The item refuses this field id, and the insert below still works with the two fields set
        // before.
        QVERIFY(!reference.setValue(358, 1));
        QVERIFY2(table->insertItem(reference), qPrintable(table->lastError()));
        // The same pair again breaks the key. The kind of error is checked too, so that a failure
        // for some other reason does not pass as a duplicate.
        QVERIFY(!table->insertItem(reference));
        QCOMPARE(table->errorKind(), int(Orvelo_DB_BaseObject::DuplicateKey));
        const QList<OV_RefArticle> rows = table->select({});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(OV_RefArticle::FieldBaseArticleId).toUuid(), id("A1"));
        // The base article has no foreign key: deleting it keeps the row.
        OrveloItem article;
        article.setValue(Stub::ArticleId, id("A1"));
        QVERIFY(t.stub(QStringLiteral("Article"))->deleteRecords(article));
        QCOMPARE(t.count(*table), 1);
        // The article itself does cascade: without A2 its reference goes as well.
        article.setValue(Stub::ArticleId, id("A2"));
        QVERIFY(t.stub(QStringLiteral("Article"))->deleteRecords(article));
        QCOMPARE(t.count(*table), 0);
    }

    void listWithAssortmentColumns()
    {
        fillArticles();
        OV_ArticleList_Db_Object list;
        // This object is made here and is not in the fixture's list, so it has no connection until
        // it is given one.
        list.setConnection(t.connection);
        // The ids of joined columns are looked up by "table.column" and not written as numbers; a
        // positive id means the column was found.
        const int name = list.tableDef().fieldId(QStringLiteral("Assortments.AssortmentName"));
        const int maker = list.tableDef().fieldId(QStringLiteral("Assortments.HerstellerKuerzel"));
        QVERIFY(name > 0 && maker > 0);
        // Without a where number the list is selected by assortment: X holds A1 and A2, while A3
        // names Y.
        const QList<OV_ArticleListItem> rows = list.select({id("X")});
        QVERIFY2(list.lastError().isEmpty(), qPrintable(list.lastError()));
        QCOMPARE(rows.size(), 2);
        for (const OV_ArticleListItem &row : rows) {
            QCOMPARE(row.value(name).toString(), QStringLiteral("Ex"));
            QCOMPARE(row.value(maker).toString(), QStringLiteral("EXM"));
            QCOMPARE(row.value(10310).toBool(), true);
        }
        // An assortment without its row gives empty joined columns.
        const QList<OV_ArticleListItem> orphan = list.select({id("A3")}, OV_ArticleList_Db_Object::WhereById);
        // The article must still be returned, with the id of Y in its own column: a missing
        // assortment may not drop the row.
        QCOMPARE(orphan.size(), 1);
        QCOMPARE(orphan.first().value(10307).toUuid(), id("Y"));
        QVERIFY(orphan.first().value(name).toString().isEmpty());
    }

    void listWhereDefinitions()
    {
        fillArticles();
        auto *list = OV_ArticleList_Db_Object::instance();
        // The shared list object is not among the fixture's tables either, so the test connects it
        // itself.
        list->setConnection(t.connection);
        const QList<OV_ArticleListItem> all = list->select({}, OV_ArticleList_Db_Object::WhereAllIds);
        QCOMPARE(all.size(), 3);
        for (const OV_ArticleListItem &row : all) {
            // Only A2 was given a base, A1; the other two must read as a null id.
            QCOMPARE(row.value(10308).toUuid(), row.id() == id("A2") ? id("A1") : QUuid());
            // Published is stored as true for all three, yet this where definition does not select
            // it, so the value is invalid and not false.
            QVERIFY(!row.value(10310).isValid());
        }
        // Given a base article, this finds the articles built on it: A1 leads to A2.
        QCOMPARE(names(list->select({id("A1")}, OV_ArticleList_Db_Object::WhereBaseArticles)),
                 QStringList {QStringLiteral("A2")});
        // Through the link table, by EAN.
        QCOMPARE(names(list->select({id("L")}, OV_ArticleList_Db_Object::WhereLinkedAssortment)),
                 (QStringList {QStringLiteral("A3"), QStringLiteral("A2")}));
        // Only the number is checked, as nothing here fixes the order of A1 and A2.
        QCOMPARE(names(list->select({id("X")}, OV_ArticleList_Db_Object::WhereAssortment)).size(), 2);
    }

    void writesBackByTheKey()
    {
        fillArticles();
        auto *list = OV_ArticleList_Db_Object::instance();
        list->setConnection(t.connection);
        // value(0) gives a default row if nothing was found, so the test goes on to its checks and
        // does not read past the end.
        OV_ArticleListItem row = list->select({id("A1")}, OV_ArticleList_Db_Object::WhereById).value(0);
        QVERIFY(row.changeValue(10463, 3));
        QVERIFY2(list->updateByKey(&row, -1), qPrintable(list->lastError()));
        // Counted in the Article table itself: the change went through the list and hit one row,
        // not all three.
        QCOMPARE(t.count(*t.stub(QStringLiteral("Article")), QStringLiteral("PFLEGESTATUS = 3")), 1);
    }

    void qualifiedSelectColumns()
    {
        fillArticles();
        // A probe table of its own, joined to the assortments.
        StubTable probe(QStringLiteral("ArticleXAssortment"), {});
        // The probe uses the name of a table that already exists but starts without columns, so it
        // knows just the fields added below.
        probe.setConnection(t.connection);
        // Joins the probe's AssortmentId to the Id of Assortments.
        OV_TableJoin assortment;
        assortment.setTableName(QStringLiteral("Assortments"));
        assortment.setField(QStringLiteral("AssortmentId"));
        assortment.setTableField(QStringLiteral("Id"));
        OV_TableDef def = probe.tableDef();
        // The join and the condition are both registered under 77, the number the select at the
        // end asks for.
        def.addJoin(77, assortment);
        def.addWhere(QStringLiteral("AssortmentId"), 77);
        // An empty table name means the probe's own table; the SQL checked below qualifies the
        // column with it.
        probe.addQualifiedSelectField(QStringLiteral("ArticleId"), QMetaType::QUuid, 4710, QString(), 77,
                                      false);
        probe.addQualifiedSelectField(QStringLiteral("AssortmentName"), QMetaType::QString, 4711,
                                      QStringLiteral("Assortments"), 77, false);
        // The same column and id once more, for 78 and with the last argument true: there it is
        // wrapped in MAX().
        probe.addQualifiedSelectField(QStringLiteral("AssortmentName"), QMetaType::QString, 4711,
                                      QStringLiteral("Assortments"), 78, true);
        // The columns come in the order they were added, each with its quoted table name.
        QCOMPARE(probe.columnListSql(77, true),
                 QStringLiteral("%1.%2,%3.%4")
                     .arg(t.dialect().quote(QStringLiteral("ArticleXAssortment")),
                          t.dialect().quote(QStringLiteral("ArticleId")),
                          t.dialect().quote(QStringLiteral("Assortments")),
                          t.dialect().quote(QStringLiteral("AssortmentName"))));
        const QString sql = probe.selectSql(78);
        const OV_SqlDialect &d = t.dialect();
        QVERIFY2(sql.contains(QStringLiteral("MAX(") + d.quote(QStringLiteral("Assortments"))
                              + QLatin1Char('.') + d.quote(QStringLiteral("AssortmentName"))
                              + QLatin1Char(')')),
                 qPrintable(sql));
        // Fields belong to their where number: 78 has the MAX column alone, although 77 has two.
        QCOMPARE(probe.selectFields(78).size(), 1);
        // Adding the column for a second where number keeps its one id.
        QCOMPARE(probe.tableDef().fieldId(QStringLiteral("Assortments.AssortmentName")), 4711);
        // fillArticles() links A3 and A2 to L without making its row; the join needs it for the
        // name.
        QVERIFY(t.insert(QStringLiteral("Assortments"),
                         {{Stub::AssortmentId, id("L")}, {Stub::AssortmentName, QStringLiteral("Linked")}})
                    .isEmpty());
        const QList<OrveloItem> rows = probe.select({id("L")}, 77);
        QVERIFY2(probe.lastError().isEmpty(), qPrintable(probe.lastError()));
        // One row for each of the two linked articles, both with the name of L.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.first().value(4711).toString(), QStringLiteral("Linked"));
        QVERIFY(!rows.first().value(4710).toUuid().isNull());
    }

    // "fields" is the list that is set, "selected" the columns expected from it. Order and repeats
    // are kept and unknown names are dropped without an error, so "Nope, ArticleType, Id" becomes
    // "ArticleType, Id".
    void runTimeColumnList_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("given order") << QStringList {QStringLiteral("EAN"), QStringLiteral("Id")}
                                     << QStringList {QStringLiteral("EAN"), QStringLiteral("Id")};
        QTest::newRow("unknown skipped")
            << QStringList {QStringLiteral("Nope"), QStringLiteral("ArticleType"), QStringLiteral("Id")}
            << QStringList {QStringLiteral("ArticleType"), QStringLiteral("Id")};
        QTest::newRow("twice") << QStringList {QStringLiteral("EAN"), QStringLiteral("EAN"),
                                               QStringLiteral("Id")}
                               << QStringList {QStringLiteral("EAN"), QStringLiteral("EAN"),
                                               QStringLiteral("Id")};
        QTest::newRow("empty") << QStringList {} << QStringList {};
    }
    void runTimeColumnList()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, selected);
        fillArticles();
        OV_ArticleList_Db_Object list;
        list.setConnection(t.connection);
        // The list is not held by this object alone, so every data row has to set its own before
        // looking at the columns.
        list.setFieldList(fields);
        // The four where definitions take their columns from the same list.
        for (int whereNo : {1003, 1004, 1005, 1006}) {
            QStringList names;
            for (const OV_SqlField &column : list.selectFields(whereNo))
                names.append(column.name());
            QCOMPARE(names, selected);
        }
        // Every object sees the list; the ids are the article table's.
        QCOMPARE(OV_ArticleList_Db_Object::instance()->selectFields(1003).size(), selected.size());
        // With no columns there is nothing to select, so the empty case ends here.
        if (selected.isEmpty())
            return;
        const QList<OV_ArticleListItem> rows
            = list.select({id("X")}, OV_ArticleList_Db_Object::WhereAssortment);
        QVERIFY2(list.lastError().isEmpty(), qPrintable(list.lastError()));
        QCOMPARE(rows.size(), 2);
        for (const OV_ArticleListItem &row : rows) {
            // The lists that get this far all name Id, so the row can be identified.
            QVERIFY(!row.id().isNull());
            // BaseArticleId not selected: no base id (a list row reads it as a null id).
            QVERIFY(row.baseArticleId().isNull());
            // A2 does have the base A1 in the database; it reads as null because the column was
            // left out.
            QCOMPARE(row.value(10308).toUuid(), QUuid());
            if (selected.contains(QLatin1String("EAN")))
                QVERIFY(row.value(Stub::ArticleEan).toString().startsWith(QLatin1String("4000")));
        }
    }
};

IV_TEST_CLASS(TestArticleTables)
#include "tst_article_tables.moc"
