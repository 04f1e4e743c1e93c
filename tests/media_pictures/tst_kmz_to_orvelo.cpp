// Product-format images for the POOL assortment on a pool thread: which
// articles get one, which are skipped and why, on the back end.

#include "PictureDb.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "db/tables/Orvelo_Medien_DB_Object.h"
#include "media/OV_KmzToOrveloTask.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Starts the task that makes product-format pictures for a client's POOL assortment and checks its
// counts, rows and files once it has finished. The database, the client, the pool and the media
// folder are set up once and shared by the tests. Spies and connections are made before a task
// starts, and the result arrives through taskFinished as a success flag and a text. The second
// test asks for a random client id, so it does not depend on what the first one stored.
class TestKmzToOrvelo : public QObject
{
    Q_OBJECT
    PictureDb db;
    QString problem;
    QUuid clientId;
    QUuid poolId;
    QTemporaryDir folder;

private Q_SLOTS:
    void initTestCase()
    {
        problem = db.setUp(QStringLiteral("kmztoorv"));
        if (!problem.isEmpty())
            return;
        clientId = db.addClient(QStringLiteral("AB"));
        // A failure to add the assortment is written to problem, which makes the tests skip or
        // fail just as a failed setUp() does.
        poolId = db.addAssortment(clientId, QStringLiteral("POOL"), QStringLiteral("Pool"), &problem);
    }
    void cleanupTestCase() { db.tearDown(); }

    void generatesForThePool()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        const QUuid first = db.addArticle(QStringLiteral("1"), poolId);
        const QUuid second = db.addArticle(QStringLiteral("2"), poolId);
        const QUuid present = db.addArticle(QStringLiteral("3"), poolId);
        db.addArticle(QStringLiteral("4"), poolId);
        const QUuid missing = db.addArticle(QStringLiteral("5"), poolId);
        const QUuid web = db.addArticle(QStringLiteral("6"), poolId);
        const QUuid noMain = db.addArticle(QStringLiteral("7"), poolId);
        // The seventh article names x.jpg, which does exist; only its missing main image flag
        // keeps it from getting a picture. The fourth article has no media row at all.
        for (const auto &[article, sequence, kind, source, main] :
             {std::tuple {first, 1, "KMZ", "x.jpg", true}, std::tuple {first, 3, "B", "d.pdf", false},
              std::tuple {second, 1, "KMZ", "y.png", true}, std::tuple {present, 1, "KMZ", "z.png", true},
              std::tuple {present, 2, "ORV", "ab00009b.jpg", false}, std::tuple {missing, 1, "KMZ", "gone.png", true},
              std::tuple {web, 1, "KMZ", "https://host/w.png", true}, std::tuple {noMain, 1, "KMZ", "x.jpg", false}})
            QVERIFY(db.addMedia(article, sequence, QLatin1String(kind), QLatin1String(source), main).isEmpty());
        for (const char *name : {"x.jpg", "y.png", "z.png"}) {
            QImage picture(QSize(30, 20), QImage::Format_RGB32);
            picture.fill(Qt::gray);
            QVERIFY(picture.save(folder.filePath(QLatin1String(name))));
        }

        auto *task = new OV_KmzToOrveloTask(db.connection, clientId, folder.path());
        // -1 marks that the finish handler has not run yet; 0 would be a valid product count.
        int products = -1;
        OV_MediaCheck_ProductImages::Counts counts;
        QStringList log;
        connect(task, &OV_WorkerTask::logLine, this, [&log](const QString &line) { log.append(line); });
        // With this as the context object, the lambda runs in the test's thread when the task
        // emits from another one. The figures are copied there, and the test does not touch the
        // task afterwards.
        connect(task, &OV_WorkerTask::taskFinished, this, [&, task] {
            products = task->productCount();
            counts = task->counts();
        });
        QSignalSpy finished(task, &OV_WorkerTask::taskFinished);
        OV_WorkerTask::start(task);
        // The task may end before a wait would begin; the counts come queued.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() && products >= 0, IvTest::scaledTimeout(20000));
        QVERIFY2(finished.first().at(0).toBool(), qPrintable(finished.first().at(1).toString()));

        QCOMPARE(products, 7);
        // The four counts add up to 2 + 1 + 2 + 1 = 6 of the 7 products, so one article falls into
        // none of them.
        QCOMPARE(counts.created, 2);
        QCOMPARE(counts.alreadyPresent, 1);
        QCOMPARE(counts.noKmzImage, 2);
        QCOMPARE(counts.sourceMissing, 1);
        // Numbers 0 and 1 go to the two articles, in either order.
        const QString firstMade = db.mediaSourcesOf(first).last();
        const QString secondMade = db.mediaSourcesOf(second).last();
        // The part before the colon is the sequence: the first article has 1 and 3 and gets 4, the
        // second has 1 and gets 2. The 9 used by the third article does not push the new numbers
        // to 10.
        QVERIFY2((firstMade == QLatin1String("4:ab00000b.jpg") && secondMade == QLatin1String("2:ab00001b.jpg"))
                     || (firstMade == QLatin1String("4:ab00001b.jpg") && secondMade == QLatin1String("2:ab00000b.jpg")),
                 qPrintable(firstMade + QLatin1Char(' ') + secondMade));
        QCOMPARE(db.mediaSourcesOf(present), (QStringList {"1:z.png", "2:ab00009b.jpg"}));
        QCOMPARE(db.mediaSourcesOf(missing).size(), 1);
        QCOMPARE(db.mediaSourcesOf(web).size(), 1);
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("ab00000b.jpg"))));
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("ab00001b.jpg"))));
        // The row alone makes an article count as already present; its file is neither looked for
        // nor made again.
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("ab00009b.jpg"))));
        QVERIFY(log.contains(QStringLiteral("7 products found")));
    }

    void missingPoolFails()
    {
        if (!problem.isEmpty())
            IV_SKIP_OR_FAIL_IN_CI(problem);
        auto *task = new OV_KmzToOrveloTask(db.connection, QUuid::createUuid(), folder.path());
        QSignalSpy finished(task, &OV_WorkerTask::taskFinished);
        OV_WorkerTask::start(task);
        // wait() reports only a signal that comes after the call, so a task that has already ended
        // must be caught by the first condition.
        QVERIFY(!finished.isEmpty() || finished.wait(IvTest::scaledTimeout(20000)));
        QCOMPARE(finished.first().at(0).toBool(), false);
        QCOMPARE(finished.first().at(1).toString(), QStringLiteral("The client has no POOL assortment."));
    }
};

IV_TEST_CLASS(TestKmzToOrvelo)
#include "tst_kmz_to_orvelo.moc"
