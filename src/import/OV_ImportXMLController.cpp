/*
 * Turns the signals of the import thread into per-job records that are looked up by job id.
 * importFile starts the thread when needed and files the returned id; the thread's messages come
 * back through queued connections, so progressInfo and jobError change the hashes in this object's
 * own thread, without a lock. State, errors and log stay after a job ends, while its runner is
 * dropped.
 */
#include "import/OV_ImportXMLController.h"

#include <QStringListModel>

#include <atomic>

namespace {
namespace xmlcontroller {
std::atomic<int> logCounter{0};
} // namespace xmlcontroller
} // namespace

OV_ImportXMLController::OV_ImportXMLController(QObject *parent)
    : QObject(parent)
{
}

OV_ImportXMLController::~OV_ImportXMLController()
{
    // The models have no parent, so they are freed here; a view that still holds one must not use
    // it afterwards.
    qDeleteAll(m_logs);
}

void OV_ImportXMLController::ensureRunning()
{
    if (m_thread.isRunning())
        return;
    m_thread.setDbConnection(m_connection);
    m_thread.startAndWait();
}

void OV_ImportXMLController::setDbConnection(const Orvelo_DB_Connection &connection)
{
    m_connection = connection;
    // A running thread's worker takes it after the jobs queued before.
    if (m_thread.isRunning())
        m_thread.setDbConnection(connection);
    // Connecting again on a second call would deliver each message twice.
    if (!m_connected) {
        m_connected = true;
        connect(&m_thread, &OV_ImportXMLWorkerThread::jobError, this, &OV_ImportXMLController::jobError,
                Qt::QueuedConnection);
        connect(&m_thread, &OV_ImportXMLWorkerThread::progressInfo, this, &OV_ImportXMLController::progressInfo,
                Qt::QueuedConnection);
        connect(&m_thread, &OV_ImportXMLWorkerThread::assortmentUpdated, this,
                &OV_ImportXMLController::assortmentUpdated);
    }
    ensureRunning();
}

void OV_ImportXMLController::setClientId(const QUuid &clientId)
{
    m_thread.setClientIdValue(clientId);
    emit m_thread.setClientId_(clientId);
}

QUuid OV_ImportXMLController::importFile(const QString &fileName, const Xsd_Info &schema)
{
    ensureRunning();
    const QUuid jobId = m_thread.importFile(fileName, schema);
    if (!jobId.isNull()) {
        // A null id is not recorded, so a job that did not start has no state and no runner.
        m_states.insert(jobId, StateRequested);
        m_runners.insert(jobId, &m_thread);
    }
    return jobId;
}

void OV_ImportXMLController::cancelJob(const QUuid &jobId)
{
    if (OV_ImportXMLWorkerThread *runner = m_runners.value(jobId))
        runner->cancel();
}

QStringListModel *OV_ImportXMLController::jobLogModel(const QUuid &jobId)
{
    // The reference is to the hash slot itself, so the assignment below also stores the new model.
    QStringListModel *&model = m_logs[jobId];
    if (!model)
        model = new QStringListModel;
    return model;
}

void OV_ImportXMLController::addLogLine(const QUuid &jobId, const QString &text)
{
    QStringListModel *model = jobLogModel(jobId);
    const int row = model->rowCount();
    model->insertRows(row, 1);
    // The counter is shared by all jobs, so one job's log may read 1, 2, 5. The text is added
    // after arg(), which leaves a %1 inside it untouched.
    const QString line = QStringLiteral("%1: ").arg(++xmlcontroller::logCounter) + text;
    model->setData(model->index(row), line, Qt::EditRole);
}

void OV_ImportXMLController::jobError(const QUuid &jobId, const OV_Error &error)
{
    m_errors[jobId].append(error);
    addLogLine(jobId, tr("Error: %1").arg(error.message()));
}

void OV_ImportXMLController::progressInfo(const QUuid &jobId, const OV_WorkerInfo &info)
{
    switch (info.type()) {
    case OV_WorkerInfo::LogText:
        addLogLine(jobId, info.text());
        break;
    case OV_WorkerInfo::JobStarted:
        m_states.insert(jobId, StateStarted);
        addLogLine(jobId, tr("Job started"));
        break;
    case OV_WorkerInfo::JobFinished:
        m_states.insert(jobId, StateFinished);
        addLogLine(jobId, tr("job %1 finished after %2 ms").arg(jobId.toString(QUuid::WithoutBraces)).arg(info.value1()));
        // Dropped before the signal, so a directly connected slot sees a finished job that
        // cancelJob no longer reaches.
        m_runners.remove(jobId);
        emit jobFinished(jobId);
        break;
    case OV_WorkerInfo::StepStarted:
        addLogLine(jobId, tr("Starting %1...").arg(info.text()));
        break;
    case OV_WorkerInfo::StepFinished:
        addLogLine(jobId, tr("%1 finished after %2 ms").arg(info.text()).arg(info.value1()));
        break;
    default:
        break;
    }
}
