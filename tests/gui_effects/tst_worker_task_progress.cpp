#include "TestMain.h"
#include "TestTimeouts.h"

#include "gui/widgets/OV_SmoothProgressBar.h"
#include "media/OV_WorkerTask.h"

#include <QPointer>
#include <QProgressBar>
#include <QSemaphore>
#include <QTest>

namespace {

// A task that reports the ranges it is given, each after the test lets it
// go on, so that the bar can be looked at between them.
class SteppedTask : public OV_WorkerTask
{
public:
    explicit SteppedTask(QList<int> maxima)
        : m_maxima(std::move(maxima))
    {
    }
    QSemaphore step;

protected:
    bool execute(QString &) override
    {
        for (int maximum : std::as_const(m_maxima)) {
            step.acquire();
            emitProgressRange(0, maximum);
        }
        step.acquire();
        return true;
    }

private:
    QList<int> m_maxima;
};

} // namespace

class TestWorkerTaskProgress : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void smoothBarIsBusyUntilAMaximumIsKnown()
    {
        OV_SmoothProgressBar bar;
        auto *task = new SteppedTask({5, 0, 3});
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::connectProgress(task, &bar, nullptr, nullptr);
        QVERIFY(bar.isBusy());
        OV_WorkerTask::start(task);
        task->step.release();
        QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 5, IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
        task->step.release();
        QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 0, IvTest::scaledTimeout(10000));
        QVERIFY(bar.isBusy());
        task->step.release();
        QTRY_COMPARE_WITH_TIMEOUT(bar.maximum(), 3, IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
        task->step.release();
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
    }

    void smoothBarNotBusyAfterFinishWithoutRange()
    {
        OV_SmoothProgressBar bar;
        auto *task = new SteppedTask({});
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::connectProgress(task, &bar, nullptr, nullptr);
        QVERIFY(bar.isBusy());
        OV_WorkerTask::start(task);
        task->step.release();
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QVERIFY(!bar.isBusy());
    }

    void plainBarTakesRangeOnly()
    {
        QProgressBar bar;
        bar.setRange(0, 100);
        auto *task = new SteppedTask({9});
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::connectProgress(task, &bar, nullptr, nullptr);
        OV_WorkerTask::start(task);
        task->step.release(2);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QCOMPARE(bar.maximum(), 9);
    }
};

IV_TEST_CLASS(TestWorkerTaskProgress)

#include "tst_worker_task_progress.moc"
