// The process-wide code caches: filled once, a fill without codes is not
// kept, and concurrent first lookups fill once.

#include "TestMain.h"

#include "db/tables/OV_CodeIdCache.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

// Each test has a cache of its own, so the fills it counts don't depend on test order.
class TestCodeIdCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyFillIsRetried()
    {
        OV_CodeIdCache cache;
        int fills = 0;
        QHash<QString, int> source;
        const auto fill = [&] {
            ++fills;
            return source;
        };
        // The source is still empty: the fill runs, yields no codes, and the caller's default -1
        // comes back.
        QCOMPARE(cache.lookup(QStringLiteral("de"), -1, fill), -1);
        QVERIFY(!cache.isFilled());
        source.insert(QStringLiteral("de"), 234);
        QCOMPARE(cache.lookup(QStringLiteral("de"), -1, fill), 234);
        QCOMPARE(fills, 2);
        source.insert(QStringLiteral("fr"), 7);
        // "fr" was added after the successful second fill. The cache answers from what it kept, so
        // the default returns and fills stays 2.
        QCOMPARE(cache.lookup(QStringLiteral("fr"), -1, fill), -1);
        QCOMPARE(cache.lookup(QStringLiteral("de"), 0, fill), 234);
        QCOMPARE(fills, 2);
    }

    void concurrentFirstLookupsFillOnce()
    {
        OV_CodeIdCache cache;
        std::atomic<int> fills{0};
        const auto fill = [&] {
            ++fills;
            // Keeps the first fill running while the other threads arrive; an instant fill could
            // be over before they start.
            QThread::msleep(50);
            return QHash<QString, int>{{QStringLiteral("DE"), 157}};
        };
        std::vector<std::thread> threads;
        std::atomic<int> right{0};
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&] {
                // The threads only count hits; the comparisons wait until all have joined.
                if (cache.lookup(QStringLiteral("DE"), 0, fill) == 157)
                    ++right;
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(fills.load(), 1);
        QCOMPARE(right.load(), 8);
    }
};

IV_TEST_CLASS(TestCodeIdCache)
#include "tst_code_id_cache.moc"
