// The transaction a publication's rows go to while its file is written: the
// steps run in order on a connection of their own, nothing is visible
// before the commit, a failing step stops the ones after it and nothing is
// committed then, and a transaction that is rolled back or dropped leaves
// no row.

#include "ExportFixture.h"
#include "TestMain.h"

#include "export/OV_PublishStore.h"
#include "export/OV_PublishTransaction.h"

#include "db/dialect/OV_SqlDialect.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

class TestPublishTransaction : public QObject
{
    Q_OBJECT

    ExportDb m_db;
    QString m_problem;

    OV_PublishStore::Action action() const
    {
        OV_PublishStore::Action a;
        a.channelId = m_db.channelId;
        a.assortmentId = m_db.data.poolAssortmentId;
        a.time = QDateTime(QDate(2026, 12, 19), QTime(8, 30, 0));
        a.articles = true;
        return a;
    }

    // History rows of n published articles (of the pool) with texts of
    // every kind.
    OV_PublishStore::Rows articles(int first, int n) const
    {
        static const QStringList eans = {QStringLiteral("4006381333931"), QStringLiteral("🛠️ 👍🏽"),
                                         QStringLiteral("中文\t日本語"), QString()};
        OV_PublishStore::Rows rows;
        for (int i = first; i < first + n; ++i)
            rows.articles.append({QUuid::createUuid(), eans.at(i % eans.size()), QDateTime::currentDateTime(), QDateTime()});
        return rows;
    }

    int actions() { return m_db.count(QStringLiteral("PublishingActions")); }
    int history() { return m_db.count(QStringLiteral("PublishHistoryArticles")); }

private Q_SLOTS:
    void initTestCase()
    {
        m_problem = m_db.setUp(QStringLiteral("pubtx"));
        IV_REQUIRE_NO_PROBLEM(m_problem);
    }

    void init()
    {
        IV_REQUIRE_NO_PROBLEM(m_problem);
        const QString error = m_db.seed(12);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const char *table : {"PublishHistoryArticles", "PublishingActions"})
            QCOMPARE(m_db.exec(QStringLiteral("DELETE FROM ") + m_db.quote(QString::fromLatin1(table))), QString());
    }

    void cleanupTestCase() { m_db.tearDown(); }

    // Per case the steps (rows to store, or "fail"), how the transaction
    // ends, and what must stand afterwards.
    void stepsAndEnd_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("historyAfter");
        QTest::newRow("three slices, committed") << QStringList{"3", "1", "5"} << "commit" << "" << 9;
        QTest::newRow("a failing step in the middle") << QStringList{"3", "fail", "5"} << "commit" << "broken ✗" << 0;
        QTest::newRow("a failing first step") << QStringList{"fail", "2"} << "commit" << "broken ✗" << 0;
        QTest::newRow("rolled back") << QStringList{"3", "2"} << "rollback" << "" << 0;
        QTest::newRow("dropped without an end") << QStringList{"3"} << "drop" << "" << 0;
        QTest::newRow("nothing posted, committed") << QStringList{} << "commit" << "" << 0;
    }
    void stepsAndEnd()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, end);
        QFETCH(QString, error);
        QFETCH(int, historyAfter);
        QList<int> ran;
        auto transaction = std::make_unique<OV_PublishTransaction>(m_db.connection);
        int first = 0;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString step = steps.at(i);
            if (step == QStringLiteral("fail")) {
                transaction->post([&ran, i](OV_PublishStore &) {
                    ran.append(int(i));
                    return QStringLiteral("broken ✗");
                });
                continue;
            }
            const OV_PublishStore::Rows rows = articles(first, step.toInt());
            first += step.toInt();
            transaction->post([&ran, i, rows, a = action()](OV_PublishStore &store) {
                ran.append(int(i));
                return store.store(rows, a);
            });
        }
        // Every step has run, none is visible outside the transaction.
        QCOMPARE(transaction->wait(), error);
        QCOMPARE(transaction->failed(), !error.isEmpty());
        QCOMPARE(history(), 0);
        QCOMPARE(actions(), 0);
        const qsizetype failedAt = steps.indexOf(QStringLiteral("fail"));
        QCOMPARE(ran.size(), failedAt < 0 ? steps.size() : failedAt + 1);
        for (qsizetype i = 0; i < ran.size(); ++i)
            QCOMPARE(ran.at(i), int(i));

        if (end == QStringLiteral("commit"))
            QCOMPARE(transaction->commit(), error);
        else if (end == QStringLiteral("rollback"))
            transaction->rollback();
        transaction.reset();
        QCOMPARE(history(), historyAfter);
        QCOMPARE(actions(), historyAfter > 0 ? 1 : 0);
    }

    // Steps posted after the end are not run; a second end changes nothing.
    void postAfterEndIsIgnored()
    {
        OV_PublishTransaction transaction(m_db.connection);
        transaction.post([rows = articles(0, 2), a = action()](OV_PublishStore &store) { return store.store(rows, a); });
        QCOMPARE(transaction.commit(), QString());
        bool ran = false;
        transaction.post([&ran](OV_PublishStore &) {
            ran = true;
            return QString();
        });
        QCOMPARE(transaction.wait(), QString());
        transaction.rollback();
        QCOMPARE(transaction.commit(), QString());
        QVERIFY(!ran);
        QCOMPARE(history(), 2);
    }

    // A poster faster than the store waits: while the first step runs no
    // more than the waiting bound (and the running one) are posted; once
    // it ends every step runs, in order.
    void postWaitsWhileStepsWait()
    {
        constexpr int total = int(OV_PublishTransaction::MaxWaitingSteps) + 6;
        OV_PublishTransaction transaction(m_db.connection);
        std::atomic<int> posted{0};
        int postedWhileFirstRan = -1;
        QList<int> ran;
        std::thread poster([&] {
            for (int i = 0; i < total; ++i) {
                transaction.post([&, i](OV_PublishStore &) {
                    if (i == 0) {
                        // Until every step is posted, or the poster waits.
                        QElapsedTimer clock;
                        clock.start();
                        while (posted.load() < total && clock.elapsed() < 2000)
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        postedWhileFirstRan = posted.load();
                    }
                    ran.append(i);
                    return QString();
                });
                ++posted;
            }
        });
        poster.join();
        QCOMPARE(transaction.wait(), QString());
        QVERIFY2(postedWhileFirstRan <= int(OV_PublishTransaction::MaxWaitingSteps) + 1,
                 qPrintable(QString::number(postedWhileFirstRan)));
        QList<int> expected;
        for (int i = 0; i < total; ++i)
            expected.append(i);
        QCOMPARE(ran, expected);
        transaction.rollback();
    }

    // A publication changes pages in proportion to its articles, all in one
    // transaction: on SQLite its connection keeps a few MiB of them, the rest
    // goes to the journal (a session's page cache holds 64 MiB, which grew
    // the export's memory with the assortment).
    void changedPagesStayBounded()
    {
        if (m_db.connection.dialectKind() != OV_SqlDialect::Sqlite)
            QSKIP("the database server keeps a transaction's pages");
        OV_PublishTransaction transaction(m_db.connection);
        int cacheKib = 0;
        transaction.post([&cacheKib](OV_PublishStore &store) {
            QSqlQuery query(store.connection().database());
            if (query.exec(QStringLiteral("PRAGMA cache_size")) && query.next())
                cacheKib = -query.value(0).toInt();
            return QString();
        });
        QCOMPARE(transaction.wait(), QString());
        transaction.rollback();
        QVERIFY2(cacheKib > 0 && cacheKib <= 16 * 1024, qPrintable(QString::number(cacheKib)));
    }
};

IV_TEST_CLASS(TestPublishTransaction)
#include "tst_publish_transaction.moc"
