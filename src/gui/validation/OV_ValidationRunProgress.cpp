/*
 * Runs one worker on the global thread pool while a local event loop keeps the progress window
 * alive. The worker's signals come back through queued connections: progress to the window,
 * findings and errors to the members, and done to the loop, which lets run() return. The members
 * are shared by successive runs, so run() must not be entered again from a slot while its loop is
 * still going.
 */
#include "gui/validation/OV_ValidationRunProgress.h"

#include "validation/OV_ValidationWorkerThread.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QRunnable>
#include <QThreadPool>

OV_ValidationRunProgress::OV_ValidationRunProgress(QWidget *parent)
    : QObject(parent)
    , m_parent(parent)
{
}

OV_ValidationRunProgress::~OV_ValidationRunProgress() = default;

QList<OV_ValidationError> OV_ValidationRunProgress::findings() const
{
    return m_findings;
}

void OV_ValidationRunProgress::run(const Orvelo_DB_Connection &connection, const QUuid &assortmentId,
                                   const QUuid &profileId)
{
    // Results of an earlier run are dropped first, so findings() and errors() speak of the latest
    // run only.
    m_findings.clear();
    m_errors.clear();
    m_canceled = false;
    // Deleted on the thread it belongs to, after its last user let go.
    m_runner = std::shared_ptr<OV_ValidationWorkerThread>(
        new OV_ValidationWorkerThread(connection, assortmentId, profileId, 0),
        [](OV_ValidationWorkerThread *runner) { runner->deleteLater(); });
    OV_ValidationWorkerThread *runner = m_runner.get();

    auto *progress = new QProgressDialog(m_parent);
    m_progress = progress;
    progress->setAttribute(Qt::WA_DeleteOnClose, false);
    progress->setWindowTitle(tr("Validation"));
    progress->setLabelText(tr("Loading articles..."));
    // With auto-close and auto-reset on, the window would reset and hide as soon as the value
    // reached the maximum, before done has arrived.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    // A range of 0 to 0 shows a busy bar until the runner sends its maximum.
    progress->setRange(0, 0);
    progress->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    progress->setCancelButton(new QPushButton(tr("Cancel"), progress));
    progress->setWindowModality(Qt::WindowModal);

    // The findings arrive on the pool thread before done(); they are handed
    // over queued so only this thread touches them.
    connect(runner, &OV_ValidationWorkerThread::setMaximum, progress, &QProgressDialog::setMaximum,
            Qt::QueuedConnection);
    connect(runner, &OV_ValidationWorkerThread::setValue, progress, &QProgressDialog::setValue, Qt::QueuedConnection);
    connect(runner, &OV_ValidationWorkerThread::setLabelText, progress, &QProgressDialog::setLabelText,
            Qt::QueuedConnection);
    connect(runner, &OV_ValidationWorkerThread::sendErrors, this,
            [this](const QList<OV_ValidationError> &found) { m_findings = found; }, Qt::QueuedConnection);
    connect(runner, &OV_ValidationWorkerThread::error, this,
            [this](const OV_Error &error) {
                m_errors.append(error);
                Q_EMIT errorReported(error);
            },
            Qt::QueuedConnection);
    QEventLoop loop;
    // Queued, so a runner that finishes before exec() still ends the loop: the quit waits in this
    // thread's event queue, whereas a direct quit before exec() would be lost.
    connect(runner, &OV_ValidationWorkerThread::done, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    connect(progress, &QProgressDialog::canceled, this, [this, progress, runner] {
        m_canceled = true;
        progress->setLabelText(tr("Canceling..."));
        if (QAbstractButton *button = progress->findChild<QPushButton *>())
            button->setEnabled(false);
        // This only tells the runner; the loop goes on until done arrives.
        Q_EMIT runner->canceled();
    });

    // The pool's lambda holds its own reference, so the runner outlives run() on the pool thread
    // whatever happens to m_runner.
    std::shared_ptr<OV_ValidationWorkerThread> held = m_runner;
    QThreadPool::globalInstance()->start(QRunnable::create([held] { held->run(); }));
    progress->show();
    Q_EMIT started();
    loop.exec();
    progress->close();
    delete progress;
    // Released after the window is gone, because the canceled handler uses the raw runner pointer.
    m_runner.reset();
}
