#include "ListModelFixture.h"
#include "TestMain.h"

#include "articlelist/OV_ArticleCache.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ListModelFixture;

namespace {

// An article that lives only in memory.
Orvelo_Artikel cacheMemoryArticle(const QString &ean)
{
    return Backend::article(QUuid::createUuid(), ean);
}

QList<QUuid> cacheSpyIds(const QSignalSpy &spy, int call)
{
    return spy.at(call).at(0).value<QList<QUuid>>();
}

} // namespace

// The article cache: cost limit and use order, reads on a miss with the
// detail lists, EAN lookups per assortment, removal, the process-wide hook.
class TestArticleCache : public QObject
{
    Q_OBJECT
private:
    Backend backend;
    QString problem;
    QUuid clientId;
    QUuid poolId;
    QUuid assortmentAId;

    std::unique_ptr<OV_ArticleCache> newCache()
    {
        auto cache = std::make_unique<OV_ArticleCache>();
        cache->setTableObjects(backend.articles.get(), backend.assortments.get());
        return cache;
    }

    QString setEan(const QUuid &id, const QString &ean)
    {
        return backend.exec(QStringLiteral("UPDATE Article SET EAN = ? WHERE Id = ?"), {ean, id});
    }

private Q_SLOTS:
    void initTestCase() { problem = backend.setUp(QStringLiteral("artcache")); }
    void init()
    {
        IV_REQUIRE_NO_PROBLEM(problem);
        backend.clear();
        clientId = backend.addClient();
        poolId = backend.addAssortment(clientId, QStringLiteral("POOL"));
        assortmentAId = backend.addAssortment(clientId, QStringLiteral("A"));
        QVERIFY(!poolId.isNull() && !assortmentAId.isNull());
    }
    void cleanupTestCase() { backend.tearDown(); }

    // Eviction order with a small limit: inserts and lookups make an
    // article the most recently used; the least recently used goes.
    void useOrder_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("kept");
        // i<x>: insert x; g<x>: look x up; limit 3.
        QTest::newRow("inserts only") << "ia ib ic id" << "bcd";
        QTest::newRow("lookup saves the oldest") << "ia ib ic ga id" << "acd";
        QTest::newRow("two lookups") << "ia ib ic gb ga id ie" << "ade";
        QTest::newRow("reinsert replaces and renews") << "ia ib ic ia id" << "acd";
        QTest::newRow("below the limit") << "ia ib" << "ab";
    }
    void useOrder()
    {
        QFETCH(QString, steps);
        QFETCH(QString, kept);
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        cache->setMaxCost(3);
        QHash<QChar, Orvelo_Artikel> articles;
        for (const QChar name : QStringLiteral("abcde"))
            articles.insert(name, cacheMemoryArticle(QString(name)));
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            const Orvelo_Artikel &item = articles[step.at(1)];
            if (step.at(0) == QLatin1Char('i'))
                cache->asyncArticleLoaded(item);
            else
                QCOMPARE(cache->article(item.id())->ean(), QString(step.at(1)));
        }
        QString found;
        for (const QChar name : QStringLiteral("abcde")) {
            if (cache->contains(articles[name].id()))
                found += name;
        }
        QCOMPARE(found, kept);
    }

    // At the default limit of 10000, the 10001st article pushes out the
    // first one asked for; asking for it again reads the database (the
    // changed EAN shows it), while a cached article is not read again.
    void defaultLimitEvictsFirst()
    {
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        QCOMPARE(cache->maxCost(), 10000);
        const Orvelo_Artikel first = Backend::article(poolId, QStringLiteral("4006381333931"));
        const Orvelo_Artikel kept = Backend::article(poolId, QStringLiteral("4006381333948"));
        QCOMPARE(backend.store({first, kept}), QString());
        QCOMPARE(cache->article(first.id())->ean(), first.ean());
        QCOMPARE(cache->article(kept.id())->ean(), kept.ean());
        for (int i = 0; i < 9998; ++i)
            cache->asyncArticleLoaded(cacheMemoryArticle(QString::number(i)));
        // kept becomes the most recent one just before the limit is reached.
        QVERIFY(cache->contains(kept.id()));
        QCOMPARE(cache->article(kept.id())->ean(), kept.ean());
        cache->asyncArticleLoaded(cacheMemoryArticle(QStringLiteral("last")));
        QCOMPARE(cache->count(), 10000);
        QVERIFY(!cache->contains(first.id()));
        QVERIFY(cache->contains(kept.id()));
        QCOMPARE(setEan(first.id(), QStringLiteral("changed-1")), QString());
        QCOMPARE(setEan(kept.id(), QStringLiteral("changed-2")), QString());
        QCOMPARE(cache->article(first.id())->ean(), QStringLiteral("changed-1"));
        QCOMPARE(cache->article(kept.id())->ean(), kept.ean());
    }

    // A miss reads the article with its detail lists; an unknown or null id
    // answers the empty article and caches nothing.
    void readsFromDatabase()
    {
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        Orvelo_Artikel item = Backend::article(poolId, QStringLiteral("4006381333955"));
        QCOMPARE(backend.store({item}), QString());
        QCOMPARE(backend.addText(item.id(), QStringLiteral("de"), QStringLiteral("Schraube M8 \u00d7 20 \u00e4\u00f6\u00fc")),
                 QString());
        QCOMPARE(backend.addText(item.id(), QStringLiteral("zh"),
                                 QString::fromUtf8("\xe8\x9e\xba\xe4\xb8\x9d \xf0\x9f\x94\xa9")),
                 QString());
        Orvelo_Artikel *loaded = cache->article(item.id());
        QCOMPARE(loaded->id(), item.id());
        QCOMPARE(loaded->ean(), item.ean());
        const QList<OrveloItem> texts = loaded->dynamicLists().value(textDataDefNo());
        QCOMPARE(texts.size(), 2);
        QStringList values;
        for (const OrveloItem &text : texts)
            values << text.value(QStringLiteral("Text")).toString();
        values.sort();
        QCOMPARE(values.last(), QString::fromUtf8("\xe8\x9e\xba\xe4\xb8\x9d \xf0\x9f\x94\xa9"));
        QVERIFY(values.first().startsWith(QStringLiteral("Schraube M8")));

        const QUuid unknown = QUuid::createUuid();
        Orvelo_Artikel *missing = cache->article(unknown);
        QVERIFY(missing);
        QVERIFY(missing->id().isNull());
        QVERIFY(!cache->contains(unknown));
        QVERIFY(cache->article(QUuid())->id().isNull());
        QCOMPARE(cache->count(), 1);
    }

    // A detail table that cannot be read fails the load: the error names
    // the cache, the answer is the empty article and nothing is cached.
    void loadFailureReported()
    {
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        Orvelo_Artikel item = Backend::article(poolId, QStringLiteral("4006381333962"));
        QCOMPARE(backend.store({item}), QString());
        QSignalSpy errors(cache.get(), &OV_ArticleCache::error);
        QCOMPARE(backend.exec(QStringLiteral("DROP TABLE ArtText")), QString());
        Orvelo_Artikel *answer = cache->article(item.id());
        const QString recreate = TableTestSupport::createNamedTable(*backend.texts, backend.db());
        QVERIFY(answer->id().isNull());
        QVERIFY(!cache->contains(item.id()));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.at(0).at(0).toString().startsWith(QStringLiteral("OV_ArticleCache::loadArticle error : ")));
        QCOMPARE(recreate, QString());
    }

    // The same EAN in the pool and in assortment A (A's article is based on
    // the pool article): each lookup answers the article of the assortment
    // asked for, also when the index already knows the EAN from the other.
    void eanWithinAssortment_data()
    {
        QTest::addColumn<QString>("firstLookup");  // "A", "POOL" or "-"
        QTest::addColumn<QString>("secondLookup"); // "A" or "POOL"
        QTest::newRow("A then pool") << "A" << "POOL";
        QTest::newRow("pool then A") << "POOL" << "A";
        QTest::newRow("A twice") << "A" << "A";
        QTest::newRow("pool alone") << "-" << "POOL";
    }
    void eanWithinAssortment()
    {
        QFETCH(QString, firstLookup);
        QFETCH(QString, secondLookup);
        const QString ean = QStringLiteral("4006381333979");
        const Orvelo_Artikel pool = Backend::article(poolId, ean);
        const Orvelo_Artikel inA = Backend::article(assortmentAId, ean, pool.id());
        QCOMPARE(backend.store({pool, inA}), QString());
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        auto lookup = [&](const QString &which) {
            QUuid id = which == QLatin1String("A") ? assortmentAId : poolId;
            Orvelo_Artikel *found = cache->articleByEan(ean, QString(), id);
            return found ? found->id() : QUuid();
        };
        auto expected = [&](const QString &which) { return which == QLatin1String("A") ? inA.id() : pool.id(); };
        if (firstLookup != QLatin1String("-"))
            QCOMPARE(lookup(firstLookup), expected(firstLookup));
        QCOMPARE(lookup(secondLookup), expected(secondLookup));
    }

    // Without an assortment id the code text names the assortment; the id
    // found is handed back. No or an ambiguous match: the empty article.
    void eanByAssortmentCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ean");
        QTest::addColumn<bool>("found");
        QTest::newRow("code of A") << "A" << "4006381333986" << true;
        QTest::newRow("unknown code") << "Sortiment \u00c4" << "4006381333986" << false;
        QTest::newRow("EAN not in A") << "A" << "4006381333993" << false;
        QTest::newRow("code of two clients") << "TWICE" << "4006381333986" << false;
    }
    void eanByAssortmentCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, ean);
        QFETCH(bool, found);
        const QUuid otherClient = backend.addClient();
        const QUuid twiceA = backend.addAssortment(clientId, QStringLiteral("TWICE"));
        QVERIFY(!backend.addAssortment(otherClient, QStringLiteral("TWICE")).isNull());
        const Orvelo_Artikel inA = Backend::article(assortmentAId, QStringLiteral("4006381333986"));
        const Orvelo_Artikel inTwice = Backend::article(twiceA, QStringLiteral("4006381333986"));
        const Orvelo_Artikel inPool = Backend::article(poolId, QStringLiteral("4006381333993"));
        QCOMPARE(backend.store({inA, inTwice, inPool}), QString());
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        QUuid assortmentId;
        Orvelo_Artikel *answer = cache->articleByEan(ean, code, assortmentId);
        QVERIFY(answer);
        QCOMPARE(answer->id(), found ? inA.id() : QUuid());
        if (found)
            QCOMPARE(assortmentId, assortmentAId);
        else if (code != QLatin1String("A"))
            QVERIFY(assortmentId.isNull());
    }

    // A second lookup of the same key is answered from the cache (the row
    // is gone from the database by then); after clear it is read again.
    void eanLookupCachedUntilClear()
    {
        const QString ean = QStringLiteral("4006381334006");
        const Orvelo_Artikel inA = Backend::article(assortmentAId, ean);
        QCOMPARE(backend.store({inA}), QString());
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        QUuid id = assortmentAId;
        QCOMPARE(cache->articleByEan(ean, QStringLiteral("A"), id)->id(), inA.id());
        QCOMPARE(backend.exec(QStringLiteral("DELETE FROM Article")), QString());
        QCOMPARE(cache->articleByEan(ean, QStringLiteral("A"), id)->id(), inA.id());
        cache->clear();
        QVERIFY(cache->articleByEan(ean, QStringLiteral("A"), id)->id().isNull());
    }

    // removeArticles forgets articles and their EAN keys and reports every
    // non-null id given, cached or not, once.
    void removeArticles_data()
    {
        QTest::addColumn<QString>("remove"); // c: the cached article, u: an uncached id, 0: null
        QTest::addColumn<int>("reported");
        QTest::newRow("cached") << "c" << 1;
        QTest::newRow("uncached") << "u" << 1;
        QTest::newRow("null only") << "00" << 0;
        QTest::newRow("mixed, twice") << "c0ucu" << 2;
        QTest::newRow("nothing") << "" << 0;
    }
    void removeArticles()
    {
        QFETCH(QString, remove);
        QFETCH(int, reported);
        const QString ean = QStringLiteral("4006381334013");
        const Orvelo_Artikel inA = Backend::article(assortmentAId, ean);
        QCOMPARE(backend.store({inA}), QString());
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        QUuid id = assortmentAId;
        QCOMPARE(cache->articleByEan(ean, QString(), id)->id(), inA.id());
        QSignalSpy removed(cache.get(), &OV_ArticleCache::articlesRemoved);
        const QUuid uncached = QUuid::createUuid();
        QList<QUuid> ids;
        for (const QChar c : remove)
            ids << (c == QLatin1Char('c') ? inA.id() : c == QLatin1Char('u') ? uncached : QUuid());
        cache->removeArticles(ids);
        QCOMPARE(removed.size(), reported > 0 ? 1 : 0);
        if (reported > 0) {
            const QList<QUuid> got = cacheSpyIds(removed, 0);
            QCOMPARE(got.size(), reported);
            QVERIFY(!got.contains(QUuid()));
        }
        const bool cachedRemoved = remove.contains(QLatin1Char('c'));
        QCOMPARE(cache->contains(inA.id()), !cachedRemoved);
        // A removed article's key is not answered from memory any more.
        QCOMPARE(setEan(inA.id(), QStringLiteral("gone")), QString());
        Orvelo_Artikel *again = cache->articleByEan(ean, QString(), id);
        QCOMPARE(again->id(), cachedRemoved ? QUuid() : inA.id());
    }

    // preload replaces the content and raises the limit to fit the list.
    void preloadRaisesLimit()
    {
        std::unique_ptr<OV_ArticleCache> cache = newCache();
        const Orvelo_Artikel before = cacheMemoryArticle(QStringLiteral("old"));
        cache->asyncArticleLoaded(before);
        QList<Orvelo_Artikel> list;
        for (int i = 0; i < 10005; ++i)
            list << cacheMemoryArticle(QString::number(i));
        cache->preload(list);
        QCOMPARE(cache->maxCost(), 10007);
        QCOMPARE(cache->count(), 10005);
        QVERIFY(!cache->contains(before.id()));
        QVERIFY(cache->contains(list.first().id()));
    }

    // The process-wide cache gives packagings their base article's values;
    // a destroyed cache leaves no dangling hook behind.
    void processCacheHook()
    {
        const int numberField = backend.articles->tableDef().fieldId(QStringLiteral("ARTIKELNUMMERHST"));
        QVERIFY(numberField > 0);
        Orvelo_Artikel base = Backend::article(poolId, QStringLiteral("4006381334020"));
        base.setValue(numberField, QStringLiteral("M8-20 \u2014 \u00d6se"));
        QCOMPARE(backend.store({base}), QString());
        Orvelo_Artikel packaging = Backend::article(assortmentAId, QStringLiteral("4006381334020"), base.id());
        {
            std::unique_ptr<OV_ArticleCache> cache = newCache();
            OV_ArticleCache::setProcessCache(cache.get());
            QCOMPARE(OV_ArticleCache::processCache(), cache.get());
            QVERIFY(Orvelo_Artikel::hasBaseArticleSource());
            bool own = true;
            QCOMPARE(packaging.effectiveValue(numberField, &own).toString(), QStringLiteral("M8-20 \u2014 \u00d6se"));
            QVERIFY(!own);
        }
        QCOMPARE(OV_ArticleCache::processCache(), nullptr);
        QVERIFY(!Orvelo_Artikel::hasBaseArticleSource());
        QVERIFY(packaging.effectiveValue(numberField, nullptr).toString().isEmpty());
    }
};

IV_TEST_CLASS(TestArticleCache)
#include "tst_article_cache.moc"
