/*
 * Runs a job body on a pool thread and turns a return, an exception or a cancellation into one
 * finish signal with a flag and a text. start ties the task's deletion to that signal before the
 * pool gets the task. Cancelling only sets an atomic flag that the body has to poll, and progress
 * values are thinned out before they reach the connected widgets.
 */
#include "media/OV_WorkerTask.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <exception>

namespace {

constexpr qint64 progressIntervalMs = 40;

} // namespace

OV_WorkerTask::OV_WorkerTask(QObject *parent)
    : QObject(parent)
{
    // Otherwise the pool would delete the task as soon as run returns, while the queued
    // deleteLater set up in start still needs the object.
    setAutoDelete(false);
}

OV_WorkerTask::~OV_WorkerTask() = default;

void OV_WorkerTask::run()
{
    // Running before the body starts, so an unforced value within the first 40 ms is held back
    // too.
    m_progressTimer.start();
    QString error;
    bool ok = false;
    try {
        ok = execute(error);
    } catch (const std::exception &e) {
        ok = false;
        error = QString::fromUtf8(e.what());
    } catch (...) {
        ok = false;
        error = QCoreApplication::translate("OV_WorkerTask", "unknown error");
    }
    // A text from the body or from an exception takes precedence over the cancel text; ok stays as
    // it was set above.
    if (isCancelled() && error.isEmpty())
        error = QCoreApplication::translate("OV_WorkerTask", "cancelled by the user");
    Q_EMIT taskFinished(ok, error);
}

void OV_WorkerTask::start(OV_WorkerTask *task)
{
    if (!task)
        return;
    // Connected before the pool gets the task, since a short job could finish first. With the task
    // as context and a queued connection, the lambda runs in the thread the task object belongs
    // to.
    connect(task, &OV_WorkerTask::taskFinished, task, [task] { task->deleteLater(); }, Qt::QueuedConnection);
    QThreadPool::globalInstance()->start(task, 0);
}

void OV_WorkerTask::connectProgress(OV_WorkerTask *task, QObject *progress, QObject *label, QObject *cancelButton)
{
    if (!task)
        return;
    if (progress) {
        connect(task, SIGNAL(progressRange(int,int)), progress, SLOT(setRange(int,int)));
        connect(task, SIGNAL(progressValue(int)), progress, SLOT(setValue(int)));
        // The smooth bar of the widgets layer, reached through its slot so
        // that this layer needs no widgets.
        if (progress->inherits("OV_SmoothProgressBar")
            && progress->metaObject()->indexOfMethod("setBusy(bool)") >= 0) {
            const auto setBusy = [progress](bool busy) {
                QMetaObject::invokeMethod(progress, "setBusy", Qt::DirectConnection, Q_ARG(bool, busy));
            };
            // Busy until the first range arrives, as no maximum is known yet.
            setBusy(true);
            // A range of (0, 0) keeps the bar busy, (0, 50) ends that state. With progress as
            // context, the connection ends when the bar is destroyed.
            connect(task, &OV_WorkerTask::progressRange, progress,
                    [setBusy](int, int maximum) { setBusy(maximum <= 0); });
            // Ends the busy state also for a task that never sent a range.
            connect(task, &OV_WorkerTask::taskFinished, progress, [setBusy] { setBusy(false); });
        }
    }
    if (label)
        connect(task, SIGNAL(statusText(QString)), label, SLOT(setText(QString)));
    if (cancelButton)
        connect(cancelButton, SIGNAL(clicked()), task, SLOT(cancel()));
}

void OV_WorkerTask::cancel()
{
    // Relaxed order is enough, because the flag stands alone and announces no other data.
    m_cancelled.store(true, std::memory_order_relaxed);
}

bool OV_WorkerTask::isCancelled() const
{
    return m_cancelled.load(std::memory_order_relaxed);
}

void OV_WorkerTask::emitProgressRange(int minimum, int maximum)
{
    Q_EMIT progressRange(minimum, maximum);
}

void OV_WorkerTask::emitProgressValue(int value, bool force)
{
    // If 5 is sent, 6 follows after 20 ms and 7 after 45 ms, then 6 is dropped and 7 is sent. A
    // dropped value is not sent later, so a final value that must show needs force.
    if (!force) {
        if (value == m_lastProgress)
            return;
        if (m_progressTimer.isValid() && m_progressTimer.elapsed() < progressIntervalMs)
            return;
    }
    m_lastProgress = value;
    m_progressTimer.restart();
    Q_EMIT progressValue(value);
}

void OV_WorkerTask::emitLogLine(const QString &line)
{
    Q_EMIT logLine(line);
}
