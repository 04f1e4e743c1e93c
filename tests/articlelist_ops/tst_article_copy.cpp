/*
 * Runs the copying of list entries and flags and the mass change of one field against a test
 * database, then reads the tables back. The backend is set up once in initTestCase(), and an error
 * there is kept in problem, which init() checks before each test. init() also empties the tables
 * and makes a new assortment, so the tests don't depend on each other's rows. A typical test
 * stores a current article C as the source and targets T1 and T2, runs the operation over the
 * targets' ids and compares the stored values and the ids in the result.
 */
#include "OpsSupport.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleCopier.h"
#include "articlelist/OV_MassDataChange.h"
#include "db/tables/OV_ArticleXFlags_DB_Object.h"
#include "db/tables/Orvelo_Artikel_Db_Object.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace ArticleFixture;
using namespace OpsSupport;

namespace {

// Creates the table first and its indexes after it, and stops at the first statement that fails.
// The error text includes that statement; an empty string means all went through.
QString createStatements(Orvelo_DB_BaseObject &table, QSqlDatabase &db, const QString &driver)
{
    for (const QString &sql : QStringList{table.createTableSql(driver)} + table.createIndexSql()) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            return query.lastError().text() + QStringLiteral(" sql: ") + sql;
    }
    return QString();
}

} // namespace

// Copying list entries and flags, and the mass data change of one field,
// over marked articles: what reaches each target, and that a failed save
// leaves every target as it was.
class TestArticleCopy : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    QString problem;
    std::unique_ptr<OV_ArticleXFlags_DB_Object> flags;
    // Renewed by init(), so the articles of each test lie in an assortment of their own.
    QUuid assortment;

    // Reads the article with its detail entries, which prices() and texts() need. An id without a
    // row gives a default-constructed article, whose maps are then empty.
    Orvelo_Artikel stored(const QUuid &id)
    {
        QList<Orvelo_Artikel> out;
        backend.articles->selectByIds({id}, out, true);
        return out.value(0);
    }
    // Kind -> price of the article's stored price entries.
    QMap<int, double> prices(const QUuid &id)
    {
        QMap<int, double> result;
        // A second entry of the same Kind would replace the first in this map and go unseen, which
        // is why the tests also count the rows of ArtPrice.
        for (const OrveloItem &entry : details(stored(id), QStringLiteral("ArtPrice")))
            result.insert(entry.value(QStringLiteral("Kind")).toInt(), entry.value(QStringLiteral("Price")).toDouble());
        return result;
    }
    QMap<QString, QString> texts(const QUuid &id)
    {
        QMap<QString, QString> result;
        for (const OrveloItem &entry : details(stored(id), QStringLiteral("ArtText")))
            result.insert(entry.value(QStringLiteral("Lang")).toString(), entry.value(QStringLiteral("Text")).toString());
        return result;
    }
    // Adds the price entries to snapshot(), which doesn't cover them, as Kind and Price such as
    // "1|9.5". The joined list is sorted again, so the order the server returns them in doesn't
    // matter.
    QStringList everything()
    {
        QStringList rows = snapshot(backend);
        QSqlQuery query(backend.db());
        query.exec(QStringLiteral("SELECT Id, ArticleId, Kind, Price FROM ArtPrice"));
        while (query.next())
            rows.append(query.value(2).toString() + QLatin1Char('|') + query.value(3).toString());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The article number starts as "old", so a test that copies this field can tell a changed
    // target from an untouched one.
    Orvelo_Artikel withPrices(const QString &ean, const QList<std::pair<int, double>> &list)
    {
        Orvelo_Artikel item = article(assortment, ean, {{"ARTIKELNUMMERHST", "old"}});
        for (const auto &price : list)
            addDetail(item, QStringLiteral("ArtPrice"),
                      detail(QStringLiteral("ArtPrice"), item, {{"Kind", price.first}, {"Price", price.second}}));
        return item;
    }
    // Current article C and the marked articles T1, T2, saved with details.
    QList<Orvelo_Artikel> seedPrices()
    {
        // Four price entries in all: two for C, two for T1 and none for T2. The row counts in the
        // tests build on this number.
        QList<Orvelo_Artikel> items{withPrices("C", {{1, 9.5}, {2, 1.0}}), withPrices("T1", {{1, 3.0}, {2, 4.0}}),
                                    withPrices("T2", {})};
        if (!backend.articles->saveArticles(items))
            qWarning("seed failed: %s", qPrintable(backend.articles->lastError()));
        return items;
    }
    QList<OrveloItem> flagRows(const QUuid &articleId)
    {
        QList<OrveloItem> rows;
        flags->select(rows, {articleId}, 0);
        return rows;
    }
    // As a set, so the order of the links doesn't matter in comparisons.
    QSet<QUuid> flagsOf(const QUuid &articleId)
    {
        QSet<QUuid> result;
        for (const OrveloItem &row : flagRows(articleId))
            result.insert(OV_SqlDialect::variantToUuid(row.value(10307)));
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // On an error the rest is skipped and flags stays null; init() then finds the text in
        // problem.
        problem = backend.setUp(QStringLiteral("artcopy"));
        if (!problem.isEmpty())
            return;
        // The flag link table refers to a flag table; a minimal one with the
        // article id's column type will do.
        QString idType;
        for (const OV_SqlField &column : backend.articles->fieldsRef()) {
            if (column.name() == QLatin1String("Id"))
                idType = backend.articles->sqlType(column);
        }
        problem = backend.exec(QStringLiteral("CREATE TABLE Flags (Id %1 NOT NULL PRIMARY KEY)").arg(idType));
        flags = std::make_unique<OV_ArticleXFlags_DB_Object>();
        flags->setConnection(backend.connection);
        // Has to follow the creation of Flags, which the link table refers to, and is skipped if
        // that failed, so the first error is kept.
        if (problem.isEmpty())
            problem = createStatements(*flags, backend.db(), backend.connection.driverName());
    }
    void init()
    {
        IV_REQUIRE_READY(problem);
        // A test may end with its trigger still in place, as failedSaveWritesNothing() does. It
        // goes before the deletes, because a refusal on ArticleXFlag would block the very next
        // statement.
        dropRefusal(backend);
        // The links are deleted before the flags they refer to.
        backend.exec(QStringLiteral("DELETE FROM ArticleXFlag"));
        backend.exec(QStringLiteral("DELETE FROM Flags"));
        backend.clear();
        assortment = backend.addAssortment(QUuid::createUuid());
    }
    void cleanupTestCase()
    {
        // The flag table object uses the backend's connection, so it is destroyed before the
        // backend is torn down.
        flags.reset();
        backend.tearDown();
    }

    // A plain field is copied, or cleared when the current article's field
    // is empty; a target that already holds the value keeps LastChanged.
    void plainField_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("input");
        QTest::newRow("copy") << QVariant(QStringLiteral("HST-\u00e9\U0001F600")) << QStringLiteral("x");
        // With a null value the article "S" is empty from the start, so here too it already agrees
        // with the current article.
        QTest::newRow("clear") << QVariant() << QString();
    }
    void plainField()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, input);
        // Three days back, so that a LastChanged written by the operation can't be mistaken for
        // the old one.
        const QDateTime earlier = now().addDays(-3);
        Orvelo_Artikel current = article(assortment, "C", {{"ARTIKELNUMMERHST", value}});
        Orvelo_Artikel t1 = article(assortment, "T1", {{"ARTIKELNUMMERHST", "old"}, {"LastChanged", earlier}});
        Orvelo_Artikel same = article(assortment, "S", {{"ARTIKELNUMMERHST", value}, {"LastChanged", earlier}});
        QCOMPARE(backend.store({current, t1, same}), QString());
        OV_MassDataChange change(backend.articles.get());
        OV_MassDataChange::Request request;
        request.dataDefId = QStringLiteral("ARTIKELNUMMERHST");
        request.parentDataDefId = QStringLiteral("article");
        // In the "copy" case the input is "x", yet the text expected in the target is that of the
        // current article: the value is taken from there and not from the input.
        request.inputValue = input;
        // The time is handed in, so LastChanged can be compared exactly and not just within a
        // range.
        const QDateTime when = now();
        const OV_ArticleOpResult result = change.run({idOf(t1), idOf(same)}, &current, nullptr, request, when);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Both articles were marked, but the result names just the one that was changed.
        QCOMPARE(result.ids, QList<QUuid>{idOf(t1)});
        // Compared as text, so a cleared field may be stored as NULL or as an empty string.
        QCOMPARE(backend.column(idOf(t1), "ARTIKELNUMMERHST").toString(), value.toString());
        QCOMPARE(backend.column(idOf(t1), "LastChanged").toDateTime(), when);
        QCOMPARE(backend.column(idOf(same), "LastChanged").toDateTime(), earlier);
    }

    // A field of one price entry reaches the targets' entries of the same
    // key; their other entries stay; a target without one gets one of its own.
    void detailRecord()
    {
        const QList<Orvelo_Artikel> items = seedPrices();
        const Orvelo_Artikel current = stored(idOf(items.at(0)));
        const QList<OrveloItem> currentPrices = details(current, QStringLiteral("ArtPrice"));
        // Picks the entry with Kind 1 as the one being edited; the entry with Kind 2 must not
        // reach the targets.
        const auto kindOne = std::find_if(currentPrices.cbegin(), currentPrices.cend(), [](const OrveloItem &e) {
            return e.value(QStringLiteral("Kind")).toInt() == 1;
        });
        QVERIFY(kindOne != currentPrices.cend());
        OV_MassDataChange::Request request;
        request.dataDefId = QStringLiteral("Price");
        request.parentDataDefId = QStringLiteral("ArtPrice");
        request.inputValue = QStringLiteral("9.5");
        OV_MassDataChange change(backend.articles.get());
        // The entry is passed as a pointer into currentPrices, so that list has to stay alive and
        // unchanged during the call.
        const OV_ArticleOpResult result =
            change.run({idOf(items.at(1)), idOf(items.at(2))}, &current, &*kindOne, request);
        QVERIFY2(result.ok, qPrintable(result.error));
        // T1 had 3.0 for Kind 1 and now has 9.5, while its 4.0 for Kind 2 stays. T2 had no entry
        // and gains the one for Kind 1.
        QCOMPARE(prices(idOf(items.at(1))), (QMap<int, double>{{1, 9.5}, {2, 4.0}}));
        QCOMPARE(prices(idOf(items.at(2))), (QMap<int, double>{{1, 9.5}}));
        QCOMPARE(prices(idOf(items.at(0))), (QMap<int, double>{{1, 9.5}, {2, 1.0}}));
        // Four seeded entries plus the new one of T2. A sixth would mean that T1 got a second
        // entry instead of a changed one.
        QCOMPARE(backend.count(QStringLiteral("ArtPrice")), 5);
    }

    // A plain field reaches targets with detail entries; the entries stay.
    void plainFieldKeepsDetails()
    {
        const QList<Orvelo_Artikel> items = seedPrices();
        Orvelo_Artikel current = stored(idOf(items.at(0)));
        // Changed in memory and not saved, so the targets can get this text just from the object
        // passed in.
        current.setValue(QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("new 😀"));
        OV_MassDataChange::Request request;
        request.dataDefId = QStringLiteral("ARTIKELNUMMERHST");
        request.parentDataDefId = QStringLiteral("article");
        request.inputValue = QStringLiteral("new 😀");
        const OV_ArticleOpResult result =
            OV_MassDataChange(backend.articles.get()).run({idOf(items.at(1)), idOf(items.at(2))}, &current, nullptr, request);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.ids.size(), 2);
        QCOMPARE(backend.column(idOf(items.at(1)), "ARTIKELNUMMERHST").toString(), QStringLiteral("new 😀"));
        QCOMPARE(prices(idOf(items.at(1))), (QMap<int, double>{{1, 3.0}, {2, 4.0}}));
        QCOMPARE(prices(idOf(items.at(2))), (QMap<int, double>{}));
        // Still the four seeded entries: saving the plain field neither dropped nor doubled any.
        QCOMPARE(backend.count(QStringLiteral("ArtPrice")), 4);
    }

    // A partially checked box and an empty marking write nothing.
    void nothingToWrite()
    {
        const QList<Orvelo_Artikel> items = seedPrices();
        const QStringList before = everything();
        OV_MassDataChange change(backend.articles.get());
        OV_MassDataChange::Request request;
        request.dataDefId = QStringLiteral("ARTIKELNUMMERHST");
        request.parentDataDefId = QStringLiteral("article");
        // 2 is the number of Qt::PartiallyChecked, a state that gives no value to write.
        request.inputValue = QStringLiteral("2");
        request.checkBox = true;
        OV_ArticleOpResult result = change.run({idOf(items.at(1))}, &items.at(0), nullptr, request);
        QVERIFY(result.nothingToDo);
        // Without marked articles the result is an error with a message, unlike the partially
        // checked box, which is reported as nothing to do.
        result = change.run({}, &items.at(0), nullptr, request);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, OV_MassDataChange::noSelectionMessage());
        QCOMPARE(everything(), before);
    }

    // The server refuses one target: no target is changed and the result
    // says why.
    void failedSaveWritesNothing()
    {
        const QList<Orvelo_Artikel> items = seedPrices();
        const Orvelo_Artikel current = stored(idOf(items.at(0)));
        // The trigger matches T2 alone, so T1 could be saved by itself. That it stays unchanged
        // shows that the targets are saved together or not at all.
        QCOMPARE(addRefusal(backend, QStringLiteral("UPDATE"), QStringLiteral("T2")), QString());
        const QStringList before = everything();
        OV_MassDataChange::Request request;
        request.dataDefId = QStringLiteral("ARTIKELNUMMERHST");
        request.parentDataDefId = QStringLiteral("article");
        request.inputValue = QStringLiteral("x");
        // The targets hold "old", so a copy with another text is needed; with the stored value
        // there would be nothing to save and the trigger wouldn't fire.
        Orvelo_Artikel changed = current;
        changed.setValue(QStringLiteral("ARTIKELNUMMERHST"), QStringLiteral("new"));
        const OV_ArticleOpResult result =
            OV_MassDataChange(backend.articles.get()).run({idOf(items.at(1)), idOf(items.at(2))}, &changed, nullptr, request);
        QVERIFY(!result.ok);
        // The trigger's own message has to come through, which also proves that the save failed
        // for this reason and not for another.
        QVERIFY2(result.error.contains(QLatin1String("refused by test")), qPrintable(result.error));
        QCOMPARE(everything(), before);
    }

    // Entries of a list of the article itself reach every target, merged
    // by key into existing entries, each target with ids of its own.
    void copyTopLevelItems()
    {
        Orvelo_Artikel current = article(assortment, "C");
        for (const auto &text : QList<std::pair<QString, QString>>{{"de", "Schraube \u00fc"}, {"en", "screw \U0001F529"}})
            addDetail(current, QStringLiteral("ArtText"),
                      detail(QStringLiteral("ArtText"), current, {{"Lang", text.first}, {"Text", text.second}}));
        Orvelo_Artikel t1 = article(assortment, "T1");
        // T1 already has a text for "de", so that entry has to be overwritten while "en" is added;
        // T2 starts with none and gets both.
        addDetail(t1, QStringLiteral("ArtText"), detail(QStringLiteral("ArtText"), t1, {{"Lang", "de"}, {"Text", "alt"}}));
        Orvelo_Artikel t2 = article(assortment, "T2");
        QList<Orvelo_Artikel> all{current, t1, t2};
        QVERIFY2(backend.articles->saveArticles(all), qPrintable(backend.articles->lastError()));
        // Read back from the database, so the copied entries are the stored ones with their ids.
        const Orvelo_Artikel edited = stored(idOf(current));
        const QList<OrveloItem> selected = details(edited, QStringLiteral("ArtText"));
        QCOMPARE(selected.size(), 2);
        OV_ArticleCopier copier(backend.articles.get(), flags.get());
        const OV_ArticleOpResult result = copier.copyItems({idOf(t1), idOf(t2)}, selected, &edited);
        QVERIFY2(result.ok, qPrintable(result.error));
        const QMap<QString, QString> expected{{"de", "Schraube \u00fc"}, {"en", "screw \U0001F529"}};
        QCOMPARE(texts(idOf(t1)), expected);
        QCOMPARE(texts(idOf(t2)), expected);
        // Two texts for each of three articles. If "de" had been added to T1 and not merged, there
        // would be 7.
        QCOMPARE(backend.count(QStringLiteral("ArtText")), 6);
        // Six different ids for six rows: the copies didn't take over the ids of the source
        // entries.
        QCOMPARE(backend.scalar(QStringLiteral("SELECT COUNT(DISTINCT Id) FROM ArtText")).toInt(), 6);
    }

    // Each call lacks one half: the first has a target but no entries, the second an entry but no
    // target. The two messages differ, so a caller can tell which one is missing.
    void copyItemsRefusals()
    {
        OV_ArticleCopier copier(backend.articles.get(), flags.get());
        OV_ArticleOpResult result = copier.copyItems({QUuid::createUuid()}, {}, nullptr);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, OV_ArticleCopier::noItemsMessage());
        result = copier.copyItems({}, {OrveloItem(QStringLiteral("ArtText"))}, nullptr);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, OV_MassDataChange::noSelectionMessage());
    }

    // The current article has flag A but not B; A and B selected: A is
    // added where missing, B removed where present; an article that
    // already has A is no failure.
    void copyFlags()
    {
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        // The flags need rows of their own before the links below can refer to them.
        for (const QUuid &flag : {a, b})
            QCOMPARE(backend.exec(QStringLiteral("INSERT INTO Flags (Id) VALUES (?)"), {flag}), QString());
        Orvelo_Artikel current = article(assortment, "C");
        Orvelo_Artikel t1 = article(assortment, "T1");
        Orvelo_Artikel t2 = article(assortment, "T2");
        Orvelo_Artikel t3 = article(assortment, "T3");
        QCOMPARE(backend.store({current, t1, t2, t3}), QString());
        // Three starting points: T1 has the wrong flag, T2 is already right and T3 has none.
        for (const auto &link : QList<std::pair<QUuid, QUuid>>{{idOf(current), a}, {idOf(t1), b}, {idOf(t2), a}})
            QCOMPARE(backend.exec(QStringLiteral("INSERT INTO ArticleXFlag (ArticleId, FlagId) VALUES (?, ?)"),
                                  {link.first, link.second}),
                     QString());
        OV_ArticleCopier copier(backend.articles.get(), flags.get());
        // A is given twice to show that a repeated flag is neither linked a second time nor an
        // error.
        const OV_ArticleOpResult result = copier.copyFlags({idOf(t1), idOf(t2), idOf(t3)}, {a, b, a}, idOf(current));
        QVERIFY2(result.ok, qPrintable(result.error));
        // T1 lost B and gained A, T3 gained A. T2 had nothing to change and isn't named.
        QCOMPARE(result.ids, (QList<QUuid>{idOf(t1), idOf(t3)}));
        QCOMPARE(flagsOf(idOf(t1)), QSet<QUuid>{a});
        QCOMPARE(flagsOf(idOf(t2)), QSet<QUuid>{a});
        QCOMPARE(flagsOf(idOf(t3)), QSet<QUuid>{a});
        QCOMPARE(flagsOf(idOf(current)), QSet<QUuid>{a});
    }

    // A refused removal rolls back the additions of the same copy.
    void copyFlagsFailureWritesNothing()
    {
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        for (const QUuid &flag : {a, b})
            QCOMPARE(backend.exec(QStringLiteral("INSERT INTO Flags (Id) VALUES (?)"), {flag}), QString());
        Orvelo_Artikel current = article(assortment, "C");
        Orvelo_Artikel t1 = article(assortment, "T1");
        QCOMPARE(backend.store({current, t1}), QString());
        QCOMPARE(backend.exec(QStringLiteral("INSERT INTO ArticleXFlag (ArticleId, FlagId) VALUES (?, ?)"), {idOf(current), a}),
                 QString());
        QCOMPARE(backend.exec(QStringLiteral("INSERT INTO ArticleXFlag (ArticleId, FlagId) VALUES (?, ?)"), {idOf(t1), b}),
                 QString());
        // T1 needs both an added link for A and a removed one for B. Just the removal is refused,
        // so the addition is what has to be undone.
        QCOMPARE(addTableRefusal(backend, QStringLiteral("ArticleXFlag"), QStringLiteral("DELETE")), QString());
        OV_ArticleCopier copier(backend.articles.get(), flags.get());
        const OV_ArticleOpResult result = copier.copyFlags({idOf(t1)}, {a, b}, idOf(current));
        // Dropped before the checks, since a failed check leaves the function at once and would
        // skip it.
        QCOMPARE(dropRefusal(backend), QString());
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(QLatin1String("refused by test")), qPrintable(result.error));
        // B alone, as before the call; A beside it would mean that the addition had outlived the
        // failed removal.
        QCOMPARE(flagsOf(idOf(t1)), QSet<QUuid>{b});
    }
};

IV_TEST_CLASS(TestArticleCopy)
#include "tst_article_copy.moc"
