/*
 * Checks what the article table object reads back after known rows were stored through the
 * fixture's backend. One backend serves the whole class: it is set up once, cleared before each
 * test run and torn down at the end, so every test stores its own assortments, articles, publish
 * states and details first. Tests then call a read of backend.articles and compare ids, values,
 * order, signals or the error text with what they stored. Ids are mostly compared as sets, with
 * the list size checked beside them where a row read twice must be noticed.
 */
#include "ArticleFixture.h"
#include "TestMain.h"

#include "core/QtCompat.h"
#include "core/datadef/OV_DataObjectManager.h"
#include "core/datadef/OV_TableDefRegistry.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace ArticleFixture;

namespace {

// Collapses a list of articles into its distinct ids, so that a comparison ignores the order of
// the rows. A row that was read twice vanishes here too, which is why several callers also compare
// the size of the list.
QSet<QUuid> idSet(const QList<Orvelo_Artikel> &items)
{
    QSet<QUuid> ids;
    for (const Orvelo_Artikel &item : items)
        ids.insert(idOf(item));
    return ids;
}

// The same reduction for reads that return bare ids; equal ids in the list become one entry.
QSet<QUuid> idSet(const QList<QUuid> &ids)
{
    return QSet<QUuid>(ids.cbegin(), ids.cend());
}

} // namespace

// Reading articles: the where definitions with joins, the reads by key
// lists and the id lists by packaging.
class TestArticleRead : public QObject
{
    Q_OBJECT
private:
    // Shared by the test functions of this object: its articles member is the table object under
    // test and also the sender of the signals the spies listen to.
    Backend backend;
    // Keeps the text setUp() returned, because initTestCase() only records it; init() looks at it
    // before each run.
    QString problem;

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("artread")); }
    // Qt Test calls init() before each test function and again before each data row, so clear()
    // also runs between the rows of one test. The readiness check stands first because clear()
    // needs a backend that was set up.
    void init()
    {
        IV_REQUIRE_READY(problem);
        backend.clear();
    }
    void cleanupTestCase() { backend.tearDown(); }

    // Other parts of the system read these columns by their ids.
    void columnIds_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("fieldId");
        QTest::newRow("Id") << "Id" << 10306;
        QTest::newRow("EAN") << "EAN" << 10316;
        QTest::newRow("KORREKTUR") << "KORREKTUR" << 10317;
        QTest::newRow("URSPRUNGSSORTIMENT") << "URSPRUNGSSORTIMENT" << 10318;
        QTest::newRow("URSPRUNGSSORTIMENT_EAN") << "URSPRUNGSSORTIMENT_EAN" << 10319;
        QTest::newRow("UMVERPACKUNGEAN") << "UMVERPACKUNGEAN" << 10396;
        // This row takes its number from the enum instead of a literal, so it checks that the
        // column name and the enum value lead to the same id.
        QTest::newRow("DeleteDate") << "DeleteDate" << int(Orvelo_Artikel_Db_Object::FieldDeleteDate);
        QTest::newRow("PFLEGESTATUS") << "PFLEGESTATUS" << 10463;
    }
    void columnIds()
    {
        QFETCH(QString, column);
        QFETCH(int, fieldId);
        QCOMPARE(backend.articles->tableDef().fieldId(column), fieldId);
    }

    // One definition per process: every column with an id of its own, the
    // joined columns found by name, no NOT NULL column, the EAN index.
    void definitionShared()
    {
        // A second table object beside the backend's own; it is asked only for its definition and
        // for SQL text, and no row is read or written through it.
        Orvelo_Artikel_Db_Object second;
        QVERIFY(second.tableDef().sharesDataWith(backend.articles->tableDef()));
        const QList<OV_SqlField> columns = second.tableDef().fields();
        QCOMPARE(columns.size(), 107);
        QSet<int> ids;
        for (const OV_SqlField &column : columns)
            ids.insert(second.tableDef().fieldId(column.name()));
        // The set drops repeated ids, so 107 entries from 107 columns mean that no two columns
        // share an id.
        QCOMPARE(ids.size(), 107);
        // Joined columns have ids above joinFieldIdBase. The other tests read the publish date and
        // the base's origin assortment through these same two functions.
        QVERIFY(Orvelo_Artikel_Db_Object::publishDateFieldId() > OV_TableDef::joinFieldIdBase);
        QVERIFY(Orvelo_Artikel_Db_Object::baseOriginAssortmentFieldId() > OV_TableDef::joinFieldIdBase);
        // Only the key column says NOT NULL.
        QCOMPARE(second.createTableSql(backend.connection.driverName()).count(QLatin1String("NOT NULL"), Qt::CaseInsensitive),
                 1);
        QVERIFY(second.addIndexSql().join(' ').contains(QLatin1String("Article_Ean_idx")));
        // These counts pin the size of both lists, so adding or removing an entry there means
        // changing the number here.
        QCOMPARE(Orvelo_Artikel_Db_Object::searchExcludedColumns().size(), 14);
        QCOMPARE(Orvelo_Artikel_Db_Object::columnLabels().size(), 130);
    }

    // Definition 13 reads the assortment's articles with the publish date of
    // one channel: the channel and the article's assortment choose the
    // joined row, so an article without a row for that channel is still
    // read, and each article comes once whatever rows other channels or
    // other assortments have.
    void publishStateOfChannel_data()
    {
        // publish-state rows: 0 channel, 1 other channel, 2 channel in another assortment
        QTest::addColumn<QList<int>>("rows");
        // Runs parallel to "rows": entry i is the age of publish state i, so both lists need the
        // same length. A value of 100 means published 100 seconds after the article changed, -100
        // means 100 seconds before.
        QTest::addColumn<QList<int>>("ageSeconds");    // publish date relative to LastChanged
        // Where this is false the test returns before it looks at a date, so the dateNull value of
        // such a row has no effect.
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("dateNull");
        QTest::newRow("no row") << QList<int>{} << QList<int>{} << true << true;
        QTest::newRow("only other channel") << QList<int>{1} << QList<int>{100} << true << true;
        QTest::newRow("channel published before change") << QList<int>{0} << QList<int>{-100} << true << false;
        QTest::newRow("channel published after change") << QList<int>{0} << QList<int>{100} << false << false;
        QTest::newRow("both channels, channel old") << QList<int>{0, 1} << QList<int>{-100, 100} << true << false;
        QTest::newRow("both channels, channel new") << QList<int>{0, 1} << QList<int>{100, -100} << false << false;
        QTest::newRow("channel only in another assortment") << QList<int>{2} << QList<int>{-100} << true << true;
        QTest::newRow("two assortments, both old") << QList<int>{0, 2} << QList<int>{-100, -200} << true << false;
        QTest::newRow("two assortments, own new") << QList<int>{0, 2} << QList<int>{100, -100} << false << false;
        // The row of the other assortment is stored first and is newer than the change, while the
        // own row is older. The article must still be read, with the own row's date, so neither
        // the storing order nor the foreign row may decide.
        QTest::newRow("two assortments, own old") << QList<int>{2, 0} << QList<int>{100, -100} << true << false;
    }
    void publishStateOfChannel()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, ageSeconds);
        QFETCH(bool, read);
        QFETCH(bool, dateNull);
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        const QUuid channel = QUuid::createUuid();
        const QUuid otherChannel = QUuid::createUuid();
        // One day back, so that both 100 seconds before and 100 seconds after the change lie in
        // the past.
        const QDateTime changed = now().addDays(-1);
        Orvelo_Artikel item = article(assortment, QStringLiteral("4000001"), {{"LastChanged", changed}});
        // A second article of another assortment never shows up.
        Orvelo_Artikel foreign = article(backend.addAssortment(QUuid()), QStringLiteral("4000002"));
        // store() reports through its text, and an empty one means success. Comparing with
        // QString() makes a failing run print the message.
        QCOMPARE(backend.store({item, foreign}), QString());
        const QUuid otherAssortment = backend.addAssortment(QUuid::createUuid());
        // Code 1 swaps the channel and code 2 swaps the assortment; code 0 keeps both and is the
        // only row that belongs to this article's own channel and assortment.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(backend.addPublishState(idOf(item), rows.at(i) == 1 ? otherChannel : channel,
                                             rows.at(i) == 2 ? otherAssortment : assortment, 1,
                                             changed.addSecs(ageSeconds.at(i))),
                     QString());
        }

        // The list holds the values for the definition's placeholders, so its order counts: the
        // channel first, then the assortment.
        const QList<Orvelo_Artikel> found =
            backend.articles->select({channel, assortment}, Orvelo_Artikel_Db_Object::WherePublishState);
        // Checked before the size, because some cases expect no rows and a failed select could
        // otherwise pass for an empty result.
        QCOMPARE(backend.articles->lastError(), QString());
        QCOMPARE(found.size(), read ? 1 : 0);
        if (!read)
            return;
        QCOMPARE(idOf(found.first()), idOf(item));
        const QVariant date = found.first().value(Orvelo_Artikel_Db_Object::publishDateFieldId());
        QCOMPARE(date.toDateTime().isValid(), !dateNull);
        // indexOf(0) finds the age that belongs to the own row, wherever it was stored. For rows
        // {2, 0} with ages {100, -100} it gives index 1, so the expected date is 100 seconds
        // before the change. Each case that is read with a date contains a 0.
        if (!dateNull)
            QCOMPARE(date.toDateTime(), changed.addSecs(ageSeconds.at(rows.indexOf(0))));
    }

    // The base article's change also counts, and the base's origin
    // assortment comes along.
    void publishStateWithBaseArticle()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        const QUuid channel = QUuid::createUuid();
        // The times are days apart, so the small difference between the separate now() calls
        // cannot change the outcome: the article changed two days ago, was published one day ago,
        // and its base changed just now.
        const QDateTime old = now().addDays(-2);
        Orvelo_Artikel base = article(assortment, QStringLiteral("5000001"),
                                      {{"LastChanged", now()}, {"URSPRUNGSSORTIMENT", QStringLiteral("POOL")}});
        Orvelo_Artikel item = article(assortment, QStringLiteral("5000002"), {{"LastChanged", old}});
        item.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), idOf(base));
        QCOMPARE(backend.store({base, item}), QString());
        // Published after the article's change, before its base's change.
        QCOMPARE(backend.addPublishState(idOf(item), channel, assortment, 1, old.addDays(1)), QString());
        // The base belongs to the same assortment and would be a second hit. Its publish date lies
        // a day after its own change, which keeps it out and leaves one row to expect.
        QCOMPARE(backend.addPublishState(idOf(base), channel, assortment, 1, now().addDays(1)), QString());

        const QList<Orvelo_Artikel> found =
            backend.articles->select({channel, assortment}, Orvelo_Artikel_Db_Object::WherePublishState);
        QCOMPARE(backend.articles->lastError(), QString());
        QCOMPARE(found.size(), 1);
        QCOMPARE(idOf(found.first()), idOf(item));
        // The text comes from the base's row, since the article itself was given no
        // URSPRUNGSSORTIMENT here.
        QCOMPARE(found.first().value(Orvelo_Artikel_Db_Object::baseOriginAssortmentFieldId()).toString(),
                 QStringLiteral("POOL"));
    }

    // The assortment reads by deletion mark: 17 takes NULL as not deleted,
    // 18 binds false for "Deleted <> ?".
    void assortmentReadsByDeletionMark()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        Orvelo_Artikel live = article(assortment, QStringLiteral("1"));
        Orvelo_Artikel deleted = article(assortment, QStringLiteral("2"), {{"Deleted", true}});
        Orvelo_Artikel unmarked = article(assortment, QStringLiteral("3"));
        // An invalid QVariant replaces any mark the article had, so that the column is stored as
        // NULL and not as false.
        unmarked.setValue(int(Orvelo_Artikel_Db_Object::FieldDeleted), QVariant());
        QCOMPARE(backend.store({live, deleted, unmarked}), QString());

        QList<Orvelo_Artikel> all;
        QList<Orvelo_Artikel> active;
        QList<Orvelo_Artikel> gone;
        QVERIFY(backend.articles->selectAssortmentArticles(all, assortment));
        QVERIFY(backend.articles->selectActiveAssortmentArticles(active, assortment));
        QVERIFY(backend.articles->selectDeletedAssortmentArticles(gone, assortment));
        // The outer parentheses keep the commas between the braces from splitting the macro's
        // arguments; the set with a single id below needs none.
        QCOMPARE(idSet(all), (QSet<QUuid>{idOf(live), idOf(deleted), idOf(unmarked)}));
        QCOMPARE(idSet(active), (QSet<QUuid>{idOf(live), idOf(unmarked)}));
        // In SQL a comparison of NULL with a value is neither true nor false, so "Deleted <> ?"
        // does not match the unmarked article. It therefore appears among the active ones and not
        // here.
        QCOMPARE(idSet(gone), QSet<QUuid>{idOf(deleted)});
    }

    // Reads by key lists go out in chunks of 1600 keys; every row comes
    // back once, unknown keys are no error, no keys run no statement.
    void selectByIdsInChunks_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("unknown");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 0;
        // 1601 stored keys are one more than a chunk holds. With the three unknown ones 1604 keys
        // go out, as chunks of 1600 and 4, and the second mixes the last stored key with the
        // unknown keys.
        QTest::newRow("two chunks") << 1601 << 3;
    }
    void selectByIdsInChunks()
    {
        QFETCH(int, stored);
        QFETCH(int, unknown);
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        QList<Orvelo_Artikel> items;
        QList<QUuid> ids;
        for (int i = 0; i < stored; ++i) {
            // Starting at 100000 gives each article a six-digit EAN of its own within the
            // assortment.
            items.append(article(assortment, QString::number(100000 + i)));
            ids.append(idOf(items.last()));
        }
        if (!items.isEmpty())
            QVERIFY2(backend.articles->insertMulti(items), qPrintable(backend.articles->lastError()));
        for (int i = 0; i < unknown; ++i)
            ids.append(QUuid::createUuid());
        // The list starts with an article that was never stored, to show that the read appends to
        // its output and does not clear it.
        QList<Orvelo_Artikel> out{article(assortment, QStringLiteral("kept"))};
        QVERIFY2(backend.articles->selectByIds(ids, out, false), qPrintable(backend.articles->lastError()));
        // One more than stored because of the article already in the list. In the "none" case only
        // that one remains.
        QCOMPARE(out.size(), stored + 1);
        // mid(1) skips the article that was there before. As many distinct ids as stored rows,
        // together with the size above, mean that no row came twice.
        QCOMPARE(idSet(out.mid(1)).size(), stored);
        for (int i = 0; i < stored; ++i)
            QVERIFY(idSet(out).contains(ids.at(i)));
    }

    // A page sorted by its row keys (selectPage) holds the rows of the plain
    // select in its order: EANs shared by rows stored against the order of
    // their ids, a limit ending inside them, a keyset filter starting there.
    void pageAsPlainSelect_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("afterFirstTied");
        QTest::addColumn<int>("rows");
        // Sorted by EAN, the seven rows are 050, 100, 100, 200, 200, 200, 300. A limit of 4
        // therefore ends after the first 200. Starting behind that first 200 leaves two rows of
        // 200 and the 300, which makes 3.
        QTest::newRow("all rows") << 100 << false << 7;
        QTest::newRow("limit inside a shared EAN") << 4 << false << 4;
        QTest::newRow("from inside a shared EAN") << 100 << true << 3;
        QTest::newRow("from inside, limit inside") << 1 << true << 1;
    }
    void pageAsPlainSelect()
    {
        QFETCH(int, limit);
        QFETCH(bool, afterFirstTied);
        QFETCH(int, rows);
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        const char *eans[] = {"200", "100", "200", "300", "100", "200", "050"};
        QList<Orvelo_Artikel> items;
        // The first part of the id falls with each step, from f0000000 for i = 0 to 90000000 for i
        // = 6. EAN 200 is stored at i = 0, 2 and 5 with ids starting f0, d0 and a0, so reading in
        // storing order would give the wrong sequence.
        for (int i = 0; i < 7; ++i) {
            // Falling ids: each EAN's rows are stored against their id order.
            const QUuid id(0xf0000000u - 0x10000000u * unsigned(i), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
            items.append(article(assortment, QString::fromLatin1(eans[i]), {{"Id", id}}));
        }
        QCOMPARE(backend.store(items), QString());
        const int where = Orvelo_Artikel_Db_Object::WhereAssortment;
        // Id breaks the ties between equal EANs. Without it the database may return rows of one
        // EAN in any order, and the two reads could differ although both were right.
        const QStringList order{QStringLiteral("EAN"), QStringLiteral("Id")};
        QList<OV_WhereElement> filters;
        if (afterFirstTied) {
            // EAN >= 200 AND (EAN > 200 OR Id > the first id of EAN 200).
            const QList<Orvelo_Artikel> all = backend.articles->select({assortment}, where, -1, -1, order);
            const auto first = std::find_if(all.cbegin(), all.cend(),
                                            [](const Orvelo_Artikel &a) { return a.ean() == QLatin1String("200"); });
            QVERIFY(first != all.cend());
            const QString ean = QStringLiteral("EAN");
            // The bracket opened here is closed on sameEan. Without it AND would bind before OR,
            // and "Id > first" alone would let in rows of EAN 100 whose ids are larger than that
            // of the first 200.
            OV_WhereElement later(ean, OV_WhereElement::Greater, first->ean());
            later.openBrackets = 1;
            OV_WhereElement sameEan(QStringLiteral("Id"), OV_WhereElement::Greater, idOf(*first));
            // Connects this condition to the one before it with OR; otherwise a row would need a
            // larger EAN and a larger id, and the remaining rows of EAN 200 would be lost.
            sameEan.orConnected = true;
            sameEan.closeBrackets = 1;
            filters << OV_WhereElement(ean, OV_WhereElement::GreaterOrEqual, first->ean()) << later << sameEan;
        }
        QList<Orvelo_Artikel> plain;
        QList<Orvelo_Artikel> page;
        QVERIFY2(backend.articles->select(plain, {assortment}, where, limit, -1, order, false, filters),
                 qPrintable(backend.articles->lastError()));
        QVERIFY2(backend.articles->selectPage(page, {assortment}, where, limit, order, filters),
                 qPrintable(backend.articles->lastError()));
        // Checks the page against the number from the data table first, so that two equally short
        // results cannot pass the comparison below.
        QCOMPARE(page.size(), rows);
        QList<QUuid> plainIds;
        QList<QUuid> pageIds;
        for (qsizetype i = 0; i < page.size(); ++i) {
            // value() gives a default article when the plain list is shorter than the page, so a
            // missing row shows up as a different id and not as an access beyond the end.
            plainIds.append(idOf(plain.value(i)));
            pageIds.append(idOf(page.at(i)));
        }
        // Compared as lists and not as sets, because the order of the rows is what this test is
        // about.
        QCOMPARE(pageIds, plainIds);
    }

    // EAN reads stay within the assortment.
    void selectByEansOfAssortment()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        const QUuid other = backend.addAssortment(QUuid::createUuid());
        const Orvelo_Artikel a = article(assortment, QStringLiteral("111"));
        const Orvelo_Artikel b = article(assortment, QStringLiteral("222"));
        // Shares EAN 111 with the first article but lies in the other assortment, so a read by EAN
        // alone would return both.
        const Orvelo_Artikel sameEanElsewhere = article(other, QStringLiteral("111"));
        QCOMPARE(backend.store({a, b, sameEanElsewhere}), QString());

        QList<Orvelo_Artikel> byEans;
        // EAN 333 belongs to no article; the read still succeeds and simply has no row for it.
        QVERIFY(backend.articles->selectByEans({"111", "222", "333"}, byEans, assortment, false));
        QCOMPARE(idSet(byEans), (QSet<QUuid>{idOf(a), idOf(b)}));
        QList<Orvelo_Artikel> single;
        QVERIFY(backend.articles->selectByEans({"111"}, single, other, false));
        QCOMPARE(idSet(single), QSet<QUuid>{idOf(sameEanElsewhere)});
        QList<Orvelo_Artikel> byArticles;
        // Takes the EANs from the given articles instead of a list of texts; the result must be
        // the same two rows.
        QVERIFY(backend.articles->selectByArticleEans({a, b}, byArticles, assortment, false));
        QCOMPARE(idSet(byArticles), (QSet<QUuid>{idOf(a), idOf(b)}));
    }

    // selectArticlesWithBaseArticles adds the base articles the
    // assortment's articles refer to; articles without base add none.
    void withBaseArticles()
    {
        const QUuid pool = backend.addAssortment(QUuid::createUuid());
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        // The base lies in another assortment than the article that refers to it, so reading the
        // assortment alone would not find it.
        const Orvelo_Artikel base = article(pool, QStringLiteral("900"));
        Orvelo_Artikel one = article(assortment, QStringLiteral("901"));
        Orvelo_Artikel two = article(assortment, QStringLiteral("902"));
        one.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), idOf(base));
        QCOMPARE(backend.store({base, one, two}), QString());
        // Created after the articles were stored, so only signals sent during the reads below are
        // counted.
        QSignalSpy processed(backend.articles.get(), &Orvelo_DB_BaseObject::itemsProcessed);

        QList<Orvelo_Artikel> out;
        QVERIFY(backend.articles->selectArticlesWithBaseArticles(out, assortment, false));
        // Size and set together show that each of the three articles is there exactly once.
        QCOMPARE(out.size(), 3);
        QCOMPARE(idSet(out), (QSet<QUuid>{idOf(base), idOf(one), idOf(two)}));
        QVERIFY(!processed.isEmpty());
        QList<Orvelo_Artikel> poolOnly;
        // The pool's only article refers to no base, so it comes back alone; the articles that
        // refer to it are not added in the other direction.
        QVERIFY(backend.articles->selectArticlesWithBaseArticles(poolOnly, pool, false));
        QCOMPARE(idSet(poolOnly), QSet<QUuid>{idOf(base)});
    }

    // An assortment loaded with its details gives back every saved value
    // field by field, with its type; a null reads as a null, an empty text
    // as an empty text. The case's value goes into an article column and
    // into the matching kind of detail column.
    void loadedArticlesKeepTheirSavedValues_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        // Names the detail column that also gets the case's value: "Text" goes into the ArtText
        // detail, other names into ArtPrice. With an empty name the details keep their fixed
        // values.
        QTest::addColumn<QString>("detailColumn");
        // A leap day with whole seconds, so the comparison does not depend on whether fractions of
        // a second are stored.
        const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7));
        QTest::newRow("null text") << "ARTIKELNAME" << QVariant() << "Text";
        // QString built from "" is empty but not null, unlike QString(). This case and the null
        // one above must therefore stay distinguishable after loading.
        QTest::newRow("empty text") << "ARTIKELNAME" << QVariant(QString(QLatin1String(""))) << "Text";
        QTest::newRow("emoji text") << "ARTIKELNAME" << QVariant(QStringLiteral("😀 Grüße 中文 👋🏽")) << "Text";
        QTest::newRow("int") << "ArticleState" << QVariant(-42) << "Kind";
        QTest::newRow("double") << "BESTELLMENGEMIN" << QVariant(12.625) << "Price";
        QTest::newRow("null double") << "BESTELLMENGEMIN" << QVariant() << "Price";
        QTest::newRow("bool true") << "KORREKTUR" << QVariant(true) << "";
        QTest::newRow("date-time") << "VERKAUFSDATUM" << QVariant(when) << "";
        QTest::newRow("null date-time") << "VERKAUFSDATUM" << QVariant() << "";
    }
    void loadedArticlesKeepTheirSavedValues()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, detailColumn);
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        const int fieldId = backend.articles->tableDef().fieldId(column);
        QList<Orvelo_Artikel> saved;
        for (const char *ean : {"810", "811", "812"}) {
            Orvelo_Artikel item = article(assortment, QString::fromLatin1(ean), {{"TEXT1", "plain"}});
            item.setValue(fieldId, value);
            QVariantHash text{{"Lang", "de"}, {"Text", QStringLiteral("Grüße 😀")}};
            QVariantHash price{{"Kind", 2}, {"Price", 9.5}};
            // insert() replaces a value already under that key. In the "int" case Kind 2 becomes
            // -42 and Price stays 9.5; in the "null text" case the greeting gives way to a null.
            if (detailColumn == QLatin1String("Text"))
                text.insert(detailColumn, value);
            else if (!detailColumn.isEmpty())
                price.insert(detailColumn, value);
            addDetail(item, QStringLiteral("ArtText"), detail(QStringLiteral("ArtText"), item, text));
            // A second text without a "Text" value, so each article has two rows of the same
            // definition and one of them leaves a column unset.
            addDetail(item, QStringLiteral("ArtText"), detail(QStringLiteral("ArtText"), item, {{"Lang", "en"}}));
            addDetail(item, QStringLiteral("ArtPrice"), detail(QStringLiteral("ArtPrice"), item, price));
            QVERIFY2(backend.articles->saveItem(&item, -1), qPrintable(backend.articles->lastError()));
            // Copied after saving, so whatever saveItem() may write into the article is part of
            // what the loaded one is compared with.
            saved.append(item);
        }
        QList<Orvelo_Artikel> loaded;
        QVERIFY2(backend.articles->selectArticles(loaded, assortment, true), qPrintable(backend.articles->lastError()));
        QCOMPARE(loaded.size(), saved.size());
        QHash<QUuid, Orvelo_Artikel> byId;
        for (const Orvelo_Artikel &item : std::as_const(loaded))
            byId.insert(idOf(item), item);
        // Goes through the saved fields only, so a field that exists just in the loaded item is
        // not reported. The types are compared as well because QVariant can treat numbers of
        // different types as equal, such as int 2 and double 2.0.
        const auto sameValues = [](const OrveloItem &expected, const OrveloItem &actual) {
            for (auto it = expected.values().cbegin(); it != expected.values().cend(); ++it) {
                const QVariant read = actual.value(it.key());
                if (read.metaType() != it.value().metaType() || read != it.value()) {
                    // The caller sees only false, so the differing field and both values are
                    // written to the log here.
                    qWarning() << "field" << it.key() << "saved" << it.value() << "read" << read;
                    return false;
                }
            }
            return true;
        };
        for (const Orvelo_Artikel &item : std::as_const(saved)) {
            QVERIFY(byId.contains(idOf(item)));
            const Orvelo_Artikel read = byId.value(idOf(item));
            QVERIFY(sameValues(item, read));
            if (value.isValid()) {
                QCOMPARE(read.value(fieldId).metaType(), value.metaType());
                QCOMPARE(read.value(fieldId), value);
            } else {
                // The case's QVariant() carries no type that could be compared, so this only asks
                // whether the value read is null.
                QVERIFY(Qt5Compat::isNull(read.value(fieldId)));
            }
            for (const char *definition : {"ArtText", "ArtPrice"}) {
                const QList<OrveloItem> expected = details(item, QString::fromLatin1(definition));
                const QList<OrveloItem> actual = details(read, QString::fromLatin1(definition));
                QCOMPARE(actual.size(), expected.size());
                for (const OrveloItem &entry : expected) {
                    // Pairs the details by their id, so the order in which they were loaded plays
                    // no part in this test.
                    const auto match = std::find_if(actual.cbegin(), actual.cend(), [&](const OrveloItem &row) {
                        return row.value(QStringLiteral("Id")) == entry.value(QStringLiteral("Id"));
                    });
                    QVERIFY(match != actual.cend());
                    QVERIFY(sameValues(entry, *match));
                    QCOMPARE(match->dataDef().dataDefId(), QString::fromLatin1(definition));
                    if (!detailColumn.isEmpty() && !value.isValid())
                        QVERIFY(Qt5Compat::isNull(match->value(detailColumn)));
                }
            }
        }
    }

    // The details read with an assortment's articles are those read by the
    // articles' ids, in the same order, with the same values, types and
    // states: none of another assortment's articles, also when the list
    // already held those articles; an article without details gets none.
    void assortmentDetailsAreTheArticlesOwn()
    {
        const QUuid first = backend.addAssortment(QUuid::createUuid());
        const QUuid second = backend.addAssortment(QUuid::createUuid());
        QList<QUuid> ids;
        int n = 0;
        for (const QUuid &assortment : {first, second, first, second, first}) {
            // n is raised while the EAN is formed: the EANs run from 720 to 724, and in the rest
            // of the body n counts from 1 to 5. The checks for n < 5 therefore leave out the fifth
            // article.
            const QString ean = QString::number(720 + n++);
            Orvelo_Artikel item = article(assortment, ean);
            // The last article has no details.
            for (const char *lang : {"de", "en", "fr"}) {
                if (n < 5)
                    addDetail(item, QStringLiteral("ArtText"),
                              detail(QStringLiteral("ArtText"), item, {{"Lang", lang}, {"Text", ean}}));
            }
            if (n < 5)
                addDetail(item, QStringLiteral("ArtPrice"), detail(QStringLiteral("ArtPrice"), item, {{"Kind", n}}));
            QVERIFY2(backend.articles->saveItem(&item, -1), qPrintable(backend.articles->lastError()));
            ids.append(idOf(item));
        }
        // The read by ids supplies the expected details for the reads by assortment further down.
        QList<Orvelo_Artikel> byIds;
        QVERIFY2(backend.articles->selectByIds(ids, byIds, true), qPrintable(backend.articles->lastError()));
        QHash<QUuid, QStringList> expected;
        // Each detail's definition, state and values with their types.
        const auto detailTexts = [](const Orvelo_Artikel &item) {
            QStringList list;
            for (auto lists = item.dynamicLists().cbegin(); lists != item.dynamicLists().cend(); ++lists) {
                for (const OrveloItem &entry : lists.value()) {
                    QStringList parts{QString::number(lists.key()), entry.dataDefName(),
                                      QString::number(entry.state())};
                    for (auto it = entry.values().cbegin(); it != entry.values().cend(); ++it)
                        parts << QStringLiteral("%1 %2 %3")
                                     .arg(it.key())
                                     .arg(QString::fromLatin1(it.value().typeName()), it.value().toString());
                    list.append(parts.join(QLatin1Char('|')));
                }
            }
            return list;
        };
        for (const Orvelo_Artikel &item : std::as_const(byIds))
            expected.insert(idOf(item), detailTexts(item));
        QCOMPARE(expected.size(), 5);

        QList<Orvelo_Artikel> loaded;
        QVERIFY2(backend.articles->selectArticles(loaded, second, true), qPrintable(backend.articles->lastError()));
        QCOMPARE(loaded.size(), 2);
        // Reads into the list that already holds the two articles of the second assortment. The
        // three of the first are appended, which gives the five ids compared next.
        QVERIFY2(backend.articles->selectArticles(loaded, first, true), qPrintable(backend.articles->lastError()));
        QCOMPARE(idSet(loaded), idSet(ids));
        QList<Orvelo_Artikel> assortment;
        QVERIFY2(backend.articles->selectArticles(assortment, first, true), qPrintable(backend.articles->lastError()));
        QCOMPARE(assortment.size(), 3);
        // Checks eight entries: five from the list filled in two steps and three from the list
        // that started empty.
        for (const Orvelo_Artikel &item : std::as_const(loaded) + std::as_const(assortment)) {
            // Three texts and one price make 4. Details attached a second time to articles already
            // in the list would give 8.
            QCOMPARE(detailTexts(item).size(), idOf(item) == ids.last() ? 0 : 4);
            // The article without details must not even have an empty list for a definition.
            QCOMPARE(item.dynamicLists().isEmpty(), idOf(item) == ids.last());
            QCOMPARE(detailTexts(item), expected.value(idOf(item)));
        }
    }

    // The six id lists: by outer packaging (NULL and empty count as none)
    // and deletion mark, of the assortment's own rows or of their bases
    // (each base once).
    void idLists_data()
    {
        QTest::addColumn<bool>("ownRows");
        QTest::addColumn<bool>("withOuter");
        QTest::addColumn<int>("kind"); // 0 all, 1 deleted, 2 active
        // Names of articles, which the test turns into ids through its items hash.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("own, no outer") << true << false << 0 << QStringList{"null", "empty", "nullDel"};
        QTest::newRow("own, no outer, deleted") << true << false << 1 << QStringList{"nullDel"};
        QTest::newRow("own, no outer, active") << true << false << 2 << QStringList{"null", "empty"};
        QTest::newRow("own, outer") << true << true << 0 << QStringList{"packed", "packedDel"};
        QTest::newRow("own, outer, deleted") << true << true << 1 << QStringList{"packedDel"};
        QTest::newRow("own, outer, active") << true << true << 2 << QStringList{"packed"};
        QTest::newRow("bases, no outer") << false << false << 0 << QStringList{"base"};
        // Empty because the two packed articles refer to no base, so there is none to return.
        QTest::newRow("bases, outer") << false << true << 0 << QStringList{};
    }
    void idLists()
    {
        QFETCH(bool, ownRows);
        QFETCH(bool, withOuter);
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        const QUuid pool = backend.addAssortment(QUuid::createUuid());
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        QHash<QString, Orvelo_Artikel> items;
        items.insert("base", article(pool, QStringLiteral("B1")));
        // Looks up "base" in items, so the base has to be inserted before the first call. The name
        // also serves as the article's EAN.
        const auto add = [&](const QString &name, const QVariant &outer, bool deleted) {
            Orvelo_Artikel item = article(assortment, name, {{"UMVERPACKUNGEAN", outer}, {"Deleted", deleted}});
            // Two articles refer to the same base: its id comes once.
            if (name == QLatin1String("null") || name == QLatin1String("empty"))
                item.setValue(int(Orvelo_Artikel_Db_Object::FieldBaseArticleId), idOf(items.value("base")));
            items.insert(name, item);
        };
        add("null", QVariant(), false);
        // An empty text that is not null, as opposed to the QVariant() above; both must count as
        // having no outer packaging.
        add("empty", QString(""), false);
        add("nullDel", QVariant(), true);
        add("packed", QStringLiteral("B1"), false);
        add("packedDel", QStringLiteral("B1"), true);
        QCOMPARE(backend.store(items.values()), QString());

        Orvelo_Artikel_Db_Object &table = *backend.articles;
        // withOuter and kind choose one of six functions, and ownRows is passed on to each. Kind
        // 2, the active ones, is the last branch of both chains.
        const Orvelo_Artikel_Db_Object::IdList found =
            withOuter ? (kind == 0   ? table.selectIdsWithOuterPackaging(assortment, ownRows)
                         : kind == 1 ? table.selectDeletedIdsWithOuterPackaging(assortment, ownRows)
                                     : table.selectActiveIdsWithOuterPackaging(assortment, ownRows))
                      : (kind == 0   ? table.selectIdsWithoutOuterPackaging(assortment, ownRows)
                         : kind == 1 ? table.selectDeletedIdsWithoutOuterPackaging(assortment, ownRows)
                                     : table.selectActiveIdsWithoutOuterPackaging(assortment, ownRows));
        // QVERIFY2 leaves the function on failure, so the result is only dereferenced when it
        // holds a list.
        QVERIFY2(found, qPrintable(found.errorMessage()));
        const QList<QUuid> &ids = *found;
        QSet<QUuid> wanted;
        for (const QString &name : expected)
            wanted.insert(idOf(items.value(name)));
        // The set comparison below would hide a repeated id. If the shared base came once per
        // referring article, the sizes would be 2 and 1.
        QCOMPARE(ids.size(), wanted.size());
        QCOMPARE(idSet(ids), wanted);
    }

    // Detail loading reports each detail definition of "article": their
    // number, then per definition its name and its index.
    void detailLoadingReportsProgress()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        Orvelo_Artikel item = article(assortment, QStringLiteral("700"));
        addDetail(item, QStringLiteral("ArtText"), detail(QStringLiteral("ArtText"), item, {{"Lang", "de"}, {"Text", "Grüße 👋"}}));
        QVERIFY2(backend.articles->saveItem(&item, -1), qPrintable(backend.articles->lastError()));
        QList<Orvelo_Artikel> loaded;
        // Reads the article without its details, so that loadDynamicArticleData() below does the
        // loading the spies watch.
        QVERIFY(backend.articles->selectByIds({idOf(item)}, loaded, false));
        QCOMPARE(loaded.size(), 1);

        const QStringList definitions =
            OV_DataObjectManager::instance()->dataDef(QStringLiteral("article")).detailDataDefList();
        // The test's three and the built-in ones (those without a table are
        // announced too, and read nothing).
        for (const char *name : {"ArtText", "ArtPrice", "ArtMedia"})
            QVERIFY(definitions.contains(QString::fromLatin1(name)));
        const int count = int(definitions.size());
        // The spies are created after the save and the first read, so signals from those calls do
        // not enter the counts.
        QSignalSpy toProcess(backend.articles.get(), &Orvelo_DB_BaseObject::itemsToProcess);
        QSignalSpy processed(backend.articles.get(), &Orvelo_DB_BaseObject::itemsProcessed);
        QSignalSpy info(backend.articles.get(), &Orvelo_DB_BaseObject::progressInfo);
        QVERIFY2(backend.articles->loadDynamicArticleData(loaded), qPrintable(backend.articles->lastError()));

        QCOMPARE(toProcess.size(), 1);
        // The first signal's first argument is the number of definitions, announced once for the
        // whole load.
        QCOMPARE(toProcess.first().first().toInt(), count);
        QCOMPARE(info.size(), count);
        QCOMPARE(processed.size(), count);
        for (int i = 0; i < count; ++i) {
            // Messages and indexes follow the order of detailDataDefList(), with the index
            // starting at 0 and ending at count - 1.
            QCOMPARE(info.at(i).first().toString(), QStringLiteral("loading objects: %1 ...").arg(definitions.at(i)));
            QCOMPARE(processed.at(i).first().toInt(), i);
        }
        const QList<OrveloItem> texts = details(loaded.first(), QStringLiteral("ArtText"));
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first().value(QStringLiteral("Text")).toString(), QStringLiteral("Grüße 👋"));
    }

    // A cancel between two detail definitions ends the load with success
    // and leaves the articles as they were, also without the lists of the
    // definitions loaded before it.
    void cancelledDetailLoadAttachesNothing()
    {
        const QUuid assortment = backend.addAssortment(QUuid::createUuid());
        Orvelo_Artikel item = article(assortment, QStringLiteral("701"));
        for (const char *definition : {"ArtText", "ArtPrice", "ArtMedia"}) {
            const QString id = QString::fromLatin1(definition);
            const QVariantHash values = id == QLatin1String("ArtText")    ? QVariantHash{{"Lang", "fr"}}
                                        : id == QLatin1String("ArtPrice") ? QVariantHash{{"Kind", 2}}
                                                                          : QVariantHash{{"File", "x.png"}};
            addDetail(item, id, detail(id, item, values));
        }
        QVERIFY2(backend.articles->saveItem(&item, -1), qPrintable(backend.articles->lastError()));
        QList<Orvelo_Artikel> loaded;
        QVERIFY(backend.articles->selectByIds({idOf(item)}, loaded, false));
        QCOMPARE(loaded.size(), 1);

        // Cancelled as the last of the three begins: the other two are read.
        const QStringList definitions =
            OV_DataObjectManager::instance()->dataDef(QStringLiteral("article")).detailDataDefList();
        // The highest position among the three definitions. Taking it from the list keeps the test
        // independent of their order and of the built-in definitions between them.
        qsizetype last = 0;
        for (const char *name : {"ArtText", "ArtPrice", "ArtMedia"})
            last = qMax(last, definitions.indexOf(QString::fromLatin1(name)));
        Orvelo_Artikel_Db_Object *table = backend.articles.get();
        // Sender and receiver are the same object in the same thread, so the handler runs directly
        // inside the signal and the cancel is set before the load goes on.
        const QMetaObject::Connection cancel =
            connect(table, &Orvelo_DB_BaseObject::itemsProcessed, table, [table, last](int index) {
                if (index == last)
                    table->setCancelled(true);
            });
        // The result is kept and checked only after the clean-up, since a failing QVERIFY would
        // return at once and leave the handler connected and the cancel flag set for the tests
        // that follow.
        const bool ok = table->loadDynamicArticleData(loaded);
        disconnect(cancel);
        table->setCancelled(false);
        QVERIFY(ok);
        QVERIFY(loaded.first().dynamicLists().isEmpty());

        // With the handler gone and the flag reset, the same list loads in full, one entry per
        // definition that has details; so the cancelled attempt left nothing that stops a later
        // load.
        QVERIFY2(table->loadDynamicArticleData(loaded), qPrintable(table->lastError()));
        QCOMPARE(loaded.first().dynamicLists().size(), 3);
    }

    // An id list fails with the driver's text and no ids.
    void idListFailure()
    {
        // Used just as constructed, apart from the backend the other tests read from, so that the
        // query fails.
        Orvelo_Artikel_Db_Object closed;
        const Orvelo_Artikel_Db_Object::IdList ids = closed.selectIdsWithOuterPackaging(QUuid::createUuid(), true);
        // The result converts to false on failure; only then does the next check ask for its
        // error.
        QVERIFY(!ids);
        QVERIFY(!ids.error().message().isEmpty());
    }
};

// The moc include below has to come after the class, because the generated code needs the full
// definition of this Q_OBJECT class, which lives in a source file and not in a header.
IV_TEST_CLASS(TestArticleRead)
#include "tst_article_read.moc"
