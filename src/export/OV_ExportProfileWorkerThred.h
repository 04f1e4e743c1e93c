#pragma once
// The thread of the export-profile jobs: hosts the one export worker, on a
// database connection cloned in this thread, and runs the queued jobs one
// after the other in its event loop.

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_WorkerInfo.h"
#include "xml/Xsd_Info.h"

#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QUuid>

class OV_ExportProfileWorker;

class OV_ExportProfileWorkerThred : public QThread
{
    Q_OBJECT
public:
    OV_ExportProfileWorkerThred();
    ~OV_ExportProfileWorkerThred() override;

    // A running worker takes the connection once the jobs queued before
    // have run.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    void setXsdInfo(const Xsd_Info &info) { m_xsdInfo = info; }
    // Starts the thread when it is not running and waits until its worker
    // exists.
    void startWorker();
    // Queues the profile for the worker; a new job id, or null when the
    // worker does not exist.
    QUuid exportProfile(const QUuid &profileId);
    // Cancels the job, queued or running (see OV_ExportProfileWorker::cancel):
    // a queued job runs no entry.
    void cancelJob(const QUuid &jobId);
    bool isJobCancelled(const QUuid &jobId) const;

Q_SIGNALS:
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);
    void jobError(const QUuid &jobId, const OV_Error &error);

protected:
    void run() override;

private:
    // On the thread: the worker onto a clone of the connection made there;
    // the previous clone is closed.
    void cloneForWorker(const Orvelo_DB_Connection &connection);
    void closeClone();

    Xsd_Info m_xsdInfo;
    Orvelo_DB_Connection m_connection;
    OV_ExportProfileWorker *m_worker = nullptr;
    // The worker's clone; used on the thread only.
    Orvelo_DB_Connection m_threadConnection;
    QString m_cloneName;
    QSemaphore m_ready;
    mutable QMutex m_cancelMutex;
    QSet<QUuid> m_cancelledJobs;
};
