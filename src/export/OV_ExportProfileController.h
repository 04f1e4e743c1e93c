#pragma once
// Runs export profiles in the background: one worker thread, per job a
// state (10 queued, 20 running, 30 finished), the errors reported and a log
// of numbered lines.

#include "core/items/OV_Error.h"
#include "db/Orvelo_DB_Connection.h"
#include "export/OV_ExportProfileWorkerThred.h"
#include "import/OV_WorkerInfo.h"
#include "xml/Xsd_Info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringListModel>
#include <QUuid>

#include <memory>

class OV_ExportProfileController : public QObject
{
    Q_OBJECT
public:
    enum JobState { Queued = 10, Running = 20, Finished = 30 };

    explicit OV_ExportProfileController(QObject *parent = nullptr);
    ~OV_ExportProfileController() override;

    void setDbConnection(const Orvelo_DB_Connection &connection);
    Orvelo_DB_Connection dbConnection() const { return m_connection; }
    void setXsdInfo(const Xsd_Info &info);
    // The job id, or null when nothing was queued.
    QUuid startExport(const QUuid &profileId);
    QStringListModel *jobLogModel(const QUuid &jobId);
    void appendJobLog(const QUuid &jobId, const QString &text);
    int jobState(const QUuid &jobId) const { return m_jobStates.value(jobId); }
    // Cancels a queued or running job: its export stops, leaves no file and
    // publishes nothing (a queued job runs no entry), and the job finishes
    // with the cancel as its error. False (nothing done) for a job that is
    // unknown or finished.
    bool cancelJob(const QUuid &jobId);
    bool wasCancelled(const QUuid &jobId) const { return m_cancelledJobs.contains(jobId); }
    QList<OV_Error> jobErrors(const QUuid &jobId) const { return m_jobErrorLists.value(jobId); }
    // The job's errors besides a cancel; when there were any, the finished
    // job's log tells errorSummary of them above its finished line.
    int reportedErrorCount(const QUuid &jobId) const;
    static QString errorSummary(int errors);
    // What the job wrote but a reader may refuse or changed on the way
    // (the workers' log texts), in the order reported.
    QStringList jobWarnings(const QUuid &jobId) const { return m_jobWarnings.value(jobId); }
    // The last progress the job reported: OV_WorkerInfo::Maximum, Value,
    // DetailMaximum or DetailValue; 0 before any.
    int jobProgress(const QUuid &jobId, int type) const { return m_jobProgress.value(jobId).value(type); }

public Q_SLOTS:
    void jobError(const QUuid &jobId, const OV_Error &error);
    void progressInfo(const QUuid &jobId, const OV_WorkerInfo &info);

Q_SIGNALS:
    void jobFinished(const QUuid &jobId);
    // A progress value of the job (type as for jobProgress).
    void jobProgressChanged(const QUuid &jobId, int type, int value);

private:
    QHash<QUuid, QList<OV_Error>> m_jobErrorLists;
    QHash<QUuid, QStringList> m_jobWarnings;
    QHash<QUuid, int> m_jobStates;
    QSet<QUuid> m_cancelledJobs;
    QHash<QUuid, QHash<int, int>> m_jobProgress;
    QHash<QUuid, QStringListModel *> m_jobLogs;
    QHash<QUuid, OV_ExportProfileWorkerThred *> m_jobThreads;
    Orvelo_DB_Connection m_connection;
    OV_ExportProfileWorkerThred m_thread;
};
