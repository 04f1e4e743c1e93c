/*
 * Turns the signals of one export thread into records per job: state, errors, warnings, progress
 * and a log model. startExport() starts the thread when it is not running, queues the profile
 * there and files the job under the id it gets back; from then on progressInfo() and jobError()
 * move the records on. Both slots are connected queued, so they run from the event loop of the
 * controller's thread, and the hashes, which have no lock, belong to that thread. The log models
 * stay until the controller is destroyed.
 */
#include "export/OV_ExportProfileController.h"

#include "export/OV_ExportProfileWorker.h"

#include <QAtomicInt>

#include <algorithm>

namespace {

// One counter for the whole process, so the line numbers run on across jobs and a single job's log
// can have gaps.
QAtomicInt logLineCounter;

} // namespace

OV_ExportProfileController::OV_ExportProfileController(QObject *parent) : QObject(parent)
{
    // A queued connection copies its arguments into an event, which needs their types registered
    // with Qt.
    OV_Error::registerMetaType();
    OV_WorkerInfo::registerMetaType();
    connect(&m_thread, &OV_ExportProfileWorkerThred::jobError, this, &OV_ExportProfileController::jobError,
            Qt::QueuedConnection);
    connect(&m_thread, &OV_ExportProfileWorkerThred::progressInfo, this, &OV_ExportProfileController::progressInfo,
            Qt::QueuedConnection);
}

OV_ExportProfileController::~OV_ExportProfileController()
{
    m_thread.exit(0);
    m_thread.wait(3000);
    qDeleteAll(m_jobLogs);
}

void OV_ExportProfileController::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    m_thread.setDbConnection(connection);
}

void OV_ExportProfileController::setXsdInfo(const Xsd_Info &info)
{
    m_thread.setXsdInfo(info);
}

QUuid OV_ExportProfileController::startExport(const QUuid &profileId)
{
    if (!m_thread.isRunning()) {
        m_thread.setDbConnection(m_connection);
        m_thread.startWorker();
    }
    const QUuid jobId = m_thread.exportProfile(profileId);
    if (jobId.isNull())
        return jobId;
    // The queued JobStarted signal is delivered after this function has returned to the event
    // loop, so it cannot be overwritten by Queued here.
    m_jobStates.insert(jobId, Queued);
    m_jobThreads.insert(jobId, &m_thread);
    return jobId;
}

bool OV_ExportProfileController::cancelJob(const QUuid &jobId)
{
    // An unknown job reads as 0, which is neither Queued nor Running and is refused like a
    // finished one.
    const int state = m_jobStates.value(jobId);
    if (state != Queued && state != Running)
        return false;
    m_thread.cancelJob(jobId);
    return true;
}

QStringListModel *OV_ExportProfileController::jobLogModel(const QUuid &jobId)
{
    // The reference points into the hash, so the new model is stored by the assignment. The models
    // have no parent; the destructor deletes them.
    QStringListModel *&model = m_jobLogs[jobId];
    if (!model)
        model = new QStringListModel;
    return model;
}

void OV_ExportProfileController::appendJobLog(const QUuid &jobId, const QString &text)
{
    const int number = logLineCounter.fetchAndAddRelaxed(1) + 1;
    QStringListModel *model = jobLogModel(jobId);
    const int row = model->rowCount();
    model->insertRows(row, 1);
    // The text is appended after arg() has run, so a "%1" inside a message stays as it is.
    model->setData(model->index(row, 0), QString(QStringLiteral("%1: ").arg(number) + text), Qt::EditRole);
}

void OV_ExportProfileController::jobError(const QUuid &jobId, const OV_Error &error)
{
    m_jobErrorLists[jobId].append(error);
    appendJobLog(jobId, QStringLiteral("Error: %1").arg(error.message()));
}

int OV_ExportProfileController::reportedErrorCount(const QUuid &jobId) const
{
    // A cancel is told by its own line.
    const QList<OV_Error> errors = m_jobErrorLists.value(jobId);
    // A cancel is recognised by its text alone, so the worker has to report it with
    // cancelledText() itself.
    return int(std::count_if(errors.cbegin(), errors.cend(), [](const OV_Error &error) {
        return error.message() != OV_ExportProfileWorker::cancelledText();
    }));
}

QString OV_ExportProfileController::errorSummary(int errors)
{
    return tr("The job reported %n error(s); see the lines starting with \"Error:\"", nullptr, errors);
}

void OV_ExportProfileController::progressInfo(const QUuid &jobId, const OV_WorkerInfo &info)
{
    switch (info.type()) {
    case OV_WorkerInfo::LogText:
        if (!info.text().isEmpty()) {
            m_jobWarnings[jobId].append(info.text());
            appendJobLog(jobId, tr("Warning: %1").arg(info.text()));
        }
        break;
    case OV_WorkerInfo::JobStarted:
        m_jobStates.insert(jobId, Running);
        appendJobLog(jobId, tr("Job started ..."));
        break;
    case OV_WorkerInfo::JobFinished:
        m_jobStates.insert(jobId, Finished);
        // How the job went, right above its finished line (the last).
        if (const int errors = reportedErrorCount(jobId); errors > 0)
            appendJobLog(jobId, errorSummary(errors));
        appendJobLog(jobId, tr("job %1 finished after %2 ms").arg(jobId.toString(QUuid::WithoutBraces)).arg(info.value1()));
        m_jobThreads.remove(jobId);
        // Emitted last: a receiver that asks for state or log finds Finished and the closing line
        // in place.
        emit jobFinished(jobId);
        break;
    case OV_WorkerInfo::JobCancelled:
        m_cancelledJobs.insert(jobId);
        appendJobLog(jobId, tr("Job cancelled: nothing was published"));
        break;
    case OV_WorkerInfo::StepStarted:
        appendJobLog(jobId, tr("Start %1 ...").arg(OV_ExportProfileWorker::exportStepText(info.value1())));
        break;
    case OV_WorkerInfo::Maximum:
    case OV_WorkerInfo::Value:
    case OV_WorkerInfo::DetailMaximum:
    case OV_WorkerInfo::DetailValue:
        m_jobProgress[jobId].insert(info.type(), info.value1());
        emit jobProgressChanged(jobId, info.type(), info.value1());
        break;
    case OV_WorkerInfo::StepFinished:
        appendJobLog(jobId, tr("%1 finished after %2 msec")
                                .arg(OV_ExportProfileWorker::exportStepText(info.value1()))
                                .arg(info.value2()));
        break;
    default:
        break;
    }
}
