/*
 * Runs one export worker in the event loop of its own thread. startWorker() comes first, since
 * exportProfile() gives a null id while no worker exists; jobs and later connections then reach
 * the worker as queued calls, in the order they were posted. Progress and errors come back as
 * queued signals. Cancels bypass that queue through a set guarded by a mutex, because a queued
 * cancel would wait behind the very job it should stop.
 */
#include "export/OV_ExportProfileWorkerThred.h"

#include "export/OV_ExportProfileWorker.h"

#include <QMetaObject>
#include <QSqlDatabase>

OV_ExportProfileWorkerThred::OV_ExportProfileWorkerThred() : QThread(nullptr) {}

OV_ExportProfileWorkerThred::~OV_ExportProfileWorkerThred()
{
    exit(0);
    wait(3000);
}

void OV_ExportProfileWorkerThred::startWorker()
{
    if (isRunning())
        return;
    start(QThread::InheritPriority);
    // Blocks until run() has connected the worker's signals and set its connection and cancel
    // check, so a job posted right after this finds them in place.
    m_ready.acquire();
}

QUuid OV_ExportProfileWorkerThred::exportProfile(const QUuid &profileId)
{
    if (!m_worker)
        return QUuid();
    // The id is made here, not by the worker, so the caller can match progress or cancel the job
    // before it has started.
    const QUuid jobId = QUuid::createUuid();
    QMetaObject::invokeMethod(m_worker, "exportProfile", Qt::QueuedConnection, Q_ARG(QUuid, profileId),
                              Q_ARG(QUuid, jobId));
    return jobId;
}

void OV_ExportProfileWorkerThred::cancelJob(const QUuid &jobId)
{
    QMutexLocker lock(&m_cancelMutex);
    m_cancelledJobs.insert(jobId);
}

bool OV_ExportProfileWorkerThred::isJobCancelled(const QUuid &jobId) const
{
    QMutexLocker lock(&m_cancelMutex);
    return m_cancelledJobs.contains(jobId);
}

void OV_ExportProfileWorkerThred::setDbConnection(const Orvelo_DB_Connection &connection)
{
    // Kept for run(), which clones it when the thread starts later. With a worker present, the
    // clone must be made on the worker's thread, hence the queued call.
    m_connection = connection;
    if (m_worker)
        QMetaObject::invokeMethod(
            m_worker, [this, connection] { cloneForWorker(connection); }, Qt::QueuedConnection);
}

void OV_ExportProfileWorkerThred::cloneForWorker(const Orvelo_DB_Connection &connection)
{
    Orvelo_DB_Connection previous = m_threadConnection;
    const QString previousClone = m_cloneName;
    m_threadConnection = connection;
    m_cloneName = m_threadConnection.cloneConnection();
    if (!m_cloneName.isEmpty())
        m_threadConnection.addSessionStatements(OV_SqlDialect::dialect(m_threadConnection.dialectKind())
                                                    .readOnceStatements(m_threadConnection.schemaName()));
    if (m_worker)
        m_worker->setDbConnection(m_threadConnection);
    // The worker already has the new clone here. Qt wants no handle in use when a connection is
    // removed, so the old one is closed and dropped before removeDatabase().
    previous.close();
    previous = Orvelo_DB_Connection();
    if (!previousClone.isEmpty())
        QSqlDatabase::removeDatabase(previousClone);
}

void OV_ExportProfileWorkerThred::closeClone()
{
    m_threadConnection.close();
    m_threadConnection = Orvelo_DB_Connection();
    if (!m_cloneName.isEmpty())
        QSqlDatabase::removeDatabase(m_cloneName);
    m_cloneName.clear();
}

void OV_ExportProfileWorkerThred::run()
{
    // The worker and its connection belong to this thread.
    auto *worker = new OV_ExportProfileWorker;
    worker->setXsdInfo(m_xsdInfo);
    // Set before cloneForWorker(), which hands the clone to the worker only through this member.
    m_worker = worker;
    cloneForWorker(m_connection);
    // Asked on this thread, for the job the worker runs.
    worker->setCancelCheck([this, worker]() { return isJobCancelled(worker->jobId()); });
    connect(worker, &OV_ExportProfileWorker::progressInfo, this, &OV_ExportProfileWorkerThred::progressInfo,
            Qt::QueuedConnection);
    // The worker's item counts are the detail progress of its job, in
    // order with its other infos.
    connect(worker, &OV_ExportProfileWorker::itemsToProcess, worker, [worker](int count) {
        emit worker->progressInfo(worker->jobId(), OV_WorkerInfo(OV_WorkerInfo::DetailMaximum, count));
    });
    connect(worker, &OV_ExportProfileWorker::itemsProcessed, worker, [worker](int count) {
        emit worker->progressInfo(worker->jobId(), OV_WorkerInfo(OV_WorkerInfo::DetailValue, count));
    });
    connect(worker, &OV_ExportProfileWorker::jobError, this, &OV_ExportProfileWorkerThred::jobError,
            Qt::QueuedConnection);
    m_ready.release();
    exec();
    // The loop has ended. The worker goes before its clone is closed, as it still holds that
    // connection.
    m_worker = nullptr;
    delete worker;
    closeClone();
}
