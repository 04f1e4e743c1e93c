/*
 * Runs worker tasks on the thread pool and checks what their owner sees: one finish signal with
 * result and error text, throttled progress, cancelling, and deletion after the last signal. A
 * test hands a lambda to FunctionTask, which executes it as the task's body, while the test thread
 * pumps its event loop until the task is gone. A started task is deleted without the test's help,
 * so the tests watch it through a QPointer or its destroyed signal.
 */
#include "TestMain.h"
#include "TestTimeouts.h"

#include "media/OV_WorkerTask.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <stdexcept>

namespace {

// A task whose body is a function of the test; the body may use the
// protected helpers through the task it is given.
class FunctionTask : public OV_WorkerTask
{
public:
    using Body = std::function<bool(FunctionTask &, QString &)>;
    explicit FunctionTask(Body body)
        : m_body(std::move(body))
    {
    }
    bool cancelled() const { return isCancelled(); }
    void range(int minimum, int maximum) { emitProgressRange(minimum, maximum); }
    void progress(int value, bool force = false) { emitProgressValue(value, force); }
    void log(const QString &line) { emitLogLine(line); }

protected:
    // An exception thrown by the body is not caught here, so it reaches the base class, which has
    // to turn it into an error text.
    bool execute(QString &error) override { return m_body(*this, error); }

private:
    Body m_body;
};

// Travels through the data table as an int, which needs no meta type registration.
// StopsOnCancelTrue returns the row's expected result only if it saw the cancel, and the opposite
// otherwise, so a lost cancel fails the row.
enum BodyKind { ReturnsTrue, ReturnsFalse, ThrowsStd, ThrowsInt, StopsOnCancelTrue, StopsOnCancelText };

// Stands in for a progress bar, a label and a cancel button: the slots and
// the signal connectProgress connects by signature.
class Recorder : public QObject
{
    Q_OBJECT
public:
    QList<QPair<int, int>> ranges;
    QList<int> values;
    QStringList texts;
public Q_SLOTS:
    void setRange(int minimum, int maximum) { ranges.append({minimum, maximum}); }
    void setValue(int value) { values.append(value); }
    void setText(const QString &text) { texts.append(text); }
Q_SIGNALS:
    void clicked();
};

} // namespace

class TestWorkerTask : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void finishes_data()
    {
        QTest::addColumn<int>("body");
        QTest::addColumn<bool>("cancelFirst");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("true") << int(ReturnsTrue) << false << true << QString();
        QTest::newRow("false with text") << int(ReturnsFalse) << false << false << QStringLiteral("disk full");
        QTest::newRow("std exception") << int(ThrowsStd) << false << false << QStringLiteral("broken ä");
        QTest::newRow("int thrown") << int(ThrowsInt) << false << false << QStringLiteral("unknown error");
        // Result and error text are independent: the body's own true is passed on, and the cancel
        // text fills in because the body left the error empty.
        QTest::newRow("cancelled, body true") << int(StopsOnCancelTrue) << true << true
                                              << QStringLiteral("cancelled by the user");
        QTest::newRow("cancelled, body false") << int(StopsOnCancelTrue) << true << false
                                               << QStringLiteral("cancelled by the user");
        QTest::newRow("cancelled, own text kept") << int(StopsOnCancelText) << true << false
                                                  << QStringLiteral("stopped at 3");
    }
    void finishes()
    {
        QFETCH(int, body);
        QFETCH(bool, cancelFirst);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        const bool result = ok;
        auto *task = new FunctionTask([body, result](FunctionTask &self, QString &text) -> bool {
            switch (body) {
            case ReturnsTrue:
                return true;
            case ReturnsFalse:
                text = QStringLiteral("disk full");
                return false;
            case ThrowsStd:
                // The two escaped bytes are ä in UTF-8, so the expected text shows that the
                // exception's message is decoded as UTF-8.
                throw std::runtime_error("broken \xc3\xa4");
            case ThrowsInt:
                throw 7;
            case StopsOnCancelTrue:
                return self.cancelled() ? result : !result;
            case StopsOnCancelText:
                if (self.cancelled())
                    text = QStringLiteral("stopped at 3");
                return false;
            }
            return false;
        });
        // The spy keeps its records after the task is deleted, so they can be read once alive is
        // null.
        QSignalSpy finished(task, &OV_WorkerTask::taskFinished);
        QPointer<OV_WorkerTask> alive(task);
        // Cancelling before the start must not keep the body from running: the row with its own
        // text depends on the body seeing the flag.
        if (cancelFirst)
            task->cancel();
        OV_WorkerTask::start(task);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), ok);
        QCOMPARE(finished.at(0).at(1).toString(), error);
    }

    // Every queued signal reaches the owner before the task is deleted, and
    // it is deleted once, on the owner's thread.
    void deletedOnceAfterItsSignals()
    {
        auto *task = new FunctionTask([](FunctionTask &self, QString &) {
            for (int i = 0; i < 20; ++i)
                self.log(QString::number(i));
            return true;
        });
        QStringList order;
        int destroyed = 0;
        QThread *destroyedOn = nullptr;
        // With this as context the lambdas run on the test's thread, so order needs no lock.
        // Twenty log lines, the finish and the deletion make 22 entries, at indexes 0 to 19, 20
        // and 21.
        connect(task, &OV_WorkerTask::logLine, this, [&order](const QString &line) { order.append(line); });
        connect(task, &OV_WorkerTask::taskFinished, this, [&order] { order.append(QStringLiteral("finished")); });
        connect(task, &QObject::destroyed, this, [&] {
            ++destroyed;
            destroyedOn = QThread::currentThread();
            order.append(QStringLiteral("destroyed"));
        });
        OV_WorkerTask::start(task);
        QTRY_COMPARE_WITH_TIMEOUT(destroyed, 1, IvTest::scaledTimeout(10000));
        // Handles what is still queued, so that a second deletion would be counted before the next
        // check.
        QCoreApplication::processEvents();
        QCOMPARE(destroyed, 1);
        QCOMPARE(destroyedOn, QThread::currentThread());
        QCOMPARE(order.size(), 22);
        QCOMPARE(order.at(19), QStringLiteral("19"));
        QCOMPARE(order.at(20), QStringLiteral("finished"));
        QCOMPARE(order.at(21), QStringLiteral("destroyed"));
    }

    void startWithoutTaskDoesNothing()
    {
        OV_WorkerTask::start(nullptr);
        OV_WorkerTask::connectProgress(nullptr, this, this, this);
        // An idle pool shows that no work is left running after the null task.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(IvTest::scaledTimeout(1000)));
    }

    void progressIsThrottled()
    {
        QList<int> emitted;
        auto *task = new FunctionTask([](FunctionTask &self, QString &) {
            self.progress(1);        // first 40 ms of the run: dropped
            self.progress(2, true);  // forced: emitted
            self.progress(2, true);  // forced again: emitted
            QThread::msleep(60);
            self.progress(3);        // after the interval: emitted
            self.progress(3, false); // same value: dropped
            QThread::msleep(60);
            self.progress(3);        // same value, also after the interval: dropped
            self.progress(4);        // new value after the interval: emitted
            self.progress(6);        // within 40 ms of the last: dropped
            // Forced values pass inside the interval too, and 5 gets through although the larger 6
            // was dropped just before.
            self.progress(5, true);
            return true;
        });
        connect(task, &OV_WorkerTask::progressValue, this, [&emitted](int value) { emitted.append(value); });
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::start(task);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QCOMPARE(emitted, (QList<int>{2, 2, 3, 4, 5}));
    }

    void connectProgressBySignature()
    {
        Recorder bar;
        Recorder label;
        Recorder button;
        auto *task = new FunctionTask([](FunctionTask &self, QString &) {
            self.range(0, 7);
            self.progress(7, true);
            Q_EMIT self.statusText(QStringLiteral("copying"));
            // The loop ends by itself after about 5 seconds, so a click that fails to cancel gives
            // a wrong result and not a hang.
            for (int i = 0; i < 500 && !self.cancelled(); ++i)
                QThread::msleep(10);
            return !self.cancelled();
        });
        QSignalSpy finished(task, &OV_WorkerTask::taskFinished);
        QPointer<OV_WorkerTask> alive(task);
        OV_WorkerTask::connectProgress(task, &bar, &label, &button);
        OV_WorkerTask::start(task);
        // The text is emitted after range and value, and queued signals from one thread arrive in
        // order, so bar has both by the time the button is clicked. Clicking this late also shows
        // that a cancel reaches a body that is already running.
        QTRY_VERIFY_WITH_TIMEOUT(!label.texts.isEmpty(), IvTest::scaledTimeout(10000));
        Q_EMIT button.clicked();
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), IvTest::scaledTimeout(10000));
        QCOMPARE(bar.ranges, (QList<QPair<int, int>>{{0, 7}}));
        QCOMPARE(bar.values, QList<int>{7});
        QCOMPARE(label.texts, QStringList{QStringLiteral("copying")});
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), QStringLiteral("cancelled by the user"));
    }

    void castsToItsBases()
    {
        // Lives on the stack because it is never started, so nothing else deletes it.
        FunctionTask task([](FunctionTask &, QString &) { return true; });
        QVERIFY(task.qt_metacast("OV_WorkerTask") != nullptr);
        // With more than one base class the QRunnable part can sit at another address than the
        // object, so the cast has to return the adjusted pointer.
        QCOMPARE(task.qt_metacast("QRunnable"), static_cast<void *>(static_cast<QRunnable *>(&task)));
        // The pool must leave deletion alone, because queued signals may still be waiting for
        // delivery when the body returns.
        QVERIFY(!task.autoDelete());
    }
};

IV_TEST_CLASS(TestWorkerTask)

#include "tst_worker_task.moc"
