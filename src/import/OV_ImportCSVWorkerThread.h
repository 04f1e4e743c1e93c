#pragma once
// Runs CSV import jobs for the CSV import controller: a worker on a thread
// of its own (with a clone of the connection, opened on that thread) for
// queued jobs, and a direct worker on the caller's thread for the rows of a
// profile built at once and for synchronous runs. Settings are handed to
// the threaded worker ahead of each job, never while one runs.

#include "import/OV_ImportJobRunner.h"
#include "import/OV_WorkerThreadConnection.h"

#include <QMutex>
#include <QWaitCondition>

#include <memory>

class OV_ImportCSVWorker;
class QThread;

class OV_ImportCSVWorkerThread : public OV_ImportJobRunner
{
    Q_OBJECT
public:
    // Installs this runner as the CSV import controller's.
    static void install();

    explicit OV_ImportCSVWorkerThread(QObject *parent = nullptr);
    ~OV_ImportCSVWorkerThread() override;

    bool isRunning() const override;
    void start() override;
    void stop() override;
    void setDbConnection(const Orvelo_DB_Connection &connection) override;
    void setOptionFlag(bool on) override;
    void setAskOnErrors(bool on) override;
    void setPath(const QString &path) override;
    void setPoolId(const QUuid &poolId) override;
    void setClientId(const QUuid &clientId) override;
    QUuid loadProfile(const QUuid &profileId) override;
    void importEntries(const QUuid &jobId, const QList<OV_ImportCsvEntry> &rows) override;
    void importRows(const QList<OV_ImportCsvEntry> &rows) override;
    QList<OV_ImportCsvEntry> rowsForProfile(const QUuid &profileId) override;
    void cancel() override;

    // Further settings of both workers.
    void setLogFolder(const QString &folder) override;
    void setSqlFile(const QString &path, int execution);
    // The direct worker (synchronous runs on the caller's thread).
    OV_ImportCSVWorker *directWorker();

public Q_SLOTS:
    bool relayErrorInfo(const OV_WorkerInfo &info);

private:
    struct Settings
    {
        QString path;
        QString logFolder;
        QString sqlFile;
        int sqlExecution = 0;
        QUuid poolId;
        QUuid clientId;
        bool optionFlag = false;
        bool askOnErrors = false;
    };
    void apply(OV_ImportCSVWorker *worker, const Settings &settings) const;
    void connectWorker(OV_ImportCSVWorker *worker, Qt::ConnectionType type);
    void threadBody(QThread *thread);
    friend class OV_ImportCSVWorkerThreadLoop;

    Settings m_settings;
    Orvelo_DB_Connection m_connection;
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<OV_ImportCSVWorker> m_direct;
    mutable QMutex m_lock;
    QWaitCondition m_ready;
    bool m_started = false;
    OV_ImportCSVWorker *m_worker = nullptr;
    // The worker's clone; used on the worker's thread only.
    OV_WorkerThreadConnection m_threadConnection;
};
