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
    m_ready.acquire();
}

QUuid OV_ExportProfileWorkerThred::exportProfile(const QUuid &profileId)
{
    if (!m_worker)
        return QUuid();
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

void OV_ExportProfileWorkerThred::run()
{
    // The worker and its connection belong to this thread.
    Orvelo_DB_Connection connection = m_connection;
    const QString cloneName = connection.cloneConnection();
    auto *worker = new OV_ExportProfileWorker;
    worker->setXsdInfo(m_xsdInfo);
    worker->setDbConnection(connection);
    // Asked on this thread, for the job the worker runs.
    worker->setCancelCheck([this, worker]() { return isJobCancelled(worker->jobId()); });
    connect(worker, &OV_ExportProfileWorker::progressInfo, this, &OV_ExportProfileWorkerThred::progressInfo,
            Qt::QueuedConnection);
    connect(worker, &OV_ExportProfileWorker::jobError, this, &OV_ExportProfileWorkerThred::jobError,
            Qt::QueuedConnection);
    m_worker = worker;
    m_ready.release();
    exec();
    m_worker = nullptr;
    delete worker;
    connection.close();
    connection = Orvelo_DB_Connection();
    if (!cloneName.isEmpty())
        QSqlDatabase::removeDatabase(cloneName);
}
