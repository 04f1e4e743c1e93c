#pragma once
// Runs CSV, fixed-length and Excel import jobs on its runner's thread and
// keeps, per job id, the rows, the state, the errors and a log that dialogs
// show. Lives on the main thread; workers reach it only through queued
// signals. One job runs at a time: a start while another started job has
// not finished is refused (jobs never nest).

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "import/OV_ImportCsvEntry.h"
#include "import/OV_WorkerInfo.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class OV_ImportJobRunner;
class QStringListModel;

class OV_ImportCSVController : public QObject
{
    Q_OBJECT
public:
    // Job states.
    enum JobState { StateRequested = 10, StateStarted = 20, StateFinished = 30 };
    // Makes the runner of a new controller (installed by the layer that
    // holds the CSV worker thread); without one no job can be started.
    using RunnerFactory = std::function<std::unique_ptr<OV_ImportJobRunner>()>;
    static void setRunnerFactory(const RunnerFactory &factory);

    explicit OV_ImportCSVController(QObject *parent = nullptr);
    ~OV_ImportCSVController() override;

    // Connects the runner once and hands it a copy of the connection.
    void setDbConnection(const Orvelo_DB_Connection &connection);
    Orvelo_DB_Connection dbConnection() const { return m_connection; }
    void setClientId(const QUuid &clientId);
    void setPoolId(const QUuid &poolId);
    // The folder of the source files, replacing the profile's.
    void setPath(const QString &path);
    void setLogFolder(const QString &folder);
    void setOptionFlag(bool on) { m_optionFlag = on; }
    void setVerbose(bool on) { m_verbose = on; }

    // The new job id (null when nothing was asked); rows arrive with type 19.
    QUuid loadProfile(const QUuid &profileId);
    QList<OV_ImportCsvEntry> entries(const QUuid &profileId);
    // False when no rows are stored for the job, when there is no runner
    // or while another started job runs. With askOnErrors the worker waits
    // after a row with errors for the answer of errorInfo (connected
    // directly) and ends the run on false.
    bool startJob(const QUuid &jobId, bool askOnErrors = false);
    // Imports the rows at once on this thread; false as for startJob.
    bool startEntries(const QList<OV_ImportCsvEntry> &rows);
    void cancelJob(const QUuid &jobId);
    void ensureThreadRunning();

    QList<OV_ImportCsvEntry> jobEntries(const QUuid &jobId) const;
    // The runner of a job; the controller's own for a null id; null for an
    // unknown or finished job.
    OV_ImportJobRunner *jobThread(const QUuid &jobId) const;
    int jobState(const QUuid &jobId) const { return m_states.value(jobId); }
    QList<OV_Error> jobErrors(const QUuid &jobId) const { return m_errors.value(jobId); }
    // The job's log; null before its first line.
    QStringListModel *jobLogModel(const QUuid &jobId) const { return m_logs.value(jobId); }
    // The started job that has not finished yet; null when none.
    QUuid activeJob() const { return m_activeJob; }

Q_SIGNALS:
    void jobFinished(const QUuid &jobId, int errors = 0);
    void assortmentUpdated(const QUuid &assortmentId);
    void entrylistLoaded(const QUuid &jobId);
    bool errorInfo(const OV_WorkerInfo &info);

public Q_SLOTS:
    void jobError(const QUuid &jobId, const OV_Error &error);
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);

private:
    void addLogLine(const QUuid &jobId, const QString &text);
    void connectRunner();
    bool mayStart() const;
    void finish(const QUuid &jobId);

    std::unique_ptr<OV_ImportJobRunner> m_runner;
    Orvelo_DB_Connection m_connection;
    QHash<QUuid, QList<OV_Error>> m_errors;
    QHash<QUuid, int> m_states;
    QHash<QUuid, QStringListModel *> m_logs;
    QHash<QUuid, QList<OV_ImportCsvEntry>> m_rows;
    QHash<QUuid, OV_ImportJobRunner *> m_runners;
    QUuid m_activeJob;
    bool m_runningRows = false;
    bool m_optionFlag = false;
    bool m_verbose = false;
};
