#pragma once
// The batch controller of the console program: reads the stored database
// profile, opens the database through the desktop's connection path, checks
// the client row and the database version, prepares the path settings and
// starts the job's action (OV_CmdActions). The run ends with finish(); the
// exit code is the process exit code.

#include "console/OV_CmdJob.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class ORV_Db_Controller;
class OV_ArticleCache;
class OV_Error;

class OV_CmdController : public QObject
{
    Q_OBJECT
public:
    // The process-wide database controller unless one is given.
    explicit OV_CmdController(ORV_Db_Controller *db = nullptr);
    ~OV_CmdController() override;

    void setJob(const OV_CmdJob &job) { m_job = job; }
    const OV_CmdJob &job() const { return m_job; }
    ORV_Db_Controller *dbController() const { return m_db; }

    // Starts opening the database. A run that ends at once (unsupported
    // kind, a synchronous connection and job) is finished on return.
    bool start();

    // Ends the run with the code; a job that wrote errors turns 0 into 2.
    // Only the first call counts. Asks the application to quit, also when
    // its event loop has not started yet.
    void finish(int exitCode);
    bool isFinished() const { return m_finished; }
    int exitCode() const { return m_exitCode; }

    // ---- cancel (SIGINT, SIGTERM) ----
    // The running job's cancel; it must be thread-safe, as requestCancel()
    // calls it from any thread. Set it null before the job's worker goes.
    // Set while a cancel is already asked for, it is called at once.
    void setCancelHook(std::function<void()> hook);
    // Asks the running job to stop; any thread. A run whose job has not
    // started yet ends with 2 when its event loop gets to it. False (nothing
    // done) while an action runs that cannot be cancelled.
    bool requestCancel();
    bool cancelRequested() const;
    // The action's word that its job stopped on the cancel: finish() then
    // writes "cancelled: <action>" and ends with 2.
    void jobCancelled() { m_jobCancelled = true; }
    bool wasCancelled() const { return m_jobCancelled; }

    // An error of the job: written as "error : " and counted (exit code 2).
    void jobError(const QString &message);
    bool hadJobErrors() const { return m_jobErrors > 0; }

public Q_SLOTS:
    void dbConnected(bool ok);
    void error(int id, const QString &message);
    void status(const QString &msg);
    void ovError(const OV_Error &error);
    void articleCacheError(const QString &text, int);

private:
    bool checkClientRow();
    // Writes the one message of a failed lock wait; false for other errors.
    bool reportLockWait(const QString &text);
    void loadLanguages();
    void preparePaths();
    void startAction();

    ORV_Db_Controller *m_db = nullptr;
    OV_CmdJob m_job;
    std::unique_ptr<OV_ArticleCache> m_articleCache;
    bool m_connectHandled = false;
    std::atomic<bool> m_jobRunning{false};
    bool m_finished = false;
    int m_jobErrors = 0;
    int m_exitCode = 0;
    mutable std::mutex m_cancelLock;
    std::function<void()> m_cancelHook;
    bool m_cancelRequested = false;
    bool m_jobCancelled = false;
    bool m_lockWaitFailed = false;
};
