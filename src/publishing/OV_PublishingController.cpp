/*
 * Turns the reports of running jobs into per-job state, error lists and log text. Both report
 * slots write through appendLogLine, which makes a job's log model when it is first needed.
 */
#include "publishing/OV_PublishingController.h"

#include "export/OV_ExportProfileWorker.h"

#include <QStringListModel>

#include <atomic>

namespace {

// Every log line of the process, over all controllers.
std::atomic<int> s_lineCounter{0};

} // namespace

OV_PublishingController::OV_PublishingController(QObject *parent) : QObject(parent) {}

OV_PublishingController::~OV_PublishingController()
{
    // The thread is stopped before the log models are deleted.
    stopThread();
    qDeleteAll(m_logModels);
}

void OV_PublishingController::appendLogLine(const QUuid &jobId, const QString &text)
{
    // The atomic increment gives each line its own number, even when controllers log from
    // different threads.
    const int line = ++s_lineCounter;
    QStringListModel *model = m_logModels.value(jobId);
    if (!model) {
        // The model has no parent; the destructor deletes it through m_logModels.
        model = new QStringListModel;
        m_logModels.insert(jobId, model);
    }
    const int row = model->rowCount();
    model->insertRows(row, 1);
    // The text is appended after arg has run, so a "%1" inside it stays as it is.
    model->setData(model->index(row, 0), QString(QStringLiteral("%1: ").arg(line) + text), Qt::EditRole);
}

void OV_PublishingController::stopThread()
{
    m_thread.exit(0);
    // The wait gives up after 3000 ms, even if the thread is still busy.
    m_thread.wait(3000);
}

void OV_PublishingController::jobError(const QUuid &jobId, const OV_Error &error)
{
    m_errors[jobId].append(error);
    appendLogLine(jobId, QStringLiteral("Error: %1").arg(error.message()));
}

void OV_PublishingController::progressInfo(const QUuid &jobId, const OV_WorkerInfo &info)
{
    switch (info.type()) {
    case OV_WorkerInfo::JobStarted:
        m_states.insert(jobId, StateStarted);
        appendLogLine(jobId, QStringLiteral("Job started ..."));
        break;
    case OV_WorkerInfo::JobFinished:
        m_states.insert(jobId, StateFinished);
        appendLogLine(jobId, QStringLiteral("job %1 finfished after %2 seconds")
                                 .arg(jobId.toString(QUuid::WithoutBraces))
                                 .arg(info.value1()));
        // State, log line and running flag are all updated before the signal, so a slot that asks
        // isRunning or state sees the job as finished.
        m_runningJobs.remove(jobId);
        emit jobFinished(jobId);
        break;
    case OV_WorkerInfo::StepStarted:
        appendLogLine(jobId, QStringLiteral("Start %1 ...").arg(OV_ExportProfileWorker::exportStepText(info.value1())));
        break;
    case OV_WorkerInfo::StepFinished:
        appendLogLine(jobId, QStringLiteral("%1 finished after %2 msec")
                                 .arg(OV_ExportProfileWorker::exportStepText(info.value1()))
                                 .arg(info.value2()));
        break;
    // Other report types change neither the state nor the log.
    default:
        break;
    }
}
