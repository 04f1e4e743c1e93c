/*
 * Queued jobs follow one path: start() launches the thread, threadBody() builds a worker there and
 * publishes it in m_worker, and loadProfile() and importEntries() post calls to it that run one
 * after another in its event loop. stop() cancels, ends that loop and waits. Synchronous calls
 * bypass this and run on a second worker, made on first use. m_lock guards the settings, the
 * connection and m_worker, which both threads touch; both workers' signals are passed on as this
 * object's own.
 */
#include "import/OV_ImportCSVWorkerThread.h"

#include "import/OV_ImportCSVController.h"
#include "import/OV_ImportCSVWorker.h"

#include <QMutexLocker>
#include <QThread>

// The event loop of the threaded worker.
class OV_ImportCSVWorkerThreadLoop : public QThread
{
public:
    explicit OV_ImportCSVWorkerThreadLoop(OV_ImportCSVWorkerThread *owner) : m_owner(owner) {}
    // exec() is protected in QThread; this opens it to threadBody(), which enters the loop only
    // once the worker is ready.
    int loop() { return exec(); }

protected:
    void run() override { m_owner->threadBody(this); }

private:
    OV_ImportCSVWorkerThread *m_owner;
};

void OV_ImportCSVWorkerThread::install()
{
    OV_ImportCSVController::setRunnerFactory([] { return std::make_unique<OV_ImportCSVWorkerThread>(); });
}

OV_ImportCSVWorkerThread::OV_ImportCSVWorkerThread(QObject *parent)
    : OV_ImportJobRunner(parent)
{
}

OV_ImportCSVWorkerThread::~OV_ImportCSVWorkerThread()
{
    // threadBody() uses members of this object, so the thread must have ended before they are
    // destroyed.
    stop();
}

bool OV_ImportCSVWorkerThread::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void OV_ImportCSVWorkerThread::threadBody(QThread *thread)
{
    Orvelo_DB_Connection own;
    Settings settings;
    {
        QMutexLocker locker(&m_lock);
        own = m_connection;
        settings = m_settings;
    }
    // Created here rather than in start() so that the worker belongs to this thread; queued calls
    // to it then run here.
    auto *worker = new OV_ImportCSVWorker;
    m_threadConnection.giveTo(worker, own);
    apply(worker, settings);
    connectWorker(worker, Qt::QueuedConnection);
    {
        // Published last: start() returns once m_started is set, and callers may then use the
        // worker at once.
        QMutexLocker locker(&m_lock);
        m_worker = worker;
        m_started = true;
        m_ready.wakeAll();
    }
    static_cast<OV_ImportCSVWorkerThreadLoop *>(thread)->loop();
    {
        // Cleared under the lock before the delete, so cancel() and setDbConnection() cannot reach
        // a worker that is gone.
        QMutexLocker locker(&m_lock);
        m_worker = nullptr;
        m_started = false;
    }
    delete worker;
    m_threadConnection.release();
}

void OV_ImportCSVWorkerThread::start()
{
    if (isRunning())
        return;
    m_thread = std::make_unique<OV_ImportCSVWorkerThreadLoop>(this);
    m_thread->start(QThread::InheritPriority);
    QMutexLocker locker(&m_lock);
    // Waits for the worker to be published, so m_worker is set on return. The loop copes with
    // stray wake-ups and skips the wait if the thread was faster.
    while (!m_started)
        m_ready.wait(&m_lock);
}

void OV_ImportCSVWorkerThread::stop()
{
    if (!m_thread)
        return;
    // quit() takes effect only when the event loop regains control, so the running job has to be
    // cancelled first or wait() lasts until it is done.
    cancel();
    m_thread->quit();
    // A running row ends at the next row boundary once cancelled; the thread
    // is never destroyed while it runs.
    m_thread->wait();
    m_thread.reset();
}

void OV_ImportCSVWorkerThread::apply(OV_ImportCSVWorker *worker, const Settings &settings) const
{
    worker->setImportPath(settings.path);
    worker->setLogFolder(settings.logFolder);
    worker->setSqlFile(settings.sqlFile, settings.sqlExecution);
    worker->setPoolId(settings.poolId);
    worker->setClientId(settings.clientId);
    worker->setOptionFlag(settings.optionFlag);
    worker->setAskOnErrors(settings.askOnErrors);
}

void OV_ImportCSVWorkerThread::connectWorker(OV_ImportCSVWorker *worker, Qt::ConnectionType type)
{
    connect(worker, &OV_ImportWorker::progressInfo, this, &OV_ImportJobRunner::progressInfo, type);
    connect(worker, &OV_ImportWorker::jobError, this, &OV_ImportJobRunner::jobError, type);
    // The worker needs the bool answer, so across threads it is blocked until relayErrorInfo() has
    // run on this object's thread, which must be processing events. Within one thread a blocking
    // queued call would deadlock, hence the direct kind.
    connect(worker, &OV_ImportWorker::errorInfo, this, &OV_ImportCSVWorkerThread::relayErrorInfo,
            type == Qt::QueuedConnection ? Qt::BlockingQueuedConnection : Qt::DirectConnection);
}

bool OV_ImportCSVWorkerThread::relayErrorInfo(const OV_WorkerInfo &info)
{
    return Q_EMIT errorInfo(info);
}

void OV_ImportCSVWorkerThread::setDbConnection(const Orvelo_DB_Connection &connection)
{
    QMutexLocker locker(&m_lock);
    m_connection = connection;
    if (m_direct)
        m_direct->setDbConnection(connection);
    // A running worker takes it once the jobs queued before have run.
    if (OV_ImportCSVWorker *worker = m_worker)
        QMetaObject::invokeMethod(
            worker, [this, worker, connection] { m_threadConnection.giveTo(worker, connection); },
            Qt::QueuedConnection);
}

void OV_ImportCSVWorkerThread::setOptionFlag(bool on)
{
    QMutexLocker locker(&m_lock);
    m_settings.optionFlag = on;
}

void OV_ImportCSVWorkerThread::setAskOnErrors(bool on)
{
    QMutexLocker locker(&m_lock);
    m_settings.askOnErrors = on;
}

void OV_ImportCSVWorkerThread::setPath(const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_settings.path = path;
}

void OV_ImportCSVWorkerThread::setPoolId(const QUuid &poolId)
{
    QMutexLocker locker(&m_lock);
    m_settings.poolId = poolId;
}

void OV_ImportCSVWorkerThread::setClientId(const QUuid &clientId)
{
    QMutexLocker locker(&m_lock);
    m_settings.clientId = clientId;
}

void OV_ImportCSVWorkerThread::setLogFolder(const QString &folder)
{
    QMutexLocker locker(&m_lock);
    m_settings.logFolder = folder;
}

void OV_ImportCSVWorkerThread::setSqlFile(const QString &path, int execution)
{
    QMutexLocker locker(&m_lock);
    m_settings.sqlFile = path;
    m_settings.sqlExecution = execution;
}

QUuid OV_ImportCSVWorkerThread::loadProfile(const QUuid &profileId)
{
    if (!isRunning())
        start();
    OV_ImportCSVWorker *worker = nullptr;
    Settings settings;
    {
        QMutexLocker locker(&m_lock);
        worker = m_worker;
        settings = m_settings;
    }
    if (!worker)
        return QUuid();
    const QUuid jobId = QUuid::createUuid();
    // The settings are captured by value: after setPoolId(A), loadProfile() and setPoolId(B), the
    // queued job still runs with A.
    QMetaObject::invokeMethod(
        worker,
        [this, worker, settings, jobId, profileId] {
            apply(worker, settings);
            worker->loadProfile(jobId, profileId);
        },
        Qt::QueuedConnection);
    return jobId;
}

void OV_ImportCSVWorkerThread::importEntries(const QUuid &jobId, const QList<OV_ImportCsvEntry> &rows)
{
    if (!isRunning())
        start();
    OV_ImportCSVWorker *worker = nullptr;
    Settings settings;
    {
        QMutexLocker locker(&m_lock);
        worker = m_worker;
        settings = m_settings;
    }
    if (!worker)
        return;
    const OV_WorkerInfo info(rows);
    QMetaObject::invokeMethod(
        worker,
        [this, worker, settings, jobId, info] {
            apply(worker, settings);
            worker->importEntries(jobId, info);
        },
        Qt::QueuedConnection);
}

OV_ImportCSVWorker *OV_ImportCSVWorkerThread::directWorker()
{
    if (!m_direct) {
        m_direct = std::make_unique<OV_ImportCSVWorker>();
        connectWorker(m_direct.get(), Qt::DirectConnection);
    }
    // Refreshed on each call, since the setters of the settings store only into m_settings and do
    // not touch this worker.
    Settings settings;
    Orvelo_DB_Connection connection;
    {
        QMutexLocker locker(&m_lock);
        settings = m_settings;
        connection = m_connection;
    }
    m_direct->setDbConnection(connection);
    apply(m_direct.get(), settings);
    return m_direct.get();
}

void OV_ImportCSVWorkerThread::importRows(const QList<OV_ImportCsvEntry> &rows)
{
    OV_ImportCSVWorker *worker = directWorker();
    const QUuid jobId = QUuid::createUuid();
    worker->importEntries(jobId, OV_WorkerInfo(rows));
}

QList<OV_ImportCsvEntry> OV_ImportCSVWorkerThread::rowsForProfile(const QUuid &profileId)
{
    QList<OV_ImportCsvEntry> rows;
    directWorker()->buildJobRows(profileId, rows);
    return rows;
}

void OV_ImportCSVWorkerThread::cancel()
{
    // Calls the workers directly from the caller's thread; a queued call would wait behind the
    // very job it should end. The lock keeps m_worker from being deleted meanwhile.
    QMutexLocker locker(&m_lock);
    if (m_worker)
        m_worker->cancel();
    if (m_direct)
        m_direct->cancel();
}
