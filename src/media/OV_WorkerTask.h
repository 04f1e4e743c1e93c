#pragma once
// The base of short background jobs on the global thread pool: one body
// (execute), a cooperative cancel flag, throttled progress, log lines and
// exactly one taskFinished telling success and an error text. A started task
// deletes itself once its taskFinished has reached the owner's event loop.

#include <QElapsedTimer>
#include <QObject>
#include <QRunnable>
#include <QString>

#include <atomic>

class OV_WorkerTask : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit OV_WorkerTask(QObject *parent = nullptr);
    ~OV_WorkerTask() override;

    // Catches what the body throws; emits taskFinished once.
    void run() final;

    // Hands the task to the global pool; it deletes itself after
    // taskFinished. Null does nothing.
    static void start(OV_WorkerTask *task);
    // Connects a progress bar or dialog (setRange/setValue by signature; a
    // bar with a setBusy(bool) slot is kept busy while no maximum is known),
    // a label (setText) and a cancel button (clicked). Null pointers are
    // skipped.
    static void connectProgress(OV_WorkerTask *task, QObject *progress, QObject *label, QObject *cancelButton);

Q_SIGNALS:
    void progressRange(int minimum, int maximum);
    void progressValue(int value);
    void statusText(const QString &text);
    void logLine(const QString &line);
    void taskFinished(bool ok, const QString &error);

public Q_SLOTS:
    void cancel();

protected:
    // The job body, called once on a pool thread. On failure it writes a
    // readable text into error. It polls isCancelled at its natural steps.
    virtual bool execute(QString &error) = 0;

    bool isCancelled() const;
    void emitProgressRange(int minimum, int maximum);
    // At most one unforced emission per 40 ms and none for a repeated value.
    void emitProgressValue(int value, bool force = false);
    void emitLogLine(const QString &line);

private:
    std::atomic_bool m_cancelled{false};
    QElapsedTimer m_progressTimer;
    int m_lastProgress = -1;
};
