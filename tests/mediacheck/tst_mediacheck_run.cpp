// The media check on the global thread pool: a connection of the pool
// thread, progress to the dialog through queued calls, the result by a
// direct signal before the runnable is deleted.

#include "MediaCheckDb.h"
#include "TestMain.h"
#include "TestTimeouts.h"

#include "core/shell/OV_PathSettings.h"
#include "media/OV_MediaCheckController.h"
#include "media/OV_Mediacheck_Process_Thread.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

namespace {

// Stands in for the progress dialog: counts the calls it gets and the
// thread they arrive on.
class ProgressProbe : public QObject
{
    Q_OBJECT
public:
    int labels = 0;
    int values = 0;
    // Stays true once a call has arrived on another thread, so a later correct call cannot hide
    // it.
    bool foreignThread = false;
public Q_SLOTS:
    // The slots have the signatures of QProgressDialog, so the probe can take its place. Maximum
    // and value share one counter, as the test only asks whether such calls came.
    void setLabelText(const QString &) { note(labels); }
    void setMaximum(int) { note(values); }
    void setValue(int) { note(values); }

private:
    void note(int &counter)
    {
        ++counter;
        // thread() is the thread the probe lives in. Queued calls run there, while a direct call
        // would run on the pool thread.
        foreignThread = foreignThread || QThread::currentThread() != thread();
    }
};

} // namespace

class TestMediaCheckRun : public QObject
{
    Q_OBJECT
    MediaCheckDb db;
    QString problem;
    QTemporaryDir reports;
    const QUuid client = QUuid::fromString(QStringLiteral("{5e6f7a8b-0000-4000-8000-0000000c11e1}"));

private Q_SLOTS:
    void initTestCase() { problem = db.setUp(QStringLiteral("mcrun")); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        IV_REQUIRE_SETUP(problem);
        QCOMPARE(db.clear(), QString());
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaPath, db.mediaFolder());
        OV_PathSettings::instance()->setValue(OV_PathSettings::MediaValidationPath, reports.path());
    }

    void runsOnThePool_data()
    {
        QTest::addColumn<bool>("withDialog");
        QTest::newRow("progress dialog") << true;
        QTest::newRow("no dialog") << false;
    }
    void runsOnThePool()
    {
        QFETCH(bool, withDialog);
        const QUuid article = db.addClientArticle(client, QStringLiteral("4000000000055"));
        QVERIFY(db.insert({MediaCheckDb::row(article, 1, QStringLiteral("a.png"))}));
        QVERIFY(db.writePicture(QStringLiteral("a.png"), QSize(3, 2)));
        ProgressProbe probe;
        OV_MediaCheckOptions options;
        options.downloadNotUrl = true;
        auto *runnable = new OV_Mediacheck_Process_Thread(options, withDialog ? &probe : nullptr, db.connection, client);
        QMutex mutex;
        OV_MediaCheckProcess_Result received;
        bool onPool = false;
        // The direct connection runs the lambda on the emitting thread. With a queued one it would
        // run on the test's thread and onPool would stay false.
        connect(
            runnable, &OV_Mediacheck_Process_Thread::sendResult, this,
            [&](const OV_MediaCheckProcess_Result &result) {
                // The lambda writes on the pool thread what the test reads later, so both sides
                // take the mutex.
                QMutexLocker lock(&mutex);
                received = result;
                onPool = QThread::currentThread() != thread();
            },
            Qt::DirectConnection);
        // Set up before the start, as a quick run could otherwise be over before the spy listens.
        QSignalSpy destroyed(runnable, &QObject::destroyed);
        QThreadPool::globalInstance()->start(runnable);
        // The signal may have come already, and wait() would then run into its timeout; hence the
        // look at the spy first.
        QVERIFY(!destroyed.isEmpty() || destroyed.wait(IvTest::scaledTimeout(30000)));
        // Delivers progress calls still queued for the probe, before its counters are compared.
        QCoreApplication::processEvents();
        QMutexLocker lock(&mutex);
        QVERIFY(onPool);
        QCOMPARE(received.changedByEan.value(QStringLiteral("4000000000055")), QStringList {QStringLiteral("a.png")});
        QCOMPARE(received.writeErrors, QStringList());
        QVERIFY(!db.stored(article, 1).value(OV_MediaCheckController::FieldChecksum).toString().isEmpty());
        // Without a dialog the counters must stay 0, so both cases are covered by one comparison.
        QCOMPARE(probe.labels > 0, withDialog);
        QCOMPARE(probe.values > 0, withDialog);
        QVERIFY(!probe.foreignThread);
    }
};

IV_TEST_CLASS(TestMediaCheckRun)
#include "tst_mediacheck_run.moc"
