/*
 * Runs the write calls of backend.articles against a test database and checks the outcome both
 * through the objects and through direct row counts and column reads. The database is set up once
 * for the class and cleared before each test, so expected counts start from zero and tests do not
 * depend on each other's rows. A test builds articles in memory, attaches details, saves them, and
 * often loads them back to edit and save again. History tables are compared through their ChangeId
 * values, which show which rows were written by the same save.
 */
#include "ArticleFixture.h"
#include "TestMain.h"

#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"
#include "db/dialect/OV_SqlDialect.h"

#include <QSqlQuery>

#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace ArticleFixture;

namespace {

// These names serve twice: as the detail tables to query, with "history" appended for the history
// table, and as the keys by which the data definition number is looked up.
const QString kText = QStringLiteral("ArtText");
const QString kPrice = QStringLiteral("ArtPrice");
const QString kMedia = QStringLiteral("ArtMedia");

int fieldId(const QString &column)
{
    return OV_TableDefRegistry::value(QStringLiteral("Article")).fieldId(column);
}

// An article of the assortment with one text, one price and one medium.
Orvelo_Artikel articleWithDetails(const QUuid &assortment, const QString &ean)
{
    // The article has to exist before its details, because each detail() call takes the item it
    // belongs to.
    Orvelo_Artikel item = article(assortment, ean, {{"TEXT1", QStringLiteral("first")}});
    addDetail(item, kText, detail(kText, item, {{"Lang", "de"}, {"Text", "Hallo"}}));
    addDetail(item, kPrice, detail(kPrice, item, {{"Kind", 1}, {"Price", 9.5}}));
    addDetail(item, kMedia, detail(kMedia, item, {{"File", "a.jpg"}}));
    return item;
}

} // namespace

// Writing articles: saving with details and history under one change id,
// the single-item save, the synchronised article and the bulk insert.
class TestArticleWrite : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    // Keeps the outcome of setUp so that init() can look at it before each test, instead of it
    // being judged once in initTestCase().
    QString problem;

    // Collects the distinct change ids of a history table. Rows sharing an id collapse into one
    // entry, so two rows from one save give a set of size 1, while an empty table gives an empty
    // set. The ids are turned into QUuid and then text, so sets from different tables compare
    // directly.
    QSet<QString> changeIds(const QString &historyTable)
    {
        QSet<QString> ids;
        QSqlQuery query(backend.db());
        // A table name cannot be bound as a query parameter, so it is joined into the text after
        // quoting by the dialect.
        query.exec(QStringLiteral("SELECT ChangeId FROM ") + backend.dialect().quote(historyTable));
        while (query.next())
            ids.insert(OV_SqlDialect::variantToUuid(query.value(0)).toString());
        return ids;
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("artwrite")); }
    void init()
    {
        // Has to stay ahead of clear(), which needs a backend that was set up. Qt Test calls
        // init() before every test function and again for every data row.
        IV_REQUIRE_READY(problem);
        backend.clear();
    }
    void cleanupTestCase() { backend.tearDown(); }

    // New articles and their details go out with history rows that all
    // carry one change id; the details load back onto their articles.
    void saveNewWithDetails()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        QList<Orvelo_Artikel> items{articleWithDetails(assortment, "1"), articleWithDetails(assortment, "2")};
        // The counters start at -1 so that a counter saveArticles never wrote cannot pass for a
        // real 0.
        int added = -1;
        int modified = -1;
        QVERIFY2(backend.articles->saveArticles(items, &added, &modified),
                 qPrintable(backend.articles->lastError()));
        QCOMPARE(added, 2);
        QCOMPARE(modified, 0);
        QCOMPARE(backend.count("Article"), 2);
        QCOMPARE(backend.count("Articlehistory"), 2);
        for (const QString &table : {kText, kPrice, kMedia}) {
            QCOMPARE(backend.count(table), 2);
            QCOMPARE(backend.count(table + "history"), 2);
        }
        // There are two history rows, so a set of size 1 means both articles were saved under the
        // same id. The detail tables are then compared with this very set, not just with its size.
        const QSet<QString> change = changeIds("Articlehistory");
        QCOMPARE(change.size(), 1);
        QCOMPARE(changeIds("ArtTexthistory"), change);
        QCOMPARE(changeIds("ArtMediahistory"), change);

        QList<Orvelo_Artikel> loaded;
        QVERIFY2(backend.articles->selectArticles(loaded, assortment, true),
                 qPrintable(backend.articles->lastError()));
        QCOMPARE(loaded.size(), 2);
        for (const Orvelo_Artikel &item : std::as_const(loaded)) {
            // QCOMPARE leaves the test function on a mismatch, so the size check also keeps
            // first() from being called on an empty list.
            QCOMPARE(details(item, kText).size(), 1);
            QCOMPARE(details(item, kText).first().value("Text").toString(), QStringLiteral("Hallo"));
            QCOMPARE(details(item, kPrice).size(), 1);
            QCOMPARE(details(item, kPrice).first().value("Price").toDouble(), 9.5);
            QCOMPARE(details(item, kMedia).size(), 1);
        }
    }

    // A changed article with a new text and a price marked for removal:
    // the article's history row and update, the price deleted, the text
    // inserted with history, all of this save under one new change id.
    void saveModifiedWithDetailChanges()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        QList<Orvelo_Artikel> items{articleWithDetails(assortment, "10")};
        QVERIFY(backend.articles->saveArticles(items));
        QList<Orvelo_Artikel> loaded;
        QVERIFY(backend.articles->selectArticles(loaded, assortment, true));
        QCOMPARE(loaded.size(), 1);
        // Must be read before the second save. Afterwards the table holds the ids of both saves,
        // and only this earlier set can tell them apart.
        const QSet<QString> firstChange = changeIds("Articlehistory");

        // A reference, not a copy: the edits below must land in loaded, which is the list handed
        // to saveArticles.
        Orvelo_Artikel &item = loaded.first();
        item.changeValue(fieldId("TEXT1"), QStringLiteral("second"));
        item.setState(OrveloItem::StateModified, false);
        OV_ListMap lists = item.dynamicLists();
        // The detail lists are keyed by data definition number, not by table name, so both names
        // are translated first.
        const int priceNo = OV_DataObjectManager::instance()->dataDefNo(kPrice);
        const int textNo = OV_DataObjectManager::instance()->dataDefNo(kText);
        // A removal is only marked here. The price stays in the list with StateRemove, which is
        // how the save learns that its row must go.
        lists[priceNo].first().setState(OrveloItem::StateRemove, false);
        lists[textNo].append(detail(kText, item, {{"Lang", "en"}, {"Text", "Hello"}}));
        // The edits above were made on the local map, so it has to be set back before saving.
        item.setDynamicLists(lists);

        int added = -1;
        int modified = -1;
        QVERIFY2(backend.articles->saveArticles(loaded, &added, &modified),
                 qPrintable(backend.articles->lastError()));
        // The counters cover articles only: a text row is inserted by this save, yet added stays
        // 0.
        QCOMPARE(added, 0);
        QCOMPARE(modified, 1);
        QCOMPARE(backend.column(idOf(item), "TEXT1").toString(), QStringLiteral("second"));
        QCOMPARE(backend.count("Articlehistory"), 2);
        // The first save left one price and one text. Removing the price gives 1 - 1 = 0, the new
        // text gives 1 + 1 = 2, and the text history grows from 1 to 2 in the same way.
        QCOMPARE(backend.count(kPrice), 0);
        QCOMPARE(backend.count(kText), 2);
        QCOMPARE(backend.count(kText + "history"), 2);
        // With ids {A} after the first save and {A, B} now, the difference is {B}, the id of the
        // second save.
        const QSet<QString> secondChange = changeIds("Articlehistory") - firstChange;
        QCOMPARE(secondChange.size(), 1);
        // Tests for membership, not equality, because the text history still holds the row of the
        // first save under its older id.
        QVERIFY(changeIds("ArtTexthistory").contains(*secondChange.begin()));
    }

    // A failing detail insert fails the save, and nothing of it stays:
    // not the new article, not its history row.
    void failedSaveWritesNothing()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        QList<Orvelo_Artikel> first{articleWithDetails(assortment, "20")};
        QVERIFY(backend.articles->saveArticles(first));
        const OrveloItem stored = details(first.first(), kText).first();

        Orvelo_Artikel next = article(assortment, "21");
        OrveloItem clash = detail(kText, next, {{"Lang", "fr"}});
        // Gives the new text the Id of a text already stored. The article itself is valid, so the
        // save can fail only once it reaches the detail.
        clash.setValue(QStringLiteral("Id"), stored.value(QStringLiteral("Id")));
        addDetail(next, kText, clash);
        QList<Orvelo_Artikel> items{next};
        QVERIFY(!backend.articles->saveArticles(items));
        QVERIFY(!backend.articles->lastError().isEmpty());
        // The one row is the article from the first save. A count of 2 would mean that the article
        // part outlived the failed detail insert.
        QCOMPARE(backend.count("Article"), 1);
        QCOMPARE(backend.count("Articlehistory"), 1);
    }

    // saveItem writes the article and its changed details and reports a
    // failure; an article without changes is no failure.
    void saveItemReportsOutcome()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        Orvelo_Artikel item = articleWithDetails(assortment, "30");
        // With -1 the caller names no data definition, so the table object has to be found from
        // the article itself. A plain OrveloItem passed with -1 is refused, as
        // saveItemWithoutTableObjectFails shows.
        QVERIFY2(backend.articles->saveItem(&item, -1), qPrintable(backend.articles->lastError()));
        QCOMPARE(backend.count("Article"), 1);
        QCOMPARE(backend.count(kMedia), 1);
        // A successful save resets the state of the caller's object, so the same object can be
        // edited and saved again.
        QCOMPARE(item.state(), int(OrveloItem::StateUnchanged));

        QList<Orvelo_Artikel> loaded;
        QVERIFY(backend.articles->selectByIds({idOf(item)}, loaded, true));
        QCOMPARE(loaded.size(), 1);
        // Each case works on its own copy of loaded.first(), so an edit in one does not carry over
        // to the next.
        Orvelo_Artikel unchanged = loaded.first();
        QVERIFY2(backend.articles->saveItem(&unchanged, -1), qPrintable(backend.articles->lastError()));

        Orvelo_Artikel changed = loaded.first();
        // No setState call follows: for saveItem, changing the value is enough to have the row
        // written.
        changed.changeValue(fieldId("TEXT2"), QStringLiteral("zwei"));
        QVERIFY(backend.articles->saveItem(&changed, -1));
        QCOMPARE(backend.column(idOf(item), "TEXT2").toString(), QStringLiteral("zwei"));

        // A new medium whose id is taken: the failure comes back.
        Orvelo_Artikel clashing = loaded.first();
        OrveloItem medium = detail(kMedia, clashing, {{"File", "b.jpg"}});
        medium.setValue(QStringLiteral("Id"), details(loaded.first(), kMedia).first().value(QStringLiteral("Id")));
        addDetail(clashing, kMedia, medium);
        QVERIFY(!backend.articles->saveItem(&clashing, -1));
        QVERIFY(!backend.articles->lastError().isEmpty());

        // An article another user deleted meanwhile: the edit is no success.
        Orvelo_Artikel gone = article(assortment, "31");
        // Saved first so that the article counts as stored. The later edit is then an update of an
        // existing row, not an insert.
        QVERIFY2(backend.articles->saveItem(&gone, -1), qPrintable(backend.articles->lastError()));
        // Deletes the row by plain SQL, behind the back of the object in memory, which still takes
        // itself for stored.
        QCOMPARE(backend.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(backend.dialect().quote("Article")),
                              {idOf(gone)}),
                 QString());
        gone.changeValue(fieldId("TEXT2"), QStringLiteral("drei"));
        QVERIFY(!backend.articles->saveItem(&gone, -1));
        // In SQL an UPDATE that matches no row is not an error, so this case has to be reported
        // separately, and the message tells it apart from a database failure.
        QVERIFY2(backend.articles->lastError().contains(QStringLiteral("no row of table Article has the key")),
                 qPrintable(backend.articles->lastError()));
        // The failed edit must not bring the deleted article back as a new row either.
        QCOMPARE(backend.count("Article", QStringLiteral("Id = ?"), {idOf(gone)}), 0);
    }

    // An item no table object can store is a failure with its reason, never
    // a success: no item, an item without definition, an unknown number.
    void saveItemWithoutTableObjectFails_data()
    {
        QTest::addColumn<bool>("noItem");
        QTest::addColumn<int>("dataDefNo");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no item") << true << -1 << "no item";
        QTest::newRow("no definition") << false << -1 << "dbobject not found";
        // This reason includes the number, so the row also checks that the message names the key
        // that was asked for. The row before it matches only the general part.
        QTest::newRow("unknown number") << false << 987654 << "dbobject not found for key 987654";
    }
    void saveItemWithoutTableObjectFails()
    {
        QFETCH(bool, noItem);
        QFETCH(int, dataDefNo);
        QFETCH(QString, reason);
        // A bare OrveloItem, not an Orvelo_Artikel, so nothing but dataDefNo could lead to a
        // table.
        OrveloItem plain;
        plain.setValue(QStringLiteral("Id"), QUuid::createUuid());
        QVERIFY(!backend.articles->saveItem(noItem ? nullptr : &plain, dataDefNo));
        QVERIFY2(backend.articles->lastError().contains(reason), qPrintable(backend.articles->lastError()));
        QCOMPARE(backend.count("Article"), 0);
    }

    // A synchronised article is inserted, with a time-based id when it has
    // none; when its row exists, that row takes its values.
    void saveSyncedArticle()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        Orvelo_Artikel item = article(assortment, "40", {{"TEXT1", QStringLiteral("v1")}});
        // An empty QVariant clears the id, which makes saveSyncedArticle supply one.
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldId), QVariant());
        QVERIFY(backend.articles->saveSyncedArticle(item));
        // The generated id is written back into the passed article, which is why it can be read
        // from item here.
        const QUuid id = idOf(item);
        QVERIFY(!id.isNull());
        // UUID version 1 is the time-based kind; QUuid::createUuid() would give version 4.
        QCOMPARE(int(id.version()), 1);
        QCOMPARE(backend.count("Article"), 1);

        Orvelo_Artikel again = article(assortment, "40", {{"TEXT1", QStringLiteral("v2")}});
        // Carrying the id of the stored row makes this separate object stand for the same article,
        // so the count stays at 1 and TEXT1 goes from v1 to v2.
        again.setValue(int(Orvelo_Artikel_Db_Object::FieldId), id);
        QVERIFY2(backend.articles->saveSyncedArticle(again), qPrintable(backend.articles->lastError()));
        QCOMPARE(backend.count("Article"), 1);
        QCOMPARE(backend.column(id, "TEXT1").toString(), QStringLiteral("v2"));
    }

    // insertArticles inserts new rows, updates stored ones, and reports
    // progress as n, n / 2, n.
    void insertArticles()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        QList<Orvelo_Artikel> items;
        for (int i = 0; i < 5; ++i)
            items.append(article(assortment, QString::number(50 + i), {{"TEXT1", QStringLiteral("old")}}));
        // Stores items 0 and 1 beforehand, so the bulk call meets two existing rows and three new
        // ones, five in total.
        QCOMPARE(backend.store(items.mid(0, 2)), QString());
        // Changed only after storing, so the database still holds "old" and reading "new" later
        // proves that the existing row was updated.
        items[0].setValue(fieldId("TEXT1"), QStringLiteral("new"));
        // A spy records only what is emitted after its creation, so both must exist before
        // insertArticles runs.
        QSignalSpy toProcess(backend.articles.get(), &Orvelo_DB_BaseObject::itemsToProcess);
        QSignalSpy processed(backend.articles.get(), &Orvelo_DB_BaseObject::itemsProcessed);
        QVERIFY2(backend.articles->insertArticles(items), qPrintable(backend.articles->lastError()));
        QCOMPARE(backend.count("Article"), 5);
        // Unlike saveArticles, the bulk insert leaves no history rows, neither for new nor for
        // updated articles.
        QCOMPARE(backend.count("Articlehistory"), 0);
        QCOMPARE(backend.column(idOf(items.first()), "TEXT1").toString(), QStringLiteral("new"));
        QVERIFY(!toProcess.isEmpty());
        QCOMPARE(toProcess.last().first().toInt(), 5);
        // Guards the index size() - 2 below. For five items the last two reports are 5 / 2 = 2 in
        // integer division, then 5.
        QVERIFY(processed.size() >= 2);
        QCOMPARE(processed.at(processed.size() - 2).first().toInt(), 2);
        QCOMPARE(processed.last().first().toInt(), 5);
    }
};

IV_TEST_CLASS(TestArticleWrite)
#include "tst_article_write.moc"
