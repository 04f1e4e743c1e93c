#include "TestMain.h"
#include "TestTimeouts.h"

#include "gui/widgets/OV_SmoothProgressBar.h"
#include "media/OV_WorkerTask.h"

#include <QPointer>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>

#include <memory>

namespace {

using Steps = std::shared_ptr<QSemaphore>;

// Lets a task that a failed check left waiting run to its end, so that the
// pool does not wait for it at exit. The semaphore outlives the task, which
// deletes itself when done.
struct StepsRelease
{
    Steps steps;
    ~StepsRelease() { steps->release(1000); }
};

// A task that reports the ranges it is given, each after the test lets it
// go on, so that the bar can be looked at between them.
class SteppedTask : public OV_WorkerTask
{
public:
    SteppedTask(QList<int> maxima, Steps steps)
        : m_maxima(std::move(maxima))
        , m_steps(std::move(steps))
    {
    }

protected:
    bool execute(QString &) override
    {
        for (int maximum : std::as_const(m_maxima)) {
            m_steps->acquire();
            emitProgressRange(0, maximum);
        }
        m_steps->acquire();
        return true;
    }

private:
    QList<int> m_maxima;
    Steps m_steps;
};

} // namespace

class TestWorkerTaskProgress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void smoothBarIsBusyUntilAMaximumIsKnown()
    {
        OV_SmoothProgressBar bar;
        StepsRelease release{std::make_shared<QSemaphore>()};
        auto *task = new SteppedTask({5, 0, 3}, release.steps);
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::connectProgress(task, &bar, nullptr, nullptr);
        QVERIFY(bar.isBusy());
        OV_WorkerTask::start(task);
        release.steps->release();
        QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 5, IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
        release.steps->release();
        QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 0, IvTest::scaledTimeout(10000));
        QVERIFY(bar.isBusy());
        release.steps->release();
        QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 3, IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
        release.steps->release();
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
    }

    void smoothBarNotBusyAfterFinishWithoutRange()
    {
        OV_SmoothProgressBar bar;
        StepsRelease release{std::make_shared<QSemaphore>()};
        auto *task = new SteppedTask({}, release.steps);
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::connectProgress(task, &bar, nullptr, nullptr);
        QVERIFY(bar.isBusy());
        OV_WorkerTask::start(task);
        release.steps->release();
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
    }

    void plainBarTakesRangeOnly()
    {
        QProgressBar bar;
        bar.setRange(0, 100);
        StepsRelease release{std::make_shared<QSemaphore>()};
        auto *task = new SteppedTask({9}, release.steps);
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::connectProgress(task, &bar, nullptr, nullptr);
        OV_WorkerTask::start(task);
        release.steps->release(2);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QCOMPARE(bar.maximum(), 9);
    }
};

IV_TEST_CLASS(TestWorkerTaskProgress)

#include "tst_worker_task_progress.moc"
