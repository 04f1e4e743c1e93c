/*
 * Runs file imports on a separate thread with its own event loop. run() builds the worker there,
 * connects it, and publishes it under m_lock; startAndWait() blocks until that has happened, and
 * importFile() then queues jobs to it. Progress and errors come back as queued signals to the
 * thread that owns this object, which needs a running event loop for them. Connection and pool id
 * are kept for the next start and also queued to a worker that is already running.
 */
#include "import/OV_ImportXMLWorkerThread.h"

#include "import/OV_ImportWorker.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace {
namespace xmlthread {

// A local static is made on first use, so the factory can be installed at any point of program
// start.
QMutex &factoryLock()
{
    static QMutex lock;
    return lock;
}

OV_ImportXMLWorkerThread::WorkerFactory &factory()
{
    static OV_ImportXMLWorkerThread::WorkerFactory f;
    return f;
}

} // namespace xmlthread
} // namespace

void OV_ImportXMLWorkerThread::setWorkerFactory(const WorkerFactory &factory)
{
    QMutexLocker locker(&xmlthread::factoryLock());
    xmlthread::factory() = factory;
}

OV_ImportXMLWorkerThread::OV_ImportXMLWorkerThread(QObject *parent)
    : QThread(parent)
{
    // Queued signals and calls copy their arguments between threads, which works only for
    // registered types.
    OV_WorkerInfo::registerMetaType();
    OV_Error::registerMetaType();
    Xsd_Info::registerMetaType();
}

OV_ImportXMLWorkerThread::~OV_ImportXMLWorkerThread()
{
    exit(0);
    wait(3000);
}

void OV_ImportXMLWorkerThread::setDbConnection(const Orvelo_DB_Connection &connection)
{
    QMutexLocker locker(&m_lock);
    m_connection = connection;
    // A running worker takes it once the jobs queued before have run.
    if (OV_ImportWorker *worker = m_worker)
        QMetaObject::invokeMethod(
            worker, [this, worker, connection] { m_threadConnection.giveTo(worker, connection); },
            Qt::QueuedConnection);
}

void OV_ImportXMLWorkerThread::setPoolIdValue(const QUuid &poolId)
{
    QMutexLocker locker(&m_lock);
    m_poolId = poolId;
    if (OV_ImportWorker *worker = m_worker)
        QMetaObject::invokeMethod(worker, [worker, poolId] { worker->setPoolId(poolId); }, Qt::QueuedConnection);
}

bool OV_ImportXMLWorkerThread::startAndWait()
{
    QMutexLocker locker(&m_lock);
    if (!isRunning() && !m_started)
        start(QThread::InheritPriority);
    // Waiting gives up m_lock, which run() needs to report that it is ready. The loop catches
    // wake-ups that come without that report.
    while (!m_started)
        m_ready.wait(&m_lock);
    return m_worker != nullptr;
}

void OV_ImportXMLWorkerThread::run()
{
    WorkerFactory make;
    {
        QMutexLocker locker(&xmlthread::factoryLock());
        make = xmlthread::factory();
    }
    Orvelo_DB_Connection own;
    {
        QMutexLocker locker(&m_lock);
        own = m_connection;
    }
    // Made here and not in the constructor, so that the worker belongs to this thread and its
    // queued slots run in exec() below.
    OV_ImportWorker *worker = make ? make() : nullptr;
    if (worker) {
        connect(worker, &OV_ImportWorker::progressInfo, this, &OV_ImportXMLWorkerThread::progressInfo,
                Qt::QueuedConnection);
        connect(worker, &OV_ImportWorker::progressInfo, this, &OV_ImportXMLWorkerThread::_progressInfo,
                Qt::QueuedConnection);
        connect(worker, &OV_ImportWorker::jobError, this, &OV_ImportXMLWorkerThread::jobError, Qt::QueuedConnection);
        connect(worker, &OV_ImportWorker::assortmentUpdated, this, &OV_ImportXMLWorkerThread::assortmentUpdated,
                Qt::QueuedConnection);
        // The worker stands still until _errorInfo has returned, since it needs the answer. This
        // must never connect two objects of the same thread, which would wait for itself.
        connect(worker, &OV_ImportWorker::errorInfo, this, &OV_ImportXMLWorkerThread::_errorInfo,
                Qt::BlockingQueuedConnection);
        connect(this, &OV_ImportXMLWorkerThread::setClientId_, worker, &OV_ImportWorker::setClientId,
                Qt::QueuedConnection);
        worker->setClientId(m_clientId);
        worker->setPoolId(m_poolId);
        m_threadConnection.giveTo(worker, own);
    }
    {
        // Published last: whoever sees m_worker gets a worker that is connected and set up.
        QMutexLocker locker(&m_lock);
        m_worker = worker;
        m_started = true;
        m_ready.wakeAll();
    }
    exec();
    {
        // Cleared before the delete, so that importFile() and cancel() can no longer reach the
        // worker. The connection is released after the worker that uses it.
        QMutexLocker locker(&m_lock);
        m_worker = nullptr;
        m_started = false;
    }
    delete worker;
    m_threadConnection.release();
}

QUuid OV_ImportXMLWorkerThread::importFile(const QString &fileName, const Xsd_Info &schema)
{
    QMutexLocker locker(&m_lock);
    if (!m_worker)
        return QUuid();
    const QUuid jobId = QUuid::createUuid();
    // The slot is found by name at run time. If the worker has no slot with these parameter types,
    // the call returns false and the caller gets a null id.
    const bool queued = QMetaObject::invokeMethod(m_worker, "importXMLFile", Qt::QueuedConnection,
                                                  Q_ARG(QString, fileName), Q_ARG(Xsd_Info, schema),
                                                  Q_ARG(QUuid, jobId));
    return queued ? jobId : QUuid();
}

void OV_ImportXMLWorkerThread::_progressInfo(const QUuid &jobId, const OV_WorkerInfo &info)
{
    Q_UNUSED(jobId)
    switch (info.type()) {
    case OV_WorkerInfo::DetailMaximum:
        m_detailMaximum = info.value1();
        emit setDetailMaximum(m_detailMaximum);
        break;
    case OV_WorkerInfo::DetailValue:
        m_detailValue = info.value1();
        emit setDetailValue(m_detailValue);
        break;
    case OV_WorkerInfo::Maximum:
        m_maximum = info.value1();
        emit setMaximum(m_maximum);
        break;
    case OV_WorkerInfo::Value:
        m_value = info.value1();
        emit setValue(m_value);
        break;
    default:
        break;
    }
}

bool OV_ImportXMLWorkerThread::_errorInfo(const OV_WorkerInfo &info)
{
    if (info.type() != OV_WorkerInfo::ErrorList)
        return true;
    // The answer is the return value of the connected slot; with none connected it is false.
    return emit errorInfo(info);
}

void OV_ImportXMLWorkerThread::cancel()
{
    // Holding the lock keeps the worker alive during the direct call, as run() must take it before
    // it deletes the worker.
    QMutexLocker locker(&m_lock);
    // "cancel" only sets an atomic flag, so it may be called from here.
    if (m_worker && m_worker->metaObject()->indexOfMethod("cancel()") >= 0)
        QMetaObject::invokeMethod(m_worker, "cancel", Qt::DirectConnection);
}
